#pragma once

#include "platform/erro.h"

#include <QByteArray>

#include <optional>

// Proteção de um segredo guardado (o token do Mercado Pago) para o usuário atual: só o mesmo
// usuário, neste computador, consegue abrir. Aqui é o secretbox da libsodium com uma chave de
// 32 bytes em $XDG_CONFIG_HOME/Filavanto/chave-local (modo 0600, criada no primeiro uso).

// Falha ao proteger (sem a chave local, sem libsodium). A mensagem nunca traz o segredo.
class EProtecao : public EFilavanto {
public:
    using EFilavanto::EFilavanto;
};

// nonce || texto cifrado (com o autenticador). Cria a chave local se ainda não houver.
QByteArray ProtegerDadosUsuario(const QByteArray& dados);

// Vazio quando não abre: outra chave, dados adulterados ou curtos, nenhuma chave local.
std::optional<QByteArray> DesprotegerDadosUsuario(const QByteArray& protegido);

// Onde fica a chave local (para o usuário apagar, e para os testes).
QString ArquivoChaveLocal();
