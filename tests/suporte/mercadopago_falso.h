#pragma once

#include <QByteArray>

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
