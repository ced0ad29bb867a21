/*
 * Runs the command line through RodarCli and checks its exit code, output text and error text for
 * the version query, the update check and the download. The update tests build a
 * TCenarioAtualizacao, register the server's answers and only then run the command, because the
 * manifest at /versao.json has to carry the server's own address and the installer's hash. Exit
 * code 0 covers both "up to date" and "available", 1 is a failed check or download, and 2 is wrong
 * usage. The number of requests the server saw and the files left in the temporary folder show how
 * far a command went.
 */
#include "tests/update/cenario.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The enum travels through a test table as a column, and addColumn and QFETCH handle columns by
// their meta-type. The macro specialises a Qt template, so it has to stay at global scope, outside
// the anonymous namespace below.
Q_DECLARE_METATYPE(TRespostaHttp::TEnvio)

namespace {

// Lets the tests serve the installer over plain http from the local server. With it absent, a
// manifest pointing to such an address is refused, which the "http recusado" row checks.
constexpr const char* kLocalHttp = "FILAVANTO_ATUALIZACAO_HTTP_LOCAL";

// Um "instalador" que deixaria rastro se fosse executado; o resto é enchimento até 1,5 MB.
QByteArray InstaladorDeTeste(const QString& marca) {
    // The script exits before the filler, so a shell running it would create the marker and never
    // reach the random bytes. The path goes inside single quotes and must not contain one itself.
    QByteArray dados = QStringLiteral("#!/bin/sh\ntouch '%1'\nexit 0\n").arg(marca).toUtf8();
    // The filler shrinks by the script's length, so the total stays at 1,572,864 bytes whatever
    // the marker path. That is the size baixar_data puts in the manifest and the reason the
    // progress text reads exactly 1,5 MB.
    dados += DadosAleatorios(1536 * 1024 - dados.size(), 5);
    return dados;
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data: the table is filled first,
// then the test runs once per row, with QFETCH reading the columns by name and type.
class TesteCliAtualizacao : public QObject {
    Q_OBJECT

private slots:
    void versao() {
        TAmbienteTeste amb;
        TResultadoCli r = RodarCli({QStringLiteral("versao")}, amb.Pasta());
        QCOMPARE(r.Codigo, 0);
        // The tables below depend on this same number: a manifest with 2.3.2 must count as up to
        // date and 2.4.0 as available. When the program's version changes, those rows change with
        // it.
        QCOMPARE(r.Saida, QStringLiteral("2.3.2\n"));
        QCOMPARE(r.Erro, QString());
        r = RodarCli({QStringLiteral("versao"), QStringLiteral("--demais")}, amb.Pasta());
        QCOMPARE(r.Codigo, 2);
    }

    void uso_invalido_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("sem ação") << QStringList{QStringLiteral("atualizacao")};
        QTest::newRow("ação desconhecida")
            << QStringList{QStringLiteral("atualizacao"), QStringLiteral("instalar")};
        QTest::newRow("opção a mais") << QStringList{QStringLiteral("atualizacao"),
                                                     QStringLiteral("verificar"), QStringLiteral("--ja")};
    }
    void uso_invalido() {
        QFETCH(QStringList, args);
        TCenarioAtualizacao c;
        const TResultadoCli r = RodarCli(args, c.Pasta());
        QCOMPARE(r.Codigo, 2);
        QVERIFY(!r.Erro.isEmpty());
        QCOMPARE(c.Servidor.Requisicoes().size(), 0); // uso inválido não vai à rede
    }

    void verificar_data() {
        QTest::addColumn<TRespostaHttp>("resposta");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("erro");
        const QString url = QStringLiteral("https://exemplo.com.br/Filavanto-Setup-2.4.0.exe");
        // Has the length of a SHA-256 in hex but matches no real file. That is enough here, since
        // checking downloads no installer to compare it with.
        const QString sha(64, QLatin1Char('c'));
        QTest::newRow("atualizado") << TRespostaHttp::Json(Manifesto(QStringLiteral("2.3.2"), url, sha)) << 0
                                    << QStringLiteral("atualizado 2.3.2\n") << QString();
        // The version printed is the one in the manifest, not the one running: 2.2 is older than
        // 2.3.2, so the answer is "atualizado 2.2".
        QTest::newRow("mais antiga") << TRespostaHttp::Json(Manifesto(QStringLiteral("2.2"), url, sha)) << 0
                                     << QStringLiteral("atualizado 2.2\n") << QString();
        QTest::newRow("disponível") << TRespostaHttp::Json(Manifesto(QStringLiteral("2.4.0"), url, sha)) << 0
                                    << QStringLiteral("disponivel 2.4.0\n") << QString();
        QTest::newRow("404") << TRespostaHttp::Texto(404, "não achei") << 1 << QString()
                             << QStringLiteral("falha: O servidor respondeu 404.\n");
        // A page served with status 200 passes the status check, so it is the missing signature
        // that rejects it.
        QTest::newRow("HTML") << TRespostaHttp::Texto(200, "<html>manutenção</html>", "text/html") << 1
                              << QString()
                              << QStringLiteral("falha: A informação da versão não tem assinatura válida.\n");
    }
    void verificar() {
        QFETCH(TRespostaHttp, resposta);
        QFETCH(int, codigo);
        QFETCH(QString, saida);
        QFETCH(QString, erro);
        TCenarioAtualizacao c;
        c.Servidor.Responder("GET", "/versao.json", resposta);
        const TResultadoCli r =
            RodarCli({QStringLiteral("atualizacao"), QStringLiteral("verificar")}, c.Pasta());
        // A failed QCOMPARE leaves the test at once, so the error text is compared first: the log
        // then shows the reason for a failure rather than just a different exit code.
        QCOMPARE(r.Erro, erro);
        QCOMPARE(r.Saida, saida);
        QCOMPARE(r.Codigo, codigo);
        QCOMPARE(c.Servidor.Requisicoes().size(), 1); // verificar nunca baixa
        QCOMPARE(c.ArquivosTemp(), QStringList());
    }

    // O arquivo de versão assinado traz o tamanho do instalador: o progresso mostra a porcentagem também
    // quando o servidor não diz o total; a última linha é o caminho do instalador verificado, que não é
    // executado.
    void baixar_data() {
        QTest::addColumn<TRespostaHttp::TEnvio>("envio");
        QTest::addColumn<qint64>("tamanhoManifesto");
        QTest::addColumn<QString>("linha");  // forma de cada linha de progresso
        QTest::addColumn<QString>("ultima"); // a última linha de progresso
        // One to three digits of percentage and a decimal comma. The same pattern serves all three
        // rows because the total comes from the manifest, not from how the server sends the body.
        const QString comTotal = QStringLiteral("^baixando \\d{1,3}% \\(\\d+,\\d MB de 1,5 MB\\)$");
        const QString final = QStringLiteral("baixando 100% (1,5 MB de 1,5 MB)");
        const qint64 tamanho = 1536 * 1024;
        QTest::newRow("tamanho anunciado")
            << TRespostaHttp::TEnvio::evTamanho << tamanho << comTotal << final;
        QTest::newRow("até fechar") << TRespostaHttp::TEnvio::evAteFechar << tamanho << comTotal << final;
        QTest::newRow("em pedaços") << TRespostaHttp::TEnvio::evPedacos << tamanho << comTotal << final;
    }
    void baixar() {
        QFETCH(TRespostaHttp::TEnvio, envio);
        QFETCH(qint64, tamanhoManifesto);
        QFETCH(QString, linha);
        QFETCH(QString, ultima);
        TCenarioAtualizacao c;
        // The installer's address below is the local http server, so without this the manifest
        // would be refused before the download began.
        qputenv(kLocalHttp, "1");
        const QString marca = c.Pasta() + QStringLiteral("/executou");
        const QByteArray instalador = InstaladorDeTeste(marca);
        TRespostaHttp arquivo = TRespostaHttp::Texto(200, instalador, "application/octet-stream");
        // Changes only the way the body is sent; the bytes, and so the expected hash, are the same
        // in every row.
        arquivo.Envio = envio;
        arquivo.PedacoRitmo = 64 * 1024; // 24 pedaços a cada 20 ms: algumas linhas de progresso
        arquivo.IntervaloRitmoMs = 20;
        c.Servidor.Responder("GET", "/Filavanto-Setup-2.4.0", arquivo);
        c.Servidor.Responder(
            "GET", "/versao.json",
            TRespostaHttp::Json(Manifesto(QStringLiteral("2.4.0"),
                                          c.Servidor.Endereco(QStringLiteral("/Filavanto-Setup-2.4.0")),
                                          Sha256(instalador), tamanhoManifesto)));

        const TResultadoCli r =
            RodarCli({QStringLiteral("atualizacao"), QStringLiteral("baixar")}, c.Pasta());
        QCOMPARE(r.Erro, QString());
        QCOMPARE(r.Codigo, 0);
        // The output ends in a line break; skipping empty parts keeps last() on the path instead
        // of an empty string.
        const QStringList linhas = r.Saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Four lines are the announcement, at least two of progress and the path. A single
        // progress line would not show that progress is reported during the download.
        QVERIFY2(linhas.size() >= 4, qPrintable(r.Saida));
        QCOMPARE(linhas.first(), QStringLiteral("disponivel 2.4.0"));
        // The address has no extension; the .deb comes from the program when it names the saved
        // file.
        const QString destino = c.Temp() + QStringLiteral("/Filavanto-Setup-2.4.0.deb");
        QCOMPARE(linhas.last(), destino);
        const QRegularExpression forma(linha);
        // Leaves out the first line (announcement) and the last (path). With 5 lines it checks
        // indexes 1 to 3.
        for (qsizetype i = 1; i < linhas.size() - 1; ++i)
            QVERIFY2(forma.match(linhas.at(i)).hasMatch(), qPrintable(linhas.at(i)));
        QCOMPARE(linhas.at(linhas.size() - 2), ultima);

        QCOMPARE(LerArquivo(destino), instalador);
        QVERIFY(!(QFile::permissions(destino) & (QFileDevice::ExeOwner | QFileDevice::ExeUser)));
        // A started installer would run on its own and might create the marker only after the
        // command returned, so the absence is checked after a short wait.
        QTest::qWait(100);
        QVERIFY2(!QFile::exists(marca), "o instalador não pode ser iniciado pela linha de comando");
    }

    void baixar_ja_atualizado() {
        TCenarioAtualizacao c;
        qputenv(kLocalHttp, "1");
        // No answer is registered for /s: the single request counted below is the manifest, which
        // proves the installer was not asked for.
        c.Servidor.Responder(
            "GET", "/versao.json",
            TRespostaHttp::Json(
                Manifesto(QStringLiteral("2.3.2"), c.Servidor.Endereco(QStringLiteral("/s")), Sha256("x"))));
        const TResultadoCli r =
            RodarCli({QStringLiteral("atualizacao"), QStringLiteral("baixar")}, c.Pasta());
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Saida, QStringLiteral("atualizado 2.3.2\n"));
        QCOMPARE(c.Servidor.Requisicoes().size(), 1);
        QCOMPARE(c.ArquivosTemp(), QStringList());
    }

