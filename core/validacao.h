#pragma once

#include "platform/erro.h"

#include <QString>

// O primeiro problema de um cadastro: a mensagem para o usuário e a coluna do campo que a causou
// (para a tela pôr o foco nele). Vazio quando o registro pode ser gravado.
struct TProblemaCadastro {
    QString Mensagem;
    QString Campo;

    bool Ok() const { return Mensagem.isEmpty(); }
    // O serviço que grava confere de novo: o problema que chegou até ele vira a exceção da mensagem.
    void Exigir() const {
        if (!Ok()) throw EFilavanto(Mensagem);
    }
};
