/*
 * Collects the figures and lists of the home page and the menu counters. CarregarDadosIniciais is
 * the widest entry point: it loads the page through CarregarDadosPainel only on request, and the
 * counters through CarregarContadoresMenu in either case. The totals in CarregarResumoPainel come
 * from summary tables, where sales and balances are whole cents divided by 100 here, while the
 * delivery and quote lists read the documents themselves. The current day and time are parameters
 * throughout.
 */
#include "core/painel.h"

#include "core/documento.h"
#include "core/empresa.h"
#include "core/fila.h"
#include "core/formatacao.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "data/conversao.h"

namespace {

// Os seis meses do resumo por mês de emissão, mantido pelos gatilhos: seis linhas em vez dos pedidos de
// cada mês. O mesmo que somar total e lucro dos pedidos não cancelados com emissão na faixa do mês.
const QString kMeses = QStringLiteral(
    "SELECT mes, centavos, lucro FROM documento_resumo_mes WHERE mes >= :primeiro AND mes <= :ultimo");

// Quantos pedidos e orçamentos em cada situação (e quanto, em centavos) vêm do resumo mantido pelos
// gatilhos: umas poucas linhas em vez de anos de documentos.
QString SqlResumo(const QString& tipo, const QStringList& situacoes) {
    // An aggregate without GROUP BY returns exactly one row even when nothing matches, and
    // COALESCE makes its values 0, so callers read the result without testing for the end.
    return QStringLiteral(
               "SELECT COALESCE(SUM(quantidade), 0) AS n, COALESCE(SUM(centavos), 0) AS centavos FROM "
               "documento_resumo WHERE tipo = '%1' AND status IN %2")
        .arg(tipo, SqlStatus(situacoes));
}
// Shared by CarregarResumoPainel and ContarDocumentosAbertos, which keeps the page and the menu on
// the same definition of an open document.
const QString kAndamento = SqlResumo(TipoPedido, StatusPedidoEmAndamento());
const QString kOrcamentos = SqlResumo(TipoOrcamento, StatusOrcamentoEmAberto());

// Do resumo dos pedidos em andamento por dia de entrega: os dias antes de hoje.
const QString kAtrasados =
    QStringLiteral("SELECT COALESCE(SUM(quantidade), 0) FROM documento_resumo_entrega WHERE "
                   "status IN ") +
    SqlStatus(StatusPedidoEmAndamento()) + QStringLiteral(" AND data_entrega <> '' AND data_entrega < :hoje");

// O saldo dos pedidos não cancelados, do resumo (a situação nula fica de fora, como no SQL).
const QString kAReceber =
    QStringLiteral("SELECT COALESCE(SUM(saldo_centavos), 0) FROM documento_resumo WHERE "
                   "tipo = 'P' AND status NOT IN ('") +
    StatusCancelado + QStringLiteral("', char(0))");

// O código com pelo menos quatro dígitos, como FormatarCodigo escreve.
const QString kProximasEntregas =
    QStringLiteral(
        "SELECT d.id, printf('PED-%04d', d.numero) AS codigo, c.nome AS cliente, d.data_entrega AS prazo, "
        "d.status, d.total FROM documento d JOIN cliente c ON "
        "c.id = d.cliente_id WHERE d.tipo = 'P' AND d.status NOT IN ") +
    SqlStatus(StatusPedidoEncerrado()) +
    QStringLiteral(
        " ORDER BY CASE "
        "WHEN "
        "d.data_entrega IS NULL OR d.data_entrega = '' THEN 1 ELSE 0 END, d.data_entrega LIMIT :n");

// No status filter, so quotes in any situation appear, and "recent" means the highest number, not
// the latest date. The %04d is a minimum width: 7 gives ORC-0007 and 12345 gives ORC-12345.
const QString kOrcamentosRecentes =
    QStringLiteral("SELECT d.id, printf('ORC-%04d', d.numero) AS codigo, c.nome AS cliente, d.status, "
                   "d.total FROM documento d JOIN cliente c ON c.id = d.cliente_id "
                   "WHERE d.tipo = 'O' ORDER BY d.numero DESC LIMIT :n");

} // namespace

