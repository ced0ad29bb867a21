// A troca HTTP única (net/), contra servidores falsos em 127.0.0.1.
#include "net/troca_http.h"
#include "tests/suporte/servidor_http.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(TLimitesRede)
Q_DECLARE_METATYPE(TRedirecionamento)

namespace {

const QString kTempoOcioso = QStringLiteral("O servidor parou de responder (tempo esgotado).");
const QString kTempoTotal = QStringLiteral("O servidor demorou demais para responder (tempo esgotado).");

TChamadaHttp Chamada(const QString& url, const TLimitesRede& limites = {2000, 2000, 0}) {
    TChamadaHttp c;
    c.Url = QUrl(url);
    c.Limites = limites;
    return c;
}

bool NaInterface() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

class TesteTrocaHttp : public QObject {
    Q_OBJECT

private slots:
    // O prazo ocioso recomeça a cada byte: um servidor que goteja não o esgota, mas não passa do teto
    // total. Um servidor calado esgota o ocioso.
    void prazos_data() {
        QTest::addColumn<int>("intervaloMs"); // entre um byte e outro; 0: nada depois do cabeçalho
        QTest::addColumn<TLimitesRede>("limites");
        QTest::addColumn<QString>("erro"); // vazio: responde inteira
        QTest::addColumn<int>("maximoMs");
        QTest::newRow("goteja sem teto") << 40 << TLimitesRede{2000, 300, 0} << QString() << 4000;
        QTest::newRow("goteja, teto total") << 40 << TLimitesRede{2000, 300, 500} << kTempoTotal << 1500;
        QTest::newRow("calado") << 0 << TLimitesRede{2000, 300, 0} << kTempoOcioso << 1500;
    }
    void prazos() {
        QFETCH(int, intervaloMs);
        QFETCH(TLimitesRede, limites);
        QFETCH(QString, erro);
        QFETCH(int, maximoMs);
        TServidorHttp s;
        const QByteArray corpo(30, 'x'); // 30 bytes a 40 ms: ~1,2 s de corpo
        TRespostaHttp r = TRespostaHttp::Texto(200, corpo);
        r.PedacoRitmo = 1;
        r.IntervaloRitmoMs = intervaloMs > 0 ? intervaloMs : 60000;
        s.Responder("GET", "/gotas", r);
        QElapsedTimer relogio;
        relogio.start();
        const TRetornoHttp ret = ExecutarHttp(Chamada(s.Endereco(QStringLiteral("/gotas")), limites));
        QVERIFY2(relogio.elapsed() < maximoMs, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(ret.Erro, erro);
        QCOMPARE(ret.Respondeu, erro.isEmpty());
        if (erro.isEmpty()) {
            QCOMPARE(ret.Status, 200);
            QCOMPARE(ret.Corpo, corpo);
        }
    }

    // Um redirecionamento para outra origem (aqui, outra porta) só é seguido quando quem chama aceita
    // e o pedido não leva Authorization; o segundo servidor só recebe o que foi seguido.
    void redirecionamentos_data() {
        QTest::addColumn<TRedirecionamento>("politica");
        QTest::addColumn<bool>("comToken");
        QTest::addColumn<bool>("outraOrigem");
        QTest::addColumn<bool>("segue");
        const auto mesma = TRedirecionamento::rdMesmaOrigem;
        const auto qualquer = TRedirecionamento::rdSemRebaixar;
        QTest::newRow("mesma origem, outra porta") << mesma << false << true << false;
        QTest::newRow("mesma origem, mesma porta, com token") << mesma << true << false << true;
        QTest::newRow("sem rebaixar, outra porta") << qualquer << false << true << true;
        QTest::newRow("sem rebaixar, outra porta, com token") << qualquer << true << true << false;
    }
    void redirecionamentos() {
        QFETCH(TRedirecionamento, politica);
        QFETCH(bool, comToken);
        QFETCH(bool, outraOrigem);
        QFETCH(bool, segue);
        TServidorHttp origem;
        TServidorHttp outro;
        for (TServidorHttp* s : {&origem, &outro})
            s->Responder("GET", "/novo", TRespostaHttp::Texto(200, "chegou"));
        const QString destino = (outraOrigem ? outro : origem).Endereco(QStringLiteral("/novo"));
        origem.Responder("GET", "/velho", TRespostaHttp::Redirecionar(destino.toUtf8(), 302));
        TChamadaHttp c = Chamada(origem.Endereco(QStringLiteral("/velho")));
        c.Redirecionamento = politica;
        if (comToken)
            c.Cabecalhos.append({QByteArrayLiteral("authorization"), QByteArrayLiteral("Bearer segredo")});
        const TRetornoHttp r = ExecutarHttp(c);
        QVERIFY(r.Respondeu);
        QCOMPARE(r.RedirecionamentoRecusado, !segue);
        QCOMPARE(r.Status, segue ? 200 : 302);
        QCOMPARE(r.Corpo, segue ? QByteArray("chegou") : QByteArray());
        const QList<TRequisicaoHttp> chegaram = outro.Requisicoes();
        QCOMPARE(chegaram.size(), segue && outraOrigem ? 1 : 0);
        if (segue && !outraOrigem)
            QCOMPARE(origem.Requisicoes().last().Cabecalho("Authorization"), QByteArray("Bearer segredo"));
    }

    // O teto do corpo, na memória e no destino, com e sem o tamanho anunciado: acima dele a troca não
    // responde e nada passa do teto; no destino só entra o corpo de um 200.
    void teto_do_corpo_data() {
        QTest::addColumn<bool>("noDestino");
        QTest::addColumn<TRespostaHttp::TEnvio>("envio");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("tamanho");
        QTest::addColumn<bool>("respondeu");
        const auto tamanho = TRespostaHttp::TEnvio::evTamanho;
        const auto ateFechar = TRespostaHttp::TEnvio::evAteFechar;
        const qint64 teto = 100 * 1024;
        QTest::newRow("memória, no teto") << false << tamanho << 200 << teto << true;
        QTest::newRow("memória, anunciado acima") << false << tamanho << 200 << teto + 1 << false;
        QTest::newRow("memória, sem anúncio, acima") << false << ateFechar << 200 << 3 * teto << false;
        QTest::newRow("destino, no teto") << true << tamanho << 200 << teto << true;
        QTest::newRow("destino, sem anúncio, acima") << true << ateFechar << 200 << 3 * teto << false;
        QTest::newRow("destino, 404 grande") << true << tamanho << 404 << 3 * teto << true;
    }
    void teto_do_corpo() {
        QFETCH(bool, noDestino);
        QFETCH(TRespostaHttp::TEnvio, envio);
        QFETCH(int, status);
        QFETCH(qint64, tamanho);
        QFETCH(bool, respondeu);
        TServidorHttp s;
        TRespostaHttp r = TRespostaHttp::Texto(status, QByteArray(tamanho, 'z'));
        r.Envio = envio;
        s.Responder("GET", "/corpo", r);
        QBuffer destino;
        QVERIFY(destino.open(QIODevice::WriteOnly));
        TChamadaHttp c = Chamada(s.Endereco(QStringLiteral("/corpo")));
        c.TamanhoMaximo = 100 * 1024;
        qint64 avisado = 0;
        if (noDestino) {
            c.Destino = &destino;
            c.AoReceber = [&](qint64 gravados, qint64) { avisado = gravados; };
        }
        const TRetornoHttp ret = ExecutarHttp(c);
        QCOMPARE(ret.Respondeu, respondeu);
        if (!respondeu)
            QCOMPARE(ret.Erro, QStringLiteral("O servidor mandou mais do que os 102400 bytes esperados; nada "
                                              "foi aproveitado."));
        else
            QCOMPARE(ret.Status, status);
        QVERIFY(destino.data().size() <= c.TamanhoMaximo);
        QVERIFY(ret.Corpo.size() <= c.TamanhoMaximo);
        const bool corpoInteiro = respondeu && status == 200;
        if (noDestino) {
            QCOMPARE(destino.data().size(), corpoInteiro ? tamanho : destino.data().size());
            QCOMPARE(avisado, qint64(destino.data().size()));
            QVERIFY(ret.Corpo.isEmpty());
            if (status != 200) QCOMPARE(destino.data().size(), 0);
        } else {
            QCOMPARE(ret.Corpo.size(), corpoInteiro ? tamanho : 0);
        }
    }

    // Chamada da linha da interface, a troca roda num trabalhador e a interface só espera: nenhum
    // timer dela dispara no meio (um laço aninhado o dispararia).
    void interface_so_espera() {
        TServidorHttp s;
        TRespostaHttp r = TRespostaHttp::Texto(200, "ok");
        r.AtrasoMs = 300;
        s.Responder("GET", "/lento", r);
        bool disparou = false;
        QTimer::singleShot(0, [&] { disparou = true; });
        QBuffer destino;
        QVERIFY(destino.open(QIODevice::WriteOnly));
        TChamadaHttp c = Chamada(s.Endereco(QStringLiteral("/lento")));
        c.Destino = &destino;
        bool avisoNaInterface = true;
        c.AoReceber = [&](qint64, qint64) { avisoNaInterface = NaInterface(); };
        const TRetornoHttp ret = ExecutarHttp(c);
        QVERIFY(ret.Respondeu);
        QCOMPARE(destino.data(), QByteArray("ok"));
        QVERIFY(!avisoNaInterface);
        QVERIFY(!disparou);
        QTRY_VERIFY(disparou); // o timer era de verdade: dispara assim que a interface volta ao laço
    }

    // Em segundo plano (uma consulta de CEP: JSON com teto de 3 s): volta na hora e o resultado chega
    // uma vez, depois, na linha da interface; o teto vale mesmo com o servidor gotejando.
    void em_segundo_plano_data() {
        QTest::addColumn<bool>("goteja");
        QTest::addColumn<QString>("erro");
        QTest::newRow("responde") << false << QString();
        QTest::newRow("goteja além do teto") << true << kTempoTotal;
    }
    void em_segundo_plano() {
        QFETCH(bool, goteja);
        QFETCH(QString, erro);
        TServidorHttp s;
        const QByteArray json = R"({"cep":"01001-000","logradouro":"Praça da Sé","uf":"SP"})";
        TRespostaHttp r = TRespostaHttp::Json(json);
        if (goteja) {
            r.PedacoRitmo = 1;
            r.IntervaloRitmoMs = 200; // ~ 12 s para o corpo inteiro
        }
        s.Responder("GET", "/ws/01001000/json/", r);
        struct TFim {
            int Vezes = 0;
            bool NaInterface = false;
            TRetornoHttp Retorno;
        };
        const auto fim = std::make_shared<TFim>();
        QElapsedTimer relogio;
        relogio.start();
        ExecutarHttpEmSegundoPlano(
            Chamada(s.Endereco(QStringLiteral("/ws/01001000/json/")), {2000, 1000, 3000}),
            [fim](const TRetornoHttp& ret) {
                ++fim->Vezes;
                fim->NaInterface = NaInterface();
                fim->Retorno = ret;
            });
        QCOMPARE(fim->Vezes, 0);
        QTRY_COMPARE_WITH_TIMEOUT(fim->Vezes, 1, 6000);
        QVERIFY2(relogio.elapsed() < 4500, qPrintable(QString::number(relogio.elapsed())));
        QTest::qWait(20);
        QCOMPARE(fim->Vezes, 1);
        QVERIFY(fim->NaInterface);
        QCOMPARE(fim->Retorno.Erro, erro);
        if (erro.isEmpty())
            QCOMPARE(fim->Retorno.Corpo, json);
        else
            QVERIFY(!fim->Retorno.Respondeu);
    }
};

QTEST_GUILESS_MAIN(TesteTrocaHttp)
#include "teste_troca_http.moc"
