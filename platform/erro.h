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

// Mensagem da exceção em tratamento; só dentro de um bloco catch. A do programa, a de
// std::exception ou, para qualquer outro tipo, um texto genérico: nenhuma falha perde o motivo.
inline QString MensagemDaExcecao() {
    try {
        throw;
    } catch (const EFilavanto& e) {
        return e.Mensagem();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Falha de tipo desconhecido.");
    }
}