    void baixar_falhas_data() {
        QTest::addColumn<bool>("httpLocal");
        QTest::addColumn<int>("statusInstalador");
        QTest::addColumn<bool>("shaCerto");
        // Requests the server must see: 2 when the manifest is accepted and the installer
        // requested, 1 when the command stops at the manifest.
        QTest::addColumn<int>("pedidos");
        QTest::addColumn<QString>("erro");
        QTest::newRow("resumo diferente")
            << true << 200 << false << 2
            << QStringLiteral("falha: O arquivo baixado não confere com a versão publicada "
                              "(pode ter sido corrompido no download). Tente novamente.\n");
        QTest::newRow("instalador 404")
            << true << 404 << true << 2 << QStringLiteral("falha: O servidor respondeu 404.\n");
        // sem a variável de teste, um instalador em http (mesmo local) é recusado antes de qualquer download
        QTest::newRow("http recusado")
            << false << 200 << true << 1 << QStringLiteral("falha: Arquivo de versão incompleto.\n");
    }
    void baixar_falhas() {
        QFETCH(bool, httpLocal);
        QFETCH(int, statusInstalador);
        QFETCH(bool, shaCerto);
        QFETCH(int, pedidos);
        QFETCH(QString, erro);
        TCenarioAtualizacao c;
        if (httpLocal) qputenv(kLocalHttp, "1");
        const QByteArray instalador = DadosAleatorios(300 * 1024);
        // In the 404 row the body is still the right installer with the right hash, so the status
        // alone has to cause the failure.
        c.Servidor.Responder("GET", "/s",
                             TRespostaHttp::Texto(statusInstalador, instalador, "application/octet-stream"));
        // For a wrong hash, one extra byte goes into the hash only. The declared size still
        // matches the 307,200 bytes served, so the failure comes from the hash and not from the
        // size.
        c.Servidor.Responder("GET", "/versao.json",
                             TRespostaHttp::Json(Manifesto(
                                 QStringLiteral("2.4.0"), c.Servidor.Endereco(QStringLiteral("/s")),
                                 Sha256(shaCerto ? instalador : instalador + "!"), instalador.size())));
        const TResultadoCli r =
            RodarCli({QStringLiteral("atualizacao"), QStringLiteral("baixar")}, c.Pasta());
        QCOMPARE(r.Codigo, 1);
        QCOMPARE(r.Erro, erro);
        // The announcement may already have been printed, so the output need not be empty; what it
        // must not give is the path of a file that failed.
        QVERIFY(!r.Saida.contains(c.Temp()));
        QCOMPARE(c.Servidor.Requisicoes().size(), pedidos);
        QCOMPARE(c.ArquivosTemp(), QStringList());
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc is included after it
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TesteCliAtualizacao)
#include "teste_cli_atualizacao.moc"
