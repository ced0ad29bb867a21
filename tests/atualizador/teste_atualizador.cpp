// O ajudante que instala a atualização (filavanto-atualizar), rodado de verdade com substitutos de
// pkexec, apt-get, dpkg-query e xdg-open na pasta dos programas do sistema (FILAVANTO_TESTE_PROGRAMAS,
// só dos builds de teste), um pacote .deb feito pelo dpkg-deb e um "programa" que só anota com que
// argumentos foi aberto de novo. O pkexec substituto roda o ajudante de novo, como faria o de verdade,
// e a etapa de administrador confere a cópia do pacote.
#include "tests/suporte/ambiente.h"

#include <QCryptographicHash>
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
        for (const char* real : {"dpkg-deb", "tar", "dpkg"}) {
            const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(real));
            QVERIFY2(!caminho.isEmpty(), real);
            QVERIFY(QFile::link(caminho, Bin(QString::fromLatin1(real))));
        }
        Substituto(QStringLiteral("programa"), QString());
        // nenhum Filavanto instalado, salvo quando o teste diz outra coisa
        Substituto(QStringLiteral("dpkg-query"), QStringLiteral("exit 1"));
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
        env.insert(QStringLiteral("FILAVANTO_TESTE_PROGRAMAS"), FPasta.filePath(QStringLiteral("bin")));
        env.insert(QStringLiteral("TMPDIR"), FPasta.path());
        return env;
    }

    // O que o arquivo de versão assinado diz do pacote: o resumo dele e a versão.
    static QStringList Esperado(const QString& deb, const QString& versao = QStringLiteral("9.9.9")) {
        QFile f(deb);
        QByteArray dados;
        if (f.open(QIODevice::ReadOnly)) dados = f.readAll();
        return {QStringLiteral("--sha256"),
                QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex()),
                QStringLiteral("--versao"), versao};
    }

    // As pastas de cópia da etapa de administrador que sobraram.
    QStringList CopiasQueSobraram() const {
        return QDir(FPasta.path()).entryList({QStringLiteral("filavanto-instalar-*")}, QDir::Dirs);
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
        QTest::addColumn<QString>("versao");    // a do arquivo de versão; o pacote é 9.9.9
        QTest::addColumn<QString>("instalada"); // o que o dpkg-query diz; vazio: nada instalado
        QTest::addColumn<bool>("outroResumo");  // o resumo publicado é o de outro arquivo
        QTest::addColumn<QString>("motivo");    // o que a etapa de administrador diz ao recusar

        const QString repassa = QStringLiteral("exec \"$@\"");
        const QString recusa = QStringLiteral("exit 126");
        const QString semAutorizacao = QStringLiteral("exit 127");
        const QString v = QStringLiteral("9.9.9");
        auto linha = [&](const char* nome, TArquivo arquivo, const QString& pkexec, int apt, bool xdg,
                         const char* resultado, int codigo, bool aptChamado, const QString& versao = {},
                         const QString& instalada = {}, bool outroResumo = false,
                         const QString& motivo = {}) {
            QTest::newRow(nome) << arquivo << pkexec << apt << xdg << QString::fromLatin1(resultado) << codigo
                                << aptChamado << (versao.isEmpty() ? v : versao) << instalada << outroResumo
                                << motivo;
        };
        linha("instala", taPacote, repassa, 0, true, "instalada", 0, true);
        linha("instalada mais antiga", taPacote, repassa, 0, true, "instalada", 0, true, v,
              QStringLiteral("2.3.2"));
        linha("sem pkexec", taPacote, QString(), 0, true, "manual", 0, false);
        linha("senha recusada", taPacote, recusa, 0, true, "manual", 0, false);
        linha("sem autorização", taPacote, semAutorizacao, 0, true, "manual", 0, false);
        linha("apt-get falha", taPacote, repassa, 100, true, "falhou", 1, true);
        linha("sem pkexec nem xdg-open", taPacote, QString(), 0, false, "falhou", 1, false);
        linha("não é pacote", taTexto, repassa, 0, true, "invalido", 1, false);
        linha("download cortado", taCortado, repassa, 0, true, "invalido", 1, false);
        linha("pacote de outro programa", taOutroPacote, repassa, 0, true, "invalido", 1, false);
        linha("arquivo que não existe", taInexistente, repassa, 0, true, "invalido", 1, false);
        linha("atalho para o pacote", taAtalho, repassa, 0, true, "invalido", 1, false);
        linha("nome com caracteres de shell", taNomeDeShell, repassa, 0, true, "instalada", 0, true);
        // a etapa de administrador confere a cópia com o que o arquivo de versão assinado diz
        linha("resumo de outro arquivo", taPacote, repassa, 0, true, "invalido", 1, false, v, {}, true,
              QStringLiteral("não confere com o resumo"));
        linha("versão diferente da publicada", taPacote, repassa, 0, true, "invalido", 1, false,
              QStringLiteral("9.9.10"), {}, false, QStringLiteral("é da versão 9.9.9, não da 9.9.10"));
        linha("a mesma já instalada", taPacote, repassa, 0, true, "invalido", 1, false, v, v, false,
              QStringLiteral("não é mais nova que a instalada (9.9.9)"));
        linha("mais antiga que a instalada", taPacote, repassa, 0, true, "invalido", 1, false, v,
              QStringLiteral("10.0"), false, QStringLiteral("não é mais nova que a instalada (10.0)"));
    }
    void instalacao() {
        QFETCH(TArquivo, arquivo);
        QFETCH(QString, pkexec);
        QFETCH(int, saidaAptGet);
        QFETCH(bool, xdgOpen);
        QFETCH(QString, resultado);
        QFETCH(int, codigo);
        QFETCH(bool, aptGetChamado);
        QFETCH(QString, versao);
        QFETCH(QString, instalada);
        QFETCH(bool, outroResumo);
        QFETCH(QString, motivo);

        TCenarioAjudante c;
        if (!pkexec.isNull()) c.Substituto(QStringLiteral("pkexec"), pkexec);
        // o apt-get anota também o resumo do que recebeu: tem de ser o pacote conferido
        c.Substituto(QStringLiteral("apt-get"),
                     QStringLiteral("sha256sum \"$4\" | cut -c1-64 > '%1'\nexit %2")
                         .arg(c.Registro(QStringLiteral("apt-get-resumo")))
                         .arg(saidaAptGet));
        if (!instalada.isEmpty())
            c.Substituto(QStringLiteral("dpkg-query"), QStringLiteral("echo %1").arg(instalada));
        if (xdgOpen) c.Substituto(QStringLiteral("xdg-open"), QString());
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("sha256sum")),
                            c.Bin(QStringLiteral("sha256sum"))));
        QVERIFY(
            QFile::link(QStandardPaths::findExecutable(QStringLiteral("cut")), c.Bin(QStringLiteral("cut"))));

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
        QStringList esperado = TCenarioAjudante::Esperado(deb, versao);
        if (outroResumo) esperado[1] = QString(64, QLatin1Char('a'));

        const TResultadoProcesso s =
            c.Rodar(QStringList{QStringLiteral("--programa"), c.Bin(QStringLiteral("programa"))} + esperado +
                    QStringList{deb});
        QVERIFY2(s.Codigo == codigo, qPrintable(s.Erro));
        // O programa abre de novo em todo caso, com o resultado e o pacote.
        QCOMPARE(c.ProgramaReaberto(), (QStringList{QStringLiteral("--atualizacao"), resultado, deb}));

        QCOMPARE(c.Chamado(QStringLiteral("apt-get")), aptGetChamado);
        const QStringList etapaAdministrador =
            QStringList{QStringLiteral(FILAVANTO_ATUALIZADOR), QStringLiteral("--instalar")} + esperado +
            QStringList{deb};
        if (c.Chamado(QStringLiteral("pkexec")))
            QCOMPARE(c.Argumentos(QStringLiteral("pkexec")), etapaAdministrador);
        if (aptGetChamado) {
            // a cópia conferida, numa pasta só de quem instala, não o arquivo que o usuário pode trocar
            const QStringList apt = c.Argumentos(QStringLiteral("apt-get"));
            const QStringList instalar{QStringLiteral("install"), QStringLiteral("-y"),
                                       QStringLiteral("--reinstall")};
            QCOMPARE(apt.mid(0, 3), instalar);
            QVERIFY2(apt.value(3).startsWith(c.Pasta() + QStringLiteral("/filavanto-instalar-")),
                     qPrintable(apt.value(3)));
            QCOMPARE(QString::fromLatin1(LerArquivo(c.Registro(QStringLiteral("apt-get-resumo")))).trimmed(),
                     esperado[1]);
        }
        QVERIFY(c.CopiasQueSobraram().isEmpty());
        const bool entregue = resultado == QLatin1String("manual");
        QCOMPARE(c.Chamado(QStringLiteral("xdg-open")), entregue);
        if (entregue) QCOMPARE(c.Argumentos(QStringLiteral("xdg-open")), QStringList{deb});
        if (resultado == QLatin1String("invalido") && motivo.isEmpty()) {
            // nada pede senha com um arquivo ruim, e o motivo é dito
            QVERIFY(!c.Chamado(QStringLiteral("pkexec")));
            QVERIFY2(s.Erro.contains(QStringLiteral("não é um pacote do Filavanto legível")),
                     qPrintable(s.Erro));
        }
        if (!motivo.isEmpty()) {
            QVERIFY(c.Chamado(QStringLiteral("pkexec")));
            QVERIFY2(s.Erro.contains(motivo) && s.Erro.contains(QStringLiteral("Nada foi instalado.")),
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
                       QStringList{QStringLiteral("--pid"), QString::number(programa.processId()),
                                   QStringLiteral("--programa"), c.Bin(QStringLiteral("programa"))} +
                           TCenarioAjudante::Esperado(deb) + QStringList{deb});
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
        const TResultadoProcesso s =
            c.Rodar(QStringList{QStringLiteral("--pid"), QString::number(programa.processId()),
                                QStringLiteral("--espera"), QStringLiteral("1"), QStringLiteral("--programa"),
                                c.Bin(QStringLiteral("programa"))} +
                    TCenarioAjudante::Esperado(deb) + QStringList{deb});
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
        const QString resumo = QString(64, QLatin1Char('a'));
        const QStringList esperado{QStringLiteral("--sha256"), resumo, QStringLiteral("--versao"),
                                   QStringLiteral("2.4.0")};
        QTest::newRow("sem arquivo") << esperado;
        QTest::newRow("sem resumo nem versão") << QStringList{QStringLiteral("a.deb")};
        QTest::newRow("resumo curto")
            << QStringList{QStringLiteral("--sha256"), resumo.left(63), QStringLiteral("--versao"),
                           QStringLiteral("2.4.0"), QStringLiteral("a.deb")};
        QTest::newRow("versão que parece opção")
            << QStringList{QStringLiteral("--sha256"), resumo, QStringLiteral("--versao"),
                           QStringLiteral("-1"), QStringLiteral("a.deb")};
        QTest::newRow("versão com barra")
            << QStringList{QStringLiteral("--sha256"), resumo, QStringLiteral("--versao"),
                           QStringLiteral("2.4/../../x"), QStringLiteral("a.deb")};
        QTest::newRow("pid que não é número")
            << esperado + QStringList{QStringLiteral("--pid"), QStringLiteral("x"), QStringLiteral("a.deb")};
        QTest::newRow("opção sem valor")
            << esperado + QStringList{QStringLiteral("a.deb"), QStringLiteral("--programa")};
        QTest::newRow("dois arquivos")
            << esperado + QStringList{QStringLiteral("a.deb"), QStringLiteral("b.deb")};
        QTest::newRow("opção desconhecida")
            << esperado + QStringList{QStringLiteral("--shell"), QStringLiteral("a.deb")};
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
