#pragma once

#include "core/documento.h"

#include <QString>

#include <vector>

class TBanco;

// O filamento de um orçamento ou pedido: quanto ele precisa de cada material e o que falta no estoque
// para ele, contando o que os outros pedidos já reservaram. Para os avisos onde se decide: o item, o
// editor do documento e a calculadora.

struct TNecessidade {
    int MaterialId = 0;
    double Gramas = 0;
};
// Por material, na ordem em que aparecem.
std::vector<TNecessidade> NecessidadesDoDocumento(const TDocumento& doc);
// Se o documento ainda vai ser produzido: orçamento em aberto ou pedido em andamento (não o recusado,
// expirado, convertido, entregue ou cancelado). Só estes podem ter falta.
bool DocumentoVaiSerProduzido(const TDocumento& doc);
// O mesmo com `item` no lugar do item `indice` (−1: acrescentado), para o diálogo do item.
std::vector<TNecessidade> NecessidadesComItem(const TDocumento& doc, int indice, const TItemDoc& item);

struct TSituacaoNecessidade {
    int MaterialId = 0;
    QString Material;
    double Precisa = 0;
    double Estoque = 0;
    double Reservado = 0; // pelos outros pedidos que esperam a produção
    double JaTirado = 0;  // pelo próprio documento, que já entrou em produção
    double Falta = 0;     // 0: o estoque dá
};
// `documentoId` é o documento gravado (0: nenhum): a reserva dele não conta contra ele mesmo, e o que
// ele já tirou não falta. Sem `podeFaltar` (um documento que não vai mais ser produzido), só o estoque.
// Materiais que não existem mais ficam de fora.
std::vector<TSituacaoNecessidade> ConferirNecessidades(TBanco& banco, int documentoId,
                                                       const std::vector<TNecessidade>& necessidades,
                                                       bool podeFaltar = true);

// O que a tela mostra ao lado do peso: o estoque de cada material ou, quando falta, "Falta 180 g de
// PLA Preto" (o nível diz a cor).
enum class TNivelAviso { naNenhum, naEstoque, naNegativo, naFalta };
struct TAvisoEstoque {
    TNivelAviso Nivel = TNivelAviso::naNenhum;
    QString Texto;
};
TAvisoEstoque AvisoDoEstoque(const std::vector<TSituacaoNecessidade>& situacao);
