// Os comandos "fatiador" e "precificar --arquivo" da linha de comando.
#include "core/custo.h"
#include "tests/fatiador/montador.h"
#include "tests/suporte/ambiente.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

QString Fixture(const QString& nome) {
    // FILAVANTO_FIXTURES must be a string literal defined by the build, since it is joined to the
    // suffix at compile time.
    return QStringLiteral(FILAVANTO_FIXTURES "/fixtures/") + nome;
}

QByteArray LerFixture(const QString& nome) {
    return LerArquivo(Fixture(nome));
}

} // namespace

// The tests share one environment and one 3MF file. QtTest runs initTestCase before the others, so
// F3mf is ready when they use it, and they only read it.
class TesteCliFatiador : public QObject {
    Q_OBJECT

    TAmbienteTeste FAmbiente;
    QString F3mf;

private slots:
    void initTestCase() {
        F3mf = FAmbiente.Caminho(QStringLiteral("projeto.3mf"));
        QFile f(F3mf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A project with a single member is enough: the slicing summary alone carries the plates,
        // weights and times. f goes out of scope at the end of the function, which closes the file
        // before the program reads it.
        f.write(MontarZip({{QStringLiteral("Metadata/slice_info.config"),
                            LerFixture(QStringLiteral("slice_info_bambu.config"))}}));
    }

    // Compares the readable report, with its decimal commas, for three G-code files: complete
    // data, an estimated weight, and time only.
    void texto() {
        const TResultadoCli r =
            RodarCli({QStringLiteral("fatiador"), Fixture(QStringLiteral("superslicer_multimaterial.gcode"))},
                     FAmbiente.Pasta());
        QCOMPARE(r.Codigo, 0);
        // The whole output is compared. The plate's 7,50 g is its own figure, not the sum of the
        // filaments (4,48 + 2,50 = 6,98), while the lengths do add up to 2,32 m.
        QCOMPARE(r.Saida, QStringLiteral("fatiador: SuperSlicer 2.5.59.2\n"
                                         "formato: gcode\n"
                                         "placas: 1\n"
                                         "placa 1: 7,50 g; 26,05 h; 2,32 m\n"
                                         "  filamento 1: 4,48 g; 1,50 m; PLA; #FFFFFF\n"
                                         "  filamento 2: 2,50 g; 0,82 m; PETG; #000000\n"));
        const TResultadoCli cura =
            RodarCli({QStringLiteral("fatiador"), Fixture(QStringLiteral("cura.gcode"))}, FAmbiente.Pasta());
        // Here the plate is marked as estimated, and the dashes stand where material and colour
        // are unknown.
        QVERIFY2(cura.Saida.contains(QStringLiteral("placa 1: 19,39 g (estimado); 1,50 h; 6,50 m\n"
                                                    "  filamento 1: 19,39 g; 6,50 m; —; —\n")),
                 qPrintable(cura.Saida));
        // Só o tempo: a placa diz que falta o peso, e nenhum filamento aparece.
        const TResultadoCli soTempo =
            RodarCli({QStringLiteral("fatiador"), Fixture(QStringLiteral("bambustudio_so_tempo.gcode"))},
                     FAmbiente.Pasta());
        QCOMPARE(soTempo.Codigo, 0);
        QVERIFY2(soTempo.Saida.endsWith(QStringLiteral("placas: 1\nplaca 1: sem peso; 0,26 h; 0,00 m\n")),
                 qPrintable(soTempo.Saida));
    }

    // Reads the same 3MF as JSON and then as text limited to one plate, so both outputs can be
    // matched: 9.5 g and 0.5 h for plate 2.
    void json_e_placa() {
        const TResultadoCli r =
            RodarCli({QStringLiteral("fatiador"), F3mf, QStringLiteral("--json")}, FAmbiente.Pasta());
        QCOMPARE(r.Codigo, 0);
        // Text that does not parse gives an empty object, so the comparisons below fail instead of
        // passing by accident.
        const QJsonObject o = QJsonDocument::fromJson(r.Saida.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("fatiador")).toString(), QStringLiteral("Bambu Studio"));
        QCOMPARE(o.value(QStringLiteral("versao")).toString(), QStringLiteral("01.09.07.52"));
        QCOMPARE(o.value(QStringLiteral("formato")).toString(), QStringLiteral("3mf"));
        const QJsonArray placas = o.value(QStringLiteral("placas")).toArray();
        QCOMPARE(placas.size(), 2);
        // Position 1 in the array, but the plate number is 2, as the next check confirms.
        const QJsonObject p2 = placas.at(1).toObject();
        QCOMPARE(p2.value(QStringLiteral("placa")).toInt(), 2);
        QCOMPARE(p2.value(QStringLiteral("gramas")).toDouble(), 9.5);
        QCOMPARE(p2.value(QStringLiteral("horas")).toDouble(), 0.5);
        QCOMPARE(p2.value(QStringLiteral("pesoEstimado")).toBool(), false);
        const QJsonObject f = p2.value(QStringLiteral("filamentos")).toArray().at(0).toObject();
        QCOMPARE(f.value(QStringLiteral("tipo")).toString(), QStringLiteral("PETG"));
        QCOMPARE(f.value(QStringLiteral("cor")).toString(), QStringLiteral("#FFFFFF"));

        const TResultadoCli so2 =
            RodarCli({QStringLiteral("fatiador"), F3mf, QStringLiteral("--placa"), QStringLiteral("2")},
                     FAmbiente.Pasta());
        QCOMPARE(so2.Codigo, 0);
        // The count drops to 1, but the plate keeps its original number instead of being
        // renumbered.
        QVERIFY2(so2.Saida.contains(QStringLiteral("placas: 1\nplaca 2: 9,50 g; 0,50 h; 3,02 m\n")),
                 qPrintable(so2.Saida));
    }

