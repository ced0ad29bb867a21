// Os números da página inicial: casos de borda com data fixa e, num banco de demonstração, os mesmos
// números das consultas originais por strftime e 'now' (a troca por faixas de datas não muda nada).
#include "core/demonstracao.h"
#include "core/formatacao.h"
#include "core/painel.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

namespace {

// Reference day of the fixed-date cases. March 2025 is the current month, February the previous
// one, and the chart covers October to March. A delivery on 2025-03-13 is late and one on
// 2025-03-14 is not.
const QDate kHoje(2025, 3, 14);

// Pedido ou orçamento direto na tabela: só o que os números leem.
void Documento(const QString& tipo, const QString& status, const QString& emissao, double total,
               double custo = 0, double frete = 0, double pago = 0, const QString& entrega = QString(),
               double tarifas = 0) {
    // The counter lives as long as the program and is not reset when the table is emptied between
    // cases, so no two documents inserted here share a number.
    static int numero = 0;
    // The row points at client 1, which must already exist. The insert goes around the normal
    // saving path, so the summaries that the panel reads follow only through the database
    // triggers.
    Banco->Exec(
        QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id, status, data_emissao, total, "
                       "custo_total, frete, valor_pago, data_entrega, tarifa_total) VALUES (:t, :n, 1, :s, "
                       ":e, :to, :c, :f, :p, :de, :tar)"),
        {tipo, ++numero, status, emissao, total, custo, frete, pago, entrega, tarifas});
}

} // namespace

