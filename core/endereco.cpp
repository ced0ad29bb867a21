/*
 * Reads an address from a query row, trims its parts for storage and joins them into one line of
 * text for display.
 */
#include "core/endereco.h"

#include "core/formatacao.h"
#include "data/consulta.h"

TEndereco LerEndereco(const TConsulta& q) {
    const auto t = [&q](const char* c) { return q.Texto(QLatin1String(c)); };
    return {t("cep"), t("rua"), t("numero"), t("bairro"), t("cidade"), t("uf")};
}

QString TextoEndereco(const TEndereco& e) {
    // Each pair is joined first with its own separator, so the middle dot only stands between
    // groups.
    const QString rua = JuntarTextos({e.Rua, e.Numero}, QStringLiteral(", "));
    const QString cidade = JuntarTextos({e.Cidade, e.Uf}, QStringLiteral("/"));
    return JuntarTextos({rua, e.Bairro, cidade, e.Cep}, QStringLiteral(" \u00B7 "));
}

TEndereco NormalizarEndereco(const TEndereco& e) {
    return {e.Cep.trimmed(),    e.Rua.trimmed(),    e.Numero.trimmed(),
            e.Bairro.trimmed(), e.Cidade.trimmed(), e.Uf.trimmed()};
}