    // Code 2 is for calls that make no sense (no file, a plate that does not exist, --placa
    // without --arquivo); code 1 is for a file that cannot be opened or has no usable data.
    void erros_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        const QString semComentarios = Fixture(QStringLiteral("sem_comentarios.gcode"));
        QTest::newRow("sem arquivo") << QStringList{QStringLiteral("fatiador")} << 2
                                     << QStringLiteral("Falta");
        // The project has two plates, so 3 is the first number out of range. erros swaps @3MF for
        // the path in F3mf.
        QTest::newRow("placa inexistente") << QStringList{QStringLiteral("fatiador"), QStringLiteral("@3MF"),
                                                          QStringLiteral("--placa"), QStringLiteral("3")}
                                           << 2 << QStringLiteral("O arquivo não tem a placa 3.");
        QTest::newRow("arquivo ilegível")
            << QStringList{QStringLiteral("fatiador"), semComentarios} << 1
            << QStringLiteral("Este arquivo não traz peso nem tempo de impressão: fatie e exporte de novo.");
        QTest::newRow("arquivo inexistente")
            << QStringList{QStringLiteral("fatiador"), QStringLiteral("/nao/existe.gcode")} << 1
            << QStringLiteral("Não foi possível abrir o arquivo /nao/existe.gcode.");
        QTest::newRow("precificar ilegível")
            << QStringList{QStringLiteral("precificar"), QStringLiteral("--arquivo"), semComentarios} << 1
            << QStringLiteral("Este arquivo não traz peso nem tempo de impressão: fatie e exporte de novo.");
        QTest::newRow("precificar placa sem arquivo")
            << QStringList{QStringLiteral("precificar"), QStringLiteral("--placa"), QStringLiteral("1")} << 2
            << QStringLiteral("A opção --placa só vale com --arquivo.");
    }
    void erros() {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        args.replaceInStrings(QStringLiteral("@3MF"), F3mf);
        const TResultadoCli r = RodarCli(args, FAmbiente.Pasta());
        QCOMPARE(r.Codigo, codigo);
        QVERIFY2(r.Erro.contains(mensagem), qPrintable(r.Erro));
        // On failure nothing may reach normal output, so a caller reading results never gets a
        // partial one.
        QVERIFY(r.Saida.isEmpty());
    }

    // Peso e tempo vêm do arquivo (uma placa ou todas somadas); --peso e --tempo explícitos mandam.
    void precificar_do_arquivo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("tempo");
        // Without --placa the plates are summed: 41.87 + 9.5 = 51.37 g and 2.0 h, of which 0.5 h
        // belongs to plate 2.
        QTest::newRow("todas as placas") << QStringList{} << 41.87 + 9.5 << 2.0;
        QTest::newRow("placa 2") << QStringList{QStringLiteral("--placa"), QStringLiteral("2")} << 9.5 << 0.5;
        // An explicit weight replaces only the weight; the 0.5 h still comes from plate 2.
        QTest::newRow("peso explícito") << QStringList{QStringLiteral("--placa"), QStringLiteral("2"),
                                                       QStringLiteral("--peso"), QStringLiteral("12")}
                                        << 12.0 << 0.5;
        // The reverse case: the time is replaced and the weight remains the sum of both plates.
        QTest::newRow("tempo explícito")
            << QStringList{QStringLiteral("--tempo"), QStringLiteral("3")} << 41.87 + 9.5 << 3.0;
    }
    // Runs the command and calls Calcular directly with the same inputs. This checks that file
    // data and options reach the calculation, not the formula itself.
    void precificar_do_arquivo() {
        QFETCH(QStringList, args);
        QFETCH(double, peso);
        QFETCH(double, tempo);
        // The price of energy is given with a decimal comma and must be read as the 0.95 set
        // below.
        const QStringList comuns = {QStringLiteral("precificar"), QStringLiteral("--json"),
                                    QStringLiteral("--arquivo"),  F3mf,
                                    QStringLiteral("--preco-kg"), QStringLiteral("110"),
                                    QStringLiteral("--potencia"), QStringLiteral("150"),
                                    QStringLiteral("--kwh"),      QStringLiteral("0,95")};
        const TResultadoCli r = RodarCli(comuns + args, FAmbiente.Pasta());
        QCOMPARE(r.Codigo, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.Saida.toUtf8()).object();
        // Fields not set here keep the values of NovoParams; only Material and Energia are
        // compared.
        TParamsCusto p = NovoParams();
        p.PesoG = peso;
        p.TempoH = tempo;
        p.PrecoKg = 110;
        p.PotenciaW = 150;
        p.CustoKwh = 0.95;
        const TResultadoCusto esperado = Calcular(p);
        // QCOMPARE tolerates tiny relative differences between doubles, so summing the plates in
        // another order does not matter.
        QCOMPARE(o.value(QStringLiteral("Material")).toDouble(), esperado.Material);
        QCOMPARE(o.value(QStringLiteral("Energia")).toDouble(), esperado.Energia);
    }
};

QTEST_GUILESS_MAIN(TesteCliFatiador)
#include "teste_cli_fatiador.moc"
