/*
 * Compares budgeted and real results over a date range, reading totals through SQL and rounding
 * them here. Money comes from orders chosen by issue date, while grams come from stock movements
 * and from orders chosen by the moment they entered production. The failure cost and the measured
 * failure rate of one period can therefore refer to different orders.
 */
#include "core/resultados.h"

#include "core/custo.h"
#include "core/formatacao.h"
#include "core/status_documento.h"
#include "data/banco.h"

#include <cmath>

namespace {

// Os impostos de cada pedido pelos itens, como CalcularItem: a taxa (de 0 a 95 %) sobre o preço da peça,
// vezes a quantidade (sem quantidade, uma peça).
const QString kImpostosDoPedido =
    QStringLiteral("(SELECT COALESCE(SUM(MIN(MAX(COALESCE(i.impostos, 0), 0), 95) * i.preco_unit / 100 * "
                   "(CASE WHEN i.quantidade > 0 THEN i.quantidade ELSE 1 END)), 0) FROM documento_item i "
                   "WHERE i.documento_id = d.id)");

// Expects the documento alias to be d and includes both end dates. Queries using it pass the two
// dates first, before other values such as the limit.
const QString kPedidosDoPeriodo = QStringLiteral("d.tipo = 'P' AND d.status <> '") + StatusCancelado +
                                  QStringLiteral("' AND d.data_emissao >= :de AND d.data_emissao <= :ate");

// The sum is negated, so failures stored as -120 g come out as 120 g lost. The upper bound is the
// day after the last one, exclusive, which keeps movements made at any hour of the final day.
double GramasPerdidos(TBanco& banco, const QDate& de, const QDate& ate) {
    // As falhas de pedido e as lançadas à mão no estoque: todas são linhas de falha do livro.
    return ArredondarCentavos(-ValorParaNumero(banco.Escalar(
        QStringLiteral("SELECT COALESCE(SUM(gramas), 0) FROM estoque_movimento WHERE data >= :de AND data < "
                       ":fim AND tipo = 'falha'"),
        {DataISO(de), DataISO(ate.addDays(1))})));
}

// A negative weight counts as zero, and a missing or zero quantity as one piece: 25 g with
// quantity 0 adds 25 g. INDEXED BY makes SQLite reject the query if ix_documento_producao is
// absent, so that index can't be dropped or renamed alone.
double GramasImpressos(TBanco& banco, const QDate& de, const QDate& ate) {
    // As peças (sem a margem de perdas) dos pedidos que entraram em produção no período; o cancelado
    // devolveu e perdeu a marca.
    return ArredondarCentavos(ValorParaNumero(banco.Escalar(
        QStringLiteral(
            "SELECT COALESCE(SUM(MAX(i.peso_g, 0) * (CASE WHEN i.quantidade > 0 THEN i.quantidade "
            "ELSE 1 END)), 0) FROM documento d INDEXED BY ix_documento_producao JOIN documento_item i ON "
            "i.documento_id = d.id WHERE "
            "d.producao_em >= :de AND d.producao_em < :fim AND d.tipo = 'P' AND i.material_id IS "
            "NOT NULL"),
        {DataISO(de), DataISO(ate.addDays(1))})));
}

double Taxa(double perdidos, double impressos) {
    // Written as a negation so that NaN also returns -1, as zero does.
    if (!(impressos > 0)) return -1;
    // Scaling by 1000 and dividing by 10 keeps one decimal: 37 g lost over 820 g printed gives
    // 45.1, rounded to 45, then 4.5 %.
    return std::round(perdidos / impressos * 1000) / 10;
}

} // namespace

double TResultadoPeriodo::CustoReal() const {
    return ArredondarCentavos(CustoOrcado + Falhas + Tarifas);
}

// Fees are not subtracted here because LucroOrcado already excludes them. With failures of 8 and
// fees of 12, a cost of 100 becomes 120, but a profit of 50 becomes 42.
double TResultadoPeriodo::LucroReal() const {
    return ArredondarCentavos(LucroOrcado - Falhas);
}

double TResultadoPeriodo::TaxaMedida() const {
    return Taxa(GramasPerdidos, GramasImpressos);
}

