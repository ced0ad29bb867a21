/*
 * Holds the status sets in a fixed order and turns a set into SQL text. Each list is a static
 * built on its first call, so the returned references stay valid until the program ends.
 */
#include "core/status_documento.h"

const QStringList& StatusOrcamento() {
    static const QStringList l = {StatusRascunho, StatusEnviado,  StatusAprovado,
                                  StatusRecusado, StatusExpirado, StatusConvertido};
    return l;
}

const QStringList& StatusPedido() {
    static const QStringList l = {StatusAguardando, StatusEmProducao, StatusPosProcessamento,
                                  StatusPronto,     StatusEntregue,   StatusCancelado};
    return l;
}

// Any type other than "P", even an empty one, gets the quote statuses.
const QStringList& StatusDoTipo(const QString& tipo) {
    return tipo == TipoPedido ? StatusPedido() : StatusOrcamento();
}

const QStringList& StatusOrcamentoEmAberto() {
    static const QStringList l = {StatusRascunho, StatusEnviado, StatusAprovado};
    return l;
}

const QStringList& StatusOrcamentoExpiravel() {
    static const QStringList l = {StatusRascunho, StatusEnviado};
    return l;
}

const QStringList& StatusPedidoEmAndamento() {
    static const QStringList l = {StatusAguardando, StatusEmProducao, StatusPosProcessamento, StatusPronto};
    return l;
}

const QStringList& StatusPedidoEncerrado() {
    static const QStringList l = {StatusEntregue, StatusCancelado};
    return l;
}

// Each name is copied because replace edits in place, and inner quotes are doubled to stay inside
// the literal. An empty set gives "()", which SQLite accepts after IN and matches nothing.
QString SqlStatus(const QStringList& conjunto) {
    QStringList partes;
    for (const QString& s : conjunto)
        partes << QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) +
                      QLatin1Char('\'');
    return QLatin1Char('(') + partes.join(QStringLiteral(", ")) + QLatin1Char(')');
}
