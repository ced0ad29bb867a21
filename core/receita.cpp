/*
 * Converts an income type between its stored name and its long or short label. Both label
 * functions normalize first, so they accept either a stored name or a long label.
 */
#include "core/receita.h"

namespace {

QString Rotulo(const QString& tipo) {
    if (tipo == ReceitaRevenda) return QStringLiteral("Revenda de mercadoria");
    if (tipo == ReceitaServico) return QStringLiteral("Serviço");
    return QStringLiteral("Produto fabricado");
}

} // namespace

const QStringList& TiposReceita() {
    static const QStringList tipos = {ReceitaFabricado, ReceitaRevenda, ReceitaServico};
    return tipos;
}

QString RotuloReceita(const QString& tipo) {
    return Rotulo(NormalizarReceita(tipo));
}

QString RotuloCurtoReceita(const QString& tipo) {
    const QString t = NormalizarReceita(tipo);
    if (t == ReceitaRevenda) return QStringLiteral("Revenda");
    if (t == ReceitaServico) return QStringLiteral("Serviço");
    return QStringLiteral("Fabricado");
}

QString NormalizarReceita(const QString& tipo) {
    // The match is exact: "Revenda de mercadoria" gives "revenda", but the short label "Revenda"
    // matches nothing and becomes fabricado.
    for (const QString& t : TiposReceita())
        if (tipo == t || tipo == Rotulo(t)) return t;
    return ReceitaFabricado;
}
