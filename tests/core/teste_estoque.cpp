// O livro do estoque: as perdas no que um item gasta, a entrada de filamento com o preço do kg pela
// última compra ou pela média, a pesagem da bobina, o ajuste e a impressão que falhou, as recusas com o
// campo, o extrato com o saldo e o uso dos últimos 30 dias. O sqlite3 é o juiz do que ficou gravado.
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/producao.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Every test runs against this date through the stopped clock, and entrada_e_preco_do_kg spells it
// out in a literal as 2026-05-04 10:00:00, so changing it here means changing that string too.
const QDate kHoje(2026, 5, 4);
// The SQL in TLoja and in several tests writes id = 1 by hand, so this constant cannot be changed
// alone.
constexpr int kPla = 1; // PLA Preto da primeira execução: 1000 g a R$ 110,00/kg
// NaN makes both x <= 0 and x > 0 false, so a range check written the wrong way round would let it
// through. The rows that use it pin down the result: zero grams for an item, a refusal for an
// entry.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Each test function builds its own TLoja, so the expected totals can start from the 1000 g
// opening stock without depending on what another row did. Members are constructed in declaration
// order and destroyed in reverse, so the clock also outlives the database.
struct TLoja {
    TRelogioParado Relogio{QDateTime(kHoje, QTime(10, 0))}; // parado antes do banco nascer
    TBancoTeste Banco;

    // The query goes to the database file by its path and not through Banco, so the assertions
    // judge what was written and not what an object holds in memory. Results are compared as text:
    // columns are joined by "|" and real numbers keep their decimal, as in "1000.0".
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    QString Estoque() { return Sql(QStringLiteral("SELECT estoque_g FROM material WHERE id = 1")); }
    // As linhas do PLA depois do saldo inicial: "tipo gramas bobina", na ordem.
    QString Livro() {
        // The inner SELECT puts the rows in id order before they are joined. COALESCE matters
        // because in SQL a NULL joined with || gives NULL, and group_concat would then drop the
        // whole row. With no rows the result is an empty text, which is what the refused
        // adjustments expect.
        return Sql(
            QStringLiteral("SELECT group_concat(tipo || ' ' || gramas || ' ' || COALESCE(bobina_id, '-'), "
                           "', ') FROM (SELECT * FROM estoque_movimento WHERE material_id = 1 AND tipo <> "
                           "'abertura' ORDER BY id)"));
    }
    void ConferirSomas() {
        // The stored stock is a running number and must equal the sum of its ledger lines, so this
        // counts the materials where the two differ, including those the test never touched. ROUND
        // removes binary residue from the sum, and COALESCE gives 0 to a material with no lines,
        // whose NULL sum would otherwise escape the comparison. QCOMPARE returns from this helper
        // and not from the test, so the tests call it last.
        QCOMPARE(Sql(QStringLiteral("SELECT COUNT(*) FROM material m WHERE estoque_g <> (SELECT "
                                    "ROUND(COALESCE(SUM(gramas), 0), 2) FROM estoque_movimento e WHERE "
                                    "e.material_id = m.id)")),
                 QStringLiteral("0"));
    }
    // The price is 0, which leaves the kg price as it was, so tests about weight are not disturbed
    // by cost. The id returned is the one the ledger shows as the third word of a line.
    int Bobina(double gramas, double tara, const QDate& comprada = kHoje) {
        return RegistrarEntrada(*Banco, {kPla, gramas, 0, tara, comprada, {}, {}}).BobinaId;
    }
    // The true marks a failed print, whose grams are given as positive and recorded as an outflow:
    // Gastar(210) becomes "falha -210.0 -", tied to no spool. It may take more than the stock
    // holds, and several tests use that to reach a negative balance.
    void Gastar(double gramas) { AjustarEstoque(*Banco, {kPla, true, gramas, QStringLiteral("Teste")}); }
};

} // namespace

