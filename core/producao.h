#pragma once

#include "platform/erro.h"

#include <QString>

class TBanco;

// A produção de um pedido: o que a mudança de status faz, num lugar só, para o editor, a lista de
// pedidos e o filavanto-cli serem a mesma coisa. Da primeira vez que o pedido chega a "Em produção"
// (ou direto a um status depois dele), cada item tira do estoque o filamento que gasta; ir e voltar
// entre os status não tira de novo, "Cancelado" devolve exatamente o que foi tirado, a exclusão também,
// e a edição de um item de um pedido que já tirou acerta pela diferença. Tudo na transação da
// mudança: os efeitos e o status ficam juntos ou não ficam. Os próximos efeitos (as horas das
// impressoras) entram aqui.

// Os status em que o pedido já foi produzido: "Em produção" e os seguintes, menos "Cancelado".
bool StatusJaProduzido(const QString& status);

// Os efeitos do status que está gravado, na transação de quem gravou. `statusAntes`: o que estava
// gravado antes (vazio num documento novo). Um pedido que já estava produzido antes do controle de
// estoque, e nunca tirou nada, continua sem tirar.
void AplicarEfeitosDoStatus(TBanco& banco, int documentoId, const QString& statusAntes);
// Antes de excluir o documento: devolve o que ele tirou.
void DesfazerEfeitosDoDocumento(TBanco& banco, int documentoId);

// Documento que não existe, ou status que o tipo dele não tem.
class EStatusInvalido : public EFilavanto {
public:
    using EFilavanto::EFilavanto;
};
// Muda o status de um documento gravado, com todos os efeitos, numa transação. Lança EStatusInvalido
// sem mudar nada.
void MudarStatusDocumento(TBanco& banco, int id, const QString& status);
