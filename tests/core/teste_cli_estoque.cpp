// O estoque e o status de um documento pela linha de comando: o filavanto-cli noutro processo, sobre o
// mesmo arquivo, e o sqlite3 como juiz do livro. As recusas dizem o argumento e não gravam nada; o
// estoque que passa de zero aparece negativo, sem impedir a produção.
#include "core/documento.h"
#include "core/producao.h"
#include "tests/suporte/ambiente.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Os materiais da primeira execução: 1 PLA Preto, 1000 g.
constexpr int kPla = 1;

// Gives a test its own database file, reached three ways: in process through Banco, by the other
// process through Cli, and by sqlite3 through Sql. Build one per test or data row, so that ids
// start again at 1 and no stock carries over.
struct TLoja {
    TBancoTeste Banco;
    int Cliente = 0;

    // The customer must exist before Pedido runs, since the orders are saved with this id.
    // UltimoId is read straight after the insert, as another insert in between would change its
    // answer.
    TLoja() {
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        Cliente = static_cast<int>(Banco->UltimoId());
    }
    // Um pedido em "Aguardando" com 2 vasos de `peso` g de PLA Preto e 5 % de perdas.
    int Pedido(double peso) {
        // The order takes peso × 2 × 1.05 grams of filament: 500 g gives 1050 and 100 g gives 210.
        // Changing the quantity or the loss rate here moves the numbers expected in
        // status_do_documento_e_situacao.
        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = Cliente;
        TItemDoc i;
        i.Descricao = QStringLiteral("Vaso");
        i.MaterialId = kPla;
        i.P = NovoParams();
        i.P.PesoG = peso;
        i.P.Quantidade = 2;
        i.P.TaxaFalhaPct = 5;
        i.P.Extras = 10;
        d.Itens = {i};
        SalvarDocumento(*Banco, d);
        return d.Id;
    }
    // Puts --banco and the test file ahead of the arguments, so the other process works on the
    // database this test prepared. The result keeps exit code, stdout and stderr apart.
    TResultadoCli Cli(const QStringList& args) {
        return RodarCli(QStringList{QStringLiteral("--banco"), Banco.Arquivo()} + args,
                        Banco.Ambiente().Pasta());
    }
    // Reads the file from outside the test's own connection, so a check sees what was really
    // committed. Results come back as text, and a REAL column prints with a decimal point: -50
    // arrives as "-50.0".
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    // O livro inteiro e os estoques: o que uma recusa não pode mudar.
    QString Tudo() {
        // In SQLite, group_concat over no rows is NULL, and a NULL joined with || makes the whole
        // text NULL. The three concatenated parts therefore need at least one row with values,
        // which for documento means saving an order first; bobina may be empty, so it is counted
        // instead.
        return Sql(
            QStringLiteral("SELECT (SELECT group_concat(id || tipo || gramas) FROM estoque_movimento) "
                           "|| '/' || (SELECT group_concat(estoque_g || ' ' || preco_kg) FROM material) "
                           "|| '/' || (SELECT group_concat(status) FROM documento) || '/' || "
                           "(SELECT COUNT(*) FROM bobina)"));
    }
};

// Searches the JSON array for the object with this id. Text that doesn't parse, or an id that
// isn't there, yields an empty object, whose missing fields read as 0; compare with a non-zero
// number or pass a default to notice that.
QJsonObject DoMaterial(const QString& json, int id) {
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array())
        if (v.toObject().value(QStringLiteral("id")).toInt() == id) return v.toObject();
    return {};
}

} // namespace

