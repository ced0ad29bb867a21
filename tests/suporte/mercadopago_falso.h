#pragma once

#include "payments/recebimento.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

// O token de teste: o formato de um token de produção, de conta nenhuma.
inline const QString kTokenTeste =
    QStringLiteral("APP_USR-1234567890123456-121410-0a1b2c3d4e5f60718293a4b5c6d7e8f9-2987654321");

// O recebimento da loja de teste, ainda não gravado: Pix pela chave de e-mail loja@exemplo.com
// ("Loja 3D", Campinas) e, se pedido, o Mercado Pago ligado com o token de teste (que fica guardado
// mesmo desligado). Quem chama acrescenta o que mais quiser e grava com SalvarRecebimento.
inline TRecebimento RecebimentoPixDeTeste(bool mercadoPago) {
    TRecebimento r = CarregarRecebimento(*Banco);
    r.PixAtivo = true;
    r.PixTipo = QStringLiteral("E-mail");
    r.PixChave = QStringLiteral("loja@exemplo.com");
    r.PixNome = QStringLiteral("Loja 3D");
    r.PixCidade = QStringLiteral("Campinas");
    r.MpAtivo = mercadoPago;
    r.MpToken = kTokenTeste;
    return r;
}

// Um pedido (order) da API de Orders como o servidor falso o devolve. Cada forma usada nos testes
// segue uma fonte pública do Mercado Pago:
//  - aguardando o Pix, action_required/waiting_transfer, com a transação trazendo status,
//    date_of_expiration e payment_method (id pix, type bank_transfer, qr_code, ticket_url): a
//    documentação "Realizar compra de teste com Pix" da API de Orders
//    (developers/pt/docs/checkout-api-orders/integration-test/pix) e o exemplo de pedido por
//    transferência dessa documentação (repositório mercadopago/devsite-docs);
//  - pago, processed/accredited com a transação processed/accredited: sdk-go
//    resources/mocks/order/create_full_order_response.json e sdk-php
//    tests/MercadoPago/Resources/Mocks/Response/Order/get_order_response.json;
//  - pago, processed/processed: sdk-php .../Order/order_process.json e a página "Status de uma order e
//    de uma transação" do QR Code (developers/pt/docs/qr-code/resources/status-order-transaction);
//  - pago, processed/fully_processed com total_paid_amount e a transação processed/accredited: sdk-python
//    tests/resources/mocks/order_create.json (e order_capture.json, sem transações);
//  - criação assíncrona sem o código: processing/in_process da tabela "Status da order"
//    (developers/pt/docs/order/status-errors/order-status) e processing/processing de sdk-go
//    resources/mocks/order/create_order_automatic_payments_with_profile_async_response.json;
//  - estornos: refunded/refunded com transactions.refunds (sdk-java
//    src/test/java/com/mercadopago/resources/mocks/response/order/create_refund_total_response.json),
//    processed/partially_refunded com o estorno de 25,00 (sdk-php .../Order/order_refund_partial.json),
//    processed/refunded (página "Order status" do Checkout Pro com a API de Orders,
//    developers/en/docs/checkout-pro-orders/payment-management/status/order-status);
//  - canceled/order_canceled (sdk-python tests/resources/mocks/order_cancel.json), expired/expired (a
//    página de status do QR Code acima), failed com a transação failed/invalid_card_token (sdk-java
//    .../order/create_order_response.json);
//  - moeda: o campo "currency" de sdk-go resources/mocks/order/search_response.json e do teste de
//    criação de pedido do sdk-nodejs (pasta src/clients/order/create), "BRL".
// Os números de pedido seguem o formato da documentação ("ORD01JP84C939T20S0P1DN382FQ6K"); os das
// SDKs, sem o prefixo, ganham o "ORD" dos pedidos de verdade.
struct TPedidoFalsoMP {
    QByteArray Id = "ORD01JP84C939T20S0P1DN382FQ6K";
    QByteArray Status = "action_required";
    QByteArray Detalhe = "waiting_transfer";
    QByteArray Total = "110.00";
    QByteArray Pago;                                // total_paid_amount; vazio: não vem
    QByteArray Moeda;                               // currency; vazio: não vem
    QByteArray StatusTransacao = "action_required"; // vazio: a transação vem sem status
    QByteArray DetalheTransacao = "waiting_transfer";
    QByteArray CopiaECola;                               // vazio: a transação vem sem qr_code
    QByteArray Expira = "2026-12-21T10:00:00.000-03:00"; // vazio: não vem
    QByteArray Atualizado = "2026-12-14T12:00:00.000-03:00";
    QList<QByteArray> Estornos; // transactions.refunds[].amount, processados
    bool SemTransacoes = false; // como order_capture.json: nada em "transactions"

