// O pacote Debian montado pelo CPack a partir deste build, numa pasta temporária: campos de controle e
// lista de arquivos pelo dpkg-deb, o conteúdo desempacotado (dpkg-deb -x, nada instalado na máquina)
// rodando de lá, e os juízes do Debian: desktop-file-validate, appstreamcli e lintian.
#include "platform/instalador.h"
#include "tests/suporte/ambiente.h"
#include "ui/aplicacao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The version this build was configured with. The package file name, the Version field, the
// command-line output, the AppStream release, the changelog and the manual page are all compared
// with it, so a version bump that misses one of them fails here.
const QString kVersao = QStringLiteral(FILAVANTO_VERSAO);
const QString kId = QString::fromLatin1(IdAreaDeTrabalho);

// Os programas do pacote e os juízes do Debian, com tempo de sobra para o CPack e o lintian numa
// máquina ocupada com os outros testes.
TResultadoProcesso Executar(const QString& programa, const QStringList& args,
                            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return RodarProcesso(programa, args, env, {}, 300000);
}

// A file that can't be opened reads as an empty string, not as an error. ajudante_do_pacote counts
// on this when it polls a file that may not exist yet; elsewhere the content checks fail on the
// empty text.
QString Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Descomprime um .gz com o gzip do sistema.
QString LerGz(const QString& arquivo) {
    // With -dc gzip writes to standard output and leaves the unpacked tree untouched. The exit
    // code is dropped here, so callers notice a failure through the text they expect to find.
    return Executar(QStringLiteral("gzip"), {QStringLiteral("-dc"), arquivo}).Saida;
}

} // namespace

// Checks one .deb from several sides. QtTest calls initTestCase first, which builds the package
// and unpacks it once; if that fails, the other slots don't run. They then read the archive
// through FDeb or the extracted files through FRaiz, and whatever they write goes under other
// names in FPasta. A new slot must leave both FDeb and FRaiz as it found them, because later slots
// use the same copies.
class TestePacote : public QObject {
    Q_OBJECT

    QTemporaryDir FPasta;
    QString FDeb;
    QString FRaiz; // o pacote desempacotado

    // Plain concatenation, so the path must begin with a slash: "/usr/bin" becomes FRaiz followed
    // by "/usr/bin".
    QString NaRaiz(const QString& caminho) const { return FRaiz + caminho; }

    // Asked for a single field, dpkg-deb prints just its value, without the name; trimmed() takes
    // off the final newline. A field the package lacks comes back empty and fails the caller's
    // check.
    QString Campo(const QString& nome) const {
        return Executar(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), FDeb, nome}).Saida.trimmed();
    }

    // Points LOCALAPPDATA into the temporary folder, so what the program stores under that
    // variable disappears with FPasta when the test ends.
    QProcessEnvironment AmbienteDados() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LOCALAPPDATA"), FPasta.filePath(QStringLiteral("dados")));
        return env;
    }

