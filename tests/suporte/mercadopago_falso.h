#pragma once

#include "payments/recebimento.h"

#include <QByteArray>
#include <QString>

// O token de teste: o formato de um token de produção, de conta nenhuma.
inline const QString kTokenTeste =
    QStringLiteral("APP_USR-1234567890123456-121410-0a1b2c3d4e5f60718293a4b5c6d7e8f9-2987654321");

// O recebimento da loja de teste, ainda não gravado: Pix pela chave de e-mail loja@exemplo.com
// ("Loja 3D", Campinas) e, se pedido, o Mercado Pago ligado com o token de teste (que fica guardado
// mesmo desligado). Quem chama acrescenta o que mais quiser e grava com SalvarRecebimento.
inline TRecebimento RecebimentoPixDeTeste(bool mercadoPago) {
    TRecebimento r = CarregarRecebimento();
    r.PixAtivo = true;
    r.PixTipo = QStringLiteral("E-mail");
    r.PixChave = QStringLiteral("loja@exemplo.com");
    r.PixNome = QStringLiteral("Loja 3D");
    r.PixCidade = QStringLiteral("Campinas");
    r.MpAtivo = mercadoPago;
    r.MpToken = kTokenTeste;
    return r;
}

// Um pedido Pix do Mercado Pago como a API devolve, para o servidor falso dos testes: aguardando a
// transferência ou pago ("processed"/"accredited", com o total pago), com o código "copia e cola".
inline QByteArray PedidoMercadoPago(const QByteArray& id, bool pago, const QByteArray& total) {
    return "{\"id\":\"" + id + "\",\"status\":\"" + (pago ? "processed" : "action_required") +
           "\",\"status_detail\":\"" + (pago ? "accredited" : "waiting_transfer") + "\",\"total_amount\":\"" +
           total + "\",\"total_paid_amount\":\"" + (pago ? total : QByteArray("0.00")) +
           "\",\"last_updated_date\":\"2026-12-14T09:30:00.000-03:00\",\"transactions\":{\"payments\":[{"
           "\"payment_method\":{\"qr_code\":\"00020126PIX-" +
           id + "\"}}]}}";
}
