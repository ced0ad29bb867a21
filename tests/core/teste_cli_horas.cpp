// As horas, a manutenção e a falha pela linha de comando: o filavanto-cli noutro processo, sobre o mesmo
// arquivo, e o sqlite3 como juiz. As recusas dizem o argumento, saem com 2 e não gravam nada.
#include "core/documento.h"
#include "core/horas.h"
#include "core/producao.h"
#include "tests/suporte/ambiente.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Da primeira execução: 1 PLA Preto (1000 g) e a impressora 1 (6.000 h de vida útil).
constexpr int kPla = 1;
constexpr int kImpressora = 1;

// One database file per instance, shared by this process through Banco, by the CLI and by sqlite3.
// The unnamed namespace lets other test files have a struct of the same name.
struct TLoja {
    TBancoTeste Banco;
    int Cliente = 0;

    TLoja() {
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        Cliente = static_cast<int>(Banco->UltimoId());
    }
    // Vaso (2 × 100 g, 3 h na impressora 1, o kg a R$ 110) e pintura (sem material nem impressora).
    int Pedido() {
        // The two items cover both cases of a failure: item 1 has a material and a printer to
        // charge, item 2 has neither, so hours are refused on it.
        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = Cliente;
        TItemDoc vaso;
        vaso.Descricao = QStringLiteral("Vaso");
        vaso.MaterialId = kPla;
        vaso.ImpressoraId = kImpressora;
        vaso.P = NovoParams();
        vaso.P.PesoG = 100;
        vaso.P.TempoH = 3;
        vaso.P.Quantidade = 2;
        // At 110 per kg, 40 lost grams cost 40 / 1000 × 110 = 4.40, the figure
        // falha_horas_e_manutencao expects.
        vaso.P.PrecoKg = 110;
        TItemDoc pintura;
        pintura.Descricao = QStringLiteral("Pintura");
        pintura.P = NovoParams();
        pintura.P.Extras = 15;
        // The position here is the number --item takes, counted from 1: Vaso is 1, Pintura is 2,
        // and 3 is past the end. Swapping them breaks the rows and expected outputs below.
        d.Itens = {vaso, pintura};
        SalvarDocumento(*Banco, d);
        return d.Id;
    }
    TResultadoCli Cli(const QStringList& args) {
        return RodarCli(QStringList{QStringLiteral("--banco"), Banco.Arquivo()} + args,
                        Banco.Ambiente().Pasta());
    }
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    QString Tudo() {
        return Sql(QStringLiteral("SELECT (SELECT COUNT(*) FROM falha_impressao) || '/' || (SELECT "
                                  "group_concat(tipo || gramas) FROM "
                                  "estoque_movimento) || '/' || (SELECT group_concat(tipo || horas) FROM "
                                  "impressora_hora) || '/' || "
                                  "(SELECT group_concat(custo_falhas) FROM documento)"));
    }
};

} // namespace