private slots:
    void initTestCase() {
        QVERIFY(FPasta.isValid());
        // gzip no lugar do xz do make pacote: os programas com sanitizadores são grandes, e o xz levaria
        // um minuto só para comprimir.
        const TResultadoProcesso cpack =
            Executar(QStringLiteral(FILAVANTO_CPACK),
                     {QStringLiteral("--config"), QStringLiteral(FILAVANTO_CPACK_CONFIG),
                      QStringLiteral("-B"), FPasta.filePath(QStringLiteral("cpack")), QStringLiteral("-D"),
                      QStringLiteral("CPACK_DEBIAN_COMPRESSION_TYPE=gzip")});
        QVERIFY2(cpack.Codigo == 0, qPrintable(cpack.Saida + cpack.Erro));
        // The exact file name is part of the check: for version 1.2.0, CPack has to leave
        // filavanto_1.2.0_amd64.deb in the folder given with -B. The later slots all start from
        // this path.
        FDeb = FPasta.filePath(QStringLiteral("cpack/filavanto_%1_amd64.deb").arg(kVersao));
        QVERIFY2(QFile::exists(FDeb), qPrintable(cpack.Saida));
        // This folder isn't created beforehand because dpkg-deb -x creates its target when it is
        // missing.
        FRaiz = FPasta.filePath(QStringLiteral("raiz"));
        const TResultadoProcesso x =
            Executar(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), FDeb, FRaiz});
        QVERIFY2(x.Codigo == 0, qPrintable(x.Erro));
    }

    void controle() {
        QCOMPARE(Campo(QStringLiteral("Package")), QStringLiteral("filavanto"));
        QCOMPARE(Campo(QStringLiteral("Version")), kVersao);
        QCOMPARE(Campo(QStringLiteral("Architecture")), QStringLiteral("amd64"));
        QVERIFY(Campo(QStringLiteral("Maintainer"))
                    .contains(QRegularExpression(QStringLiteral("<[^@>]+@[^>]+>"))));
        const QStringList depende = Campo(QStringLiteral("Depends")).split(QStringLiteral(", "));
        // Accepts the bare name or the name followed by a space, since an entry may carry a
        // version condition. "libc6 (>= 2.34)" counts as libc6, while "libc6-dev" doesn't, which a
        // plain prefix test would let through.
        auto tem = [&depende](const QString& pacote) {
            return std::any_of(depende.begin(), depende.end(), [&](const QString& d) {
                return d == pacote || d.startsWith(pacote + QLatin1Char(' '));
            });
        };
        // as fontes, abertas pelo nome, e o que o dpkg-shlibdeps achou nos programas
        for (const char* p : {"fonts-inter", "fonts-material-design-icons-iconfont", "libqt6widgets6",
                              "libqt6network6", "libsqlite3-0", "libsodium23", "libc6"})
            QVERIFY2(tem(QString::fromLatin1(p)), qPrintable(QString::fromLatin1(p) + QStringLiteral(" em ") +
                                                             depende.join(QStringLiteral(", "))));
        const QString recomenda = Campo(QStringLiteral("Recommends"));
        QVERIFY2(recomenda.contains(QStringLiteral("pkexec")) &&
                     recomenda.contains(QStringLiteral("xdg-utils")),
                 qPrintable(recomenda));
    }

    // Sem scripts do mantenedor: instalar, reinstalar e remover não rodam nada, e a pasta de dados do
    // usuário fica intocada.
    void sem_scripts_de_instalacao() {
        QDir controle(FPasta.filePath(QStringLiteral("controle")));
        QVERIFY(controle.mkpath(QStringLiteral(".")));
        QCOMPARE(
            Executar(QStringLiteral("dpkg-deb"), {QStringLiteral("--control"), FDeb, controle.path()}).Codigo,
            0);
        // The whole list is compared, so a postinst, prerm or any other extra control file fails
        // the test. entryList sorts by name, which is why "control" comes before "md5sums" here.
        QCOMPARE(controle.entryList(QDir::Files),
                 (QStringList{QStringLiteral("control"), QStringLiteral("md5sums")}));
    }

    // Compares the full file list in both directions: a file that is missing from the package and
    // one that nobody listed here both fail. Anything newly installed has to be added to the
    // expected list.
    void arquivos() {
        const TResultadoProcesso lista =
            Executar(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), FDeb});
        QCOMPARE(lista.Codigo, 0);
        QStringList esperados = {
            QStringLiteral("./usr/bin/filavanto"),
            QStringLiteral("./usr/bin/filavanto-cli"),
            QStringLiteral("./usr/lib/filavanto/filavanto-atualizar"),
            QStringLiteral("./usr/share/applications/%1.desktop").arg(kId),
            QStringLiteral("./usr/share/metainfo/%1.metainfo.xml").arg(kId),
            QStringLiteral("./usr/share/icons/hicolor/scalable/apps/%1.svg").arg(kId),
            QStringLiteral("./usr/share/man/man1/filavanto.1.gz"),
            QStringLiteral("./usr/share/man/man1/filavanto-cli.1.gz"),
            QStringLiteral("./usr/share/doc/filavanto/copyright"),
            QStringLiteral("./usr/share/doc/filavanto/changelog.gz"),
        };
        // The first arg() fills both %1 markers and the second fills %2, so 16 gives
        // hicolor/16x16/apps/ followed by the id and .png.
        for (int lado : {16, 22, 24, 32, 48, 64, 128, 256, 512})
            esperados << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(lado).arg(kId);
        // "-rwxr-xr-x root/root 123 2026-12-14 12:00 ./usr/bin/filavanto"
        QStringList achados;
        for (const QString& linha : lista.Saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList partes = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Guards the indexed reads below: permissions, owner, size, date, time and path make
            // six pieces.
            QVERIFY(partes.size() >= 6);
            // Checked before directories are skipped, so they too must belong to root. Otherwise
            // the installed tree could carry the user id of whoever built the package.
            QCOMPARE(partes.at(1), QStringLiteral("root/root"));
            if (partes.at(0).startsWith(QLatin1Char('d'))) continue;
            const QString& caminho = partes.last();
            // What sits under usr/bin and usr/lib must be executable, and every other file must be
            // plain 0644. A data file installed under usr/lib would need a new case here.
            const bool programa = caminho.startsWith(QLatin1String("./usr/bin/")) ||
                                  caminho.startsWith(QLatin1String("./usr/lib/"));
            QCOMPARE(partes.at(0), programa ? QStringLiteral("-rwxr-xr-x") : QStringLiteral("-rw-r--r--"));
            achados << caminho;
        }
        // dpkg-deb lists files in archive order, so both lists are sorted before they are
        // compared.
        achados.sort();
        esperados.sort();
        QCOMPARE(achados, esperados);
    }

    void roda_do_pacote() {
        const TResultadoProcesso versao =
            Executar(NaRaiz(QStringLiteral("/usr/bin/filavanto-cli")), {QStringLiteral("versao")});
        QVERIFY2(versao.Codigo == 0, qPrintable(versao.Erro));
        // Exact comparison: the version and one newline, with nothing else on standard output.
        QCOMPARE(versao.Saida, kVersao + QLatin1Char('\n'));

        const QString imagem = FPasta.filePath(QStringLiteral("painel.png"));
        const TResultadoProcesso captura =
            Executar(NaRaiz(QStringLiteral("/usr/bin/filavanto")),
                     {QStringLiteral("--captura"), QStringLiteral("painel"), imagem}, AmbienteDados());
        QVERIFY2(captura.Codigo == 0, qPrintable(captura.Erro));
        // A capture that is missing or unreadable loads as a null image of size 0x0, so this line
        // also proves that the file was written.
        QCOMPARE(QImage(imagem).size(), QSize(1360, 860));
    }

    void icones() {
        for (int lado : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QImage png(
                NaRaiz(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(lado).arg(kId)));
            // A missing or broken icon loads as a null image and fails on size, which catches a
            // file stored under the wrong size folder as well.
            QCOMPARE(png.size(), QSize(lado, lado));
            QVERIFY(png.hasAlphaChannel());
        }
        // The text must open directly with the svg element, so an XML declaration or a comment
        // placed before it would fail the check.
        const QString svg =
            Ler(NaRaiz(QStringLiteral("/usr/share/icons/hicolor/scalable/apps/%1.svg").arg(kId)));
        QVERIFY2(svg.startsWith(QStringLiteral("<svg ")) && svg.contains(QStringLiteral("viewBox=")),
                 qPrintable(svg));
    }

    // O atalho aponta para o programa e os ícones do pacote e casa com a janela: o nome do arquivo é o
    // app_id do Wayland e StartupWMClass a classe da janela no X (o nome da aplicação).
    void atalho() {
        const QString arquivo = NaRaiz(QStringLiteral("/usr/share/applications/%1.desktop").arg(kId));
        const TResultadoProcesso v = Executar(QStringLiteral("desktop-file-validate"), {arquivo});
        // Exit code 0 isn't enough: the validator can print warnings and still succeed, so its
        // output must be empty too.
        QVERIFY2(v.Codigo == 0 && v.Saida.isEmpty(), qPrintable(v.Saida + v.Erro));
        // The name comes from the application object created in main, so this ties the installed
        // file to what the running program announces, not just to the constant used in the path.
        QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"),
                 QFileInfo(arquivo).fileName());

        QSettings atalho(arquivo, QSettings::IniFormat);
        atalho.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(atalho.value(QStringLiteral("StartupWMClass")).toString(),
                 QCoreApplication::applicationName());
        QCOMPARE(atalho.value(QStringLiteral("Icon")).toString(), QGuiApplication::desktopFileName());
        // The whole Exec value is used as a file name under /usr/bin, so it must be a bare program
        // name. With "filavanto %f" the test would look for a file of exactly that name and fail.
        QVERIFY(QFile::exists(
            NaRaiz(QStringLiteral("/usr/bin/") + atalho.value(QStringLiteral("Exec")).toString())));
        // Without MimeType the shortcut doesn't register the program as a handler for any file
        // type.
        QVERIFY(!atalho.contains(QStringLiteral("MimeType")));
    }

    // Os metadados valem para o appstreamcli, anunciam esta versão, e cada captura que citam está em docs/.
    void metadados() {
        const QString arquivo = NaRaiz(QStringLiteral("/usr/share/metainfo/%1.metainfo.xml").arg(kId));
        // With --no-net the validator doesn't fetch the addresses in the file, so the test runs
        // offline. The screenshots are checked against docs/ further down instead.
        const TResultadoProcesso v =
            Executar(QStringLiteral("appstreamcli"),
                     {QStringLiteral("validate"), QStringLiteral("--no-net"), arquivo});
        QVERIFY2(v.Codigo == 0, qPrintable(v.Saida + v.Erro));
        const QString xml = Ler(arquivo);
        // match() stops at the first release element, so the current version has to be listed
        // first. With no match, captured(1) is empty and the comparison fails.
        const QRegularExpressionMatch lancamento =
            QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(xml);
        QCOMPARE(lancamento.captured(1), kVersao);
        QVERIFY(
            xml.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(kId)));
        int capturas = 0;
        // Keeps only what follows the last slash: an image address ending in /docs/painel.png
        // yields painel.png, which must exist in docs/.
        auto it = QRegularExpression(QStringLiteral("<image>[^<]*/([^/<]+)</image>")).globalMatch(xml);
        while (it.hasNext()) {
            const QString nome = it.next().captured(1);
            QVERIFY2(QFile::exists(QStringLiteral(FILAVANTO_FONTE "/docs/") + nome), qPrintable(nome));
            ++capturas;
        }
        // If the image elements changed shape and the expression found none, the loop would check
        // nothing and still pass; this line prevents that.
        QVERIFY(capturas > 0);
        QVERIFY(LerGz(NaRaiz(QStringLiteral("/usr/share/doc/filavanto/changelog.gz")))
                    .startsWith(QStringLiteral("filavanto (%1) ").arg(kVersao)));
    }

    // A página de manual traz cada comando do filavanto-cli (numa entrada própria) e cada opção que a
    // ajuda dele lista.
    void manual_e_ajuda() {
        const QString cli = NaRaiz(QStringLiteral("/usr/bin/filavanto-cli"));
        QString manual = LerGz(NaRaiz(QStringLiteral("/usr/share/man/man1/filavanto-cli.1.gz")));
        // Removes the font escapes and turns the escaped hyphen into a plain one.
        // "\fB\-\-ajuda\fR" becomes "--ajuda"; without this, the options taken from the help text
        // would not be found in the page.
        manual.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")))
            .replace(QStringLiteral("\\-"), QStringLiteral("-"));
        QVERIFY(manual.contains(QStringLiteral("\"Filavanto %1\"").arg(kVersao)));
        // a primeira palavra da linha depois de cada .TP, sem as macros de fonte
        QStringList entradas;
        const QStringList linhas = manual.split(QLatin1Char('\n'));
        // Stops one line early because each .TP is read together with the line after it. For
        // example, .BI "exportar " arquivo loses the macro and the quotes, and its first word,
        // "exportar", becomes the entry.
        for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
            if (linhas.at(i) == QLatin1String(".TP"))
                entradas << QString(linhas.at(i + 1))
                                .remove(QRegularExpression(QStringLiteral("^\\.(B|I|BR|IR|BI|RB) ")))
                                .remove(QLatin1Char('"'))
                                .section(QLatin1Char(' '), 0, 0);

        const TResultadoProcesso geral = Executar(cli, {QStringLiteral("--ajuda")});
        QCOMPARE(geral.Codigo, 0);
        QStringList comandos;
        // Takes command names from the help layout: two spaces, lowercase letters, then a space.
        // MultilineOption lets ^ match at every line, not only at the start of the text.
        const QRegularExpression linhaComando(QStringLiteral("^  ([a-z]+) "),
                                              QRegularExpression::MultilineOption);
        for (auto it = linhaComando.globalMatch(geral.Saida); it.hasNext();)
            comandos << it.next().captured(1);
        // A minimum count, so that a change in the help layout can't leave the list nearly empty
        // and the loop below with little to check.
        QVERIFY(comandos.size() >= 10);
        const QRegularExpression opcao(QStringLiteral("--[a-z][a-z-]*"));
        for (const QString& c : std::as_const(comandos)) {
            QVERIFY2(entradas.contains(c),
                     qPrintable(c + QStringLiteral(" fora de ") + entradas.join(QLatin1Char(' '))));
            const TResultadoProcesso ajuda = Executar(cli, {c, QStringLiteral("--ajuda")});
            QCOMPARE(ajuda.Codigo, 0);
            for (auto it = opcao.globalMatch(ajuda.Saida); it.hasNext();) {
                const QString o = it.next().captured(0);
                // Searches the whole page rather than the command's own entry, so an option shared
                // by several commands needs describing only once.
                QVERIFY2(manual.contains(o), qPrintable(c + QLatin1Char(' ') + o));
            }
        }
    }

    // O ajudante está onde o programa o procura e, rodando do pacote, recusa um pacote cortado e abre o
    // programa antigo de novo.
    void ajudante_do_pacote() {
        const QString ajudante = AjudanteInstalacao(NaRaiz(QStringLiteral("/usr/bin")));
        QCOMPARE(ajudante, NaRaiz(QStringLiteral("/usr/lib/filavanto/filavanto-atualizar")));
        QVERIFY(QFileInfo(ajudante).isExecutable());

        QDir bin(FPasta.filePath(QStringLiteral("bin")));
        QVERIFY(bin.mkpath(QStringLiteral(".")));
        const QString anotacao = FPasta.filePath(QStringLiteral("reaberto"));
        for (const QString& nome : {QStringLiteral("programa"), QStringLiteral("pkexec")})
            GravarRoteiro(bin.filePath(nome), QStringLiteral("printf '%s\\n' \"$@\" >> '%1'").arg(anotacao));
        const QString cortado = FPasta.filePath(QStringLiteral("Filavanto-Setup-%1.deb").arg(kVersao));
        // Works on a copy because the original .deb is still needed by lintian, which runs after
        // this slot.
        QVERIFY(QFile::copy(FDeb, cortado));
        QFile f(cortado);
        QVERIFY(f.resize(f.size() * 2 / 3));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        const TResultadoProcesso r =
            Executar(ajudante,
                     {QStringLiteral("--programa"), bin.filePath(QStringLiteral("programa")),
                      QStringLiteral("--sha256"), QString(64, QLatin1Char('a')), QStringLiteral("--versao"),
                      kVersao, cortado},
                     env);
        QCOMPARE(r.Codigo, 1);
        QVERIFY2(r.Erro.contains(QStringLiteral("não é um pacote do Filavanto legível")), qPrintable(r.Erro));
        // The reopened program may still be writing after the helper has exited, so the test waits
        // up to ten seconds for the three expected lines: the option, the result and the path.
        QVERIFY(QTest::qWaitFor([&] { return Ler(anotacao).count(QLatin1Char('\n')) >= 3; }, 10000));
        QCOMPARE(Ler(anotacao), QStringLiteral("--atualizacao\ninvalido\n%1\n").arg(cortado));
    }

    void lintian() {
        // Only tags of error severity fail the test; the rest are printed below for whoever reads
        // the log. A display limit of 0 makes lintian show every occurrence of a tag.
        const TResultadoProcesso l = Executar(
            QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"),
                                        QStringLiteral("--tag-display-limit"), QStringLiteral("0"), FDeb});
        QVERIFY2(l.Codigo == 0, qPrintable(l.Saida + l.Erro));
        if (!l.Saida.isEmpty()) qInfo("lintian:\n%s", qPrintable(l.Saida));
    }
};

// Written out instead of using QTEST_MAIN because atalho compares the package with the names held
// by the application object, so it has to be a TAplicacao and exist before the slots run.
int main(int argc, char** argv) {
    TAplicacao app(argc, argv);
    TestePacote t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "teste_pacote.moc"
