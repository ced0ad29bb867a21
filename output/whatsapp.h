#pragma once

#include "core/documento.h"
#include "payments/recebimento.h"

#include <QString>
#include <QStringList>

// A mensagem de WhatsApp de um orçamento ou pedido, o endereço de conversa com o texto já
// preenchido e o envio (área de transferência sempre; o endereço quando há telefone).

inline const QString BaseWhatsApp = QStringLiteral("https://wa.me/");

QString MensagemWhatsApp(TBanco& banco, int documentoId);
void LinhasPagamentoWhatsApp(TBanco& banco, QStringList& linhas, const TDocumento& doc,
                             const TRecebimento& r);
QString CodificarUrl(const QString& texto);

// Telefone do cliente como o WhatsApp quer: só dígitos, com 55 na frente de DDD + número.
QString TelefoneWhatsApp(const QString& telefone);
QString EnderecoWhatsApp(const QString& telefone, const QString& mensagem); // vazio sem telefone

// A mensagem pronta e o endereço de conversa (vazio sem telefone). Avisa antes uma falha do
// Mercado Pago, se houve.
struct TEnvioWhatsApp {
    QString Mensagem;
    QString Endereco;
};
TEnvioWhatsApp PrepararWhatsApp(TBanco& banco, int documentoId);

void EnviarWhatsApp(TBanco& banco, int documentoId);

inline const QString AvisoSemTelefone = QStringLiteral(
    "O cliente não tem telefone cadastrado.\r\nA mensagem foi copiada \u2014 cole no WhatsApp (Ctrl+V).");