class TesteCliHoras : public QObject {
    Q_OBJECT

private slots:
    // The rows hold just what follows "documento falha" and the id; falha_recusada builds that
    // front part, as the id is known only after the order is saved.
    void falha_recusada_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("erro"); // o começo do stderr
        QTest::newRow("gramas negativos")
            << QStringList{QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("--gramas"),
                           QStringLiteral("-5")}
            << QStringLiteral("--gramas: Os gramas perdidos não podem ser negativos.");
        QTest::newRow("horas negativas")
            << QStringList{QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("--horas"),
                           QStringLiteral("-1")}
            << QStringLiteral("--horas: As horas perdidas não podem ser negativas.");
        // The expected text depends on this being the first order of a new database, hence
        // PED-0001, and on Pedido saving two items.
        QTest::newRow("item que o pedido não tem")
            << QStringList{QStringLiteral("--item"), QStringLiteral("3"), QStringLiteral("--gramas"),
                           QStringLiteral("5")}
            << QStringLiteral("--item: O pedido PED-0001 não tem o item 3 (tem 2).");
        QTest::newRow("sem item") << QStringList{QStringLiteral("--gramas"), QStringLiteral("5")}
                                  << QStringLiteral("--item: informe o número do item");
        // The amount is valid and the item exists; what is refused is charging hours to an item
        // with no printer.
        QTest::newRow("horas num item sem impressora")
            << QStringList{QStringLiteral("--item"), QStringLiteral("2"), QStringLiteral("--horas"),
                           QStringLiteral("1")}
            << QStringLiteral("--horas: O item \"Pintura\" não tem impressora");
        QTest::newRow("gramas que não são número")
            << QStringList{QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("--gramas"),
                           QStringLiteral("muitos")}
            << QStringLiteral("Número inválido em --gramas: muitos");
    }
    void falha_recusada() {
        QFETCH(QStringList, args);
        QFETCH(QString, erro);
        TLoja loja;
        const int doc = loja.Pedido();
        const QString antes = loja.Tudo();
        const TResultadoCli r = loja.Cli(
            QStringList{QStringLiteral("documento"), QStringLiteral("falha"), QString::number(doc)} + args);
        QCOMPARE(r.Codigo, 2);
        QVERIFY2(r.Erro.startsWith(erro), qPrintable(r.Erro));
        // A refusal must leave stdout empty, so a script reading it gets no half result.
        QVERIFY(r.Saida.isEmpty());
        QCOMPARE(loja.Tudo(), antes);
    }

    // A falha pela linha de comando muda o estoque, as horas e o custo do pedido, e diz o que mudou; as
    // horas dela aparecem no contador e no livro da impressora, e a manutenção conta com elas.
    void falha_horas_e_manutencao() {
        TLoja loja;
        const int doc = loja.Pedido();
        // The counter must be set before the CLI call: 88 h plus the 2.5 h lost gives the 90.5 h
        // checked from here on.
        AjustarHoras(*loja.Banco, {kImpressora, true, 88, {}});
        const TResultadoCli r =
            loja.Cli({QStringLiteral("documento"), QStringLiteral("falha"), QString::number(doc),
                      QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("--gramas"),
                      QStringLiteral("40"), QStringLiteral("--horas"), QStringLiteral("2,5"),
                      QStringLiteral("--motivo"), QStringLiteral("Bico entupido")});
        // Compared before the exit code, so that a failed call shows its error text instead of
        // just a number.
        QCOMPARE(r.Erro, QString());
        QCOMPARE(r.Codigo, 0);
        // The id is read back rather than assumed; the bare SELECT works because this test records
        // one failure.
        const QString falha = loja.Sql(QStringLiteral("SELECT id FROM falha_impressao"));
        // Loaded after the CLI has written. CustoDocumento leaves the failure out, so it gives the
        // quoted cost, while the real cost is 4.40 higher and the real profit 4.40 lower.
        const TDocumento d = CarregarDocumento(*loja.Banco, doc);
        QCOMPARE(r.Saida,
                 QStringLiteral("falha: %1\ndocumento: PED-0001\nitem: Vaso\nestoque: PLA Preto -40 g\n"
                                "horas: Impressora 1 +2h 30min\ncusto: 4.40\ncusto_falhas: 4.40\n"
                                "custo_orcado: %2\ncusto_real: %3\nlucro_real: %4\n")
                     .arg(falha)
                     .arg(CustoDocumento(d), 0, 'f', 2)
                     .arg(CustoDocumento(d) + 4.4, 0, 'f', 2)
                     .arg(LucroDocumento(d) - 4.4, 0, 'f', 2));
        // UNION ALL stacks three unrelated values into one column, to read them in one query: 1000
        // - 40 = 960 g, 88 + 2.5 = 90.5 h and 4.4 of failure cost.
        QCOMPARE(loja.Sql(QStringLiteral(
                              "SELECT group_concat(x, ' | ') FROM (SELECT (SELECT estoque_g FROM material "
                              "WHERE id = 1) AS x UNION ALL SELECT horas FROM impressora WHERE id = 1 "
                              "UNION ALL SELECT custo_falhas FROM documento WHERE id = %1)")
                              .arg(doc)),
                 QStringLiteral("960.0 | 90.5 | 4.4"));

        const TResultadoCli lista =
            loja.Cli({QStringLiteral("impressora"), QStringLiteral("horas"), QStringLiteral("--json")});
        QCOMPARE(lista.Codigo, 0);
        const QJsonObject um = QJsonDocument::fromJson(lista.Saida.toUtf8()).array().at(0).toObject();
        QCOMPARE(um.value(QStringLiteral("impressora")).toString(), QStringLiteral("Impressora 1"));
        QCOMPARE(um.value(QStringLiteral("horas")).toDouble(), 90.5);
        // 90.5 of 6000 h is 1.508 %, rounded to two decimals.
        QCOMPARE(um.value(QStringLiteral("vida_usada_pct")).toDouble(), 1.51);
        QCOMPARE(um.value(QStringLiteral("tarefas_devidas")).toInt(), 1); // os trilhos de 100 h, a 9,5 h

        const TResultadoCli uma =
            loja.Cli({QStringLiteral("impressora"), QStringLiteral("horas"), QStringLiteral("1")});
        QCOMPARE(uma.Codigo, 0);
        // Dropping empty parts removes the piece after the last newline, so the size and indexes
        // count real lines.
        const QStringList linhas = uma.Saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(linhas.mid(0, 4),
                 (QStringList{QStringLiteral("impressora: Impressora 1"), QStringLiteral("horas: 90.5"),
                              QStringLiteral("vida_util_h: 6000"), QStringLiteral("vida_usada_pct: 1.51")}));
        // Must come before the at(5) below, which needs a sixth line to exist.
        QCOMPARE(linhas.size(), 6);
        // Taking the fields from 1 on skips the first tab column, which this test doesn't fix. The
        // 90.5 is the counter after the 2.5 h were added.
        QCOMPARE(linhas.at(5).section(QLatin1Char('\t'), 1),
                 QStringLiteral("falha\t2.5\t90.5\tPED-0001 \u00B7 Vaso \u00B7 Bico entupido"));

        const TResultadoCli m =
            loja.Cli({QStringLiteral("manutencao"), QStringLiteral("--devidas"), QStringLiteral("--json")});
        QCOMPARE(m.Codigo, 0);
        const QJsonArray tarefas = QJsonDocument::fromJson(m.Saida.toUtf8()).array();
        QCOMPARE(tarefas.size(), 1);
        const QJsonObject t = tarefas.at(0).toObject();
        QCOMPARE(t.value(QStringLiteral("tarefa")).toString(), QStringLiteral("Lubrificar os trilhos"));
        // 100 - 90.5 = 9.5 h are left: --devidas lists the task before it is overdue, as
        // "vencendo". The text form below shows the same span as 9h 30min.
        QCOMPARE(t.value(QStringLiteral("faltam_h")).toDouble(), 9.5);
        QCOMPARE(t.value(QStringLiteral("situacao")).toString(), QStringLiteral("vencendo"));
        const TResultadoCli texto = loja.Cli({QStringLiteral("manutencao"), QStringLiteral("--devidas")});
        QCOMPARE(texto.Saida,
                 QStringLiteral("Impressora 1\tLubrificar os trilhos\ta cada 100h\tnunca registrada\t"
                                "Vence em 9h 30min\n"));
        // A printer id that isn't registered ends with 2, the same code as a refused failure.
        QCOMPARE(
            loja.Cli({QStringLiteral("impressora"), QStringLiteral("horas"), QStringLiteral("7")}).Codigo, 2);
    }
};

QTEST_GUILESS_MAIN(TesteCliHoras)
#include "teste_cli_horas.moc"
