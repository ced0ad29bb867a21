#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base das falhas do programa: a mensagem já vem em português, pronta para o usuário.
class EFilavanto : public std::exception {
public:
    explicit EFilavanto(QString mensagem) : FMensagem(std::move(mensagem)), FUtf8(FMensagem.toUtf8()) {}
    const QString& Mensagem() const noexcept { return FMensagem; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMensagem;
    QByteArray FUtf8;
};
