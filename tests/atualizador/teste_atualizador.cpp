// O ajudante que instala a atualização (filavanto-atualizar), rodado de verdade com substitutos de
// pkexec, apt-get e xdg-open à frente no PATH, um pacote .deb feito pelo dpkg-deb e um "programa"
// que só anota com que argumentos foi aberto de novo.
#include "tests/suporte/ambiente.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Pasta do cenário: bin/ (só os substitutos e os programas de verdade que o dpkg-deb usa), registro/
// (o que cada substituto recebeu) e os pacotes.
class TCenarioAjudante {
public:
    TCenarioAjudante() {
        QDir d(FPasta.path());
        d.mkpath(QStringLiteral("bin"));
        d.mkpath(QStringLiteral("registro"));
        // O PATH do ajudante é só bin/: um pkexec de verdade na máquina não pode ser achado.
        for (const char* real : {"dpkg-deb", "tar"}) {
            const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(real));
            QVERIFY2(!caminho.isEmpty(), real);
            QVERIFY(QFile::link(caminho, Bin(QString::fromLatin1(real))));
        }
        Substituto(QStringLiteral("programa"), QString());
    }

    QString Pasta() const { return FPasta.path(); }
    QString Bin(const QString& nome) const { return FPasta.filePath(QStringLiteral("bin/") + nome); }
    QString Registro(const QString& nome) const {
        return FPasta.filePath(QStringLiteral("registro/") + nome);
    }
    bool Chamado(const QString& nome) const { return QFile::exists(Registro(nome)); }
    QStringList Argumentos(const QString& nome) const {
        QFile f(Registro(nome));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Um substituto que anota os argumentos, um por linha, e depois roda `resto` (sh).
    void Substituto(const QString& nome, const QString& resto) {
        GravarRoteiro(Bin(nome),
                      QStringLiteral("printf '%s\\n' \"$@\" > '%1'\n%2").arg(Registro(nome), resto));
    }

    // O caminho que instala: pkexec repassa ao apt-get, que sai com 0, e um pacote bom.
    QString CaminhoQueInstala() {
        Substituto(QStringLiteral("pkexec"), QStringLiteral("exec \"$@\""));
        Substituto(QStringLiteral("apt-get"), QStringLiteral("exit 0"));
        return Pacote(QStringLiteral("Filavanto-Setup-9.9.9.deb"));
    }

    // Um .deb de verdade, feito pelo dpkg-deb, com o pacote `nome`.
    QString Pacote(const QString& arquivo, const QString& nome = QStringLiteral("filavanto")) {
        const QString raiz = FPasta.filePath(QStringLiteral("raiz-") + nome);
        QDir(raiz).mkpath(QStringLiteral("DEBIAN"));
        QDir(raiz).mkpath(QStringLiteral("usr/share/doc/") + nome);
        Gravar(raiz + QStringLiteral("/DEBIAN/control"),
               QStringLiteral("Package: %1\nVersion: 9.9.9\nArchitecture: all\nMaintainer: Teste <t@t.br>\n"
                              "Description: pacote de teste\n")
                   .arg(nome)
                   .toUtf8());
        // Conteúdo que não se comprime, para que cortar o arquivo corte os dados.
        QByteArray dados(256 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < dados.size(); ++i)
            dados[i] = char((i * 7919 + (i >> 5) * 104729) % 251);
        Gravar(raiz + QStringLiteral("/usr/share/doc/") + nome + QStringLiteral("/dados"), dados);
        const QString deb = FPasta.filePath(arquivo);
        QProcess p;
        p.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--root-owner-group"), QStringLiteral("-Zgzip"),
                                             QStringLiteral("--build"), raiz, deb});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qWarning("dpkg-deb --build: %s", p.readAllStandardError().constData());
        return deb;
    }

    static void Gravar(const QString& arquivo, const QByteArray& dados) {
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly)) f.write(dados);
    }

    QProcessEnvironment Ambiente() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), FPasta.filePath(QStringLiteral("bin")));
        return env;
    }

    TResultadoProcesso Rodar(const QStringList& args) const {
        return RodarProcesso(QStringLiteral(FILAVANTO_ATUALIZADOR), args, Ambiente());
    }

    // O programa é aberto desanexado: espera a anotação dele aparecer.
    QStringList ProgramaReaberto() const {
        // se não vier, a comparação de quem chamou mostra a lista vazia
        (void)QTest::qWaitFor([this] { return Argumentos(QStringLiteral("programa")).size() >= 3; }, 10000);
        return Argumentos(QStringLiteral("programa"));
    }

private:
    QTemporaryDir FPasta;
};

enum TArquivo { taPacote, taTexto, taCortado, taOutroPacote, taInexistente, taAtalho, taNomeDeShell };

} // namespace

Q_DECLARE_METATYPE(TArquivo)

