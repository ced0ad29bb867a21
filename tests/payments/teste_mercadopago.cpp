// Cliente do Mercado Pago, contra um servidor falso em 127.0.0.1.
#include "payments/mercadopago.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/mercadopago_falso.h"
#include "tests/suporte/servidor_http.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>

namespace {

// Has a shape ValidarTokenMP accepts, as the "access token" row shows. The tests send it to the
// local server, compare it with the Authorization header and then search for it in error messages,
// so it must not be a text those messages could contain by chance.
const QString kToken =
    QStringLiteral("APP_USR-1234567890123456-121410-0a1b2c3d4e5f60718293a4b5c6d7e8f9-2987654321");
// Limits used by the tests that expect a prompt answer. The second inner value is the one falhas
// lowers to 400 so that a late reply counts as silence.
const TTemposMP kRapido{{2000, 3000, 30000}, 50};

// Builds an order body by plain concatenation, with no escaping, so status and detalhe must not
// contain quotes. extra goes in raw between two fields: it has to be empty or end with a comma, or
// the JSON breaks. The fixed parts matter to the callers: a paid amount of 0.00 forces the
// fallback to total_amount, and last_updated_date is the moment consultar expects as the approval
// time.
QByteArray PedidoJson(const QByteArray& status, const QByteArray& detalhe, const QByteArray& extra = {}) {
    return "{\"id\":\"ORD01JABCDEF\",\"status\":\"" + status + "\",\"status_detail\":\"" + detalhe +
           "\",\"total_amount\":\"150.00\",\"total_paid_amount\":\"0.00\"," + extra +
           "\"transactions\":{\"payments\":[{\"id\":\"PAY01\",\"payment_method\":{\"id\":\"pix\",\"type\":"
           "\"bank_transfer\",\"qr_code\":\"00020101021226830014br.gov.bcb.pix\"},"
           "\"date_of_expiration\":\"2026-12-21T10:00:00.000-04:00\"}]},"
           "\"last_updated_date\":\"2026-12-14T15:30:45.123456789Z\"}";
}

// O servidor aponta FILAVANTO_MP_API para si enquanto existir.
struct TMercadoPagoFalso : TServidorHttp {
    // The base constructor has already run here, so Endereco() can be used. The variable belongs
    // to the whole process, so two of these alive at once would overwrite each other;
    // redirecionamento uses a plain TServidorHttp as its second server for that reason.
    TMercadoPagoFalso() { qputenv("FILAVANTO_MP_API", Endereco().toUtf8()); }
    // A derived destructor body runs before the base one, so the variable is gone before the
    // server it points to is torn down.
    ~TMercadoPagoFalso() { qunsetenv("FILAVANTO_MP_API"); }
};

// Turns a call into a text that can be compared: the message of the EFilavanto it throws, or a
// fixed marker when it returns normally. An exception of another type is not caught and escapes to
// the caller.
QString Mensagem(const std::function<void()>& f) {
    try {
        f();
    } catch (const EFilavanto& e) {
        return e.Mensagem();
    }
    // The marker is not an empty string, so "did not fail" cannot be confused with an exception
    // whose message is empty.
    return QStringLiteral("(não falhou)");
}

} // namespace

// Exercises the client at two levels: pure functions (token check, error texts, reading of
// replies, request body) called directly, and whole calls made over HTTP to a local server with
// canned replies. Qt Test runs the private slots one by one, and a slot ending in _data supplies
// the rows of the slot with the same name. Tests that talk HTTP create their own server, so
// replies and recorded requests do not pass between them; the environment variable and the clock
// are shared by the process and are put back after use.
class TesteMercadoPago : public QObject {
    Q_OBJECT

private slots:
    void base_api() {
        // Only one trailing slash is removed: "/api//" becomes "/api/", not "/api". The three
        // calls in this test give different results in one process, so the address is read again
        // on each call and not cached.
        qputenv("FILAVANTO_MP_API", "http://127.0.0.1:9/api//");
        QCOMPARE(BaseApiMercadoPago(), QStringLiteral("http://127.0.0.1:9/api/"));
        // A variable that is set but empty counts as absent and gives the public address, the same
        // result as after qunsetenv.
        qputenv("FILAVANTO_MP_API", "");
        QCOMPARE(BaseApiMercadoPago(), QStringLiteral("https://api.mercadopago.com"));
        qunsetenv("FILAVANTO_MP_API");
        QCOMPARE(BaseApiMercadoPago(), QStringLiteral("https://api.mercadopago.com"));
    }