// Most tests come in pairs: Qt Test runs the slot ending in _data first, then calls its partner
// once per row, and QFETCH picks each value by column name. The name and type in QFETCH must match
// addColumn exactly, or the test aborts. The usual path is to build a TLoja, call the stock
// functions and then read the file back with SQL.
class TesteEstoque : public QObject {
    Q_OBJECT

private slots:
    void gramas_do_item_data() {
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<double>("perdas");
        QTest::addColumn<double>("gramas");
        QTest::newRow("peso vezes quantidade") << 100.0 << 2.0 << 0.0 << 200.0;
        // The loss is a percentage added to the total: 100 × 2 = 200 g, plus 5% makes 210 g.
        QTest::newRow("perdas sobre o total") << 100.0 << 2.0 << 5.0 << 210.0;
        // Rounding to hundredths comes after the multiplication: 0.333 × 3 × 1.10 = 1.0989, which
        // gives 1.10. Rounding the piece weight first would give 0.33 × 3 × 1.10 = 1.089, or 1.09.
        QTest::newRow("centésimos de grama") << 0.333 << 3.0 << 10.0 << 1.1;
        QTest::newRow("quantidade zero é uma peça") << 40.0 << 0.0 << 0.0 << 40.0;
        QTest::newRow("perdas negativas não devolvem") << 40.0 << 1.0 << -10.0 << 40.0;
        QTest::newRow("peso negativo não gasta") << -40.0 << 2.0 << 10.0 << 0.0;
        QTest::newRow("peso que não é número") << kNan << 2.0 << 10.0 << 0.0;
    }
    void gramas_do_item() {
        QFETCH(double, peso);
        QFETCH(double, quantidade);
        QFETCH(double, perdas);
        QFETCH(double, gramas);
        // QCOMPARE on doubles allows a tiny relative error, but that tolerance shrinks to nothing
        // at zero, so the rows expecting 0.0 need exactly zero.
        QCOMPARE(GramasDoItem(peso, quantidade, perdas), gramas);
    }