class TesteAtualizador : public QObject {
    Q_OBJECT

private slots:
    void instalacao_data() {
        QTest::addColumn<TArquivo>("arquivo");
        QTest::addColumn<QString>("pkexec"); // vazio: não existe; senão, o que ele faz
        QTest::addColumn<int>("saidaAptGet");
        QTest::addColumn<bool>("xdgOpen");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("aptGetChamado");

        const QString repassa = QStringLiteral("exec \"$@\"");
        const QString recusa = QStringLiteral("exit 126");
        const QString semAutorizacao = QStringLiteral("exit 127");
        QTest::newRow("instala") << taPacote << repassa << 0 << true << QStringLiteral("instalada") << 0
                                 << true;
        QTest::newRow("sem pkexec") << taPacote << QString() << 0 << true << QStringLiteral("manual") << 0
                                    << false;
        QTest::newRow("senha recusada")
            << taPacote << recusa << 0 << true << QStringLiteral("manual") << 0 << false;
        QTest::newRow("sem autorização")
            << taPacote << semAutorizacao << 0 << true << QStringLiteral("manual") << 0 << false;
        QTest::newRow("apt-get falha")
            << taPacote << repassa << 100 << true << QStringLiteral("falhou") << 1 << true;
        QTest::newRow("sem pkexec nem xdg-open")
            << taPacote << QString() << 0 << false << QStringLiteral("falhou") << 1 << false;
        QTest::newRow("não é pacote")
            << taTexto << repassa << 0 << true << QStringLiteral("invalido") << 1 << false;
        QTest::newRow("download cortado")
            << taCortado << repassa << 0 << true << QStringLiteral("invalido") << 1 << false;
        QTest::newRow("pacote de outro programa")
            << taOutroPacote << repassa << 0 << true << QStringLiteral("invalido") << 1 << false;
        QTest::newRow("arquivo que não existe")
            << taInexistente << repassa << 0 << true << QStringLiteral("invalido") << 1 << false;
        QTest::newRow("atalho para o pacote")
            << taAtalho << repassa << 0 << true << QStringLiteral("invalido") << 1 << false;
        QTest::newRow("nome com caracteres de shell")
            << taNomeDeShell << repassa << 0 << true << QStringLiteral("instalada") << 0 << true;
    }
    void instalacao() {
        QFETCH(TArquivo, arquivo);
        QFETCH(QString, pkexec);
        QFETCH(int, saidaAptGet);
        QFETCH(bool, xdgOpen);
        QFETCH(QString, resultado);
        QFETCH(int, codigo);
        QFETCH(bool, aptGetChamado);

        TCenarioAjudante c;
        if (!pkexec.isNull()) c.Substituto(QStringLiteral("pkexec"), pkexec);
        c.Substituto(QStringLiteral("apt-get"), QStringLiteral("exit %1").arg(saidaAptGet));
        if (xdgOpen) c.Substituto(QStringLiteral("xdg-open"), QString());

        QString deb;
        switch (arquivo) {
        case taPacote:
            deb = c.Pacote(QStringLiteral("Filavanto-Setup-9.9.9.deb"));
            break;
        case taNomeDeShell:
            deb = c.Pacote(QStringLiteral("Filavanto-Setup-9.9 $(touch pwned); `touch pwned2` 'x.deb"));
            break;
        case taTexto:
            deb = c.Pasta() + QStringLiteral("/Filavanto-Setup-9.9.9.deb");
            TCenarioAjudante::Gravar(deb, "<html>404 Not Found</html>\n");
            break;
        case taCortado: {
            deb = c.Pacote(QStringLiteral("Filavanto-Setup-9.9.9.deb"));
            QFile f(deb);
            QVERIFY(f.resize(f.size() / 2));
            break;
        }
        case taOutroPacote:
            deb = c.Pacote(QStringLiteral("Filavanto-Setup-9.9.9.deb"), QStringLiteral("outro"));
            break;
        case taInexistente:
            deb = c.Pasta() + QStringLiteral("/Filavanto-Setup-9.9.9.deb");
            break;
        case taAtalho: {
            const QString verdadeiro = c.Pacote(QStringLiteral("verdadeiro.deb"));
            deb = c.Pasta() + QStringLiteral("/Filavanto-Setup-9.9.9.deb");
            QVERIFY(QFile::link(verdadeiro, deb));
            break;
        }
        }

        const TResultadoProcesso s =
            c.Rodar({QStringLiteral("--programa"), c.Bin(QStringLiteral("programa")), deb});
        QVERIFY2(s.Codigo == codigo, qPrintable(s.Erro));
        // O programa abre de novo em todo caso, com o resultado e o pacote.
        QCOMPARE(c.ProgramaReaberto(), (QStringList{QStringLiteral("--atualizacao"), resultado, deb}));

        const QStringList instalar = {QStringLiteral("install"), QStringLiteral("-y"),
                                      QStringLiteral("--reinstall"), deb};
        QCOMPARE(c.Chamado(QStringLiteral("apt-get")), aptGetChamado);
        if (aptGetChamado) {
            QCOMPARE(c.Argumentos(QStringLiteral("pkexec")),
                     QStringList{QStringLiteral("apt-get")} + instalar);
            QCOMPARE(c.Argumentos(QStringLiteral("apt-get")), instalar);
        }
        const bool entregue = resultado == QLatin1String("manual");
        QCOMPARE(c.Chamado(QStringLiteral("xdg-open")), entregue);
        if (entregue) QCOMPARE(c.Argumentos(QStringLiteral("xdg-open")), QStringList{deb});
        if (resultado == QLatin1String("invalido")) {
            // nada pede senha com um arquivo ruim, e o motivo é dito
            QVERIFY(!c.Chamado(QStringLiteral("pkexec")));
            QVERIFY2(s.Erro.contains(QStringLiteral("não é um pacote do Filavanto legível")),
                     qPrintable(s.Erro));
        }
        QVERIFY(!QFile::exists(c.Pasta() + QStringLiteral("/pwned")));
        QVERIFY(!QFile::exists(c.Pasta() + QStringLiteral("/pwned2")));
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    }