    // An empty erro means the token must be accepted. The check refuses only blank text and the
    // exact shape of a Public Key, a known prefix followed by a single UUID; the last rows come
    // close to that shape and still pass.
    void token_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("erro");
        const QString publica =
            QStringLiteral("Isso é a Public Key, não o Access Token. Na tela \"Credenciais\" do "
                           "Mercado Pago, copie o campo \"Access Token\" (é bem mais longo, com "
                           "números no meio).");
        QTest::newRow("vazio") << QStringLiteral("   ")
                               << QStringLiteral("Cole o Access Token do Mercado Pago.");
        // The spaces around the key are part of the case: text pasted with blanks must still be
        // recognised as a Public Key.
        QTest::newRow("public key produção")
            << QStringLiteral(" APP_USR-0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9 ") << publica;
        QTest::newRow("public key teste maiúsculas")
            << QStringLiteral("TEST-0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9") << publica;
        QTest::newRow("access token") << kToken << QString();
        // One more group after the UUID is enough to stop it being a Public Key, so the pattern
        // has to match the whole text and not just its beginning.
        QTest::newRow("uuid com sobra")
            << QStringLiteral("APP_USR-0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9-1") << QString();
        // The prefix is compared with case, while the hexadecimal digits are accepted in either
        // case, as the uppercase TEST row shows.
        QTest::newRow("prefixo minúsculo")
            << QStringLiteral("app_usr-0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9") << QString();
    }
    void token() {
        QFETCH(QString, token);
        QFETCH(QString, erro);
        const QString obtido = Mensagem([&] { ValidarTokenMP(token); });
        // Maps the empty expectation to the marker Mensagem returns when nothing was thrown.
        QCOMPARE(obtido, erro.isEmpty() ? QStringLiteral("(não falhou)") : erro);
    }

    // The rows fix which text wins: a recognised situation gets its own instruction, then comes
    // the message inside errors, the description inside cause, the top-level message and, when
    // none can be read, a generic sentence with the status.
    void mensagens_erro_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("mensagem");
        const QString teste =
            QStringLiteral("Esse é um token de Teste. No painel do Mercado Pago, em \"Credenciais\", "
                           "mude para \"Produção\" e copie o Access Token de lá.");
        const QString recusada =
            QStringLiteral("O Mercado Pago não aceitou a chave. Confira se colou o \"Access Token\" de "
                           "Produção (não a Public Key "
                           "nem o de Teste) e se o ambiente de produção da aplicação está ativado.");
        QTest::newRow("401 teste")
            << 401
            << QByteArray(
                   R"({"message":"invalid access token","code":"unauthorized","errors":[{"code":"test_credentials","message":"Test credentials are not allowed"}]})")
            << teste;
        QTest::newRow("401 outro") << 401 << QByteArray(R"({"message":"invalid"})") << recusada;
        QTest::newRow("401 sem corpo") << 401 << QByteArray() << recusada;
        // A 403 gets the same advice as a 401 that is not about test credentials, and the English
        // text of the body is dropped.
        QTest::newRow("403 policy") << 403
                                    << QByteArray(
                                           R"({"message":"At least one policy returned UNAUTHORIZED."})")
                                    << recusada;
        // Both levels carry a text here: the top-level "bad" loses to "amount must be positive",
        // and the status is appended in parentheses.
        QTest::newRow("400 errors")
            << 400
            << QByteArray(
                   R"({"message":"bad","code":"x","errors":[{"code":"invalid_amount","message":"amount must be positive"}]})")
            << QStringLiteral("Mercado Pago: amount must be positive (400)");
        QTest::newRow("400 cause")
            << 400
            << QByteArray(
                   R"({"message":"bad request","cause":[{"code":1,"description":"payer.email must be valid"}]})")
            << QStringLiteral("Mercado Pago: payer.email must be valid (400)");
        QTest::newRow("400 sem código") << 400 << QByteArray(R"({"message":"invalid amount"})")
                                        << QStringLiteral("Mercado Pago: invalid amount (400)");
        // Recognised by the English text, not by the status: another 400 would show the server's
        // message followed by "(400)", while this one is replaced by an instruction the user can
        // follow.
        QTest::newRow("sem chave pix")
            << 400 << QByteArray(R"({"message":"Collector user without key enabled for QR render"})")
            << QStringLiteral("Sua conta Mercado Pago ainda não tem chave Pix cadastrada. "
                              "Cadastre uma no app do Mercado Pago (Pix \u203A Minhas "
                              "chaves) e tente de novo.");
        QTest::newRow("500 vazio") << 500 << QByteArray()
                                   << QStringLiteral("O Mercado Pago respondeu com erro 500.");
        QTest::newRow("502 html") << 502 << QByteArray("<html><body>Bad gateway</body></html>")
                                  << QStringLiteral("O Mercado Pago respondeu com erro 502.");
        // Valid JSON that is not an object is treated like an unreadable body.
        QTest::newRow("array") << 400 << QByteArray("[1,2]")
                               << QStringLiteral("O Mercado Pago respondeu com erro 400.");
    }
    void mensagens_erro() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, mensagem);
        QCOMPARE(MensagemErroMP(status, corpo), mensagem);
    }

    // Estado do pedido -> estado normalizado.
    void estados_pedido_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("detalhe");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("aprovado");
        QTest::newRow("pago") << QByteArray("processed") << QByteArray("accredited")
                              << QStringLiteral("approved") << true;
        QTest::newRow("pago em parte devolvido")
            << QByteArray("processed") << QByteArray("partially_refunded") << QStringLiteral("approved")
            << true;
        // With processed, a detail the reader has no special case for still counts as paid; among
        // these rows only refunded takes the approval away.
        QTest::newRow("processado, outro detalhe")
            << QByteArray("processed") << QByteArray("in_review") << QStringLiteral("approved") << true;
        QTest::newRow("processado e estornado")
            << QByteArray("processed") << QByteArray("refunded") << QStringLiteral("refunded") << false;
        QTest::newRow("aguardando pix") << QByteArray("action_required") << QByteArray("waiting_transfer")
                                        << QStringLiteral("pending") << false;
        // The server's spellings canceled and cancelled both end up as cancelled, so the rest of
        // the program compares a single text.
        QTest::newRow("canceled") << QByteArray("canceled") << QByteArray("canceled")
                                  << QStringLiteral("cancelled") << false;
        QTest::newRow("cancelled") << QByteArray("cancelled") << QByteArray("by_collector")
                                   << QStringLiteral("cancelled") << false;
        QTest::newRow("failed") << QByteArray("failed") << QByteArray("rejected") << QStringLiteral("failed")
                                << false;
        QTest::newRow("refunded") << QByteArray("refunded") << QByteArray("refunded")
                                  << QStringLiteral("refunded") << false;
        QTest::newRow("charged_back")
            << QByteArray("charged_back") << QByteArray("x") << QStringLiteral("charged_back") << false;
        QTest::newRow("expired") << QByteArray("expired") << QByteArray("expired")
                                 << QStringLiteral("expired") << false;
    }
    void estados_pedido() {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, detalhe);
        QFETCH(QString, esperado);
        QFETCH(bool, aprovado);
        // The body holds last_updated_date in each row, so the rows expecting no approval also
        // prove that this date is not taken as the approval time unless the order is approved.
        const TPagamentoMP p = LerPedidoMP(QJsonDocument::fromJson(PedidoJson(status, detalhe)).object());
        QCOMPARE(p.Status, esperado);
        // The raw pair is kept next to the normalised status, for example "processed/accredited"
        // beside "approved", so the server's own words are not lost.
        QCOMPARE(p.StatusDetalhe, QString::fromLatin1(status + '/' + detalhe));
        QCOMPARE(p.Aprovado.isValid(), aprovado);
        QCOMPARE(p.Valor, 150.0); // total_paid_amount 0.00 -> total_amount
        QCOMPARE(p.Id, QStringLiteral("ORD01JABCDEF"));
    }

    void leitura() {
        // datas com "Z" ou deslocamento, 3 ou 9 casas: a hora local certa
        QCOMPARE(LerDataHoraMP(QStringLiteral("2026-12-14T15:30:45.123456789Z")).toUTC(),
                 QDateTime(QDate(2026, 12, 14), QTime(15, 30, 45, 123), Qt::UTC));
        // An offset of -04:00 means four hours behind UTC, so 10:00 becomes 14:00 UTC.
        QCOMPARE(LerDataHoraMP(QStringLiteral("2026-12-21T10:00:00.000-04:00")).toUTC(),
                 QDateTime(QDate(2026, 12, 21), QTime(14, 0), Qt::UTC));
        // The offset may come without a colon: 10:00 minus 5 h 30 min gives 04:30 UTC.
        QCOMPARE(LerDataHoraMP(QStringLiteral("2026-12-21T10:00:00+0530")).toUTC(),
                 QDateTime(QDate(2026, 12, 21), QTime(4, 30), Qt::UTC));
        // The fraction is read as a decimal part and not as a count of milliseconds: ".5" is 500
        // ms, not 5.
        QCOMPARE(LerDataHoraMP(QStringLiteral("2026-12-21T10:00:00.5Z")).time().msec(), 500);
        QCOMPARE(LerDataHoraMP(QStringLiteral("2026-12-21T10:00:00Z")).timeSpec(), Qt::LocalTime);
        // Missing or unreadable dates give an invalid QDateTime and do not throw, so callers have
        // to test isValid().
        QVERIFY(!LerDataHoraMP(QString()).isValid());
        QVERIFY(!LerDataHoraMP(QStringLiteral("ontem")).isValid());

        // pagamento: id numérico grande, valor número, sem data de aprovação
        const TPagamentoMP pg = LerPagamentoMP(
            QJsonDocument::fromJson(
                R"({"id":129876543210,"status":"approved","status_detail":"accredited","transaction_amount":150.5,
                "point_of_interaction":{"transaction_data":{"qr_code":"000201"}},"date_approved":null})")
                .object());
        // The id arrives as a JSON number too large for 32 bits and must come out with all its
        // digits, without an exponent, because it is later used as text in a request path.
        QCOMPARE(pg.Id, QStringLiteral("129876543210"));
        QCOMPARE(pg.Valor, 150.5);
        QCOMPARE(pg.CopiaECola, QStringLiteral("000201"));
        // Unlike an order, a payment with status approved and a null date_approved keeps an
        // invalid approval time; no other date stands in for it.
        QVERIFY(!pg.Aprovado.isValid());
        // A reply without an id is an error in both readers, and the wording tells which one
        // failed: payment here, charge for the order below.
        QCOMPARE(Mensagem([] { LerPagamentoMP(QJsonObject()); }),
                 QStringLiteral("O Mercado Pago não devolveu o número do pagamento."));
        QCOMPARE(Mensagem([] { LerPedidoMP(QJsonObject()); }),
                 QStringLiteral("O Mercado Pago não devolveu o número da cobrança."));
    }

    void corpo_do_pedido() {
        QCOMPARE(ValorTextoMP(150), QStringLiteral("150.00"));
        // 0.125 is exact in binary, so this is a true tie between 0.12 and 0.13; the expected text
        // pins the rounding to 0.12.
        QCOMPARE(ValorTextoMP(0.125), QStringLiteral("0.12"));
        QCOMPARE(ValorTextoMP(1234.5), QStringLiteral("1234.50"));
        QCOMPARE(LimparReferenciaMP(QStringLiteral("filavanto-PED-0012-37")),
                 QStringLiteral("filavanto_PED_0012_37"));
        // A run of characters outside the accepted set becomes one underscore, and an underscore
        // next to it joins the run: "#ç€_" turns into a single "_".
        QCOMPARE(LimparReferenciaMP(QStringLiteral("a.b/c d#ç€_9")), QStringLiteral("a_b_c_d_9"));
        QCOMPARE(LimparReferenciaMP(QString(100, QLatin1Char('x'))).size(), 64);

        const QDateTime agora(QDate(2026, 12, 14), QTime(10, 0));
        // The current time is passed in, so the results are fixed. Whole days are written in days
        // and other spans in hours, rounded up: 168 h gives P7D, 36 h gives PT36H and 47.5 h
        // becomes 48 h, so P2D. The result is capped at 29 days, and a deadline already past
        // becomes one hour.
        QCOMPARE(DuracaoExpiracaoMP(agora.addDays(7), agora), QStringLiteral("P7D"));
        QCOMPARE(DuracaoExpiracaoMP(agora.addSecs(36 * 3600), agora), QStringLiteral("PT36H"));
        QCOMPARE(DuracaoExpiracaoMP(agora.addDays(40), agora), QStringLiteral("P29D"));
        QCOMPARE(DuracaoExpiracaoMP(agora.addDays(-1), agora), QStringLiteral("PT1H"));
        QCOMPARE(DuracaoExpiracaoMP(agora.addSecs(47 * 3600 + 1800), agora),
                 QStringLiteral("P2D")); // 47,5 h -> 48

        const QByteArray corpo = CorpoPedidoPix(QStringLiteral("PED-0012 - Impressão \"3D\" 🚀"),
                                                QStringLiteral("filavanto-PED-0012-37"),
                                                QStringLiteral("a@b.com"), 150, QStringLiteral("P7D"));
        QCOMPARE(
            corpo,
            QByteArray(
                "{\"type\":\"online\",\"processing_mode\":\"automatic\",\"total_amount\":\"150.00\","
                "\"external_reference\":\"filavanto_PED_0012_37\","
                "\"description\":\"PED-0012 - Impress\\u00e3o \\\"3D\\\" \\ud83d\\ude80\","
                "\"payer\":{\"email\":\"a@b.com\"},\"transactions\":{\"payments\":[{\"amount\":\"150.00\","
                "\"payment_method\":{\"id\":\"pix\",\"type\":\"bank_transfer\"},\"expiration_time\":\"P7D\"}]"
                "}}"));
        QVERIFY(QJsonDocument::fromJson(corpo).isObject());
        const QByteArray longo =
            CorpoPedidoPix(QString(200, QLatin1Char('d')), {}, {}, 1, QStringLiteral("PT1H"));
        // Measured after parsing, so the 120 limit applies to the characters of the description
        // and not to its escaped form.
        QCOMPARE(
            QJsonDocument::fromJson(longo).object().value(QStringLiteral("description")).toString().size(),
            120);
    }

    void conta() {
        TMercadoPagoFalso mp;
        mp.Responder(
            "GET", "/users/me",
            TRespostaHttp::Json(R"({"id":2987654321,"nickname":"LOJA3D","email":"loja@exemplo.com"})"));
        // The spaces and the line break around the token must be gone before it is sent: the
        // header checked below holds the bare token.
        QCOMPARE(TestarConexaoMP(QStringLiteral("  ") + kToken + QStringLiteral(" \n"), kRapido),
                 QStringLiteral("LOJA3D \u00B7 loja@exemplo.com"));
        const TRequisicaoHttp req = mp.Requisicoes().first();
        QCOMPARE(req.Cabecalho("Authorization"), "Bearer " + kToken.toUtf8());
        QCOMPARE(req.Cabecalho("Accept"), QByteArray("application/json"));
        QCOMPARE(req.Cabecalho("Content-Type"), QByteArray("application/json"));

        mp.Responder("GET", "/users/me",
                     TRespostaHttp::Json(R"({"id":2987654321,"nickname":null,"email":""})"));
        // The label is put together from what the account has: nickname and email joined by a dot,
        // one of them alone, or the account number when the nickname is null and the email empty.
        QCOMPARE(TestarConexaoMP(kToken, kRapido), QStringLiteral("conta 2987654321"));
        mp.Responder("GET", "/users/me", TRespostaHttp::Json(R"({"id":1,"email":"so@email.com"})"));
        QCOMPARE(TestarConexaoMP(kToken, kRapido), QStringLiteral("so@email.com"));
        // chave pública: recusada antes de qualquer pedido
        const int antes = mp.Requisicoes().size();
        QVERIFY_THROWS_EXCEPTION(
            EMercadoPago,
            TestarConexaoMP(QStringLiteral("TEST-0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9"), kRapido));
        // The number of recorded requests has not changed, which proves that the refusal came from
        // the local check and not from the server.
        QCOMPARE(mp.Requisicoes().size(), antes);
    }

    void criar_pedido() {
        TMercadoPagoFalso mp;
        mp.Responder("POST", "/v1/orders",
                     TRespostaHttp::Json(PedidoJson("action_required", "waiting_transfer"), 201));
        const QDateTime expira = Agora().addDays(7);
        const TPagamentoMP p =
            CriarPedidoPix(kToken, QStringLiteral("PED-0012 - Loja"), QStringLiteral("filavanto-PED-0012-37"),
                           QStringLiteral("cliente@exemplo.com"), 150, expira, kRapido);
        QCOMPARE(p.Status, QStringLiteral("pending"));
        QCOMPARE(p.CopiaECola, QStringLiteral("00020101021226830014br.gov.bcb.pix"));
        // The deadline comes from the reply (10:00 at -04:00, so 14:00 UTC) even though the call
        // asked for seven days from now: what the server answers prevails over what was requested.
        QCOMPARE(p.Expira.toUTC(), QDateTime(QDate(2026, 12, 21), QTime(14, 0), Qt::UTC));
        // A canned reply is not used up by a request, so this second call gets the same answer; it
        // exists to compare the two idempotency keys. Registering the same method and path again,
        // as done further down, replaces the reply.
        CriarPedidoPix(kToken, QStringLiteral("x"), QStringLiteral("r"), QStringLiteral("c@e.com"), 10,
                       expira, kRapido);
        const auto reqs = mp.Requisicoes();
        QCOMPARE(reqs.size(), 2);
        QCOMPARE(reqs[0].Metodo, QByteArray("POST"));
        const QJsonObject corpo = QJsonDocument::fromJson(reqs[0].Corpo).object();
        QCOMPARE(corpo.value(QStringLiteral("external_reference")).toString(),
                 QStringLiteral("filavanto_PED_0012_37"));
        QCOMPARE(corpo.value(QStringLiteral("total_amount")).toString(), QStringLiteral("150.00"));
        // chave de idempotência nova a cada chamada, GUID em maiúsculas sem chaves
        const QRegularExpression guid(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY(guid.match(QString::fromLatin1(reqs[0].Cabecalho("X-Idempotency-Key"))).hasMatch());
        QVERIFY(reqs[0].Cabecalho("X-Idempotency-Key") != reqs[1].Cabecalho("X-Idempotency-Key"));

        // sem transactions ou com payments vazio: sem código Pix
        mp.Responder("POST", "/v1/orders",
                     TRespostaHttp::Json(R"({"id":"ORD1","status":"action_required"})", 201));
        QCOMPARE(Mensagem([&] { CriarPedidoPix(kToken, {}, {}, {}, 1, expira, kRapido); }),
                 QStringLiteral("O Mercado Pago não devolveu o código Pix."));
        mp.Responder("POST", "/v1/orders",
                     TRespostaHttp::Json(
                         R"({"id":"ORD1","status":"action_required","transactions":{"payments":[]}})", 201));
        QCOMPARE(Mensagem([&] { CriarPedidoPix(kToken, {}, {}, {}, 1, expira, kRapido); }),
                 QStringLiteral("O Mercado Pago não devolveu o código Pix."));
        // sem data de expiração na resposta: vale a pedida
        mp.Responder(
            "POST", "/v1/orders",
            TRespostaHttp::Json(
                R"({"id":"ORD2","status":"action_required","transactions":{"payments":[{"payment_method":{"qr_code":"X"}}]}})",
                201));
        QCOMPARE(CriarPedidoPix(kToken, {}, {}, {}, 1, expira, kRapido).Expira, expira);
    }

    void consultar() {
        TMercadoPagoFalso mp;
        mp.Responder("GET", "/v1/orders/ORD01JABCDEF",
                     TRespostaHttp::Json(PedidoJson("processed", "accredited")));
        mp.Responder(
            "GET", "/v1/payments/129876543210",
            TRespostaHttp::Json(
                R"({"id":129876543210,"status":"approved","transaction_amount":99.9,"date_approved":"2026-12-14T10:00:00.000-03:00"})"));
        // The identifier alone picks the address: one starting with "ORD" goes to /v1/orders and
        // others go to /v1/payments. Each path is answered only if asked for exactly, so a wrong
        // choice would not find its reply.
        const TPagamentoMP o = ConsultarPagamentoMP(kToken, QStringLiteral("ORD01JABCDEF"), kRapido);
        QCOMPARE(o.Status, QStringLiteral("approved"));
        QCOMPARE(o.Aprovado.toUTC(), QDateTime(QDate(2026, 12, 14), QTime(15, 30, 45, 123), Qt::UTC));
        const TPagamentoMP p = ConsultarPagamentoMP(kToken, QStringLiteral("129876543210"), kRapido);
        QCOMPARE(p.Valor, 99.9);
        // Here the approval time is the payment's own date_approved: 10:00 at -03:00 is 13:00 UTC.
        QCOMPARE(p.Aprovado.toUTC(), QDateTime(QDate(2026, 12, 14), QTime(13, 0), Qt::UTC));
        // "ord..." em minúsculas não é pedido: vai para pagamentos
        mp.Responder("GET", "/v1/payments/ord1", TRespostaHttp::Json(R"({"id":"ord1","status":"pending"})"));
        QCOMPARE(ConsultarPagamentoMP(kToken, QStringLiteral("ord1"), kRapido).Status,
                 QStringLiteral("pending"));
        // um identificador com "/" não escapa do caminho
        mp.Responder(
            "GET", "/users/me",
            TRespostaHttp::Json(R"({"id":"ORD-EVIL","status":"processed","status_detail":"accredited"})"));
        // The reply registered at /users/me is a valid paid order on purpose: if the "/../" parts
        // were resolved, the call would succeed and this check would fail.
        QVERIFY_THROWS_EXCEPTION(
            EMercadoPago, ConsultarPagamentoMP(kToken, QStringLiteral("ORD1/../../users/me"), kRapido));
        // Looks at the path the server received: the slash of the identifier has to arrive as %2F,
        // inside a single path segment.
        QVERIFY(mp.Requisicoes().last().Caminho.startsWith("/v1/orders/ORD1%2F"));
    }

    // Respostas ruins do servidor, cada uma com sua mensagem; o token nunca aparece nelas.
    void falhas_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("atrasoMs");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("401 teste") << 401 << QByteArray(R"({"message":"test credentials"})") << 0
                                   << QStringLiteral("Esse é um token de Teste");
        QTest::newRow("401") << 401 << QByteArray(R"({"message":"invalid"})") << 0
                             << QStringLiteral("O Mercado Pago não aceitou a chave");
        QTest::newRow("400 errors") << 400 << QByteArray(R"({"errors":[{"code":"c","message":"m1"}]})") << 0
                                    << QStringLiteral("Mercado Pago: m1 (400)");
        QTest::newRow("400 cause") << 400 << QByteArray(R"({"message":"x","cause":[{"description":"d1"}]})")
                                   << 0 << QStringLiteral("Mercado Pago: d1 (400)");
        QTest::newRow("500 vazio") << 500 << QByteArray() << 0
                                   << QStringLiteral("O Mercado Pago respondeu com erro 500.");
        // The test sends this page labelled as application/json with status 200, so neither the
        // status nor the content type gives it away; the error has to come from failing to read an
        // object.
        QTest::newRow("200 html") << 200 << QByteArray("<html><body>manutenção</body></html>") << 0
                                  << QStringLiteral("Resposta inesperada do Mercado Pago.");
        QTest::newRow("200 array") << 200 << QByteArray("[]") << 0
                                   << QStringLiteral("Resposta inesperada do Mercado Pago.");
        // The server repeats the token in its own error text. The message is still shown, with the
        // token replaced by asterisks.
        QTest::newRow("eco do token")
            << 400 << QByteArray("{\"message\":\"bad header Bearer " + kToken.toUtf8() + "\"}") << 0
            << QStringLiteral("Mercado Pago: bad header Bearer ***");
        // Status and body are fine here, so only the wait can fail: the reply is held for 5000 ms
        // while the test allows 400.
        QTest::newRow("nunca responde")
            << 200 << QByteArray("{}") << 5000 << QStringLiteral("O servidor parou de responder");
    }
    void falhas() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(int, atrasoMs);
        QFETCH(QString, mensagem);
        TMercadoPagoFalso mp;
        TRespostaHttp r = TRespostaHttp::Texto(status, corpo, "application/json");
        r.AtrasoMs = atrasoMs;
        mp.Responder("GET", "/v1/orders/ORD9", r);
        mp.Responder("GET", "/users/me", r);
        const TTemposMP curto{{2000, 400, 30000}};
        // The same bad reply is registered for the order query and for the account check, and both
        // must produce the message.
        for (const QString& m :
             {Mensagem([&] { ConsultarPagamentoMP(kToken, QStringLiteral("ORD9"), curto); }),
              Mensagem([&] { TestarConexaoMP(kToken, curto); })}) {
            // A substring test, because several rows give only the beginning of a longer message;
            // the full text is printed if it does not match.
            QVERIFY2(m.contains(mensagem), qPrintable(m));
            QVERIFY(!m.contains(kToken));
        }
    }

    // Um status que o programa não conhece fica pendente e vai ao registro uma vez só por texto.
    void status_desconhecido_registrado_uma_vez() {
        const QJsonObject o = QJsonDocument::fromJson(PedidoJson("on_hold", "waiting_review")).object();
        // Qt Test fails the test if this exact message never arrives, so the first reading must
        // log it. No earlier test may read the pair on_hold/waiting_review, since the log would
        // already have used up its single entry.
        QTest::ignoreMessage(QtWarningMsg,
                             "Mercado Pago: status de pedido desconhecido \"on_hold/waiting_review\"; "
                             "a cobrança fica pendente.");
        QCOMPARE(LerPedidoMP(o).Status, QStringLiteral("pending"));
        // From here on a matching warning fails the test, so the second reading has to be silent.
        // It also covers created, which is pending as a known status and must not be logged.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("desconhecido")));
        QCOMPARE(LerPedidoMP(o).Status, QStringLiteral("pending"));
        QCOMPARE(LerPedidoMP(QJsonDocument::fromJson(PedidoJson("created", "created")).object()).Status,
                 QStringLiteral("pending"));
    }

    // O corpo do 402 da criação (formas em tests/suporte/mercadopago_falso.h): o pedido em "data",
    // quando vem, e o motivo da transação, ou o fim do detalhe do erro.
    void recusa_da_criacao_data() {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QString>("motivo");
        // When the body brings the order, its id is kept so the caller can still refer to it; the
        // row without it expects an empty id and the same kind of reason.
        QTest::newRow("com o pedido")
            << RecusaMercadoPago("ORD01JQ4S4KY8HWQ6NA5PXB65B3D3", "rejected_by_bank")
            << QStringLiteral("ORD01JQ4S4KY8HWQ6NA5PXB65B3D3") << QStringLiteral("rejected_by_bank");
        QTest::newRow("sem o pedido")
            << RecusaMercadoPago({}, "high_risk") << QString() << QStringLiteral("high_risk");
        QTest::newRow("só a mensagem")
            << QByteArray(R"({"errors":[{"code":"failed","message":"payment failed"}]})") << QString()
            << QStringLiteral("payment failed");
        // An empty body still gives a complete refusal, with a fixed text as the reason, so the
        // message never ends in a blank.
        QTest::newRow("vazio") << QByteArray() << QString() << QStringLiteral("motivo não informado");
    }
    void recusa_da_criacao() {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, pedido);
        QFETCH(QString, motivo);
        // LerRecusaMP returns the exception object and does not throw it, which lets the test read
        // its parts directly.
        const EMercadoPagoRecusou r = LerRecusaMP(corpo);
        QCOMPARE(r.Pedido(), pedido);
        QCOMPARE(r.Motivo(), motivo);
        QCOMPARE(r.Mensagem(), QStringLiteral("O Mercado Pago recusou a cobrança: %1.").arg(motivo));
    }

    // Retry-After em segundos ou como data HTTP; sem ele, ou ilegível, -1; nunca mais que uma hora.
    void espera_pedida_data() {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<int>("ms");
        QTest::newRow("segundos") << QByteArray("120") << 120000;
        QTest::newRow("zero") << QByteArray("0") << 0;
        // Measured against the clock fixed at 13:00:00 UTC by the test: 13:01:30 is 90 seconds
        // ahead, so 90000 ms.
        QTest::newRow("data") << QByteArray("Mon, 14 Dec 2026 13:01:30 GMT") << 90000;
        // A date already past means no wait, 0, which is different from the -1 used when no usable
        // time was given.
        QTest::newRow("data passada") << QByteArray("Mon, 14 Dec 2026 12:00:00 GMT") << 0;
        // 86400 s would be 86400000 ms; the one-hour ceiling cuts it to 3600000.
        QTest::newRow("um dia") << QByteArray("86400") << 3600000;
        QTest::newRow("negativo") << QByteArray("-5") << -1;
        QTest::newRow("lixo") << QByteArray("logo") << -1;
        QTest::newRow("ausente") << QByteArray() << -1;
    }
    void espera_pedida() {
        QFETCH(QByteArray, valor);
        QFETCH(int, ms);
        // Replaces the clock with a fixed instant, without which the rows that use a date would
        // depend on when the test runs.
        DefinirRelogio([] { return QDateTime(QDate(2026, 12, 14), QTime(13, 0), Qt::UTC).toLocalTime(); });
        TRetornoHttp r;
        r.Status = 429;
        // The row with an empty value leaves the header out altogether, so it tests absence and
        // not an empty header.
        if (!valor.isEmpty()) r.Cabecalhos.append({QByteArrayLiteral("retry-after"), valor});
        QCOMPARE(EsperaPedidaMP(r), ms);
        DefinirRelogio({});
    }

    // 429 e 5xx viram "espere" com o tempo pedido; os outros erros não.
    void ocupado_pede_espera() {
        TMercadoPagoFalso mp;
        TRespostaHttp muitas = TRespostaHttp::Json(R"({"message":"too many requests"})", 429);
        muitas.Cabecalhos.append({QByteArrayLiteral("Retry-After"), QByteArrayLiteral("30")});
        mp.Responder("GET", "/v1/orders/ORD1", muitas);
        mp.Responder("GET", "/v1/orders/ORD2", TRespostaHttp::Texto(503, "indisponível"));
        mp.Responder("GET", "/v1/orders/ORD3", TRespostaHttp::Json(R"({"message":"not found"})", 404));
        try {
            ConsultarPagamentoMP(kToken, QStringLiteral("ORD1"), kRapido);
            QFAIL("não falhou");
        } catch (const EMercadoPagoOcupado& e) {
            // The 30 seconds of the Retry-After header reach the caller in milliseconds, carried
            // by the exception.
            QCOMPARE(e.EsperaMs(), 30000);
            QCOMPARE(e.Mensagem(),
                     QStringLiteral("O Mercado Pago pediu para esperar antes de consultar de novo (429)."));
        }
        try {
            ConsultarPagamentoMP(kToken, QStringLiteral("ORD2"), kRapido);
            QFAIL("não falhou");
        } catch (const EMercadoPagoOcupado& e) {
            // A 503 without the header still asks for a wait, but -1 tells the caller that the
            // server gave no time and that it must choose its own.
            QCOMPARE(e.EsperaMs(), -1);
        }
        // Handlers are tried in order, so the one for EMercadoPagoOcupado comes first; the flag
        // stays false when the 404 arrives as an ordinary EMercadoPago.
        bool ocupado = false;
        try {
            ConsultarPagamentoMP(kToken, QStringLiteral("ORD3"), kRapido);
        } catch (const EMercadoPagoOcupado&) {
            ocupado = true;
        } catch (const EMercadoPago&) {
        }
        QVERIFY(!ocupado);
    }

    // O token nunca vai para outro servidor: um redirecionamento para outra origem (aqui, outra
    // porta da mesma máquina) não é seguido, e o segundo servidor não recebe nada; na mesma origem, o
    // pedido segue, com o token.
    void redirecionamento_data() {
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QByteArray>("caminho");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("mesmaOrigem");
        QTest::newRow("conta, 302 para outra porta")
            << QByteArray("GET") << QByteArray("/users/me") << 302 << false;
        QTest::newRow("criação, 307 para outra porta")
            << QByteArray("POST") << QByteArray("/v1/orders") << 307 << false;
        QTest::newRow("consulta, 301 para outra porta")
            << QByteArray("GET") << QByteArray("/v1/orders/ORD1") << 301 << false;
        QTest::newRow("conta, 302 na mesma origem")
            << QByteArray("GET") << QByteArray("/users/me") << 302 << true;
    }
    void redirecionamento() {
        QFETCH(QByteArray, metodo);
        QFETCH(QByteArray, caminho);
        QFETCH(int, status);
        QFETCH(bool, mesmaOrigem);
        TMercadoPagoFalso mp;
        TServidorHttp outro;
        const QByteArray conta = R"({"id":2987654321,"nickname":"LOJA3D"})";
        const QByteArray novo = "/novo" + caminho;
        // Both servers get a working reply at the new path, so a redirect that was followed would
        // succeed and be recorded; the failure expected for the other port can then only come from
        // the client's refusal. The cast gives both pointers the same type, which the braced list
        // needs.
        for (TServidorHttp* s : {static_cast<TServidorHttp*>(&mp), &outro}) {
            s->Responder(metodo, novo,
                         TRespostaHttp::Json(
                             caminho == "/users/me" ? conta : PedidoJson("processed", "accredited"), 201));
        }
        const QString destino = (mesmaOrigem ? mp.Endereco() : outro.Endereco()) + QString::fromLatin1(novo);
        mp.Responder(metodo, caminho, TRespostaHttp::Redirecionar(destino.toUtf8(), status));
        // A failed QCOMPARE inside the lambda returns only from the lambda, but Qt Test has
        // already marked the test as failed.
        const QString m = Mensagem([&] {
            if (caminho == "/users/me")
                QCOMPARE(TestarConexaoMP(kToken, kRapido), QStringLiteral("LOJA3D"));
            else if (metodo == "POST")
                CriarPedidoPix(kToken, {}, {}, {}, 1, Agora().addDays(1), kRapido);
            else
                ConsultarPagamentoMP(kToken, QStringLiteral("ORD1"), kRapido);
        });
        // Checked before the two cases split, since the second server must stay untouched in both.
        QCOMPARE(outro.Requisicoes().size(), 0);
        if (mesmaOrigem) {
            QCOMPARE(m, QStringLiteral("(não falhou)"));
            // Two requests, the original one and the one to the new path, and the token must be
            // present in the second as well.
            QCOMPARE(mp.Requisicoes().size(), 2);
            QCOMPARE(mp.Requisicoes().last().Caminho, novo);
            QCOMPARE(mp.Requisicoes().last().Cabecalho("Authorization"), "Bearer " + kToken.toUtf8());
        } else {
            QCOMPARE(m, QStringLiteral("O Mercado Pago mandou o pedido para outro endereço (%1), que não foi "
                                       "seguido: o token só vai para a API do Mercado Pago.")
                            .arg(status));
            // Only the original request arrived: the refusal is not followed by another attempt.
            QCOMPARE(mp.Requisicoes().size(), 1);
        }
    }

    void conexao_recusada() {
        // Asks the system for a free port, notes it and closes it, so that nothing is listening
        // there and the connection is refused. The number is read before close(), which would
        // discard it.
        QTcpServer livre;
        QVERIFY(livre.listen(QHostAddress::LocalHost));
        const quint16 porta = livre.serverPort();
        livre.close();
        qputenv("FILAVANTO_MP_API", QStringLiteral("http://127.0.0.1:%1").arg(porta).toUtf8());
        const QString m = Mensagem([] { TestarConexaoMP(kToken, kRapido); });
        // Removed before the checks, because a failed check returns at once and would leave the
        // variable pointing to a dead port.
        qunsetenv("FILAVANTO_MP_API");
        QVERIFY2(m.startsWith(QStringLiteral("Não foi possível falar com o Mercado Pago")), qPrintable(m));
        QVERIFY(!m.contains(kToken));
    }
};

// Runs the tests under a QCoreApplication, which gives Qt networking its event loop without
// needing a display.
QTEST_GUILESS_MAIN(TesteMercadoPago)
#include "teste_mercadopago.moc"