    // O cadastro do material não mexe no estoque: só o livro muda o número.
    void so_o_livro_muda_o_estoque() {
        TLoja loja;
        TMaterialInfo m;
        QVERIFY(CarregarMaterial(*loja.Banco, kPla, m));
        // The 5000 g set here must be ignored, while the minimum on the next line must be stored.
        // Checking both shows that the save did happen and left out just the stock.
        m.EstoqueG = 5000;
        m.EstoqueMinimoG = 300;
        SalvarMaterial(*loja.Banco, m);
        TMaterialInfo novo{0, QStringLiteral("ASA Cinza"), QStringLiteral("ASA"), 150, {}, {}, 800, true, 0};
        SalvarMaterial(*loja.Banco, novo);
        // SalvarMaterial writes back into the object it receives: the Id is used in the query
        // below, and the stock comes back as zero because no ledger line backs it.
        QCOMPARE(novo.EstoqueG, 0.0);
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT group_concat(id || ' ' || estoque_g || ' ' || estoque_minimo_g, "
                                    "', ') FROM material WHERE id IN (1, %1)")
                         .arg(novo.Id)),
            QStringLiteral("1 1000.0 300.0, %1 0.0 0.0").arg(novo.Id));
        loja.ConferirSomas();
    }

    void entrada_e_preco_do_kg_data() {
        QTest::addColumn<bool>("media");
        QTest::addColumn<double>("gastoAntes"); // sai do estoque de 1000 g antes da compra
        QTest::addColumn<double>("gramas");
        QTest::addColumn<double>("preco");
        QTest::addColumn<QString>("precoKg");
        QTest::addColumn<QString>("estoque");
        QTest::newRow("última compra")
            << false << 0.0 << 1000.0 << 90.0 << QStringLiteral("90.0") << QStringLiteral("2000.0");
        // The price given is for the spool, so the kg price is derived: 100 / 750 × 1000 = 133.33,
        // rounded to cents.
        QTest::newRow("última compra de 750 g")
            << false << 0.0 << 750.0 << 100.0 << QStringLiteral("133.33") << QStringLiteral("1750.0");
        // 1000 g a 110 e 1000 g a 90
        QTest::newRow("média com o estoque")
            << true << 0.0 << 1000.0 << 90.0 << QStringLiteral("100.0") << QStringLiteral("2000.0");
        // 250 g a 110 e 750 g a 130
        QTest::newRow("média com pouco estoque")
            << true << 750.0 << 750.0 << 97.5 << QStringLiteral("125.0") << QStringLiteral("1000.0");
        // Spending 1200 g leaves −200 g. A negative weight in the average would distort it, so the
        // purchase alone sets the price at 90, while the stock still adds up normally: −200 + 1000
        // = 800.
        QTest::newRow("estoque negativo não entra na média")
            << true << 1200.0 << 1000.0 << 90.0 << QStringLiteral("90.0") << QStringLiteral("800.0");
        // A price of 0 means unknown and not free. Averaging it in would drop the kg price from
        // 110 to 55.
        QTest::newRow("bobina sem preço não muda o kg")
            << true << 0.0 << 1000.0 << 0.0 << QStringLiteral("110.0") << QStringLiteral("2000.0");
    }
    void entrada_e_preco_do_kg() {
        QFETCH(bool, media);
        QFETCH(double, gastoAntes);
        QFETCH(double, gramas);
        QFETCH(double, preco);
        QFETCH(QString, precoKg);
        QFETCH(QString, estoque);
        TLoja loja;
        // RegistrarEntrada takes no argument for the pricing mode, so the setting has to be saved
        // in the database before the entry is made.
        TConfig c = loja.Banco->Config();
        c.PrecoMedioEstoque = media;
        loja.Banco->SalvarConfig(c);
        // The average weighs the stock present when the purchase arrives, so this spending must
        // come before the entry.
        if (gastoAntes > 0) loja.Gastar(gastoAntes);
        // The supplier is given with spaces around it and the queries below expect it trimmed. The
        // purchase date is earlier than the stopped clock on purpose, so that the two dates can be
        // told apart.
        const TResultadoEntrada r =
            RegistrarEntrada(*loja.Banco, {kPla, gramas, preco, 245, QDate(2026, 4, 30),
                                           QStringLiteral(" Loja do Filamento "), QStringLiteral("lote 7")});
        QCOMPARE(loja.Sql(QStringLiteral("SELECT preco_kg FROM material WHERE id = 1")), precoKg);
        QCOMPARE(loja.Estoque(), estoque);
        QCOMPARE(QString::number(r.PrecoKg), QString::number(precoKg.toDouble()));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT material_id, peso_inicial_g, tara_g, preco, comprada_em, "
                                         "fornecedor, cor_lote, acabada FROM bobina")),
                 QStringLiteral("1|%1|245.0|%2|2026-04-30|Loja do Filamento|lote 7|0")
                     .arg(QString::number(gramas, 'f', 1), QString::number(preco, 'f', 1)));
        // The movement carries the moment of recording, 4 May at 10:00, while the spool keeps 30
        // April as its purchase date. The note is built from the spool number, supplier and batch,
        // and %2 fills both the spool column and the number inside the note.
        QCOMPARE(loja.Sql(QStringLiteral("SELECT data, tipo, gramas, bobina_id, observacao FROM "
                                         "estoque_movimento WHERE tipo = 'compra'")),
                 QStringLiteral("2026-05-04 10:00:00|compra|%1|%2|Bobina nº %2 · Loja do Filamento · lote 7")
                     .arg(QString::number(gramas, 'f', 1))
                     .arg(r.BobinaId));
        loja.ConferirSomas();
    }

    void entrada_recusada_data() {
        QTest::addColumn<double>("gramas");
        QTest::addColumn<double>("preco");
        QTest::addColumn<double>("tara");
        QTest::addColumn<QString>("campo");
        QTest::newRow("zero grama") << 0.0 << 90.0 << 250.0 << QStringLiteral("gramas");
        QTest::newRow("gramas negativos") << -500.0 << 90.0 << 250.0 << QStringLiteral("gramas");
        // 0.004 g is above zero but rounds to 0.00 at the ledger's precision, so it would record a
        // purchase of nothing.
        QTest::newRow("menos que um centésimo") << 0.004 << 90.0 << 250.0 << QStringLiteral("gramas");
        QTest::newRow("gramas que não são número") << kNan << 90.0 << 250.0 << QStringLiteral("gramas");
        QTest::newRow("preço negativo") << 1000.0 << -0.01 << 250.0 << QStringLiteral("preco");
        QTest::newRow("carretel negativo") << 1000.0 << 90.0 << -1.0 << QStringLiteral("tara");
    }
    void entrada_recusada() {
        QFETCH(double, gramas);
        QFETCH(double, preco);
        QFETCH(double, tara);
        QFETCH(QString, campo);
        TLoja loja;
        const TEntradaFilamento e{kPla, gramas, preco, tara, {}, {}, {}};
        // The validator is asked first for the field at fault, and then the same entry goes to
        // RegistrarEntrada, which must refuse it by itself and not count on the caller having
        // validated.
        const TProblemaCadastro p = ValidarEntrada(e);
        QCOMPARE(p.Campo, campo);
        QVERIFY_THROWS_EXCEPTION(EFilavanto, RegistrarEntrada(*loja.Banco, e));
        // This shows that the refusal left nothing half done: no spool, the four ledger lines
        // there at the start, and the original price and stock.
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT (SELECT COUNT(*) FROM bobina) || ' ' || (SELECT COUNT(*) FROM "
                                    "estoque_movimento) || ' ' || preco_kg || ' ' || estoque_g FROM material "
                                    "WHERE id = 1")),
            QStringLiteral("0 4 110.0 1000.0"));
        // Outro material: não existe
        QVERIFY_THROWS_EXCEPTION(EFilavanto, RegistrarEntrada(*loja.Banco, {99, 1000, 90, 250, {}, {}, {}}));
    }

    // A bobina na balança: o carretel sai do peso; a produção gasta primeiro o estoque solto (o de
    // antes do livro) e depois a bobina mais antiga, e as mais novas estão cheias; a diferença vira a
    // pesagem, e a bobina vazia passa a acabada.
    void pesagem_data() {
        QTest::addColumn<int>("bobinas");  // de 1000 g com carretel de 250 g, além do estoque de 1000 g
        QTest::addColumn<double>("gasto"); // depois das entradas
        QTest::addColumn<int>("pesada");   // 0: a mais antiga; 2: a segunda
        QTest::addColumn<double>("naBalanca");
        QTest::addColumn<QString>("livro");
        QTest::addColumn<QString>("estoque");
        QTest::addColumn<QString>("acabadas");
        // With no spool registered the weighing is checked against the whole stock: 1000 − 210 =
        // 790 expected, 700 on the scale, so −90 is recorded with no spool.
        QTest::newRow("sem bobina: o estoque inteiro")
            << 0 << 210.0 << 0 << 700.0 << QStringLiteral("falha -210.0 -, pesagem -90.0 -")
            << QStringLiteral("700.0") << QString();
        // The 1210 g use up the loose 1000 g and then 210 g of the spool, leaving 790 g expected.
        // The scale shows 900 − 250 = 650 g, hence −140.
        QTest::newRow("uma bobina, menos que o esperado")
            << 1 << 1210.0 << 0 << 900.0
            << QStringLiteral("compra 1000.0 1, falha -1210.0 -, pesagem -140.0 1") << QStringLiteral("650.0")
            << QString();
        QTest::newRow("uma bobina, mais que o esperado")
            << 1 << 1210.0 << 0 << 1100.0
            << QStringLiteral("compra 1000.0 1, falha -1210.0 -, pesagem 60.0 1") << QStringLiteral("850.0")
            << QString();
        // 1040 − 250 = 790 is exactly what was expected, so no line of zero grams enters the
        // ledger.
        QTest::newRow("como esperado, nada lançado")
            << 1 << 1210.0 << 0 << 1040.0 << QStringLiteral("compra 1000.0 1, falha -1210.0 -")
            << QStringLiteral("790.0") << QString();
        // The total is 3000 − 1210 = 1790 g. The newer spool counts as full, so the older one
        // should hold 790 g; it weighs 750 g net, and the difference is −40.
        QTest::newRow("duas bobinas: a outra conta cheia")
            << 2 << 1210.0 << 0 << 1000.0
            << QStringLiteral("compra 1000.0 1, compra 1000.0 2, falha -1210.0 -, pesagem -40.0 1")
            << QStringLiteral("1750.0") << QString();
        // The scale shows the bare reel, so the net weight is 0: the 790 g still expected are
        // written off, spool 1 is marked finished and the stock keeps the full 1000 g of spool 2.
        QTest::newRow("a bobina vazia acaba")
            << 2 << 1210.0 << 0 << 250.0
            << QStringLiteral("compra 1000.0 1, compra 1000.0 2, falha -1210.0 -, pesagem -790.0 1")
            << QStringLiteral("1000.0") << QStringLiteral("1");
        // The 210 g came out of the loose stock, so spool 2 is expected to be full: 950 g net
        // against 1000 g gives −50, and the stock goes from 2790 to 2740 g.
        QTest::newRow("escolhida a mais nova, cheia")
            << 2 << 210.0 << 2 << 1200.0
            << QStringLiteral("compra 1000.0 1, compra 1000.0 2, falha -210.0 -, pesagem -50.0 2")
            << QStringLiteral("2740.0") << QString();
        // The stock is 2000 − 2400 = −400 g but the spool really holds 850 − 250 = 600 g. The
        // correction covers the whole gap, 600 − (−400) = 1000, instead of stopping at the spool's
        // weight.
        QTest::newRow("estoque negativo: a bobina diz o que há")
            << 1 << 2400.0 << 0 << 850.0
            << QStringLiteral("compra 1000.0 1, falha -2400.0 -, pesagem 1000.0 1") << QStringLiteral("600.0")
            << QString();
    }
    void pesagem() {
        QFETCH(int, bobinas);
        QFETCH(double, gasto);
        QFETCH(int, pesada);
        QFETCH(double, naBalanca);
        QFETCH(QString, livro);
        QFETCH(QString, estoque);
        QFETCH(QString, acabadas);
        TLoja loja;
        // Purchase dates rise with the ids, starting at 24 April, so spool 1 is both the first
        // registered and the oldest. The expected ledgers rely on that.
        for (int k = 0; k < bobinas; ++k)
            loja.Bobina(1000, 250, kHoje.addDays(k - 10));
        loja.Gastar(gasto);
        const TPesagem p{kPla, pesada, naBalanca, 0};
        // The preview must be taken before the weighing, because the weighing itself changes the
        // stock it is computed from. Both must report the same difference, since the preview is
        // what a user would see before confirming.
        const TResultadoPesagem previsto = PreverPesagem(*loja.Banco, p);
        const TResultadoPesagem r = PesarBobina(*loja.Banco, p);
        QCOMPARE(r.DiferencaG, previsto.DiferencaG);
        QCOMPARE(loja.Livro(), livro);
        QCOMPARE(loja.Estoque(), estoque);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT group_concat(id) FROM bobina WHERE acabada = 1")), acabadas);
        loja.ConferirSomas();
    }

    // Num banco de anos, as bobinas gastas não contam: só as que o estoque ainda ocupa, com o restante.
    void bobinas_em_uso() {
        TLoja loja;
        for (int k = 0; k < 4; ++k)
            loja.Bobina(1000, 250, kHoje.addDays(k - 10));
        loja.Gastar(2300); // o solto e a primeira inteiros, e 300 g da segunda
        QStringList bobinas;
        // After 2300 g the stock is 2700 g, split as 700 + 1000 + 1000. Spool 1 is left out even
        // though nobody marked it finished: use is worked out from the stock, and the list runs
        // from oldest to newest.
        for (const TBobina& b : BobinasEmUso(*loja.Banco, kPla))
            bobinas << QStringLiteral("%1:%2").arg(b.Id).arg(b.RestanteG);
        QCOMPARE(bobinas.join(QLatin1Char(' ')), QStringLiteral("2:700 3:1000 4:1000"));
        // This takes the stock to 2700 − 3000 = −300 g. The list still returns one spool instead
        // of coming back empty, and the size check stops the test before front() could touch an
        // empty list.
        loja.Gastar(3000);
        QCOMPARE(BobinasEmUso(*loja.Banco, kPla).size(), size_t(1)); // sem estoque: a mais nova, vazia
        QCOMPARE(BobinasEmUso(*loja.Banco, kPla).front().Id, 4);
    }

    void pesagem_recusada_data() {
        QTest::addColumn<bool>("comBobina");
        QTest::addColumn<double>("naBalanca");
        QTest::addColumn<double>("tara");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("mensagem");
        // The row passes a tare of 0, yet the message quotes 250 g: when there is a spool, its own
        // registered tare is the one that counts.
        QTest::newRow("abaixo do carretel") << true << 249.0 << 0.0 << QStringLiteral("balanca")
                                            << QStringLiteral("O peso na balança (249 g) é menor que o do "
                                                              "carretel vazio (250 g).");
        QTest::newRow("negativo") << false << -1.0 << 0.0 << QStringLiteral("balanca")
                                  << QStringLiteral("O peso na balança não pode ser negativo.");
        QTest::newRow("sem bobina, abaixo do carretel dado")
            << false << 100.0 << 180.0 << QStringLiteral("balanca")
            << QStringLiteral("O peso na balança (100 g) é menor que o do carretel vazio (180 g).");
        QTest::newRow("sem bobina, carretel negativo") << false << 100.0 << -5.0 << QStringLiteral("tara")
                                                       << QStringLiteral("O peso do carretel vazio não pode "
                                                                         "ser negativo.");
    }
    void pesagem_recusada() {
        QFETCH(bool, comBobina);
        QFETCH(double, naBalanca);
        QFETCH(double, tara);
        QFETCH(QString, campo);
        QFETCH(QString, mensagem);
        TLoja loja;
        if (comBobina) loja.Bobina(1000, 250);
        const QString antes = loja.Livro() + loja.Estoque();
        const TPesagem p{kPla, 0, naBalanca, tara};
        // Validation needs the preview as well as the typed values, because the tare to compare
        // with may come from the spool chosen there.
        const TProblemaCadastro problema = ValidarPesagem(p, PreverPesagem(*loja.Banco, p));
        QCOMPARE(problema.Campo, campo);
        QCOMPARE(problema.Mensagem, mensagem);
        QVERIFY_THROWS_EXCEPTION(EFilavanto, PesarBobina(*loja.Banco, p));
        QCOMPARE(loja.Livro() + loja.Estoque(), antes);
        // Bobina de outro material, ou que já acabou, não é pesada.
        QVERIFY_THROWS_EXCEPTION(EFilavanto, PesarBobina(*loja.Banco, {kPla, 77, 500, 0}));
    }

    void ajuste_e_falha_data() {
        QTest::addColumn<bool>("falha");
        QTest::addColumn<double>("gramas");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("campo"); // vazio: aceito
        QTest::addColumn<QString>("livro");
        // A failed print is accepted without a reason, while an adjustment with none is refused in
        // the last row.
        QTest::newRow("falha") << true << 35.5 << QString() << QString() << QStringLiteral("falha -35.5 -");
        QTest::newRow("ajuste que entra") << false << 120.0 << QStringLiteral("Achei uma bobina") << QString()
                                          << QStringLiteral("ajuste 120.0 -");
        QTest::newRow("ajuste que sai") << false << -80.0 << QStringLiteral("Amostra para cliente")
                                        << QString() << QStringLiteral("ajuste -80.0 -");
        QTest::newRow("falha de zero grama")
            << true << 0.0 << QString() << QStringLiteral("gramas") << QString();
        QTest::newRow("falha negativa") << true << -5.0 << QString() << QStringLiteral("gramas") << QString();
        QTest::newRow("ajuste de zero grama")
            << false << 0.0 << QStringLiteral("x") << QStringLiteral("gramas") << QString();
        // A reason made of spaces counts as empty.
        QTest::newRow("ajuste sem motivo")
            << false << 10.0 << QStringLiteral("  ") << QStringLiteral("motivo") << QString();
    }
    void ajuste_e_falha() {
        QFETCH(bool, falha);
        QFETCH(double, gramas);
        QFETCH(QString, motivo);
        QFETCH(QString, campo);
        QFETCH(QString, livro);
        TLoja loja;
        const TAjusteEstoque a{kPla, falha, gramas, motivo};
        // An empty field name means the adjustment is valid, so the same column decides below
        // whether the call must succeed or throw.
        QCOMPARE(ValidarAjuste(a).Campo, campo);
        if (campo.isEmpty())
            AjustarEstoque(*loja.Banco, a);
        else
            QVERIFY_THROWS_EXCEPTION(EFilavanto, AjustarEstoque(*loja.Banco, a));
        QCOMPARE(loja.Livro(), livro);
        loja.ConferirSomas();
    }

    // O saldo de cada linha do extrato, e com limite só as últimas; o estoque pode ficar negativo.
    void extrato() {
        TLoja loja;
        loja.Bobina(750, 200);
        // This takes more than the 1750 g available, so the running balance has to cross zero and
        // go on: 1750 − 1800 = −50, then +30 gives −20.
        loja.Gastar(1800);
        AjustarEstoque(*loja.Banco, {kPla, false, 30, QStringLiteral("Sobra achada")});
        const std::vector<TMovimento> todos = ExtratoDoMaterial(*loja.Banco, kPla);
        QStringList linhas;
        for (const TMovimento& m : todos)
            linhas << QStringLiteral("%1 %2 %3").arg(m.Tipo).arg(m.Gramas).arg(m.Saldo);
        QCOMPARE(linhas.join(QStringLiteral(", ")),
                 QStringLiteral("abertura 1000 1000, compra 750 1750, falha -1800 -50, ajuste 30 -20"));
        // With a limit the newest lines are kept, still from oldest to newest, and the balance
        // includes the lines left out: the first one shown reads −50 and not −1800.
        const std::vector<TMovimento> ultimas = ExtratoDoMaterial(*loja.Banco, kPla, 2);
        QCOMPARE(ultimas.size(), size_t(2));
        QCOMPARE(ultimas.front().Tipo, MovFalha);
        QCOMPARE(ultimas.front().Saldo, -50.0);
        QCOMPARE(ultimas.back().Observacao, QStringLiteral("Sobra achada"));
        QCOMPARE(loja.Estoque(), QStringLiteral("-20.0"));
    }

    // O uso dos últimos 30 dias (hoje e os 29 antes) é o que saiu pela produção e pelas falhas, menos o
    // que voltou; a cobertura é o estoque nesse ritmo; o painel lista os que estão abaixo do mínimo e
    // os negativos, os piores primeiro.
    void uso_cobertura_e_acabando() {
        TLoja loja;
        TBanco& b = *loja.Banco;
        const auto em = [](int diasAtras) { return QDateTime(kHoje.addDays(-diasAtras), QTime(9, 0)); };
        {
            // 30 days before 4 May is 4 April, one day before the window opens, so these 500 g
            // lower the stock but do not count as use. The braces limit how long this date
            // applies.
            TDataDosMovimentos antigo(em(30)); // fora da janela
            AjustarEstoque(b, {kPla, true, 500, {}});
        }
        {
            // 29 days back is 5 April, the first day of the window, and it must be counted.
            // Together with the block above it fixes the boundary on both sides.
            TDataDosMovimentos dentro(em(29));
            AjustarEstoque(b, {kPla, true, 200, {}});
            AjustarEstoque(b, {kPla, false, 999, QStringLiteral("ajuste não é uso")});
        }
        AjustarEstoque(b, {kPla, true, 160, {}});
        // PLA: 1000 − 500 − 200 + 999 − 160 = 1139, uso 360 (12 g/dia): 94 dias
        QCOMPARE(UsoPorMaterial(b, kHoje.addDays(-29)), (std::map<int, double>{{kPla, 360.0}}));
        // PLA Branco (2) com mínimo acima do estoque; TPU (4) negativo; PETG (3) com mínimo abaixo
        for (const auto& [id, minimo] : {std::pair{2, 1500.0}, std::pair{3, 800.0}, std::pair{1, 1000.0}}) {
            // The whole material is loaded before the minimum is changed, because the save writes
            // the other fields of the record as well.
            TMaterialInfo m;
            QVERIFY(CarregarMaterial(b, id, m));
            m.EstoqueMinimoG = minimo;
            SalvarMaterial(b, m);
        }
        // This overdraws the TPU to −200 g. No minimum is set for it here, so it is the negative
        // balance that puts it on the list.
        AjustarEstoque(b, {4, true, 700, {}});
        const std::vector<TEstoqueMaterial> acabando = MateriaisAcabando(b, kHoje);
        QStringList nomes;
        for (const TEstoqueMaterial& e : acabando)
            nomes << QStringLiteral("%1 %2 %3")
                         .arg(e.Material.Nome)
                         .arg(e.Material.EstoqueG)
                         .arg(e.DiasDeCobertura());
        // The coverage is 0 for the TPU because nothing is left, in spite of its use, and −1 for
        // the PLA Branco, which had no use to measure a pace by. PETG and PLA Preto are above
        // their minimums and stay out.
        QCOMPARE(nomes.join(QStringLiteral(", ")), QStringLiteral("TPU Flexível -200 0, PLA Branco 1000 -1"));
        QCOMPARE(acabando.front().Uso30Dias, 700.0);
        TMaterialInfo m;
        QVERIFY(CarregarMaterial(b, kPla, m));
        const TEstoqueMaterial s = SituacaoDoEstoque(b, {m}, kHoje).front();
        QCOMPARE(s.Uso30Dias, 360.0);
        // 1139 / 12 is 94.9, and the days are cut down, not rounded up, so the coverage never
        // promises a day the stock cannot fill.
        QCOMPARE(s.DiasDeCobertura(), 94);
        QVERIFY(!s.Acabando());
    }

    // O que o painel e o cadastro escrevem da cobertura; o material sem estoque dura "0 dias".
    void texto_da_cobertura_data() {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("texto");
        // −1 is the mark for no measured use and becomes a dash, so it is not confused with 0,
        // which means the filament has run out.
        QTest::newRow("sem uso") << -1 << QStringLiteral("\u2014");
        QTest::newRow("acabou") << 0 << QStringLiteral("0 dias");
        QTest::newRow("um dia") << 1 << QStringLiteral("1 dia");
        QTest::newRow("vários") << 12 << QStringLiteral("12 dias");
    }
    void texto_da_cobertura() {
        QFETCH(int, dias);
        QFETCH(QString, texto);
        QCOMPARE(TextoCobertura(dias), texto);
    }

    // A página de materiais, o painel e a mudança de status leem pelos índices: o uso dos últimos dias
    // só pelas linhas do período, e o que um pedido tirou só pelas dele; nada percorre o livro inteiro.
    // As bobinas em uso saem do índice na ordem, sem ordenar as de anos.
    void leituras_pelos_indices() {
        TLoja loja;
        TMaterialInfo m;
        QVERIFY(CarregarMaterial(*loja.Banco, kPla, m));
        // The calls are run to collect the plans SQLite chose for their queries, and PlanoCom then
        // picks one by a piece of its SQL. The checks compare text, so renaming an index or
        // rewording a query breaks them even when the speed is the same.
        const QStringList situacao = PlanosDasConsultas([&] { SituacaoDoEstoque(*loja.Banco, {m}, kHoje); });
        const QString uso = PlanoCom(situacao, QStringLiteral("FROM estoque_movimento"));
        // COVERING means the index alone answers the query without visiting the table, and
        // (data>?) shows that the date limits the rows read.
        QVERIFY2(uso.contains(QStringLiteral("USING COVERING INDEX ix_movimento_uso (data>?)")),
                 qPrintable(uso));
        const QString reservas = PlanoCom(situacao, QStringLiteral("JOIN documento_item"));
        QVERIFY2(reservas.contains(QStringLiteral("SEARCH d USING INDEX")), qPrintable(reservas));
        const QStringList retiradas =
            PlanosDasConsultas([&] { AcertarRetiradas(*loja.Banco, 1, {}, QStringLiteral("teste")); });
        const QString tirado = PlanoCom(retiradas, QStringLiteral("FROM estoque_movimento"));
        QVERIFY2(
            tirado.contains(QStringLiteral("USING COVERING INDEX ix_movimento_documento (documento_id=?)")),
            qPrintable(tirado));
        loja.Bobina(1000, 250);
        const QStringList bobinas = PlanosDasConsultas([&] { BobinasEmUso(*loja.Banco, kPla); });
        const QString emUso = PlanoCom(bobinas, QStringLiteral("FROM bobina"));
        // TEMP B-TREE is how SQLite reports an extra sorting step. Its absence proves that the
        // index already delivers the spools in the order asked for.
        QVERIFY2(emUso.contains(QStringLiteral("SEARCH bobina USING INDEX ix_bobina_em_uso")) &&
                     !emUso.contains(QStringLiteral("TEMP B-TREE")),
                 qPrintable(emUso));
        // SCAN in a plan means going through all the rows, even by way of an index, so this also
        // catches the case where an index is used but does not narrow the search.
        for (const QString& p : situacao + retiradas)
            QVERIFY2(!p.contains(QStringLiteral("SCAN estoque_movimento")), qPrintable(p));
    }

    void nivel_da_barra_data() {
        QTest::addColumn<double>("estoque");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("nivel");
        // The bar is full at twice the minimum: 500 / (2 × 500) = 0.5.
        QTest::newRow("no mínimo, meia barra") << 500.0 << 500.0 << 0.5;
        QTest::newRow("o dobro do mínimo enche") << 1000.0 << 500.0 << 1.0;
        // Without a minimum there is nothing to double, so 1000 g is the full scale: 250 / 1000 =
        // 0.25.
        QTest::newRow("sem mínimo, 1 kg enche") << 250.0 << 0.0 << 0.25;
        QTest::newRow("negativo, vazia") << -30.0 << 500.0 << 0.0;
    }
    void nivel_da_barra() {
        QFETCH(double, estoque);
        QFETCH(double, minimo);
        QFETCH(double, nivel);
        QCOMPARE(NivelDoEstoque(estoque, minimo), nivel);
    }
};

// This main creates no GUI application, so the tests run without a display. The .moc include after
// it is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TesteEstoque)
#include "teste_estoque.moc"
