// A entrega do pacote verificado ao ajudante que o instala e o aviso com que o programa, aberto de
// novo pelo ajudante, conta como foi. O ajudante de verdade é exercitado em teste_atualizador.
#include "platform/instalador.h"
#include "tests/suporte/ambiente.h"
#include "update/atualizacao.h"
#include "update/instalacao.h"
#include "update/versao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

// QTest columns keep their values in QVariant, so both types are declared to the meta-type system,
// outside the unnamed namespace, before addColumn and QFETCH use them in aviso_do_resultado.
Q_DECLARE_METATYPE(TResultadoInstalacao)
Q_DECLARE_METATYPE(TTipoMensagem)

namespace {

// A file that cannot be opened reads as an empty string, so a waiting loop can call this before
// the file exists and simply find no lines yet.
QString Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// The tests that could start a process plant a script that writes a marker file: the marker's
// presence or absence shows whether anything ran, independently of the returned bool. Each test
// body builds its own TAmbienteTeste, so files from one row do not reach the next.
class TesteInstalacao : public QObject {
    Q_OBJECT

private slots:
    // O ajudante recebe quem esperar, quem abrir de novo e o pacote com caminho absoluto, numa lista
    // de argumentos: nada do nome do arquivo passa por um shell.
    void entrega_ao_ajudante() {
        TAmbienteTeste amb;
        const QString anotacao = amb.Caminho(QStringLiteral("argumentos"));
        const QString ajudante = amb.Caminho(QStringLiteral("ajudante"));
        // The script writes one argument per line. The quoted "$@" keeps an argument with spaces
        // whole, so a name split on the way would show up as extra lines.
        GravarRoteiro(ajudante, QStringLiteral("printf '%s\\n' \"$@\" > '%1'").arg(anotacao));
        // The name has spaces and a command substitution. If a shell interpreted it, the name
        // would change and a file called pwned would appear.
        const QString nome = QStringLiteral("Filavanto-Setup-2.4 $(touch pwned).deb");
        // An empty file is enough here: the function under test needs the package to exist, and
        // the digest below is only passed along. The temporary QFile closes at the end of the
        // statement.
        QFile(amb.Caminho(nome)).open(QIODevice::WriteOnly);

        // The current folder belongs to the whole process. It is restored before the first QVERIFY
        // because a failed QVERIFY returns from the method at once, which would leave the
        // following tests in the wrong folder.
        const QString antes = QDir::currentPath();
        QDir::setCurrent(amb.Pasta());
        // Sixty-four characters, the length of a SHA-256 in hexadecimal, but not the digest of the
        // empty package: the comparison below only asks that it reach the helper unchanged.
        const TInstaladorEsperado esperado{QString(64, QLatin1Char('b')), QStringLiteral("2.4.0")};
        const bool partiu = IniciarAjudanteInstalacao(ajudante, nome, esperado); // relativo à pasta atual
        QDir::setCurrent(antes);
        QVERIFY(partiu);
        // The helper runs on its own after the call returns. Counting lines, not just looking for
        // the file, avoids reading it half written: four option and value pairs plus the package
        // path make nine line breaks. The wait ends as soon as they are there, or fails after ten
        // seconds.
        QVERIFY(QTest::qWaitFor([&] { return Ler(anotacao).count(QLatin1Char('\n')) >= 9; }, 10000));
        // Order matters in this comparison, with the package last and absolute although it was
        // given as a relative name. SkipEmptyParts drops the empty piece after the final line
        // break.
        QCOMPARE(Ler(anotacao).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
                              QStringLiteral("--programa"), QCoreApplication::applicationFilePath(),
                              QStringLiteral("--sha256"), esperado.Sha256, QStringLiteral("--versao"),
                              esperado.Versao, amb.Caminho(nome)}));
        QVERIFY(!QFile::exists(amb.Caminho(QStringLiteral("pwned"))));
    }

    void entrega_recusada_data() {
        // Both columns hold names relative to the test folder; the test body creates the files
        // that the rows expect to find.
        QTest::addColumn<QString>("ajudante");
        QTest::addColumn<QString>("pacote");
        // Each row breaks a single thing: the first two pair a working helper with a bad package,
        // the last two a good package with a bad helper.
        QTest::newRow("pacote que não existe")
            << QStringLiteral("ajudante") << QStringLiteral("nao-existe.deb");
        QTest::newRow("pasta no lugar do pacote") << QStringLiteral("ajudante") << QStringLiteral("pasta");
        QTest::newRow("ajudante que não existe") << QStringLiteral("nao-existe") << QStringLiteral("ok.deb");
        QTest::newRow("ajudante sem execução") << QStringLiteral("sem-execucao") << QStringLiteral("ok.deb");
    }
    void entrega_recusada() {
        QFETCH(QString, ajudante);
        QFETCH(QString, pacote);
        TAmbienteTeste amb;
        const QString anotacao = amb.Caminho(QStringLiteral("argumentos"));
        GravarRoteiro(amb.Caminho(QStringLiteral("ajudante")), QStringLiteral("echo > '%1'").arg(anotacao));
        // QFile::copy also copies the permissions, so the copy starts out executable and must be
        // reduced to owner read. Its content stays that of a working script, leaving the missing
        // permission as the only difference.
        QFile::copy(amb.Caminho(QStringLiteral("ajudante")), amb.Caminho(QStringLiteral("sem-execucao")));
        QFile::setPermissions(amb.Caminho(QStringLiteral("sem-execucao")), QFileDevice::ReadOwner);
        QDir(amb.Pasta()).mkdir(QStringLiteral("pasta"));
        QFile(amb.Caminho(QStringLiteral("ok.deb"))).open(QIODevice::WriteOnly);

        QVERIFY(!IniciarAjudanteInstalacao(amb.Caminho(ajudante), amb.Caminho(pacote), {}));
        // A process started by mistake would need a moment to write its marker; checking at once
        // could pass too early.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(anotacao));
    }

    // Aqui o instalador é o pacote: ele nunca é executado como programa. Sem o ajudante ao lado do
    // programa (caso deste teste), nada parte.
    void pacote_nunca_roda_como_programa() {
        TAmbienteTeste amb;
        const QString anotacao = amb.Caminho(QStringLiteral("rodou"));
        const QString pacote = amb.Caminho(QStringLiteral("Filavanto-Setup-2.4.0") + ExtensaoInstalador());
        // The package itself is a valid script, so executing it would succeed and leave the
        // marker.
        GravarRoteiro(pacote, QStringLiteral("echo > '%1'").arg(anotacao));
        // A precondition of the test: with a helper beside the test executable, the call below
        // could start it and the case would be a different one.
        QVERIFY(!QFileInfo::exists(AjudanteInstalacao(QCoreApplication::applicationDirPath())));
        TInfoVersao info;
        info.Versao = QStringLiteral("2.4.0");
        // The digest is taken from the real file, so the refusal below cannot come from a
        // mismatch.
        info.Sha256 = QString::fromLatin1(
            QCryptographicHash::hash(LerArquivo(pacote), QCryptographicHash::Sha256).toHex());
        QVERIFY(!IniciarInstalador(pacote, info));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(anotacao));
    }

    // Entre o download e o "Instalar agora" o arquivo pode ter sido trocado: sem o resumo publicado, nada
    // parte (nem o ajudante ao lado do programa seria chamado).
    void confere_de_novo_antes_de_entregar() {
        TAmbienteTeste amb;
        const QString pacote = amb.Caminho(QStringLiteral("Filavanto-Setup-2.4.0") + ExtensaoInstalador());
        GravarArquivo(pacote, "conferido");
        TInfoVersao info;
        info.Versao = QStringLiteral("2.4.0");
        info.Sha256 =
            QString::fromLatin1(QCryptographicHash::hash("conferido", QCryptographicHash::Sha256).toHex());
        // Confirms that the digest matches before the swap, so the later refusal is due to the new
        // content.
        QVERIFY(InstaladorConfere(pacote, info.Sha256));
        // Both texts have nine bytes, so the file size stays the same and only the digest can tell
        // them apart.
        GravarArquivo(pacote, "trocado!!");
        QVERIFY(!InstaladorConfere(pacote, info.Sha256));
        QVERIFY(!IniciarInstalador(pacote, info));
        QVERIFY(!IniciarInstalador(amb.Caminho(QStringLiteral("nao-existe.deb")), info));
    }

    // O ajudante abre o programa com ArgumentosResultadoInstalacao; o programa lê com AvisoInstalacao.
    void aviso_do_resultado_data() {
        // The last column lists fragments the text must contain, so the wording around them can
        // change without breaking the test.
        QTest::addColumn<TResultadoInstalacao>("resultado");
        QTest::addColumn<TTipoMensagem>("tipo");
        QTest::addColumn<QStringList>("trechos");
        const QString deb = QStringLiteral("/tmp/Filavanto-Setup-2.4.0.deb");
        QTest::newRow("instalada") << TResultadoInstalacao::riInstalada << TTipoMensagem::tmInfo
                                   << QStringList{QStringLiteral("Atualização instalada"), VersaoAtual()};
        QTest::newRow("manual") << TResultadoInstalacao::riManual << TTipoMensagem::tmAviso
                                << QStringList{QStringLiteral("instalador de programas"), deb};
        QTest::newRow("inválido") << TResultadoInstalacao::riInvalido << TTipoMensagem::tmErro
                                  << QStringList{QStringLiteral("nada foi instalado"), VersaoAtual(), deb};
        QTest::newRow("falhou") << TResultadoInstalacao::riFalhou << TTipoMensagem::tmErro
                                << QStringList{QStringLiteral("falhou"),
                                               QStringLiteral("sudo apt install ") + deb};
    }
    void aviso_do_resultado() {
        QFETCH(TResultadoInstalacao, resultado);
        QFETCH(TTipoMensagem, tipo);
        QFETCH(QStringList, trechos);
        // The list starts with the program path because AvisoInstalacao receives the complete
        // argument list. Writing and reading are tested together: if only one side changes its
        // format, the rows fail.
        const QStringList args =
            QStringList{QStringLiteral("/usr/bin/filavanto")} +
            ArgumentosResultadoInstalacao(resultado, QStringLiteral("/tmp/Filavanto-Setup-2.4.0.deb"));
        const std::optional<TAvisoInstalacao> aviso = AvisoInstalacao(args);
        // Must come before the optional is dereferenced: on failure QVERIFY leaves the method.
        QVERIFY(aviso);
        QCOMPARE(aviso->Tipo, tipo);
        for (const QString& t : trechos)
            QVERIFY2(aviso->Texto.contains(t), qPrintable(aviso->Texto + QStringLiteral(" / ") + t));
    }

    // The rows go from no option at all, to an unknown result word with a path, to a list that
    // ends before the path. All must yield an empty optional, so a malformed start shows no
    // notice.
    void sem_aviso_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("partida comum") << QStringList{QStringLiteral("filavanto")};
        QTest::newRow("resultado desconhecido")
            << QStringList{QStringLiteral("filavanto"), QStringLiteral("--atualizacao"),
                           QStringLiteral("talvez"), QStringLiteral("/tmp/a.deb")};
        QTest::newRow("sem o arquivo") << QStringList{
            QStringLiteral("filavanto"), QStringLiteral("--atualizacao"), QStringLiteral("manual")};
    }
    void sem_aviso() {
        QFETCH(QStringList, args);
        QVERIFY(!AvisoInstalacao(args));
    }
};

// Creates a QCoreApplication without any GUI: applicationPid, applicationFilePath and the waits
// need the application object, but no test opens a window.
QTEST_GUILESS_MAIN(TesteInstalacao)
#include "teste_instalacao.moc"
