#pragma once

#include "platform/erro.h"

#include <QString>

class TBanco;

// A produção de um pedido: o que a mudança de status faz, num lugar só, para o editor, a lista de
// pedidos e o filavanto-cli serem a mesma coisa. Da primeira vez que o pedido chega a "Em produção"
// (ou direto a um status depois dele), cada item tira do estoque o filamento que gasta; ir e voltar
// entre os status não tira de novo, "Cancelado" devolve exatamente o que foi tirado, a exclusão também,
// e a edição de um item de um pedido que já tirou acerta pela diferença. Tudo na transação da
// mudança: os efeitos e o status ficam juntos ou não ficam.
//
// As horas das impressoras seguem a mesma regra: cada item conta as horas de impressão vezes a
// quantidade na impressora dele (ou na que a fila de produção escolheu) quando o trabalho é marcado
// como concluído na fila ou o pedido chega a "Pronto" ou "Entregue" (uma vez: voltar não desconta);
// "Cancelado" e a exclusão devolvem, e a edição acerta pela diferença.

// Os status em que o pedido já foi produzido: "Em produção" e os seguintes, menos "Cancelado".
bool StatusJaProduzido(const QString& status);
// Os status em que o pedido já foi impresso: "Pronto" e "Entregue".
bool StatusJaImpresso(const QString& status);

// Os efeitos do status que está gravado, na transação de quem gravou. `statusAntes`: o que estava
// gravado antes (vazio num documento novo). Um pedido que já estava produzido antes do controle de
// estoque, e nunca tirou nada, continua sem tirar.
void AplicarEfeitosDoStatus(TBanco& banco, int documentoId, const QString& statusAntes);
// Antes de excluir o documento: devolve o que ele tirou e as horas que contou.
void DesfazerEfeitosDoDocumento(TBanco& banco, int documentoId);
// As horas do pedido de novo, sem mudança de status, na transação de quem chama.
void AcertarHorasDoPedido(TBanco& banco, int documentoId);
// "Impressão concluída" (ou desfeita) na fila de produção, com as horas do trabalho na impressora (ou
// devolvidas), numa transação.
void MarcarTrabalhoImpresso(TBanco& banco, int documentoId, int item, bool concluida);
// O trabalho passa para outra impressora do mesmo modelo (a regra é da fila); as horas que ele já contou
// vão junto, numa transação.
void PassarTrabalhoParaImpressora(TBanco& banco, int documentoId, int item, int impressoraId);

// Documento que não existe, ou status que o tipo dele não tem.
class EStatusInvalido : public EFilavanto {
public:
    using EFilavanto::EFilavanto;
};
// Muda o status de um documento gravado, com todos os efeitos, numa transação. Lança EStatusInvalido
// sem mudar nada.
void MudarStatusDocumento(TBanco& banco, int id, const QString& status);
