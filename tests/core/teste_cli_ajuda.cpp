// A ajuda do filavanto-cli e os códigos de saída de uso errado: a ajuda não toca o banco, e uso
// errado sai com 2 antes de abrir (e criar) o banco.
#include "tests/suporte/ambiente.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QStringList kComandos = {
    QStringLiteral("atualizacao"),  QStringLiteral("backup"),    QStringLiteral("banco"),
    QStringLiteral("canais"),       QStringLiteral("cobrancas"), QStringLiteral("cobrar"),
    QStringLiteral("demonstracao"), QStringLiteral("documento"), QStringLiteral("estoque"),
    QStringLiteral("fatiador"),     QStringLiteral("fila"),      QStringLiteral("impressora"),
    QStringLiteral("manutencao"),   QStringLiteral("mei"),       QStringLiteral("mp"),
    QStringLiteral("pagamento"),    QStringLiteral("pix"),       QStringLiteral("precificar"),
    QStringLiteral("qr"),           QStringLiteral("versao")};

} // namespace

class TesteCliAjuda : public QObject {
    Q_OBJECT

private slots:
    void ajuda_geral() {
        TAmbienteTeste amb;
        const TResultadoCli r = RodarCli({QStringLiteral("--ajuda")}, amb.Pasta());
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Erro, QString());
        QVERIFY(
            r.Saida.startsWith(QStringLiteral("uso: filavanto-cli [--banco ARQUIVO] COMANDO [opções]\n")));
        for (const QString& c : kComandos)
            QVERIFY2(r.Saida.contains(QStringLiteral("\n  ") + c + QLatin1Char(' ')), qPrintable(c));
        QVERIFY(r.Saida.contains(QStringLiteral("saída: 0 feito; 1 falha")));
        QCOMPARE(RodarCli({QStringLiteral("-h")}, amb.Pasta()).Saida, r.Saida);

        // sem comando: a mesma lista, mas no stderr e como uso inválido
        const TResultadoCli nada = RodarCli({}, amb.Pasta());
        QCOMPARE(nada.Codigo, 2);
        QCOMPARE(nada.Saida, QString());
        QCOMPARE(nada.Erro, r.Saida);
    }

    void ajuda_do_comando_data() {
        QTest::addColumn<QString>("comando");
        for (const QString& c : kComandos)
            QTest::newRow(qPrintable(c)) << c;
    }
    void ajuda_do_comando() {
        QFETCH(QString, comando);
        TAmbienteTeste amb;
        const QString banco = amb.Caminho(QStringLiteral("banco.db"));
        for (const QStringList& args :
             {QStringList{comando, QStringLiteral("--ajuda")}, QStringList{comando, QStringLiteral("-h")},
              // no meio de outros argumentos, e antes de um uso errado
              QStringList{comando, QStringLiteral("--nao-existe"), QStringLiteral("--ajuda")}}) {
            const TResultadoCli r =
                RodarCli(QStringList{QStringLiteral("--banco"), banco} + args, amb.Pasta());
            QVERIFY2(r.Codigo == 0, qPrintable(r.Erro));
            QCOMPARE(r.Erro, QString());
            QVERIFY2(r.Saida.startsWith(QStringLiteral("uso: filavanto-cli ")), qPrintable(r.Saida));
            QVERIFY2(r.Saida.contains(QLatin1Char(' ') + comando), qPrintable(r.Saida));
        }
        // nada do comando roda: nem o banco pedido nem a pasta de dados aparecem
        QVERIFY(!QFile::exists(banco));
        QVERIFY(!QDir(amb.Caminho(QStringLiteral("DBFilavanto"))).exists());
    }

    // Cada opção que o código de um comando lê (os "--nome" de cmd_*.cpp) está na ajuda dele: uma
    // opção nova não fica sem ajuda nem sem a página de manual (que o teste do pacote confere contra
    // a ajuda).
    void ajuda_cobre_as_opcoes_do_codigo() {
        const QDir cli(QStringLiteral(FILAVANTO_FIXTURES "/../../cli"));
        const QStringList arquivos = cli.entryList({QStringLiteral("cmd_*.cpp")});
        QVERIFY(arquivos.size() >= 10);
        const QRegularExpression registro(QStringLiteral("TRegistroComando\\s+\\w+\\s*\\(\\s*\"([a-z]+)\""));
        const QRegularExpression opcao(QStringLiteral("\"(--[a-z][a-z-]*)\""));
        QStringList vistos;
        for (const QString& nome : arquivos) {
            QFile f(cli.filePath(nome));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString fonte = QString::fromUtf8(f.readAll());
            QString ajuda;
            for (auto it = registro.globalMatch(fonte); it.hasNext();) {
                const QString comando = it.next().captured(1);
                const TResultadoCli r = RodarCli({comando, QStringLiteral("--ajuda")});
                QCOMPARE(r.Codigo, 0);
                ajuda += r.Saida;
                vistos << comando;
            }
            QVERIFY2(!ajuda.isEmpty(), qPrintable(nome));
            for (auto it = opcao.globalMatch(fonte); it.hasNext();) {
                const QString o = it.next().captured(1);
                QVERIFY2(ajuda.contains(o), qPrintable(nome + QLatin1Char(' ') + o));
            }
        }
        vistos.sort();
        QCOMPARE(vistos, kComandos);
    }

    // Uma opção que o comando não conhece é uso inválido (2), com o motivo, e nenhum banco é aberto.
    void opcao_desconhecida_data() { ajuda_do_comando_data(); }
    void opcao_desconhecida() {
        QFETCH(QString, comando);
        TAmbienteTeste amb;
        const QString banco = amb.Caminho(QStringLiteral("banco.db"));
        const TResultadoCli r = RodarCli(
            {QStringLiteral("--banco"), banco, comando, QStringLiteral("--nao-existe")}, amb.Pasta());
        QCOMPARE(r.Codigo, 2);
        QCOMPARE(r.Saida, QString());
        QVERIFY(r.Erro.endsWith(QLatin1Char('\n')) && r.Erro.size() > 10);
        QVERIFY(!QFile::exists(banco));
    }

    void codigos_de_saida_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("erro"); // o começo do stderr
        QTest::newRow("comando desconhecido") << QStringList{QStringLiteral("backupp")} << 2
                                              << QStringLiteral("Comando desconhecido: backupp\n");
        QTest::newRow("--banco sem arquivo") << QStringList{QStringLiteral("--banco")} << 2
                                             << QStringLiteral("A opção --banco precisa de um valor.\n");
        QTest::newRow("banco numa pasta que não existe")
            << QStringList{QStringLiteral("--banco"), QStringLiteral("/nao-existe/banco.db"),
                           QStringLiteral("banco")}
            << 1 << QStringLiteral("Não foi possível abrir o banco de dados.");
        QTest::newRow("arquivo do fatiador que não existe")
            << QStringList{QStringLiteral("fatiador"), QStringLiteral("/nao-existe.gcode")} << 1 << QString();
        QTest::newRow("número inválido")
            << QStringList{QStringLiteral("precificar"), QStringLiteral("--peso"), QStringLiteral("muito")}
            << 2 << QStringLiteral("Número inválido em --peso: muito\n");
    }
    void codigos_de_saida() {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, erro);
        TAmbienteTeste amb;
        const TResultadoCli r = RodarCli(args, amb.Pasta());
        QCOMPARE(r.Codigo, codigo);
        QVERIFY2(r.Erro.startsWith(erro) && !r.Erro.isEmpty(), qPrintable(r.Erro));
    }
};

QTEST_GUILESS_MAIN(TesteCliAjuda)
#include "teste_cli_ajuda.moc"
