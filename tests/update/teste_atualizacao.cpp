/*
 * Exercises the updater from version comparison to handing over the installer. Pure decisions run
 * over data tables; checking and downloading go over HTTP to a fake server owned by
 * TCenarioAtualizacao, which also points the environment variables at a private folder. Verificar
 * and Baixar start the asynchronous call, run the event loop until the callback arrives and return
 * a record of what was reported, on which the tests then assert. Environment variables are
 * process-wide state, so the tests that change them put them back. The last test leaves a download
 * running on purpose, and its outcome is judged in a routine that runs while the application
 * object is destroyed.
 */
#include "platform/instalador.h"
#include "tests/update/cenario.h"
#include "update/atualizacao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

// These types are used as columns of data tables, which travel through QVariant. The declarations
// have to stay outside the namespace and ahead of the first use.
Q_DECLARE_METATYPE(TInfoVersao)
Q_DECLARE_METATYPE(TResultadoVerificacao)
Q_DECLARE_METATYPE(TRespostaHttp::TEnvio)

namespace {

// The messages are compared in full, so a change of wording in the program has to be repeated
// here.
const QString kIncompleto = QStringLiteral("Arquivo de versão incompleto.");
const QString kInvalida = QStringLiteral("Resposta de versão inválida.");
const QString kCorrompido =
    QStringLiteral("O arquivo baixado não confere com a versão publicada (pode ter sido "
                   "corrompido no download). Tente novamente.");
const QString kTempoResposta = QStringLiteral("O servidor parou de responder (tempo esgotado).");
// Has the right length and hexadecimal digits, so it passes the format checks. It serves the tests
// in which no downloaded file is ever compared with it.
const QString kShaQualquer = QString(64, QLatin1Char('a'));
const QString kSemAssinatura = QStringLiteral("A informação da versão não tem assinatura válida.");

// O arquivo de versão sem o envelope, como era publicado antes da assinatura.
QByteArray SemEnvelope(const QByteArray& envelope) {
    // The envelope is a JSON object whose "manifesto" field holds the version file in Base64.
    // Decoding it yields the exact bytes that were signed, which matters because re-serialised
    // JSON could differ. A missing field gives an empty result.
    return QByteArray::fromBase64(
        QJsonDocument::fromJson(envelope).object().value(QLatin1String("manifesto")).toString().toLatin1());
}

bool NaThreadDaInterface() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Record of one verification. NaInterface starts as true and is combined with AND on each call, so
// a single call on the wrong thread leaves it false. Chamadas at zero means the wait ran out.
struct TVerificado {
    int Chamadas = 0;
    bool NaInterface = true;
    TResultadoVerificacao Resultado = TResultadoVerificacao::rvFalha;
    TInfoVersao Info;
    QString Erro;
};

// Roda a verificação e espera o retorno (o laço de eventos do teste faz as vezes do da interface).
std::shared_ptr<TVerificado> Verificar(const TLimitesRede& limites = {}) {
    // Shared with the callback by value: if the 20-second wait expires and the answer comes later,
    // it still writes to live memory and not to a stack frame that is gone.
    auto v = std::make_shared<TVerificado>();
    VerificarAtualizacao(
        [v](TResultadoVerificacao r, const TInfoVersao& info, const QString& erro) {
            ++v->Chamadas;
            v->NaInterface = v->NaInterface && NaThreadDaInterface();
            v->Resultado = r;
            v->Info = info;
            v->Erro = erro;
        },
        limites);
    (void)QTest::qWaitFor([&] { return v->Chamadas > 0; }, 20000);
    QTest::qWait(20); // uma segunda chamada apareceria aqui
    return v;
}

// Record of one download, filled in by the two callbacks. The boolean observations are cumulative:
// once a notice comes on another thread or after the end, later notices can't clear that.
struct TBaixado {
    QList<QPair<qint64, qint64>> Progresso; // (recebidos, total)
    int Terminou = 0;
    bool ProgressoDepoisDoFim = false;
    bool NaInterface = true;
    bool Ok = false;
    QString Destino;
    QString Erro;
    qint64 DuracaoMs = 0;
};

// The default limits are the program's own for downloads. Tests that need a stall to be noticed
// quickly copy them and shorten the idle time.
std::shared_ptr<TBaixado> Baixar(const TInfoVersao& info, const TLimitesRede& limites = kLimitesDownload) {
    auto b = std::make_shared<TBaixado>();
    QElapsedTimer relogio;
    relogio.start();
    BaixarAtualizacao(
        info,
        [b](qint64 recebidos, qint64 total) {
            b->NaInterface = b->NaInterface && NaThreadDaInterface();
            // Terminou is increased by the other callback, so a progress notice that arrives with
            // it above zero came out of order.
            b->ProgressoDepoisDoFim = b->ProgressoDepoisDoFim || b->Terminou > 0;
            b->Progresso.append({recebidos, total});
        },
        [b, relogio](bool ok, const QString& destino, const QString& erro) {
            b->NaInterface = b->NaInterface && NaThreadDaInterface();
            ++b->Terminou;
            b->Ok = ok;
            b->Destino = destino;
            b->Erro = erro;
            b->DuracaoMs = relogio.elapsed();
        },
        limites);
    (void)QTest::qWaitFor([&] { return b->Terminou > 0; }, 60000);
    // Keeps the event loop running a little longer, so that a second ending or a late progress
    // notice would still be recorded.
    QTest::qWait(20);
    return b;
}

// The size works as a ceiling, not as the exact length: the default of 64 MB is above what the
// tests serve, so it does not interfere unless a test lowers it.
TInfoVersao Info(const QString& url, const QString& sha256, const QString& versao = QStringLiteral("2.4.0"),
                 qint64 tamanho = 64 * 1024 * 1024) {
    TInfoVersao i;
    i.Versao = versao;
    i.Url = url;
    i.Sha256 = sha256;
    i.Tamanho = tamanho;
    return i;
}

// Strictly increasing: a repeated value fails, which rules out duplicate notices. Lists with zero
// or one entry pass, so the callers check separately that something was reported.
bool Crescente(const QList<QPair<qint64, qint64>>& progresso) {
    for (qsizetype i = 1; i < progresso.size(); ++i) {
        if (progresso.at(i).first <= progresso.at(i - 1).first) return false;
    }
    return true;
}

// Download deixado no meio quando o programa sai (último teste): conferido depois que o QCoreApplication
// encerrou as tarefas, porque as rotinas de saída rodam na ordem inversa do registro.
TServidorHttp* g_servidorParado = nullptr;
// Raw pointers because the server and the folder have to outlive both the test method and the
// application's shutdown. They stay null when the last test is not run, and deleting null does
// nothing.
QTemporaryDir* g_pastaParada = nullptr;
QString g_arquivoParado;

void ConferirSaidaNoMeioDoDownload() {
    // Looked up before the deletes below, since destroying the QTemporaryDir removes the folder
    // with the file in it and would hide the leftover.
    const bool sobrou = !g_arquivoParado.isEmpty() && QFile::exists(g_arquivoParado);
    delete g_servidorParado;
    delete g_pastaParada;
    if (sobrou) {
        fprintf(stderr, "FAIL!  : o download interrompido na saída deixou %s\n", qPrintable(g_arquivoParado));
        // By now the test run has already computed its result, so a failed assertion would have no
        // effect. Leaving the process with code 1 is what makes the run count as failed.
        std::_Exit(1);
    }
}

} // namespace