    // Nada é instalado enquanto o programa que pediu a atualização não sai.
    void espera_o_programa_fechar() {
        TCenarioAjudante c;
        const QString deb = c.CaminhoQueInstala();
        QProcess programa; // o programa que pediu a atualização, aberto ainda por 2 s
        programa.start(QStringLiteral("/bin/sleep"), {QStringLiteral("2")});
        QVERIFY(programa.waitForStarted());

        QProcess ajudante;
        ajudante.setProcessEnvironment(c.Ambiente());
        ajudante.start(QStringLiteral(FILAVANTO_ATUALIZADOR),
                       {QStringLiteral("--pid"), QString::number(programa.processId()),
                        QStringLiteral("--programa"), c.Bin(QStringLiteral("programa")), deb});
        QVERIFY(ajudante.waitForStarted());
        QTest::qWait(1000);
        QCOMPARE(programa.state(), QProcess::Running);
        QCOMPARE(ajudante.state(), QProcess::Running);
        QVERIFY(!c.Chamado(QStringLiteral("pkexec")));

        QVERIFY(programa.waitForFinished(10000));
        QVERIFY(ajudante.waitForFinished(20000));
        QCOMPARE(ajudante.exitCode(), 0);
        QCOMPARE(c.Argumentos(QStringLiteral("apt-get")).value(0), QStringLiteral("install"));
        QCOMPARE(c.ProgramaReaberto().value(1), QStringLiteral("instalada"));
    }

    // O programa não fechou no prazo: desiste sem instalar nem abrir outra cópia.
    void desiste_se_o_programa_nao_fecha() {
        TCenarioAjudante c;
        const QString deb = c.CaminhoQueInstala();
        QProcess programa; // não fecha no prazo
        programa.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(programa.waitForStarted());
        QElapsedTimer relogio;
        relogio.start();
        const TResultadoProcesso s = c.Rodar(
            {QStringLiteral("--pid"), QString::number(programa.processId()), QStringLiteral("--espera"),
             QStringLiteral("1"), QStringLiteral("--programa"), c.Bin(QStringLiteral("programa")), deb});
        programa.kill();
        programa.waitForFinished();
        QCOMPARE(s.Codigo, 1);
        QVERIFY2(s.Erro.contains(QStringLiteral("não fechou")), qPrintable(s.Erro));
        QVERIFY(relogio.elapsed() < 10000);
        QTest::qWait(200);
        QVERIFY(!c.Chamado(QStringLiteral("pkexec")));
        QVERIFY(!c.Chamado(QStringLiteral("programa")));
    }

    void uso_invalido_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("sem arquivo") << QStringList{};
        QTest::newRow("pid que não é número")
            << QStringList{QStringLiteral("--pid"), QStringLiteral("x"), QStringLiteral("a.deb")};
        QTest::newRow("opção sem valor")
            << QStringList{QStringLiteral("a.deb"), QStringLiteral("--programa")};
        QTest::newRow("dois arquivos") << QStringList{QStringLiteral("a.deb"), QStringLiteral("b.deb")};
        QTest::newRow("opção desconhecida")
            << QStringList{QStringLiteral("--shell"), QStringLiteral("a.deb")};
    }
    void uso_invalido() {
        QFETCH(QStringList, args);
        TCenarioAjudante c;
        c.Substituto(QStringLiteral("pkexec"), QStringLiteral("exit 0"));
        const TResultadoProcesso s = c.Rodar(args);
        QCOMPARE(s.Codigo, 2);
        QVERIFY2(s.Erro.startsWith(QStringLiteral("uso: filavanto-atualizar")), qPrintable(s.Erro));
        QVERIFY(!c.Chamado(QStringLiteral("pkexec")));
    }
};

QTEST_GUILESS_MAIN(TesteAtualizador)
#include "teste_atualizador.moc"
