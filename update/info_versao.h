#pragma once

#include "platform/erro.h"

#include <QString>
#include <QStringList>

// O arquivo de versão publicado no site (JSON) e as falhas da atualização.

// Falha da verificação ou do download, com a mensagem para o usuário.
class EAtualizacao : public EFilavanto {
public:
    using EFilavanto::EFilavanto;
};

// O arquivo de versão como registro.
struct TInfoVersao {
    QString Versao;        // "versao": versão publicada, "2.4.0"; obrigatória
    QString Url;           // "url": endereço do instalador; obrigatório, https
    QString Sha256;        // "sha256": resumo SHA-256 do instalador em hexadecimal; 64 caracteres
    QString Data;          // "data": data da versão, texto livre
    qint64 Tamanho = 0;    // "tamanho": tamanho do instalador em bytes
    QStringList Novidades; // "novidades": o que mudou, um texto por item

    bool operator==(const TInfoVersao&) const = default;
};

// Lê o arquivo de versão. Chave ausente ou null vira texto vazio, 0 ou lista vazia; outras chaves são
// ignoradas. EAtualizacao "Resposta de versão inválida." quando o texto não é um objeto JSON e
// "Arquivo de versão incompleto." sem versão, com instalador fora de https ou resumo sem 64 caracteres.
TInfoVersao LerInfoVersao(const QString& json);

// O endereço do instalador é aceito? Só https (maiúsculas ou minúsculas).
//
// Exceção só nos builds de teste: com FILAVANTO_ATUALIZACAO_HTTP_LOCAL=1 no ambiente, aceita também http
// quando o servidor é o próprio computador (127.0.0.0/8, ::1, localhost), onde os testes sobem seu
// servidor falso. O programa que se instala não tem essa exceção.
bool EnderecoInstaladorAceito(const QString& url);