class TesteAtualizacao : public QObject {
    Q_OBJECT

private slots:
    // Has to be registered ahead of the tests: exit routines run last in, first out, so one
    // registered early runs after those that the program adds while being tested.
    void initTestCase() { qAddPostRoutine(ConferirSaidaNoMeioDoDownload); }

    // --- decisões puras ---

    void comparar_versoes_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sinal");
        // Parts are compared as numbers: 10 is greater than 2, although as text "2.3.10" would
        // sort before "2.3.2".
        QTest::newRow("revisão de dois dígitos") << QStringLiteral("2.3.10") << QStringLiteral("2.3.2") << 1;
        QTest::newRow("menor maior, sem revisão") << QStringLiteral("2.4") << QStringLiteral("2.3.2") << 1;
        QTest::newRow("quarta parte zero") << QStringLiteral("2.3.2.0") << QStringLiteral("2.3.2") << 0;
        QTest::newRow("quinta parte ignorada")
            << QStringLiteral("2.3.2.0.9") << QStringLiteral("2.3.2.0") << 0;
        QTest::newRow("quarta parte conta") << QStringLiteral("2.3.2.1") << QStringLiteral("2.3.2") << 1;
        // "V2" is not a number, so the first part becomes 0 and the version reads as 0.4, older
        // than 2.3.2. A published version with a letter in front is therefore not offered as an
        // update.
        QTest::newRow("letra na frente vale 0") << QStringLiteral("V2.4") << QStringLiteral("2.3.2") << -1;
        QTest::newRow("espaços em volta") << QStringLiteral(" 2.3.2 ") << QStringLiteral("2.3.2") << 0;
        QTest::newRow("maior vence o resto") << QStringLiteral("3.0") << QStringLiteral("2.99.99") << 1;
        QTest::newRow("vazia é zero") << QString() << QStringLiteral("0.0.0.0") << 0;
        // The two ends of the int range: subtracting one from the other would overflow and could
        // flip the sign, so the parts have to be compared, not subtracted.
        QTest::newRow("extremos sem estouro")
            << QStringLiteral("2147483647") << QStringLiteral("-2147483648") << 1;
        QTest::newRow("número grande demais vale 0")
            << QStringLiteral("99999999999") << QStringLiteral("1") << -1;
    }
    void comparar_versoes() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sinal);
        // Reduces the result to -1, 0 or 1, because the contract is the sign and not the
        // magnitude. The second comparison swaps the arguments and expects the opposite sign.
        const auto sinalDe = [](int x) { return (x > 0) - (x < 0); };
        QCOMPARE(sinalDe(CompararVersoes(a, b)), sinal);
        QCOMPARE(sinalDe(CompararVersoes(b, a)), -sinal);
    }

    void versao_do_arquivo_data() {
        QTest::addColumn<QList<int>>("campos");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("2.3.2.0") << QList<int>{2, 3, 2, 0} << QStringLiteral("2.3.2");
        QTest::newRow("2.4.0.0") << QList<int>{2, 4, 0, 0} << QStringLiteral("2.4");
        QTest::newRow("2.3.2.7") << QList<int>{2, 3, 2, 7} << QStringLiteral("2.3.2");
        QTest::newRow("3.0.0.0") << QList<int>{3, 0, 0, 0} << QStringLiteral("3.0");
        QTest::newRow("0.1.0.0") << QList<int>{0, 1, 0, 0} << QStringLiteral("0.1");
        // Major and minor both zero count as an unreadable version and give an empty text,
        // whatever the other fields hold. With 0.1 the version is still valid.
        QTest::newRow("ilegível") << QList<int>{0, 0, 5, 1} << QString();
    }
    void versao_do_arquivo() {
        QFETCH(QList<int>, campos);
        QFETCH(QString, esperada);
        QCOMPARE(FormatarVersaoArquivo(campos[0], campos[1], campos[2], campos[3]), esperada);
    }

    void versao_atual() {
        // The rows of verificar_data take 2.3.2 as the running version. Raising the program's
        // version means revising those rows and the User-Agent texts along with this line.
        QCOMPARE(VersaoAtual(), QStringLiteral("2.3.2"));
        QCOMPARE(AgenteUsuario(), QStringLiteral("Filavanto/2.3.2 (Linux)"));
    }

    void ler_info_versao_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<TInfoVersao>("esperado");
        const QString sha =
            QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
        const QString url = QStringLiteral("https://exemplo.com.br/Filavanto-Setup-2.4.0.exe");

        // The size goes beyond 32 bits to show that it is carried as a 64-bit value. In the news
        // list the numbers 2.5 and 3 come out as text, and the unknown field "outra" is ignored.
        TInfoVersao completo{
            QStringLiteral("2.4.0"),
            url,
            sha,
            QStringLiteral("10/05/2025"),
            5000000000LL,
            {QStringLiteral("Correção no cálculo"), QStringLiteral("2.5"), QStringLiteral("3")}};
        QTest::newRow("completo")
            << QStringLiteral(
                   "{\"versao\":\"2.4.0\",\"url\":\"%1\",\"sha256\":\"%2\",\"data\":\"10/05/2025\","
                   "\"tamanho\":5000000000,\"novidades\":[\"Correção no cálculo\",2.5,3],\"outra\":1}")
                   .arg(url, sha)
            << QString() << completo;
        // Optional fields may be null or absent; both leave the default, which is an empty text,
        // zero or an empty list.
        TInfoVersao minimo{QStringLiteral("2.4"), url, sha, QString(), 0, {}};
        QTest::newRow("nulos e ausentes")
            << QStringLiteral(
                   "{\"versao\":\"2.4\",\"url\":\"%1\",\"sha256\":\"%2\",\"data\":null,\"novidades\":null}")
                   .arg(url, sha)
            << QString() << minimo;
        // The scheme and the digest are accepted in upper case and handed on as written, without
        // being normalised.
        TInfoVersao maiusculas{QStringLiteral("2.4"),
                               QStringLiteral("HTTPS://EXEMPLO.COM.BR/s.exe"),
                               sha.toUpper(),
                               QString(),
                               0,
                               {}};
        QTest::newRow("HTTPS e resumo em maiúsculas")
            << QStringLiteral(
                   "{\"versao\":\"2.4\",\"url\":\"HTTPS://EXEMPLO.COM.BR/s.exe\",\"sha256\":\"%1\"}")
                   .arg(sha.toUpper())
            << QString() << maiusculas;

        // For rows that are a readable JSON object in which a required field is missing or
        // refused. The expected structure is a blank one, as it is not compared when an exception
        // is thrown.
        const auto incompleto = [&](const char* nome, const QString& json) {
            QTest::newRow(nome) << json << kIncompleto << TInfoVersao();
        };
        incompleto("sem versão", QStringLiteral("{\"url\":\"%1\",\"sha256\":\"%2\"}").arg(url, sha));
        incompleto("versão nula",
                   QStringLiteral("{\"versao\":null,\"url\":\"%1\",\"sha256\":\"%2\"}").arg(url, sha));
        incompleto("sem url", QStringLiteral("{\"versao\":\"2.4\",\"sha256\":\"%1\"}").arg(sha));
        incompleto(
            "http",
            QStringLiteral("{\"versao\":\"2.4\",\"url\":\"http://exemplo.com.br/s.exe\",\"sha256\":\"%1\"}")
                .arg(sha));
        incompleto(
            "http local sem a variável de teste",
            QStringLiteral("{\"versao\":\"2.4\",\"url\":\"http://127.0.0.1:8080/s\",\"sha256\":\"%1\"}")
                .arg(sha));
        incompleto("ftp", QStringLiteral(
                              "{\"versao\":\"2.4\",\"url\":\"ftp://exemplo.com.br/s.exe\",\"sha256\":\"%1\"}")
                              .arg(sha));
        // The digest must have exactly 64 digits; this row and the next one check one below and
        // one above.
        incompleto(
            "resumo com 63",
            QStringLiteral("{\"versao\":\"2.4\",\"url\":\"%1\",\"sha256\":\"%2\"}").arg(url, sha.left(63)));
        incompleto("resumo com 65", QStringLiteral("{\"versao\":\"2.4\",\"url\":\"%1\",\"sha256\":\"%2\"}")
                                        .arg(url, sha + QLatin1Char('0')));

        // For rows where the text does not yield a JSON object at all: another kind of value, a
        // web page, nothing, or JSON cut before its end.
        const auto invalida = [&](const char* nome, const QString& json) {
            QTest::newRow(nome) << json << kInvalida << TInfoVersao();
        };
        invalida("lista",
                 QStringLiteral("[{\"versao\":\"2.4\",\"url\":\"%1\",\"sha256\":\"%2\"}]").arg(url, sha));
        invalida("página HTML", QStringLiteral("<!DOCTYPE html><html><body>Manutenção</body></html>"));
        invalida("número", QStringLiteral("42"));
        invalida("vazio", QString());
        invalida("cortado", QStringLiteral("{\"versao\":\"2.4\",\"url\":\"%1\"").arg(url));
    }
    void ler_info_versao() {
        QFETCH(QString, json);
        QFETCH(QString, erro);
        QFETCH(TInfoVersao, esperado);
        try {
            const TInfoVersao info = LerInfoVersao(json);
            // Reached when no exception was thrown, so a row that expects a message fails here. In
            // the opposite case, a success row that throws fails in the catch, where its empty
            // text is compared with the message.
            QVERIFY2(erro.isEmpty(), "deveria ter falhado");
            QCOMPARE(info.Versao, esperado.Versao);
            QCOMPARE(info.Url, esperado.Url);
            QCOMPARE(info.Sha256, esperado.Sha256);
            QCOMPARE(info.Data, esperado.Data);
            QCOMPARE(info.Tamanho, esperado.Tamanho);
            QCOMPARE(info.Novidades, esperado.Novidades);
        } catch (const EAtualizacao& e) {
            QCOMPARE(e.Mensagem(), erro);
        }
    }

    // A exceção de teste (http no próprio computador) não pode abrir caminho para fora dele.
    void endereco_instalador_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("variavel");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("https") << QStringLiteral("https://exemplo.com.br/s") << false << true;
        QTest::newRow("http local sem variável")
            << QStringLiteral("http://127.0.0.1:8080/s") << false << false;
        QTest::newRow("http local") << QStringLiteral("http://127.0.0.1:8080/s") << true << true;
        QTest::newRow("http localhost") << QStringLiteral("http://localhost/s") << true << true;
        QTest::newRow("http ::1") << QStringLiteral("http://[::1]:80/s") << true << true;
        QTest::newRow("http de fora") << QStringLiteral("http://exemplo.com.br/s") << true << false;
        QTest::newRow("nome que começa com 127")
            << QStringLiteral("http://127.0.0.1.exemplo.com/s") << true << false;
        // What comes before the @ is a user name; the host is exemplo.com. The address has to be
        // parsed, not searched for 127.0.0.1.
        QTest::newRow("usuário 127 e servidor de fora")
            << QStringLiteral("http://127.0.0.1@exemplo.com/s") << true << false;
        QTest::newRow("rede privada") << QStringLiteral("http://192.168.0.10/s") << true << false;
    }
    void endereco_instalador() {
        QFETCH(QString, url);
        QFETCH(bool, variavel);
        QFETCH(bool, aceito);
        if (variavel) qputenv("FILAVANTO_ATUALIZACAO_HTTP_LOCAL", "1");
        QCOMPARE(EnderecoInstaladorAceito(url), aceito);
        qunsetenv("FILAVANTO_ATUALIZACAO_HTTP_LOCAL");
    }

    void url_atualizacao() {
        qunsetenv("FILAVANTO_URL_ATUALIZACAO");
        const QString padrao = UrlAtualizacao();
        QVERIFY2(padrao.startsWith(QLatin1String("https://")) &&
                     padrao.endsWith(QLatin1String("/versao-assinada.json")) &&
                     padrao.count(QLatin1Char('/')) == 3,
                 qPrintable(padrao));
        // A variable that exists but is empty counts as not set, and the default address remains.
        qputenv("FILAVANTO_URL_ATUALIZACAO", "");
        QCOMPARE(UrlAtualizacao(), padrao);
        qputenv("FILAVANTO_URL_ATUALIZACAO", "http://127.0.0.1:9/v.json");
        QCOMPARE(UrlAtualizacao(), QStringLiteral("http://127.0.0.1:9/v.json"));
        qunsetenv("FILAVANTO_URL_ATUALIZACAO");

        // The mark starts a query with ? when there is none and joins an existing one with &. The
        // second case uses the largest unsigned 64-bit number, which a signed conversion would
        // print as negative.
        QCOMPARE(AcrescentarMarcaTempo(QStringLiteral("https://x.com.br/versao.json"), 123),
                 QStringLiteral("https://x.com.br/versao.json?t=123"));
        QCOMPARE(AcrescentarMarcaTempo(QStringLiteral("https://x.com.br/versao.json?canal=beta"),
                                       18446744073709551615ULL),
                 QStringLiteral("https://x.com.br/versao.json?canal=beta&t=18446744073709551615"));
    }

    void arquivo_instalador_data() {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QString>("nome");
        // aqui o instalador é o pacote Debian: o apt-get só instala um arquivo local terminado em .deb
        QTest::newRow("comum") << QStringLiteral("2.4.0") << QStringLiteral("Filavanto-Setup-2.4.0.deb");
        // Slashes become underscores while dots stay, so "../../" turns into ".._.._" inside a
        // single file name. Without a separator, the text from the server can't lead out of the
        // cache folder.
        QTest::newRow("subir pastas") << QStringLiteral("../../.config/autostart/x")
                                      << QStringLiteral("Filavanto-Setup-.._.._.config_autostart_x.deb");
        QTest::newRow("barra invertida e espaço")
            << QStringLiteral("2.4\\b c") << QStringLiteral("Filavanto-Setup-2.4_b_c.deb");
        QTest::newRow("absoluto") << QStringLiteral("/etc/passwd")
                                  << QStringLiteral("Filavanto-Setup-_etc_passwd.deb");
        // The version part is cut to 64 characters, which keeps the file name within what file
        // systems accept, even with 300 characters in the manifest.
        QTest::newRow("longa demais")
            << QString(300, QLatin1Char('9'))
            << QStringLiteral("Filavanto-Setup-") + QString(64, QLatin1Char('9')) + QStringLiteral(".deb");
    }
    void arquivo_instalador() {
        QFETCH(QString, versao);
        QFETCH(QString, nome);
        // The scenario moves the cache into the test's own folder, so the full path can be
        // compared, not just the name.
        TCenarioAtualizacao c;
        QCOMPARE(ArquivoInstalador(versao), c.Temp() + QLatin1Char('/') + nome);
    }

    void relatorio_progresso_data() {
        QTest::addColumn<QList<quint64>>("relogio");
        QTest::addColumn<QList<qint64>>("recebidos");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QList<qint64>>("avisados"); // depois de Concluir
        // The first block is reported at once. Those at 1050 and 1099 fall within 100 ms of it and
        // are held back, 1100 goes out with 40, and the final 100 is reported although just 60 ms
        // have passed since then.
        QTest::newRow("com total") << QList<quint64>{1000, 1050, 1099, 1100, 1150, 1160}
                                   << QList<qint64>{10, 20, 30, 40, 90, 100} << qint64(100)
                                   << QList<qint64>{10, 40, 100};
        // The interval runs from the last notice, not from fixed marks: after 1100 the next one is
        // at 1260. The 70 received at 1270 is held back until Concluir releases it.
        QTest::newRow("sem total") << QList<quint64>{1000, 1010, 1099, 1100, 1150, 1260, 1270}
                                   << QList<qint64>{10, 20, 30, 40, 50, 60, 70} << qint64(-1)
                                   << QList<qint64>{10, 40, 60, 70};
        QTest::newRow("blocos espaçados")
            << QList<quint64>{5, 200, 400} << QList<qint64>{1, 2, 3} << qint64(-1) << QList<qint64>{1, 2, 3};
        // With the clock at 0 the first block must still be reported. Taking zero as "time of the
        // last notice" would hold it back as if one had just been sent.
        QTest::newRow("relógio perto de zero")
            << QList<quint64>{0, 1} << QList<qint64>{7, 8} << qint64(-1) << QList<qint64>{7, 8};
    }
    void relatorio_progresso() {
        QFETCH(QList<quint64>, relogio);
        QFETCH(QList<qint64>, recebidos);
        QFETCH(qint64, total);
        QFETCH(QList<qint64>, avisados);
        QList<qint64> chegaram;
        QList<qint64> totais;
        quint64 agora = 0;
        // The clock is passed in as a function that reads agora, so the loop below sets the time
        // itself and the result does not depend on the speed of the machine.
        TRelatorioProgresso relatorio(
            [&](qint64 r, qint64 t) {
                QVERIFY(NaThreadDaInterface());
                chegaram.append(r);
                totais.append(t);
            },
            [&] { return agora; });
        for (qsizetype i = 0; i < relogio.size(); ++i) {
            agora = relogio.at(i);
            relatorio.Receber(total, recebidos.at(i));
        }
        agora += 1;
        relatorio.Concluir();
        relatorio.Concluir(); // nada de novo: nada a avisar
        QVERIFY2(chegaram.isEmpty(), "os avisos vão pela fila, nunca na hora");
        // Delivers what was queued without running a full event loop. The list was still empty one
        // line earlier, which shows that Receber and Concluir don't call the callback directly.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(chegaram, avisados);
        QCOMPARE(totais, QList<qint64>(avisados.size(), total));
    }

    // --- verificação contra o servidor falso ---

    void verificar_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<TResultadoVerificacao>("resultado");
        QTest::addColumn<QString>("erro");
        const QString url = QStringLiteral("https://exemplo.com.br/Filavanto-Setup.exe");
        const auto ok = TResultadoVerificacao::rvAtualizado;
        const auto nova = TResultadoVerificacao::rvDisponivel;
        const auto falha = TResultadoVerificacao::rvFalha;
        QTest::newRow("mesma versão")
            << 200 << Manifesto(QStringLiteral("2.3.2"), url, kShaQualquer) << ok << QString();
        QTest::newRow("mais antiga") << 200 << Manifesto(QStringLiteral("2.3.1"), url, kShaQualquer) << ok
                                     << QString();
        QTest::newRow("mais nova") << 200 << Manifesto(QStringLiteral("2.4.0"), url, kShaQualquer) << nova
                                   << QString();
        QTest::newRow("2.3.10") << 200 << Manifesto(QStringLiteral("2.3.10"), url, kShaQualquer) << nova
                                << QString();
        // A signed and well-formed file can still carry a version that compares as older than the
        // running one; the answer is then "up to date", not a failure.
        QTest::newRow("V2.4") << 200 << Manifesto(QStringLiteral("V2.4"), url, kShaQualquer) << ok
                              << QString();
        QTest::newRow("HTTPS maiúsculo")
            << 200
            << Manifesto(QStringLiteral("2.4"), QStringLiteral("HTTPS://EXEMPLO.COM.BR/S.EXE"), kShaQualquer)
            << nova << QString();
        QTest::newRow("resumo em maiúsculas")
            << 200 << Manifesto(QStringLiteral("2.4"), url, kShaQualquer.toUpper()) << nova << QString();
        QTest::newRow("http") << 200
                              << Manifesto(QStringLiteral("2.4"),
                                           QStringLiteral("http://exemplo.com.br/s.exe"), kShaQualquer)
                              << falha << kIncompleto;
        QTest::newRow("resumo com 63")
            << 200 << Manifesto(QStringLiteral("2.4"), url, kShaQualquer.left(63)) << falha << kIncompleto;
        QTest::newRow("resumo com 65")
            << 200 << Manifesto(QStringLiteral("2.4"), url, kShaQualquer + QLatin1Char('a')) << falha
            << kIncompleto;
        // Without an envelope the answer stops at the signature, before the content is
        // interpreted. The signed list further down gets past that point and fails in the parser,
        // with the other message.
        QTest::newRow("lista") << 200 << QByteArray("[1,2,3]") << falha << kSemAssinatura;
        QTest::newRow("página HTML com 200")
            << 200 << QByteArray("<html><body>Em manutenção</body></html>") << falha << kSemAssinatura;
        QTest::newRow("lista assinada") << 200 << AssinarVersao("[1,2,3]") << falha << kInvalida;
        // a assinatura: de quem publica, sobre os bytes exatos do arquivo de versão
        const QByteArray nova24 = Manifesto(QStringLiteral("2.4.0"), url, kShaQualquer);
        // The bare version file, from which the next rows build envelopes with one thing wrong at
        // a time, so that a failure points to a single cause.
        const QByteArray bytes = SemEnvelope(nova24);
        QTest::newRow("sem assinatura") << 200 << bytes << falha << kSemAssinatura;
        // The signature is correct for these bytes but made with another key, so it is the choice
        // of key that is tested and not the mathematics.
        QTest::newRow("outra chave") << 200
                                     << EnvelopeVersao(bytes, AssinaturaTeste(bytes, QByteArray(32, '\x07')))
                                     << falha << kSemAssinatura;
        // The signature still belongs to the text with 2.4.0, while the content now says 2.4.1
        // with the same length.
        QByteArray alterado = bytes;
        alterado.replace("2.4.0", "2.4.1");
        QTest::newRow("um byte mudado")
            << 200 << EnvelopeVersao(alterado, AssinaturaTeste(bytes)) << falha << kSemAssinatura;
        // XOR with 1 flips a single bit of byte 10; the length and everything else stay the same.
        QByteArray assinaturaMudada = AssinaturaTeste(bytes);
        assinaturaMudada[10] = char(assinaturaMudada[10] ^ 1);
        QTest::newRow("assinatura mudada")
            << 200 << EnvelopeVersao(bytes, assinaturaMudada) << falha << kSemAssinatura;
        // Qt's default Base64 decoding skips characters outside the alphabet, so with it the stray
        // % would vanish and the signature would come out right. The row demands strict decoding.
        // The temporary copy keeps nova24 intact, since replace changes its object.
        QTest::newRow("assinatura que não é Base64")
            << 200 << QByteArray(nova24).replace("\"assinatura\":\"", "\"assinatura\":\"%") << falha
            << kSemAssinatura;
        // The news text alone has 65536 characters, so the envelope around it goes over the limit.
        // The signature is valid, yet the size decides first.
        QTest::newRow("maior que 64 KB")
            << 200
            << Manifesto(QStringLiteral("2.4.0"), url, kShaQualquer, 0,
                         {QString(64 * 1024, QLatin1Char('x'))})
            << falha
            << QStringLiteral(
                   "O servidor mandou mais do que os 65536 bytes esperados; nada foi aproveitado.");
        QTest::newRow("404") << 404 << QByteArray("não achei") << falha
                             << QStringLiteral("O servidor respondeu 404.");
        // The body is a valid signed file with a newer version, but the status code rules: an
        // error answer is not read as an update.
        QTest::newRow("500 com manifesto válido")
            << 500 << Manifesto(QStringLiteral("2.4.0"), url, kShaQualquer) << falha
            << QStringLiteral("O servidor respondeu 500.");
    }
    void verificar() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(TResultadoVerificacao, resultado);
        QFETCH(QString, erro);
        TCenarioAtualizacao c;
        c.Servidor.Responder("GET", "/versao.json", TRespostaHttp::Json(corpo, status));
        const auto v = Verificar();
        // Exactly one callback per verification, neither lost nor repeated.
        QCOMPARE(v->Chamadas, 1);
        QVERIFY(v->NaInterface);
        QCOMPARE(v->Erro, erro);
        QCOMPARE(v->Resultado, resultado);
        // On failure the callback gets a blank structure, so nothing from a refused file reaches
        // the interface. Otherwise it must equal what the reader extracts from the same bytes.
        if (resultado == TResultadoVerificacao::rvFalha)
            QCOMPARE(v->Info, TInfoVersao());
        else
            QCOMPARE(v->Info, LerVersaoPublicada(corpo));
    }

    void verificar_pedido_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("consultaAntes");
        QTest::newRow("sem consulta") << QStringLiteral("/versao.json") << QString();
        QTest::newRow("com consulta")
            << QStringLiteral("/versao.json?canal=beta") << QStringLiteral("canal=beta&");
    }
    void verificar_pedido() {
        QFETCH(QString, caminho);
        QFETCH(QString, consultaAntes);
        TCenarioAtualizacao c;
        // Replaces the address set by the scenario. The route below is registered without the
        // query, as the server keeps path and query apart.
        qputenv("FILAVANTO_URL_ATUALIZACAO", c.Servidor.Endereco(caminho).toUtf8());
        c.Servidor.Responder(
            "GET", "/versao.json",
            TRespostaHttp::Json(Manifesto(QStringLiteral("2.4.0"), QStringLiteral("https://x.com.br/s"),
                                          kShaQualquer, 0, {QStringLiteral("Relatório mais rápido")})));
        const auto v = Verificar();
        QCOMPARE(v->Resultado, TResultadoVerificacao::rvDisponivel);
        QCOMPARE(v->Info.Novidades,
                 QStringList{QStringLiteral("Relatório mais rápido")}); // UTF-8 decodificado
        const QList<TRequisicaoHttp> pedidos = c.Servidor.Requisicoes();
        QCOMPARE(pedidos.size(), 1);
        const TRequisicaoHttp& p = pedidos.first();
        QCOMPARE(p.Metodo, QByteArray("GET"));
        QCOMPARE(p.Caminho, QByteArray("/versao.json"));
        // The previous query is escaped and must come first, followed by the time mark alone: for
        // the second row, "canal=beta&t=" and digits up to the end. With an empty prefix the query
        // is just "t=" and digits.
        const QRegularExpression consulta(QLatin1Char('^') + QRegularExpression::escape(consultaAntes) +
                                          QStringLiteral("t=\\d+$"));
        QVERIFY2(consulta.match(QString::fromLatin1(p.Consulta)).hasMatch(), p.Consulta.constData());
        QCOMPARE(p.Cabecalho("User-Agent"), QByteArray("Filavanto/2.3.2 (Linux)"));
        QVERIFY(p.Corpo.isEmpty());
    }

    void verificar_redirecionado() {
        TCenarioAtualizacao c;
        qputenv("FILAVANTO_URL_ATUALIZACAO",
                c.Servidor.Endereco(QStringLiteral("/antigo/versao.json")).toUtf8());
        c.Servidor.Responder("GET", "/antigo/versao.json", TRespostaHttp::Redirecionar("/versao.json", 301));
        c.Servidor.Responder("GET", "/versao.json",
                             TRespostaHttp::Json(Manifesto(
                                 QStringLiteral("2.5"), QStringLiteral("https://x.com.br/s"), kShaQualquer)));
        const auto v = Verificar();
        QCOMPARE(v->Erro, QString());
        QCOMPARE(v->Resultado, TResultadoVerificacao::rvDisponivel);
        QCOMPARE(v->Info.Versao, QStringLiteral("2.5"));
        const QList<TRequisicaoHttp> pedidos = c.Servidor.Requisicoes();
        // The redirect is followed by a second request, and the check further down shows that the
        // User-Agent is sent again with it.
        QCOMPARE(pedidos.size(), 2);
        QCOMPARE(pedidos.at(1).Caminho, QByteArray("/versao.json"));
        QCOMPARE(pedidos.at(1).Cabecalho("User-Agent"), QByteArray("Filavanto/2.3.2 (Linux)"));
    }

    void verificar_falhas_de_rede() {
        TCenarioAtualizacao c;
        // servidor mudo: o limite de resposta (encurtado) vence bem antes de ele responder
        TRespostaHttp lenta = TRespostaHttp::Json(
            Manifesto(QStringLiteral("2.4"), QStringLiteral("https://x.com.br/s"), kShaQualquer));
        lenta.AtrasoMs = 3000;
        c.Servidor.Responder("GET", "/versao.json", lenta);
        QElapsedTimer relogio;
        relogio.start();
        TLimitesRede curtos;
        // 300 ms of silence allowed against an answer that takes 3000 ms. The bound of 2500 ms
        // below then proves that the limit ended the wait and not the late answer.
        curtos.OciosoMs = 300;
        auto v = Verificar(curtos);
        QCOMPARE(v->Resultado, TResultadoVerificacao::rvFalha);
        QCOMPARE(v->Erro, kTempoResposta);
        QVERIFY2(relogio.elapsed() < 2500, qPrintable(QString::number(relogio.elapsed())));

        // ninguém escuta na porta: a mensagem é a da plataforma
        quint16 porta = 0;
        {
            TServidorHttp fechado;
            // The server takes a port, tells its number and is destroyed at the end of the block,
            // which leaves a port where nothing is listening.
            porta = fechado.Porta();
        }
        qputenv("FILAVANTO_URL_ATUALIZACAO",
                QByteArray("http://127.0.0.1:") + QByteArray::number(porta) + "/versao.json");
        v = Verificar();
        QCOMPARE(v->Resultado, TResultadoVerificacao::rvFalha);
        QVERIFY(!v->Erro.isEmpty());
        QCOMPARE(v->Info, TInfoVersao());

        // endereço que nem é http
        qputenv("FILAVANTO_URL_ATUALIZACAO", "nada://assim");
        v = Verificar();
        QCOMPARE(v->Resultado, TResultadoVerificacao::rvFalha);
        QVERIFY(!v->Erro.isEmpty());
    }

    // Duas verificações seguidas correm cada uma por si e cada uma chama o seu retorno.
    void verificacoes_independentes() {
        TCenarioAtualizacao c;
        // Touched by the answering function, by the wait condition of the delayed answer and by
        // the test's own loop; being atomic keeps the count right if these run on different
        // threads.
        std::atomic<int> pedidos{0};
        c.Servidor.Responder("GET", "/versao.json", [&pedidos](const TRequisicaoHttp&) {
            // a primeira demora: a segunda termina antes
            TRespostaHttp r = TRespostaHttp::Json(
                Manifesto(pedidos++ == 0 ? QStringLiteral("2.4") : QStringLiteral("2.3.2"),
                          QStringLiteral("https://x.com.br/s"), kShaQualquer));
            if (pedidos == 1) {
                // só sai depois que a segunda chegou, e ainda um tempo depois: a segunda termina antes
                // mesmo numa máquina lenta (o build do ThreadSanitizer leva mais que 400 ms só para
                // começar a segunda)
                r.Esperar = [&pedidos] { return pedidos >= 2; };
                r.AtrasoMs = 1000;
            }
            return r;
        });
        QStringList ordem;
        VerificarAtualizacao([&](TResultadoVerificacao, const TInfoVersao& i, const QString&) {
            ordem.append(QStringLiteral("a ") + i.Versao);
        });
        // The second verification starts after the first request has reached the server. That
        // settles which one gets 2.4 and which gets 2.3.2, as the answers go by order of arrival.
        QVERIFY(QTest::qWaitFor([&] { return pedidos == 1; }, 5000));
        VerificarAtualizacao([&](TResultadoVerificacao, const TInfoVersao& i, const QString&) {
            ordem.append(QStringLiteral("b ") + i.Versao);
        });
        QVERIFY(QTest::qWaitFor([&] { return ordem.size() == 2; }, 10000));
        // Leaves time for a repeated callback, which would add a third entry to the list and fail
        // the comparison.
        QTest::qWait(50);
        QCOMPARE(ordem, (QStringList{QStringLiteral("b 2.3.2"), QStringLiteral("a 2.4")}));
    }

    // O script de quem publica (openssl) assina o que o programa (libsodium) confere.
    void script_de_assinatura() {
        TAmbienteTeste amb;
        const QString versao = amb.Caminho(QStringLiteral("versao.json"));
        // The script receives the bare version file, and the envelope it prints is compared in the
        // end with a direct reading of these same bytes.
        const QByteArray manifesto = SemEnvelope(
            Manifesto(QStringLiteral("2.4.0"), QStringLiteral("https://x.com.br/s.deb"), kShaQualquer, 10));
        {
            // The block closes the file, and so writes out its content, before the script opens
            // it.
            QFile f(versao);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(manifesto);
        }
        const QString script = QStringLiteral(FILAVANTO_FIXTURES "/../../scripts/assinar_versao.sh");
        const TResultadoProcesso r = RodarProcesso(
            script, {QStringLiteral(FILAVANTO_FIXTURES "/../suporte/chave_versao_teste.pem"), versao},
            QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.Codigo == 0, qPrintable(r.Erro));
        // What the script prints goes straight to the reader used for the published file, which
        // checks the signature before giving out the fields. The test key therefore has to be the
        // pair of the one the tested program accepts.
        const TInfoVersao info = LerVersaoPublicada(r.Saida.toUtf8());
        QCOMPARE(info, LerInfoVersao(QString::fromUtf8(manifesto)));
        QCOMPARE(info.Tamanho, 10);
    }

    // --- download ---

    void baixar() {
        TCenarioAtualizacao c;
        // The extra 17 bytes keep the size from being a multiple of the usual block sizes, so a
        // last partial block has to be written too.
        const QByteArray instalador = DadosAleatorios(3 * 1024 * 1024 + 17);
        c.Servidor.Responder("GET", "/Filavanto-Setup.exe",
                             TRespostaHttp::Texto(200, instalador, "application/octet-stream"));
        // um instalador velho da mesma versão é trocado pelo novo
        const QString esperado = c.Temp() + QStringLiteral("/Filavanto-Setup-2.4.0.deb");
        {
            QFile velho(esperado);
            QVERIFY(velho.open(QIODevice::WriteOnly));
            velho.write("versão velha");
        }
        // The digest goes in upper case although it is computed in lower case: the comparison with
        // the file must not depend on case.
        const auto b = Baixar(
            Info(c.Servidor.Endereco(QStringLiteral("/Filavanto-Setup.exe")), Sha256(instalador).toUpper()));
        QCOMPARE(b->Erro, QString());
        QVERIFY(b->Ok);
        QCOMPARE(b->Terminou, 1);
        QVERIFY(b->NaInterface);
        QVERIFY(!b->ProgressoDepoisDoFim);
        QCOMPARE(b->Destino, esperado);
        QCOMPARE(LerArquivo(b->Destino), instalador);
        // The folder holds the final file and nothing else, so no temporary or partial copy stays
        // behind, and the old file was replaced rather than renamed.
        QCOMPARE(c.ArquivosTemp(), QStringList{QStringLiteral("Filavanto-Setup-2.4.0.deb")});
        // só o dono lê e escreve; ninguém executa antes da entrega ao instalador
        QCOMPARE(QFile::permissions(b->Destino) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!b->Progresso.isEmpty());
        QVERIFY(Crescente(b->Progresso));
        // The total is the length announced by the server, 3 MB and 17 bytes, not the 64 MB
        // ceiling given in Info.
        QCOMPARE(b->Progresso.last(), (QPair<qint64, qint64>(instalador.size(), instalador.size())));
        const QList<TRequisicaoHttp> pedidos = c.Servidor.Requisicoes();
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().Cabecalho("User-Agent"), QByteArray("Filavanto/2.3.2 (Linux)"));
    }

    void baixar_falhas_data() {
        QTest::addColumn<TRespostaHttp>("resposta");
        QTest::addColumn<bool>("shaCerto");
        QTest::addColumn<QString>("erro"); // vazio: a mensagem da plataforma; "*": qualquer uma
        const QByteArray dados = DadosAleatorios(2 * 1024 * 1024, 11);
        // Builds an answer from the same 2 MB: envio chooses how the end of the body is marked and
        // cortar after how many bytes the connection drops, with -1 for no drop.
        const auto resposta = [&](TRespostaHttp::TEnvio envio, qint64 cortar) {
            TRespostaHttp r = TRespostaHttp::Texto(200, dados, "application/octet-stream");
            r.Envio = envio;
            r.CortarApos = cortar;
            return r;
        };
        QTest::newRow("404") << TRespostaHttp::Texto(404, "não achei") << true
                             << QStringLiteral("O servidor respondeu 404.");
        QTest::newRow("500") << TRespostaHttp::Texto(500, dados) << true
                             << QStringLiteral("O servidor respondeu 500.");
        // The whole file arrives and the server reports success; the digest is what refuses it.
        QTest::newRow("resumo diferente")
            << resposta(TRespostaHttp::TEnvio::evTamanho, -1) << false << kCorrompido;
        // The announced length is 2 MB and the connection falls after 1 MB, so the network layer
        // itself can tell that something is missing.
        QTest::newRow("cai no meio") << resposta(TRespostaHttp::TEnvio::evTamanho, 1024 * 1024) << true
                                     << QString();
        QTest::newRow("cai no meio de um pedaço")
            << resposta(TRespostaHttp::TEnvio::evPedacos, 1024 * 1024 + 1000) << true << QString();
        // Caindo entre dois pedaços, a rede do Qt 6.4 ora acusa a queda, ora a toma por fim (e o resumo a
        // pega), ora fica esperando (e o limite de tempo a pega): a mensagem varia, a falha e a limpeza não.
        QTest::newRow("cai entre dois pedaços")
            << resposta(TRespostaHttp::TEnvio::evPedacos, 1024 * 1024) << true << QStringLiteral("*");
        // sem tamanho anunciado, a queda parece um fim normal: é o resumo que a pega
        QTest::newRow("cai no meio, sem tamanho")
            << resposta(TRespostaHttp::TEnvio::evAteFechar, 1024 * 1024) << true << kCorrompido;
        // Sends 512 KB and then waits 5000 ms with the connection open, against an idle limit of
        // 500 ms in the test. It is the silence that ends the download, not a drop.
        TRespostaHttp muda = resposta(TRespostaHttp::TEnvio::evTamanho, 512 * 1024);
        muda.CortarApos = -1;
        muda.PedacoRitmo = 512 * 1024;
        muda.IntervaloRitmoMs = 5000; // manda um pedaço e emudece
        QTest::newRow("para de mandar") << muda << true << kTempoResposta;
        // o servidor não manda para o disco mais do que o tamanho do arquivo de versão assinado
        QTest::newRow("maior que o publicado")
            << resposta(TRespostaHttp::TEnvio::evAteFechar, -1) << true
            << QStringLiteral(
                   "O servidor mandou mais do que os 1048576 bytes esperados; nada foi aproveitado.");
    }
    void baixar_falhas() {
        QFETCH(TRespostaHttp, resposta);
        QFETCH(bool, shaCerto);
        QFETCH(QString, erro);
        TCenarioAtualizacao c;
        c.Servidor.Responder("GET", "/setup", resposta);
        // For the wrong case the digest is taken from the body plus one letter: well formed, but
        // of other content.
        const QString sha = shaCerto ? Sha256(resposta.Corpo) : Sha256(resposta.Corpo + "x");
        TLimitesRede limites = kLimitesDownload;
        limites.OciosoMs = 500;
        // This row lowers the ceiling to 1 MB while 2 MB are sent without an announced length, so
        // the excess shows up during the transfer. The other rows keep 64 MB, out of the way.
        const bool maior = qstrcmp(QTest::currentDataTag(), "maior que o publicado") == 0;
        const auto b = Baixar(Info(c.Servidor.Endereco(QStringLiteral("/setup")), sha,
                                   QStringLiteral("2.4.0"), maior ? 1024 * 1024 : 64 * 1024 * 1024),
                              limites);
        QCOMPARE(b->Terminou, 1);
        QVERIFY(!b->Ok);
        QVERIFY(b->NaInterface);
        if (erro == QLatin1String("*")) {
            QVERIFY(!b->Erro.isEmpty());
        } else if (erro.isEmpty()) {
            QVERIFY(!b->Erro.isEmpty());
            // The program's own messages about status, time and size begin with "O servidor".
            // Excluding those and the digest message leaves the one that comes from the platform.
            QVERIFY2(b->Erro != kCorrompido && !b->Erro.startsWith(QLatin1String("O servidor")),
                     qPrintable(b->Erro));
        } else {
            QCOMPARE(b->Erro, erro);
        }
        // o caminho vem, o arquivo não
        QCOMPARE(b->Destino, c.Temp() + QStringLiteral("/Filavanto-Setup-2.4.0.deb"));
        QVERIFY(!QFile::exists(b->Destino));
        // The listing includes hidden files, so a partial download under another name would be
        // found as well.
        QCOMPARE(c.ArquivosTemp(), QStringList());
        QVERIFY(!b->ProgressoDepoisDoFim);
    }

    // Sem Content-Length o progresso continua, com o total desconhecido, no máximo um a cada 100 ms, e o
    // último valor sempre chega.
    void baixar_sem_tamanho_data() {
        QTest::addColumn<TRespostaHttp::TEnvio>("envio");
        QTest::newRow("até fechar") << TRespostaHttp::TEnvio::evAteFechar;
        QTest::newRow("em pedaços") << TRespostaHttp::TEnvio::evPedacos;
    }
    void baixar_sem_tamanho() {
        QFETCH(TRespostaHttp::TEnvio, envio);
        TCenarioAtualizacao c;
        // Not a multiple of the 16 KB piece: the last one has 5 bytes and is the one most easily
        // lost to the 100 ms interval between notices.
        const QByteArray dados = DadosAleatorios(1536 * 1024 + 5, 3);
        TRespostaHttp r = TRespostaHttp::Texto(200, dados, "application/octet-stream");
        r.Envio = envio;
        r.PedacoRitmo = 16 * 1024; // ~96 pedaços, um a cada 10 ms: ~1 s de download
        r.IntervaloRitmoMs = 10;
        c.Servidor.Responder("GET", "/setup", r);
        const auto b = Baixar(Info(c.Servidor.Endereco(QStringLiteral("/setup")), Sha256(dados)));
        QCOMPARE(b->Erro, QString());
        QVERIFY(b->Ok);
        QCOMPARE(LerArquivo(b->Destino), dados);
        QVERIFY(Crescente(b->Progresso));
        for (const auto& [recebidos, total] : b->Progresso)
            QVERIFY2(total <= 0, qPrintable(QString::number(total)));
        // The last notice must carry the full size even if it falls less than 100 ms after the one
        // before.
        QCOMPARE(b->Progresso.last().first, qint64(dados.size()));
        // o primeiro bloco é avisado logo, não só depois de 100 ms (que já trariam uns 160 KB)
        QVERIFY2(b->Progresso.first().first <= 64 * 1024,
                 qPrintable(QString::number(b->Progresso.first().first)));
        // One notice per 100 ms, plus the first and the last, which don't wait for the interval: a
        // download of 1000 ms may give up to 12. Using the measured duration keeps the bound valid
        // on slow machines.
        const qint64 maximo = b->DuracaoMs / 100 + 2;
        QVERIFY2(b->Progresso.size() >= 4 && b->Progresso.size() <= maximo,
                 qPrintable(QStringLiteral("%1 avisos em %2 ms").arg(b->Progresso.size()).arg(b->DuracaoMs)));
    }

    // --- entrega ao instalador (o programa instalador do Windows; o pacote: teste_instalacao) ---

    void iniciar_executavel() {
        TCenarioAtualizacao c;
        // o nome traz o que um shell interpretaria: nenhum shell pode estar no caminho
        const QString instalador = c.Temp() + QStringLiteral("/Filavanto-Setup-2.4 $(touch pwned)");
        // The script below writes its arguments here, which turns what the child process received
        // into something the test can read.
        const QString saida = c.Temp() + QStringLiteral("/argumentos");
        {
            QFile f(instalador);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // "$@" in quotes keeps each argument whole and printf puts it on a line of its own, so
            // a split, joined or reordered argument would change the file.
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(saida).toUtf8());
            // Written without permission to execute, as the download leaves it. IniciarExecutavel
            // has to grant that itself, and the checks below accept it for the owner alone.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QVERIFY(IniciarExecutavel(instalador, {QStringLiteral("/SILENT"), QStringLiteral("/SUPPRESSMSGBOXES"),
                                               QStringLiteral("/NORESTART"), QStringLiteral("/SP-"),
                                               QStringLiteral("/ATUALIZAR=1")}));
        // The shell creates the output file before printf writes to it, so existence alone is not
        // enough; the size must also be above zero.
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(saida) && QFileInfo(saida).size() > 0; }, 10000));
        QTest::qWait(50);
        QCOMPARE(QString::fromUtf8(LerArquivo(saida)),
                 QStringLiteral("/SILENT\n/SUPPRESSMSGBOXES\n/NORESTART\n/SP-\n/ATUALIZAR=1\n"));
        QVERIFY(QFile::permissions(instalador) & QFileDevice::ExeOwner);
        QVERIFY(!(QFile::permissions(instalador) & (QFileDevice::ExeOther | QFileDevice::ExeGroup)));
        QVERIFY(QFile::exists(instalador)); // o programa não apaga o instalador
        QVERIFY(!QFile::exists(c.Temp() + QStringLiteral("/pwned")));
        // A relative path as well, because touch run by a shell would create the file in the
        // current folder and not beside the installer.
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));

        // A path that does not exist and a folder must both return false instead of reporting a
        // start that did not happen.
        QVERIFY(!IniciarExecutavel(c.Temp() + QStringLiteral("/nao-existe"), {}));
        QVERIFY(!IniciarExecutavel(c.Temp(), {})); // uma pasta não é instalador
    }

    // Fechar o programa com um download em andamento não pode travar a saída nem deixar o arquivo pela
    // metade: a conferência final está em ConferirSaidaNoMeioDoDownload.
    void saida_no_meio_do_download() {
        // Not released here: the download must still have its server and folder after the method
        // returns, and the exit routine deletes both.
        g_pastaParada = new QTemporaryDir;
        g_servidorParado = new TServidorHttp;
        TRespostaHttp r =
            TRespostaHttp::Texto(200, DadosAleatorios(4 * 1024 * 1024), "application/octet-stream");
        r.PedacoRitmo = 1024 * 1024; // um pedaço e depois silêncio
        r.IntervaloRitmoMs = 60000;
        g_servidorParado->Responder("GET", "/setup", r);
        const QByteArray cacheAntigo = qgetenv("XDG_CACHE_HOME");
        // The cache location is taken from this variable, so changing it sends the file to the
        // folder kept for the exit check.
        qputenv("XDG_CACHE_HOME", g_pastaParada->path().toUtf8());
        // Computed after the variable is changed, so that it is the path the download will use.
        // The exit routine finds the file through this global.
        g_arquivoParado = ArquivoInstalador(QStringLiteral("2.4.0"));
        // o download continua depois que o teste volta: os retornos não podem apontar para a pilha dele
        const auto avisou = std::make_shared<bool>(false);
        const auto terminou = std::make_shared<bool>(false);
        BaixarAtualizacao(
            Info(g_servidorParado->Endereco(QStringLiteral("/setup")), kShaQualquer),
            [avisou](qint64, qint64) { *avisou = true; },
            [terminou](bool, const QString&, const QString&) { *terminou = true; });
        // o primeiro pedaço (1 MB) já está (quase todo) no arquivo, o resto não vem
        const bool chegou = QTest::qWaitFor(
            [&] { return *avisou && QFileInfo(g_arquivoParado).size() >= 512 * 1024; }, 10000);
        // Restored once the file was seen growing, or the wait ran out, and before the assertions,
        // since a failed one leaves the method at once and would keep the changed value.
        qputenv("XDG_CACHE_HOME", cacheAntigo);
        QVERIFY(chegou);
        // The download must still be running, and the file must exist, when the method ends.
        // Without these two checks the exit routine could find no file simply because there never
        // was one.
        QVERIFY(!*terminou);
        QVERIFY(QFile::exists(g_arquivoParado));
    }
};

// There is no window here, so a QCoreApplication is enough: its event loop delivers the callbacks,
// and its destruction triggers the exit routine registered in initTestCase.
QTEST_GUILESS_MAIN(TesteAtualizacao)
#include "teste_atualizacao.moc"
