#pragma once

#include "core/agenda.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <unordered_map>
#include <vector>

class TBanco;
struct TDocumento;

// A fila de produção: os trabalhos dos pedidos "Aguardando" e "Em produção" (um por item, as horas de
// impressão vezes a quantidade, na impressora do item), na ordem da fila de cada impressora, agendados
// pelo expediente, e a data em que cada pedido pode ser entregue. Dono das tabelas "fila_expediente",
// "fila_feriado", "fila_config", "fila_impressora" (imprime sem ninguém por perto) e "fila_trabalho" (a
// ordem mudada à mão, a troca de impressora e a impressão concluída antes do pedido).

TExpediente CarregarExpediente(TBanco& banco);
// Recusa o expediente impossível (fim antes do início, nenhum dia aberto) com a frase de
// ValidarExpediente; os feriados gravados são exatamente os dados.
void SalvarExpediente(TBanco& banco, const TExpediente& e);

bool ImprimeSozinha(TBanco& banco, int impressoraId);
void DefinirImprimeSozinha(TBanco& banco, int impressoraId, bool sozinha);

struct TTrabalhoFila {
    TTrabalho T;
    int Numero = 0;
    QString Status;
    QString Cliente;
    QString Descricao;
    double Quantidade = 0;
    QDate Prometida; // a entrega combinada do pedido
    THorario H;
};

struct TFaixaFila {
    TImpressoraAgenda Impressora; // Id 0: "Sem impressora"
    std::vector<int> Trabalhos;   // índices em TFila::Trabalhos, na ordem da fila
};

struct TPedidoFila {
    int DocumentoId = 0;
    int Numero = 0;
    QString Cliente;
    QDate Prometida;
    QDateTime FimProducao;
    QDate Possivel;             // o fim da produção mais o pós-processamento
    bool Atrasado = false;      // a data possível passa da combinada
    bool SemImpressora = false; // algum item sem impressora
    bool Dividido = false;      // algum trabalho parou no fim do expediente
};

struct TFila {
    QDateTime Agora;
    TExpediente Expediente;
    QString Problema; // o expediente não deixa agendar: a frase para a loja
    std::vector<TTrabalhoFila> Trabalhos;
    std::vector<TFaixaFila> Faixas;   // as impressoras pelo nome, "Sem impressora" por último (se houver)
    std::vector<TPedidoFila> Pedidos; // os atrasados primeiro, depois pela data possível
    std::unordered_map<int, size_t> IndicePedidos; // documento -> posição em Pedidos
    const TPedidoFila* Pedido(int documentoId) const;
};

// A fila agendada a partir de `agora`.
TFila MontarFila(TBanco& banco, const QDateTime& agora);

// Só o começo da fila: o que pode vir antes dos pedidos prometidos até `ate` (inválida: a fila inteira).
// A data possível e o atraso desses pedidos são os da fila inteira; os dos outros, não. O painel marca
// as próximas entregas sem ler e agendar anos de pedidos em andamento.
TFila MontarFilaAte(TBanco& banco, const QDateTime& agora, const QDate& ate);

// Sobe (-1) ou desce (+1) o trabalho na fila da sua impressora; a ordem da faixa inteira fica gravada.
void MoverTrabalho(TBanco& banco, int documentoId, int item, int sentido);
// Passa o trabalho para outra impressora do mesmo modelo (vai para o fim da fila dela); recusa outra.
void TrocarImpressoraTrabalho(TBanco& banco, int documentoId, int item, int impressoraId);
// "Impressão concluída" (ou desfeita): o trabalho sai da agenda sem o pedido mudar de situação. As telas
// passam por core/producao (MarcarTrabalhoImpresso, PassarTrabalhoParaImpressora), que acerta as horas
// da impressora junto.
void MarcarImpressaoConcluida(TBanco& banco, int documentoId, int item, bool concluida);

// O que o dono marcou nos trabalhos de um pedido, pela posição do item: a impressora para onde o trabalho
// passou (0: a do item) e a impressão concluída. Para as horas das impressoras (core/producao).
struct TTrabalhoMarcado {
    int ImpressoraId = 0;
    bool Concluido = false;
};
std::map<int, TTrabalhoMarcado> TrabalhosMarcados(TBanco& banco, int documentoId);

// A data possível para um documento (orçamento ou pedido) como se entrasse agora no fim da fila: os
// trabalhos dele mesmo que já estão na fila saem antes. Nunca antes de hoje + o prazo de produção.
QDate EntregaPossivelDocumento(TBanco& banco, const TDocumento& doc, const QDateTime& agora);