// Qt Test runs the private slots as tests, but recusas_data just supplies the rows for recusas,
// paired with it by the _data suffix.
class TesteCliEstoque : public QObject {
    Q_OBJECT

private slots:
    // Cada entrada inválida sai com 2, diz o argumento que falhou e não grava nada.
    void recusas_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("erro"); // o começo do stderr
        const QString e = QStringLiteral("estoque");
        const QString entrada = QStringLiteral("entrada");
        const QString um = QString::number(kPla);
        // Material 1 exists, so the grams are the one thing wrong. Zero is refused with the same
        // text as a negative amount.
        QTest::newRow("gramas zero") << QStringList{e, entrada, um, QStringLiteral("0")}
                                     << QStringLiteral("GRAMAS: Informe o peso do filamento");
        QTest::newRow("gramas negativos") << QStringList{e, entrada, um, QStringLiteral("-5")}
                                          << QStringLiteral("GRAMAS: Informe o peso do filamento");
        QTest::newRow("gramas que não são número") << QStringList{e, entrada, um, QStringLiteral("mil")}
                                                   << QStringLiteral("Número inválido em GRAMAS: mil");
        QTest::newRow("preço negativo")
            << QStringList{e,
                           entrada,
                           um,
                           QStringLiteral("1000"),
                           QStringLiteral("--preco"),
                           QStringLiteral("-1")}
            << QStringLiteral("--preco: O preço pago pela bobina não pode ser negativo.");
        QTest::newRow("carretel negativo")
            << QStringList{e,
                           entrada,
                           um,
                           QStringLiteral("1000"),
                           QStringLiteral("--tara"),
                           QStringLiteral("-1")}
            << QStringLiteral("--tara: O peso do carretel vazio não pode ser negativo.");
        QTest::newRow("material que não existe")
            << QStringList{e, entrada, QStringLiteral("99"), QStringLiteral("1000")}
            << QStringLiteral("Material não encontrado: 99");
        // sem bobina cadastrada, o carretel é o de --tara
        QTest::newRow("balança abaixo do carretel")
            << QStringList{e,
                           QStringLiteral("pesar"),
                           um,
                           QStringLiteral("200"),
                           QStringLiteral("--tara"),
                           QStringLiteral("250")}
            << QStringLiteral("GRAMAS_NA_BALANCA: O peso na balança (200 g) é menor que o do carretel vazio "
                              "(250 g).");
        QTest::newRow("balança negativa") << QStringList{e, QStringLiteral("pesar"), um, QStringLiteral("-1")}
                                          << QStringLiteral("GRAMAS_NA_BALANCA: O peso na balança não pode");
        // Id 0 gets the "inválido" message, while 99 above, a well-formed id with no row, gets
        // "não encontrado".
        QTest::newRow("extrato de material que não existe")
            << QStringList{e, QStringLiteral("extrato"), QStringLiteral("0")}
            << QStringLiteral("Id de material inválido: 0");
        // Document 1 is the order that recusas saves before the call, so the id is good and the
        // status alone is refused.
        QTest::newRow("status que o pedido não tem")
            << QStringList{QStringLiteral("documento"), QStringLiteral("status"), QStringLiteral("1"),
                           QStringLiteral("Aprovado")}
            << QStringLiteral("Status \"Aprovado\" não existe para pedido.");
        QTest::newRow("documento que não existe")
            << QStringList{QStringLiteral("documento"), QStringLiteral("status"), QStringLiteral("99"),
                           QStringLiteral("Em produção")}
            << QStringLiteral("Documento não encontrado: 99.");
        QTest::newRow("id que não é número")
            << QStringList{QStringLiteral("documento"), QStringLiteral("status"), QStringLiteral("PED-1"),
                           QStringLiteral("Em produção")}
            << QStringLiteral("Id de documento inválido: PED-1");
    }
    void recusas() {
        QFETCH(QStringList, args);
        QFETCH(QString, erro);
        TLoja loja;
        // The rows name document 1 as a literal, so the test stops here if the order got another
        // id.
        QCOMPARE(loja.Pedido(100), 1);
        const QString antes = loja.Tudo();
        const TResultadoCli r = loja.Cli(args);
        QCOMPARE(r.Codigo, 2);
        // Matching the start lets a row leave out the tail of a long message; on failure the real
        // stderr is printed.
        QVERIFY2(r.Erro.startsWith(erro), qPrintable(r.Erro));
        QCOMPARE(loja.Tudo(), antes);
    }

    // A bobina, a pesagem e o extrato: o que a linha de comando mostra é o que o livro gravou.
    void entrada_pesagem_e_extrato() {
        TLoja loja;
        const TResultadoCli e =
            loja.Cli({QStringLiteral("estoque"), QStringLiteral("entrada"), QStringLiteral("1"),
                      QStringLiteral("1000"), QStringLiteral("--preco"), QStringLiteral("89,90"),
                      QStringLiteral("--tara"), QStringLiteral("250")});
        QCOMPARE(e.Codigo, 0);
        // The 1000 g opening stock plus the 1000 g spool makes 2000. Paying 89,90 for 1000 g is
        // 89.9 per kg, typed with a comma and printed with a point.
        QCOMPARE(e.Saida, QStringLiteral("bobina: 1\nestoque_g: 2000\npreco_kg: 89.9\n"));
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT material_id || ' ' || peso_inicial_g || ' ' || tara_g || ' ' || "
                                    "preco FROM bobina")),
            QStringLiteral("1 1000.0 250.0 89.9"));
        // 1,1 kg na balança: 850 g de filamento na bobina que estava cheia
        const TResultadoCli p = loja.Cli({QStringLiteral("estoque"), QStringLiteral("pesar"),
                                          QStringLiteral("1"), QStringLiteral("1100")});
        QCOMPARE(p.Codigo, 0);
        // No --tara is given, so the 250 g stored with the spool is used: 1100 - 250 = 850 g net,
        // 850 - 1000 = -150 g against the expected weight, and 2000 - 150 = 1850 g in stock.
        QCOMPARE(p.Saida, QStringLiteral("bobina: 1\ncarretel_g: 250\nliquido_g: 850\nesperado_g: 1000\n"
                                         "diferenca_g: -150\nestoque_g: 1850\nacabada: não\n"));
        const TResultadoCli x = loja.Cli({QStringLiteral("estoque"), QStringLiteral("extrato"),
                                          QStringLiteral("1"), QStringLiteral("--json")});
        QCOMPARE(x.Codigo, 0);
        QStringList linhas;
        for (const QJsonValue& v : QJsonDocument::fromJson(x.Saida.toUtf8()).array()) {
            const QJsonObject o = v.toObject();
            // A missing or null bobina_id reads as 0, which is how the opening entry, tied to no
            // spool, appears. Whole numbers print here without ".0", unlike the sqlite3 text
            // below.
            linhas << QStringLiteral("%1 %2 %3 %4")
                          .arg(o.value(QStringLiteral("tipo")).toString())
                          .arg(o.value(QStringLiteral("gramas")).toDouble())
                          .arg(o.value(QStringLiteral("saldo_g")).toDouble())
                          .arg(o.value(QStringLiteral("bobina_id")).toInt());
        }
        QCOMPARE(linhas.join(QStringLiteral(", ")),
                 QStringLiteral("abertura 1000 1000 0, compra 1000 2000 1, pesagem -150 1850 1"));
        // The inner ORDER BY hands the rows to group_concat in the order they were written;
        // without it the order of the joined text is not fixed.
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT group_concat(tipo || ' ' || gramas, ', ') FROM (SELECT * FROM "
                                    "estoque_movimento WHERE material_id = 1 ORDER BY id)")),
            QStringLiteral("abertura 1000.0, compra 1000.0, pesagem -150.0"));
    }

    // "documento status" pelo serviço das telas: tira uma vez, mostra o que saiu e o que voltou; a
    // reserva do pedido que aguarda e o estoque negativo aparecem em "estoque --json".
    void status_do_documento_e_situacao() {
        TLoja loja;
        const int grande = loja.Pedido(500);  // 1050 g: passa do estoque de 1000 g
        const int pequeno = loja.Pedido(100); // 210 g
        const TResultadoCli antes = loja.Cli({QStringLiteral("estoque"), QStringLiteral("--json")});
        QCOMPARE(antes.Codigo, 0);
        // Both orders are still waiting: 1050 + 210 = 1260 g. The reservation may exceed the 1000
        // g in stock.
        QCOMPARE(DoMaterial(antes.Saida, kPla).value(QStringLiteral("reservado_g")).toDouble(), 1260.0);

        const QStringList status = {QStringLiteral("documento"), QStringLiteral("status"),
                                    QString::number(grande)};
        const TResultadoCli r = loja.Cli(status + QStringList{QStringLiteral("Em produção")});
        QCOMPARE(r.Codigo, 0);
        // The stock line shows the change, not the balance: 1050 g go out, printed as -1,05 kg,
        // while the stock itself ends at 1000 - 1050 = -50 g.
        QCOMPARE(r.Saida,
                 QStringLiteral("documento: PED-0001\nstatus: Em produção\nestoque: PLA Preto -1,05 kg\n"));
        // de novo, e ida e volta: nada mais sai
        QCOMPARE(loja.Cli(status + QStringList{QStringLiteral("Em produção")}).Saida,
                 QStringLiteral("documento: PED-0001\nstatus: Em produção\n"));
        // The exit codes matter here: if these two calls failed, the stock would also stay at -50
        // and the next check would pass for the wrong reason.
        QCOMPARE(loja.Cli(status + QStringList{QStringLiteral("Aguardando")}).Codigo, 0);
        QCOMPARE(loja.Cli(status + QStringList{QStringLiteral("Pronto")}).Codigo, 0);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT estoque_g FROM material WHERE id = 1")),
                 QStringLiteral("-50.0"));

        const TResultadoCli depois = loja.Cli({QStringLiteral("estoque"), QStringLiteral("--json")});
        const QJsonObject pla = DoMaterial(depois.Saida, kPla);
        QCOMPARE(pla.value(QStringLiteral("estoque_g")).toDouble(), -50.0);
        QCOMPARE(pla.value(QStringLiteral("reservado_g")).toDouble(), 210.0); // só o pequeno
        QCOMPARE(pla.value(QStringLiteral("uso_30_dias_g")).toDouble(), 1050.0);
        // The -1 default tells a missing field from a real 0, the cover expected once the stock is
        // negative.
        QCOMPARE(pla.value(QStringLiteral("dias_de_cobertura")).toInt(-1), 0);
        QVERIFY(pla.value(QStringLiteral("acabando")).toBool());

        const TResultadoCli c = loja.Cli(status + QStringList{QStringLiteral("Cancelado")});
        QCOMPARE(c.Saida,
                 QStringLiteral("documento: PED-0001\nstatus: Cancelado\nestoque: PLA Preto +1,05 kg\n"));
        // Cancelling adds an opposite entry and leaves the production one in place, so the ledger
        // nets to zero and the stock returns from -50 to 1000.
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT group_concat(tipo || ' ' || gramas, ', ') FROM (SELECT * FROM "
                                    "estoque_movimento WHERE documento_id = %1 ORDER BY id)")
                         .arg(grande)),
            QStringLiteral("producao -1050.0, estorno 1050.0"));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT estoque_g FROM material WHERE id = 1")),
                 QStringLiteral("1000.0"));
        // The small order stayed in "Aguardando", which reserves filament but writes no entry.
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM estoque_movimento WHERE documento_id = %1")
                              .arg(pequeno)),
                 QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TesteCliEstoque)
#include "teste_cli_estoque.moc"