TResultadoPeriodo ResultadosDoPeriodo(TBanco& banco, const QDate& de, const QDate& ate) {
    TResultadoPeriodo r;
    r.De = de;
    r.Ate = ate;
    // An aggregate without GROUP BY returns one row even when no order matches, so the fields are
    // read without testing Fim and come out as zero.
    const TConsulta q = banco.Abrir(
        QStringLiteral(
            "SELECT COUNT(*) AS n, COALESCE(SUM(d.total), 0) AS total, COALESCE(SUM(d.custo_total), 0) "
            "AS custo, COALESCE(SUM(d.custo_falhas), 0) AS falhas, COALESCE(SUM(d.tarifa_total), 0) AS "
            "tarifas, COALESCE(SUM(d.total - d.frete - d.custo_total - d.tarifa_total - ") +
            kImpostosDoPedido + QStringLiteral("), 0) AS lucro FROM documento d WHERE ") + kPedidosDoPeriodo,
        {DataISO(de), DataISO(ate)});
    r.Pedidos = static_cast<int>(q.Inteiro(QStringLiteral("n")));
    r.Faturamento = ArredondarCentavos(q.Numero(QStringLiteral("total")));
    r.CustoOrcado = ArredondarCentavos(q.Numero(QStringLiteral("custo")));
    r.Falhas = ArredondarCentavos(q.Numero(QStringLiteral("falhas")));
    r.Tarifas = ArredondarCentavos(q.Numero(QStringLiteral("tarifas")));
    r.LucroOrcado = ArredondarCentavos(q.Numero(QStringLiteral("lucro")));
    r.GramasPerdidos = GramasPerdidos(banco, de, ate);
    r.GramasImpressos = GramasImpressos(banco, de, ate);
    r.TaxaConfigurada = banco.Config().TaxaFalha;
    return r;
}

std::vector<TPedidoResultado> PedidosDoPeriodo(TBanco& banco, const QDate& de, const QDate& ate, int limite) {
    std::vector<TPedidoResultado> lista;
    // The order follows failures plus fees, with the higher order number first on a tie. The LEFT
    // JOIN keeps orders without a customer, whose name becomes empty.
    banco.Percorrer(
        QStringLiteral("SELECT d.id, d.numero, COALESCE(c.nome, '') AS cliente, d.total, d.custo_total, "
                       "d.custo_falhas + d.tarifa_total AS a_mais, d.total - d.frete - d.custo_total - "
                       "d.tarifa_total - d.custo_falhas - ") +
            kImpostosDoPedido +
            QStringLiteral(" AS lucro FROM documento d LEFT JOIN cliente c ON c.id = d.cliente_id WHERE ") +
            kPedidosDoPeriodo + QStringLiteral(" ORDER BY a_mais DESC, d.numero DESC LIMIT :k"),
        {DataISO(de), DataISO(ate), limite}, [&lista](const TConsulta& q) {
            TPedidoResultado p;
            p.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
            p.Numero = static_cast<int>(q.Inteiro(QStringLiteral("numero")));
            p.Cliente = q.Texto(QStringLiteral("cliente"));
            p.Total = q.Numero(QStringLiteral("total"));
            p.CustoOrcado = ArredondarCentavos(q.Numero(QStringLiteral("custo_total")));
            p.CustoReal = ArredondarCentavos(p.CustoOrcado + q.Numero(QStringLiteral("a_mais")));
            // The query has already taken off the failures, so nothing more is deducted, unlike in
            // TResultadoPeriodo.
            p.LucroReal = ArredondarCentavos(q.Numero(QStringLiteral("lucro")));
            lista.push_back(std::move(p));
        });
    return lista;
}

double TaxaDeFalhaMedida(TBanco& banco, const QDate& hoje) {
    // The extra day avoids counting the same calendar day twice: for 15 March the window starts on
    // 16 March of the previous year.
    const QDate de = hoje.addMonths(-12).addDays(1);
    return Taxa(GramasPerdidos(banco, de, hoje), GramasImpressos(banco, de, hoje));
}