// Indexed from 0 while QDate::month() starts at 1, so a month's name is at month() - 1.
const QStringList& MesesAbreviados() {
    static const QStringList meses = {QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"),
                                      QStringLiteral("Abr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                                      QStringLiteral("Jul"), QStringLiteral("Ago"), QStringLiteral("Set"),
                                      QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    return meses;
}

TResumoPainel CarregarResumoPainel(TBanco& banco, const QDate& hoje) {
    TResumoPainel r;
    // Counting from day 1 keeps addMonths exact; from the 31st it would be clamped to the last day
    // of shorter months.
    const QDate mes(hoje.year(), hoje.month(), 1);
    // Entry 5 is the current month and entry 0 five months earlier: for a day in February, the
    // array runs from September of the previous year to February.
    for (int i = 0; i < 6; ++i)
        r.Meses[static_cast<size_t>(i)].Inicio = mes.addMonths(i - 5);

    // Year first and zero-padded, so the text comparison in kMeses follows the calendar even
    // across a change of year.
    const auto chave = [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); };
    // Months with no row in the summary keep the 0 they started with, which is why the array is
    // filled in before the query and matched by key.
    for (TConsulta q = banco.Abrir(kMeses, {chave(r.Meses[0].Inicio), chave(mes)}); !q.Fim(); q.Proximo()) {
        const QString m = q.Texto(QStringLiteral("mes"));
        for (TMesPainel& p : r.Meses)
            if (chave(p.Inicio) == m)
                p.Faturamento = static_cast<double>(q.Inteiro(QStringLiteral("centavos"))) / 100;
        if (m == chave(mes)) r.LucroMes = q.Numero(QStringLiteral("lucro"));
    }
    // Depends on the fixed order of the array: 5 is this month, 4 the previous one.
    r.FaturamentoMes = r.Meses[5].Faturamento;
    r.FaturamentoAnterior = r.Meses[4].Faturamento;

    r.PedidosAndamento = static_cast<int>(banco.Abrir(kAndamento).Inteiro(QStringLiteral("n")));
    // The comparison is strict, so an order due today is not late yet. This count looks at the
    // delivery date alone, whereas the "Atrasado" label in CarregarEntregasPainel comes from the
    // production queue, so the two can differ.
    r.PedidosAtrasados = static_cast<int>(ValorParaInteiro(banco.Escalar(kAtrasados, {DataISO(hoje)})));
    const TConsulta orcamentos = banco.Abrir(kOrcamentos);
    r.OrcamentosAbertos = static_cast<int>(orcamentos.Inteiro(QStringLiteral("n")));
    r.OrcamentosValor = static_cast<double>(orcamentos.Inteiro(QStringLiteral("centavos"))) / 100;
    r.AReceber = static_cast<double>(ValorParaInteiro(banco.Escalar(kAReceber))) / 100;
    return r;
}

QString DetalheFaturamento(const TResumoPainel& r) {
    // Without sales in the previous month there is no base for a percentage: zero would divide by
    // zero, and a negative base would flip the sign.
    if (r.FaturamentoAnterior <= 0) return QStringLiteral("Lucro estimado ") + FormatarMoeda(r.LucroMes);
    // From 1000 to 1100 this is +10, and from 1000 to 900 it is -10.
    const double variacao = (r.FaturamentoMes - r.FaturamentoAnterior) / r.FaturamentoAnterior * 100;
    // The number is formatted without its sign, which is added in front below; no change at all
    // shows a plus.
    const QString numero = FormatarMascara(std::abs(variacao), 1, 1, false);
    return (variacao < 0 ? QStringLiteral("-") : QStringLiteral("+")) + numero +
           QStringLiteral("% vs mês anterior  \u00B7  lucro ") + FormatarMoeda(r.LucroMes);
}

TContadoresDocumentos ContarDocumentosAbertos(TBanco& banco) {
    return {static_cast<int>(banco.Abrir(kAndamento).Inteiro(QStringLiteral("n"))),
            static_cast<int>(banco.Abrir(kOrcamentos).Inteiro(QStringLiteral("n")))};
}

TConsulta ProximasEntregas(TBanco& banco, int limite) {
    return banco.Abrir(kProximasEntregas, {limite});
}

TConsulta OrcamentosRecentes(TBanco& banco, int limite) {
    return banco.Abrir(kOrcamentosRecentes, {limite});
}

// Works in two passes: the first copies the rows and finds how far the production queue has to be
// built, the second looks up each order in that queue and changes the label of the late ones.
std::vector<TEntregaPainel> CarregarEntregasPainel(TBanco& banco, const QDateTime& agora) {
    std::vector<TEntregaPainel> linhas;
    bool naFila = false, semData = false;
    QDate ate;
    for (TConsulta c = ProximasEntregas(banco); !c.Fim(); c.Proximo()) {
        // The order of these five values is relied on below, where 2 is the deadline and 3 the
        // status, so a new column must not shift them.
        TEntregaPainel l{static_cast<int>(c.Inteiro(QStringLiteral("id"))),
                         {c.Valor(QStringLiteral("codigo")), c.Valor(QStringLiteral("cliente")),
                          c.Valor(QStringLiteral("prazo")), c.Valor(QStringLiteral("status")),
                          c.Valor(QStringLiteral("total"))}};
        const QString status = ValorParaTexto(l.Valores[3]);
        // Only orders in these two situations affect how much of the queue is built.
        if (status == StatusAguardando || status == StatusEmProducao) {
            naFila = true;
            const QDate prazo = ValorParaData(l.Valores[2]);
            semData = semData || !prazo.isValid();
            // An invalid QDate sorts before any valid one, so an order without a deadline never
            // pulls the limit back; semData records it separately.
            ate = std::max(ate, prazo);
        }
        linhas.push_back(std::move(l));
    }
    // Avoids building the queue when no listed order is waiting or in production.
    if (!naFila) return linhas;
    // With deadlines on the 10th and the 15th the limit is the 15th; a single undated order
    // removes it.
    const TFila fila = MontarFilaAte(banco, agora, semData ? QDate() : ate);
    // Pedido gives a null pointer for an order it does not find, and that row keeps its stored
    // status. Only the returned copy is relabelled; nothing is written to the database.
    for (TEntregaPainel& l : linhas)
        if (const TPedidoFila* p = fila.Pedido(l.Id); p && p->Atrasado)
            l.Valores[3] = TValor(QStringLiteral("Atrasado"));
    return linhas;
}

TDadosPainel CarregarDadosPainel(TBanco& banco, const QDate& hoje, const QDateTime& agora) {
    TDadosPainel d;
    d.Resumo = CarregarResumoPainel(banco, hoje);
    d.Entregas = CarregarEntregasPainel(banco, agora);
    d.Orcamentos = OrcamentosRecentes(banco);
    // Read once and used for both the short list and the totals, so the two follow the same
    // waiting period.
    const int dias = CarregarConfigLembrete(banco).DiasOrcamento;
    d.ACobrar = ListarACobrar(banco, hoje, dias, kLinhasCobrarPainel);
    d.TotaisACobrar = TotalizarACobrar(banco, hoje, dias);
    // Otherwise the optional stays empty and the yearly summary is not computed.
    if (CarregarConfigMei(banco).Ativo) d.Mei = ResumoAnoMei(banco, hoje.year());
    d.Acabando = MateriaisAcabando(banco, hoje);
    d.Manutencao = TarefasDeManutencao(banco, true);
    return d;
}

// The day is part of the mark because the number of documents to chase depends on it and can
// change overnight without any write.
QString MarcaDosContadores(TBanco& banco, const QDate& hoje) {
    return banco.MarcaDeMudanca() + QLatin1Char(' ') + hoje.toString(Qt::ISODate);
}

TContadoresMenu CarregarContadoresMenu(TBanco& banco, const QDate& hoje) {
    TContadoresMenu c;
    // Taken before the counts on purpose: a write in between leaves an older mark, so the next
    // comparison triggers a recount. Taken afterwards, it would vouch for numbers that miss that
    // write.
    c.Marca = MarcaDosContadores(banco, hoje);
    c.Documentos = ContarDocumentosAbertos(banco);
    c.ACobrar = ContarACobrar(banco, hoje, CarregarConfigLembrete(banco).DiasOrcamento);
    c.Empresa = NomeFantasiaEmpresa(banco);
    return c;
}

TDadosIniciais CarregarDadosIniciais(TBanco& banco, bool comPainel, const QDate& hoje,
                                     const QDateTime& agora) {
    TDadosIniciais d;
    // Without the page, Painel stays empty, which callers must check before using it.
    if (comPainel) d.Painel = CarregarDadosPainel(banco, hoje, agora);
    d.Contadores = CarregarContadoresMenu(banco, hoje);
    return d;
}