// The fixed-date cases share one database, created once and emptied of documents before each of
// them. Each case inserts its own rows, loads the summary for a given day and compares the
// numbers. The last case works on a separate demonstration database.
class TestePainel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so the rows of
    // the variation table do not add up. Client 1 stays.
    void init() { Banco->Exec(QStringLiteral("DELETE FROM documento")); }

    // Runs before the first init(), which already needs an open database. Creating the test
    // database comes first because the insert goes through Banco.
    void initTestCase() {
        FBanco = std::make_unique<TBancoTeste>();
        Banco->Exec(QStringLiteral("INSERT INTO cliente (id, nome) VALUES (1, 'Ana')"));
    }
    void cleanupTestCase() { FBanco.reset(); }

    void sem_pedidos() {
        const TResumoPainel r = CarregarResumoPainel(*Banco, kHoje);
        QCOMPARE(r.FaturamentoMes, 0.0);
        QCOMPARE(r.PedidosAndamento, 0);
        QCOMPARE(r.PedidosAtrasados, 0);
        QCOMPARE(r.AReceber, 0.0);
        // With nothing sold in the previous month there is no base for a percentage, so the text
        // shows only the estimated profit.
        QCOMPARE(DetalheFaturamento(r), QStringLiteral("Lucro estimado R$ 0,00"));
    }

    // Each row expects a percentage of (current - previous) / previous and a profit of current -
    // 80 - 20 - fees, where 80 is the cost and 20 the freight set in variacao(). For 1100 against
    // 1000 that is +10.0% and 1000.00.
    void variacao_data() {
        QTest::addColumn<double>("anterior");
        QTest::addColumn<double>("atual");
        QTest::addColumn<double>("tarifas");
        QTest::addColumn<QString>("detalhe");
        QTest::newRow("1100 contra 1000")
            << 1000.0 << 1100.0 << 0.0 << QStringLiteral("+10,0% vs mês anterior  \u00B7  lucro R$ 1.000,00");
        QTest::newRow("900 contra 1000")
            << 1000.0 << 900.0 << 0.0 << QStringLiteral("-10,0% vs mês anterior  \u00B7  lucro R$ 800,00");
        // No change still carries a plus sign, and the profit is 1000 - 80 - 20 = 900.
        QTest::newRow("iguais") << 1000.0 << 1000.0 << 0.0
                                << QStringLiteral("+0,0% vs mês anterior  \u00B7  lucro R$ 900,00");
        // as tarifas do marketplace saem do lucro, não do faturamento
        QTest::newRow("com tarifas do canal")
            << 1000.0 << 1100.0 << 150.0 << QStringLiteral("+10,0% vs mês anterior  \u00B7  lucro R$ 850,00");
    }
    void variacao() {
        QFETCH(double, anterior);
        QFETCH(double, atual);
        QFETCH(double, tarifas);
        QFETCH(QString, detalhe);
        // The two dates sit close to the turn of the month, 27 February and 1 March, so a wrong
        // month limit would move an amount to the other side.
        Documento(QStringLiteral("P"), QStringLiteral("Entregue"), QStringLiteral("2025-02-27"), anterior);
        Documento(QStringLiteral("P"), QStringLiteral("Entregue"), QStringLiteral("2025-03-01"), atual, 80,
                  20, 0, QString(), tarifas);
        QCOMPARE(DetalheFaturamento(CarregarResumoPainel(*Banco, kHoje)), detalhe);
    }

    // Cancelado não entra em número nem barra; entregue fatura mas não está em andamento; atraso só
    // com data de entrega passada.
    void o_que_conta() {
        Documento(QStringLiteral("P"), QStringLiteral("Cancelado"), QStringLiteral("2025-03-02"), 500);
        // Paid in full: it adds 300 to the revenue, takes 100 of cost and 10 of freight from the
        // profit and leaves nothing to receive.
        Documento(QStringLiteral("P"), QStringLiteral("Entregue"), QStringLiteral("2025-03-03"), 300, 100, 10,
                  300);
        Documento(QStringLiteral("P"), QStringLiteral("Pronto"), QStringLiteral("2025-03-04"), 200, 0, 0, 50,
                  QStringLiteral("2025-03-13"));
        // The delivery date is an empty string, which sorts before any date in a text comparison;
        // without a separate check this order would count as late.
        Documento(QStringLiteral("P"), QStringLiteral("Aguardando"), QStringLiteral("2025-03-05"), 100, 0, 0,
                  0, QString());
        Documento(QStringLiteral("P"), QStringLiteral("Em produção"), QStringLiteral("2025-03-06"), 50, 0, 0,
                  0, QStringLiteral("2025-03-14"));
        Documento(QStringLiteral("O"), QStringLiteral("Enviado"), QStringLiteral("2025-03-07"), 70);
        Documento(QStringLiteral("O"), QStringLiteral("Recusado"), QStringLiteral("2025-03-07"), 999);
        const TResumoPainel r = CarregarResumoPainel(*Banco, kHoje);
        // 300 + 200 + 100 + 50; the cancelled 500 and both quotes stay out.
        QCOMPARE(r.FaturamentoMes, 650.0);
        QCOMPARE(r.LucroMes, 650.0 - 100 - 10);
        // The months run from oldest to newest, so index 5 is the month of the reference day.
        QCOMPARE(r.Meses[5].Faturamento, 650.0);
        QCOMPARE(r.PedidosAndamento, 3);
        QCOMPARE(r.PedidosAtrasados, 1); // só o "Pronto" de ontem; sem data nunca, hoje ainda não
        QCOMPARE(r.OrcamentosAbertos, 1);
        QCOMPARE(r.OrcamentosValor, 70.0);
        // The balances of the "Pronto" order (200 - 50), the "Aguardando" order and the "Em
        // produção" order.
        QCOMPARE(r.AReceber, 150.0 + 100 + 50);
    }

    // Em janeiro o gráfico vai de agosto do ano anterior a janeiro.
    void janeiro() {
        // The amounts are powers of two, so a wrong sum tells which row slipped in: 3 in August
        // would mean that 31 July was counted. The first and last rows lie one day outside the
        // window.
        Documento(QStringLiteral("P"), QStringLiteral("Entregue"), QStringLiteral("2024-07-31"), 1);
        Documento(QStringLiteral("P"), QStringLiteral("Entregue"), QStringLiteral("2024-08-01"), 2);
        Documento(QStringLiteral("P"), QStringLiteral("Entregue"), QStringLiteral("2024-12-31"), 4);
        Documento(QStringLiteral("P"), QStringLiteral("Entregue"), QStringLiteral("2025-01-31"), 8);
        Documento(QStringLiteral("P"), QStringLiteral("Entregue"), QStringLiteral("2025-02-01"), 16);
        // The reference day is the 10th, yet the order of 31 January counts: the month is taken
        // whole, not up to the day.
        const TResumoPainel r = CarregarResumoPainel(*Banco, QDate(2025, 1, 10));
        QStringList rotulos;
        QList<double> valores;
        for (const TMesPainel& m : r.Meses) {
            rotulos << MesesAbreviados().at(m.Inicio.month() - 1);
            valores << m.Faturamento;
        }
        QCOMPARE(rotulos, (QStringList{QStringLiteral("Ago"), QStringLiteral("Set"), QStringLiteral("Out"),
                                       QStringLiteral("Nov"), QStringLiteral("Dez"), QStringLiteral("Jan")}));
        QCOMPARE(valores, (QList<double>{2, 0, 0, 0, 4, 8}));
        QCOMPARE(r.FaturamentoAnterior, 4.0);
    }

    // Cada número sai de um resumo mantido pelos gatilhos (nenhuma linha de documento é visitada): o
    // faturamento dos seis meses do resumo por mês, numa busca só pela chave, os pedidos e orçamentos
    // abertos do resumo por tipo e situação, os atrasados dos dias vencidos do resumo por entrega, o
    // saldo a receber só do saldo guardado no resumo.
    void numeros_pelos_indices() {
        const QStringList planos = PlanosDasConsultas([] { CarregarResumoPainel(*Banco, kHoje); });
        // The exact count makes a new or removed panel query fail here, so that its plan gets
        // looked at too.
        QCOMPARE(planos.size(), 5);
        int meses = 0;
        for (const QString& plano : planos)
            if (plano.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("documento_resumo_mes"))) {
                ++meses;
                QVERIFY2(plano.contains(QLatin1String(
                             "SEARCH documento_resumo_mes USING PRIMARY KEY (mes>? AND mes<?)")),
                         qPrintable(plano));
                // SQLite reports a temporary B-tree when it has to sort or group by itself;
                // reading in key order makes that unnecessary.
                QVERIFY2(!plano.contains(QLatin1String("TEMP B-TREE")), qPrintable(plano));
            }
        // Without this count the loop would pass even if no query used the monthly summary.
        QCOMPARE(meses, 1);
        // Trecho picks the plan by a piece of its query and Passo is the step it must contain. An
        // IN list can use the key column and shows as status=?, while NOT IN cannot, so the last
        // case searches by tipo alone.
        const struct {
            const char* Trecho;
            const char* Passo;
        } casos[] = {
            {"documento_resumo WHERE tipo = 'P' AND status IN",
             "SEARCH documento_resumo USING PRIMARY KEY (tipo=? AND status=?)"},
            {"documento_resumo WHERE tipo = 'O'",
             "SEARCH documento_resumo USING PRIMARY KEY (tipo=? AND status=?)"},
            {"FROM documento_resumo_entrega",
             "SEARCH documento_resumo_entrega USING PRIMARY KEY (status=? AND data_entrega<?)"},
            {"status NOT IN ('Cancelado', char(0))", "SEARCH documento_resumo USING PRIMARY KEY (tipo=?)"},
        };
        for (const auto& c : casos) {
            const QString plano = PlanoCom(planos, QString::fromUtf8(c.Trecho));
            QVERIFY2(plano.contains(QString::fromUtf8(c.Passo)), qPrintable(plano));
        }
    }

    // Num banco de demonstração (datas relativas a hoje), as consultas originais, com strftime e
    // 'now', dão exatamente os mesmos números.
    void igual_as_consultas_originais() {
        TBancoTeste outro; // banco novo: a demonstração só preenche um banco sem documentos
        TOpcoesDemonstracao op;
        op.Clientes = 60;
        op.Documentos = 1500;
        GerarDemonstracao(*Banco, op);
        auto numero = [](const char* sql) { return ValorParaNumero(Banco->Escalar(QString::fromUtf8(sql))); };
        // The day must be today's local date, because the reference queries use 'now' with
        // 'localtime'.
        const TResumoPainel r = CarregarResumoPainel(*Banco, QDate::currentDate());
        // QCOMPARE compares doubles with a small relative tolerance, so adding the same amounts in
        // another order does not fail the test.
        QCOMPARE(
            r.FaturamentoMes,
            numero(
                "SELECT COALESCE(SUM(total), 0) FROM documento WHERE tipo = 'P' AND status <> "
                "'Cancelado' AND strftime('%Y-%m', data_emissao) = strftime('%Y-%m', 'now', 'localtime')"));
        // 'start of month' has to come before '-1 month': from 31 March, going back one month
        // first gives 31 February, which SQLite turns into a day in March.
        QCOMPARE(
            r.FaturamentoAnterior,
            numero("SELECT COALESCE(SUM(total), 0) FROM documento WHERE tipo = 'P' AND status <> "
                   "'Cancelado' AND strftime('%Y-%m', data_emissao) = strftime('%Y-%m', 'now', 'localtime', "
                   "'start of month', '-1 month')"));
        QCOMPARE(
            r.LucroMes,
            numero("SELECT COALESCE(SUM(total - frete - custo_total - tarifa_total), 0) FROM documento WHERE "
                   "tipo = 'P' AND status <> 'Cancelado' AND strftime('%Y-%m', data_emissao) = "
                   "strftime('%Y-%m', 'now', 'localtime')"));
        QCOMPARE(r.PedidosAndamento,
                 int(numero("SELECT COUNT(*) FROM documento WHERE tipo = 'P' AND status IN ('Aguardando', "
                            "'Em produção', 'Pós-processamento', 'Pronto')")));
        QCOMPARE(r.PedidosAtrasados,
                 int(numero("SELECT COUNT(*) FROM documento WHERE tipo = 'P' AND status IN ('Aguardando', "
                            "'Em produção', 'Pós-processamento', 'Pronto') AND data_entrega <> '' AND "
                            "data_entrega < date('now', 'localtime')")));
        QCOMPARE(r.OrcamentosAbertos,
                 int(numero("SELECT COUNT(*) FROM documento WHERE tipo = 'O' AND status IN "
                            "('Rascunho', 'Enviado', 'Aprovado')")));
        QCOMPARE(r.OrcamentosValor,
                 numero("SELECT COALESCE(SUM(total), 0) FROM documento WHERE tipo = 'O' AND "
                        "status IN ('Rascunho', 'Enviado', 'Aprovado')"));
        // The total > valor_pago condition keeps an overpaid order from lowering the others: 100
        // with 110 received would otherwise add -10.
        QCOMPARE(r.AReceber, numero("SELECT COALESCE(SUM(total - valor_pago), 0) FROM documento WHERE tipo = "
                                    "'P' AND status <> 'Cancelado' AND total > valor_pago"));
        double somaMeses = 0;
        for (const TMesPainel& m : r.Meses) {
            const double esperado = ValorParaNumero(Banco->Escalar(
                QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM documento WHERE tipo = 'P' AND status <> "
                               "'Cancelado' AND strftime('%Y-%m', data_emissao) = :m"),
                {m.Inicio.toString(QStringLiteral("yyyy-MM"))}));
            QCOMPARE(m.Faturamento, esperado);
            somaMeses += esperado;
        }
        // Guards against a comparison of zeros with zeros, which would pass without proving
        // anything.
        QVERIFY(somaMeses > 0); // a demonstração tem pedidos nos últimos meses
        QVERIFY(r.PedidosAndamento > 0);
    }

private:
    // Holds the shared database from initTestCase() to cleanupTestCase(); the cases reach it
    // through Banco.
    std::unique_ptr<TBancoTeste> FBanco;
};

QTEST_GUILESS_MAIN(TestePainel)
#include "teste_painel.moc"