    QByteArray Json() const {
        const auto t = [](const QByteArray& b) { return QString::fromUtf8(b); };
        QJsonObject o{{QStringLiteral("id"), t(Id)},
                      {QStringLiteral("type"), QStringLiteral("online")},
                      {QStringLiteral("processing_mode"), QStringLiteral("automatic")},
                      {QStringLiteral("status"), t(Status)},
                      {QStringLiteral("status_detail"), t(Detalhe)},
                      {QStringLiteral("total_amount"), t(Total)},
                      {QStringLiteral("last_updated_date"), t(Atualizado)}};
        if (!Pago.isEmpty()) o.insert(QStringLiteral("total_paid_amount"), t(Pago));
        if (!Moeda.isEmpty()) o.insert(QStringLiteral("currency"), t(Moeda));
        if (SemTransacoes) return QJsonDocument(o).toJson(QJsonDocument::Compact);
        QJsonObject metodo{{QStringLiteral("id"), QStringLiteral("pix")},
                           {QStringLiteral("type"), QStringLiteral("bank_transfer")}};
        if (!CopiaECola.isEmpty()) {
            metodo.insert(QStringLiteral("qr_code"), t(CopiaECola));
            metodo.insert(QStringLiteral("ticket_url"),
                          QStringLiteral("https://www.mercadopago.com.br/payments/1/ticket?caller_id=1"));
        }
        QJsonObject pagamento{{QStringLiteral("id"), QStringLiteral("PAY01JP84C939T20S0P1DN395PA160")},
                              {QStringLiteral("amount"), t(Total)},
                              {QStringLiteral("payment_method"), metodo}};
        if (!Expira.isEmpty()) pagamento.insert(QStringLiteral("date_of_expiration"), t(Expira));
        if (!StatusTransacao.isEmpty()) {
            pagamento.insert(QStringLiteral("status"), t(StatusTransacao));
            pagamento.insert(QStringLiteral("status_detail"), t(DetalheTransacao));
        }
        QJsonObject transacoes{{QStringLiteral("payments"), QJsonArray{pagamento}}};
        if (!Estornos.isEmpty()) {
            QJsonArray estornos;
            for (const QByteArray& v : Estornos)
                estornos.append(QJsonObject{
                    {QStringLiteral("id"), QStringLiteral("ref_01JCK2SDVFSJGY54AMJCDR9X7R")},
                    {QStringLiteral("transaction_id"), QStringLiteral("PAY01JP84C939T20S0P1DN395PA160")},
                    {QStringLiteral("amount"), t(v)},
                    {QStringLiteral("status"), QStringLiteral("processed")}});
            transacoes.insert(QStringLiteral("refunds"), estornos);
        }
        o.insert(QStringLiteral("transactions"), transacoes);
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
};

// Aguardando a transferência, com o código "copia e cola" (o "00020126PIX-" + número do pedido).
inline TPedidoFalsoMP PedidoPixAguardando(const QByteArray& id, const QByteArray& total = "110.00") {
    TPedidoFalsoMP p;
    p.Id = id;
    p.Total = total;
    p.Pago = "0.00";
    p.CopiaECola = "00020126PIX-" + id;
    return p;
}

// Pago (processed/accredited, a transação também processada), com o total pago.
inline TPedidoFalsoMP PedidoPixPago(const QByteArray& id, const QByteArray& total = "110.00") {
    TPedidoFalsoMP p = PedidoPixAguardando(id, total);
    p.Status = "processed";
    p.Detalhe = "accredited";
    p.StatusTransacao = "processed";
    p.DetalheTransacao = "accredited";
    p.Pago = total;
    return p;
}

// Um pedido Pix aguardando ou pago, com o código "copia e cola".
inline QByteArray PedidoMercadoPago(const QByteArray& id, bool pago, const QByteArray& total) {
    return (pago ? PedidoPixPago(id, total) : PedidoPixAguardando(id, total)).Json();
}

// O 402 da criação: o formato de erro da página "Possíveis erros" da API de Orders
// (developers/pt/docs/checkout-api-orders/payment-management/integration-errors: "errors" com code,
// message e details) e, quando `pedido` não é vazio, o pedido que falhou em "data" (a forma do pedido
// failed de sdk-java .../order/create_order_response.json, com o motivo na transação).
inline QByteArray RecusaMercadoPago(const QByteArray& pedido, const QByteArray& motivo) {
    const QJsonObject erro{
        {QStringLiteral("code"), QStringLiteral("failed")},
        {QStringLiteral("message"), QStringLiteral("The following transactions failed")},
        {QStringLiteral("details"), QJsonArray{QJsonValue(QStringLiteral("PAY01JP84C939T20S0P1DN395PA160: ") +
                                                          QString::fromUtf8(motivo))}}};
    QJsonObject o{{QStringLiteral("errors"), QJsonArray{erro}}};
    if (!pedido.isEmpty()) {
        TPedidoFalsoMP p;
        p.Id = pedido;
        p.Status = "failed";
        p.Detalhe = "failed";
        p.StatusTransacao = "failed";
        p.DetalheTransacao = motivo;
        o.insert(QStringLiteral("data"), QJsonDocument::fromJson(p.Json()).object());
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
