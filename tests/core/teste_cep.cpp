// O CEP: a forma enquanto se digita, o endereço da consulta, a leitura da resposta, as partes que a
// resposta pode preencher e a consulta de verdade contra um servidor falso (achado, inexistente,
// lento, resposta que não se entende).
#include "core/cep.h"
#include "tests/suporte/servidor_http.h"

#include <QElapsedTimer>
#include <QtTest>

// Checks the handling of a CEP, the Brazilian postal code, from typed text to filled address. The
// first slots exercise the pure functions one at a time: format the digits, build the service URL,
// read an HTTP reply into a situation plus address, and merge that address into what the user
// typed. The last one runs the same chain for real through ConsultarCep, against a local fake
// server whose reply body and delay come from the data rows. QtTest pairs a slot with the one of
// the same name ending in _data and runs it once per row.
Q_DECLARE_METATYPE(TSituacaoCep)

namespace {

// A complete reply for the found case. It carries "complemento" and "ibge", which the expected
// address in resposta() leaves out: the third field stays empty there, so "lado ímpar" must not
// leak into it.
const QByteArray kSe =
    QByteArrayLiteral("{\"cep\": \"01001-000\", \"logradouro\": \"Praça da Sé\", \"complemento\": \"lado "
                      "ímpar\", \"bairro\": \"Sé\","
                      "        \"localidade\": \"São Paulo\", \"uf\": \"SP\", \"ibge\": \"3550308\"}");

// Builds a reply without any network. Passing respondeu as false, with status 0, stands for a
// request that got no answer at all, as opposed to a server that answered with an error status.
TRetornoHttp Retorno(int status, const QByteArray& corpo, bool respondeu = true) {
    TRetornoHttp r;
    r.Respondeu = respondeu;
    r.Status = status;
    r.Corpo = corpo;
    return r;
}

// Espera a resposta da consulta, com a interface girando.
TRespostaCep Consultar(const QString& servico, const QString& cep, qint64* ms = nullptr) {
    bool chegou = false;
    TRespostaCep resposta;
    QElapsedTimer relogio;
    relogio.start();
    // The callback writes to locals by reference, so this function must not return before it has
    // run.
    ConsultarCep(servico, cep, [&](const TRespostaCep& r) {
        resposta = r;
        chegou = true;
    });
    // qWaitFor keeps processing events, without which the network reply would not be delivered. On
    // timeout qFatal ends the process instead of returning, so a late callback cannot write to
    // dead locals. The 10 s limit sits well above the 4.5 s that consulta() accepts for a slow
    // server.
    if (!QTest::qWaitFor([&] { return chegou; }, 10000)) qFatal("a consulta de CEP não voltou");
    if (ms) *ms = relogio.elapsed();
    return resposta;
}

} // namespace

class TesteCep : public QObject {
    Q_OBJECT

private slots:
    void digitado_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("inteiro") << "01310100"
                                 << "01310-100";
        QTest::newRow("cinco") << "01310"
                               << "01310";
        // The hyphen appears only with the sixth digit: "01310" stays bare, "013101" becomes
        // "01310-1".
        QTest::newRow("seis") << "013101"
                              << "01310-1";
        QTest::newRow("colado com pontos") << "01.310-100"
                                           << "01310-100";
        // Nine digits are cut to the first eight, so the trailing 9 is dropped.
        QTest::newRow("algarismo a mais") << "013101009"
                                          << "01310-100";
        QTest::newRow("letras somem") << "0a1b3"
                                      << "013";
        QTest::newRow("vazio") << ""
                               << "";
    }
    void digitado() {
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QCOMPARE(FormatarCepDigitado(digitado), mostrado);
        QCOMPARE(FormatarCepDigitado(mostrado), mostrado); // formatar de novo não muda
    }

    void url_data() {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("cep");
        QTest::addColumn<QString>("url");
        // An empty service selects the default address, and the CEP loses its hyphen before it
        // goes into the path.
        QTest::newRow("padrão") << ""
                                << "01310-100"
                                << "https://viacep.com.br/ws/01310100/json/";
        QTest::newRow("outro serviço") << "http://127.0.0.1:8080/cep/{cep}"
                                       << "88010000"
                                       << "http://127.0.0.1:8080/cep/88010000";
        // Seven digits: the URL is empty because of the CEP, although the service itself is
        // acceptable.
        QTest::newRow("incompleto") << ""
                                    << "0131010"
                                    << "";
        QTest::newRow("sem {cep}") << "https://viacep.com.br/ws/json/"
                                   << "01310100"
                                   << "";
        QTest::newRow("outro protocolo") << "ftp://exemplo.com/{cep}"
                                         << "01310100"
                                         << "";
        QTest::newRow("sem máquina") << "https:///{cep}"
                                     << "01310100"
                                     << "";
    }
    void url() {
        QFETCH(QString, servico);
        QFETCH(QString, cep);
        QFETCH(QString, url);
        QCOMPARE(UrlDoCep(servico, cep).toString(), url);
        // The service can be blamed for an empty URL only when the CEP has its eight digits.
        // Without this condition the "incompleto" row would demand that the default service be
        // invalid.
        if (DigitosCep(cep).size() == 8) QCOMPARE(ServicoCepValido(servico), !url.isEmpty());
    }

    void resposta_data() {
        QTest::addColumn<TRetornoHttp>("retorno");
        QTest::addColumn<TSituacaoCep>("situacao");
        QTest::addColumn<QString>("cidade");
        QTest::newRow("achado") << Retorno(200, kSe) << TSituacaoCep::scEncontrado << "São Paulo";
        QTest::newRow("erro true") << Retorno(200, "{\"erro\": true}") << TSituacaoCep::scNaoEncontrado << "";
        // The flag is accepted both as a boolean and as the string "true".
        QTest::newRow("erro \"true\"")
            << Retorno(200, "{\"erro\": \"true\"}") << TSituacaoCep::scNaoEncontrado << "";
        // The body is not JSON, so the status alone has to lead to "not found"; a 503 counts as no
        // answer instead.
        QTest::newRow("400") << Retorno(400, "Bad Request") << TSituacaoCep::scNaoEncontrado << "";
        QTest::newRow("fora do ar") << Retorno(503, "") << TSituacaoCep::scSemResposta << "";
        QTest::newRow("JSON quebrado")
            << Retorno(200, "{\"logradouro\": \"Rua") << TSituacaoCep::scSemResposta << "";
        QTest::newRow("lista") << Retorno(200, "[1, 2]") << TSituacaoCep::scSemResposta << "";
        // Valid JSON is not enough: an object with neither the error flag nor a city is treated as
        // a reply that could not be understood.
        QTest::newRow("objeto sem cidade")
            << Retorno(200, "{\"ok\": 1}") << TSituacaoCep::scSemResposta << "";
        QTest::newRow("sem resposta") << Retorno(0, "", false) << TSituacaoCep::scSemResposta << "";
    }
    void resposta() {
        QFETCH(TRetornoHttp, retorno);
        QFETCH(TSituacaoCep, situacao);
        QFETCH(QString, cidade);
        const TRespostaCep r = LerRespostaCep(QStringLiteral("01001-000"), retorno);
        QCOMPARE(r.Situacao, situacao);
        // The CEP in the result is digits only and is filled in for failures too, while the one
        // inside Endereco keeps the hyphen.
        QCOMPARE(r.Cep, QStringLiteral("01001000"));
        QCOMPARE(r.Endereco.Cidade, cidade);
        if (situacao == TSituacaoCep::scEncontrado)
            QCOMPARE(r.Endereco,
                     (TEndereco{QStringLiteral("01001-000"), QStringLiteral("Praça da Sé"), QString(),
                                QStringLiteral("Sé"), QStringLiteral("São Paulo"), QStringLiteral("SP")}));
    }

    // Só o vazio é preenchido: o que o dono digitou (mesmo diferente do serviço) fica.
    void completar() {
        const TEndereco servico{QString(),
                                QStringLiteral("Praça da Sé"),
                                QString(),
                                QStringLiteral("Sé"),
                                QStringLiteral("São Paulo"),
                                QStringLiteral("SP")};
        // The neighbourhood is a single space, which counts as empty and gives way to "Sé". The
        // street differs from the service's and stays, and so does the CEP, for which the service
        // has nothing to offer.
        const TEndereco digitado{QStringLiteral("01001-000"),
                                 QStringLiteral("Rua do Dono"),
                                 QStringLiteral("10"),
                                 QStringLiteral(" "),
                                 QString(),
                                 QString()};
        QCOMPARE(CompletarEndereco(digitado, servico),
                 (TEndereco{QStringLiteral("01001-000"), QStringLiteral("Rua do Dono"), QStringLiteral("10"),
                            QStringLiteral("Sé"), QStringLiteral("São Paulo"), QStringLiteral("SP")}));
    }

    // A consulta de verdade: GET no caminho do CEP, a resposta lida; lenta demais, desiste em 3 s.
    void consulta_data() {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("atrasoMs");
        QTest::addColumn<TSituacaoCep>("situacao");
        QTest::newRow("achado") << kSe << 0 << TSituacaoCep::scEncontrado;
        QTest::newRow("inexistente") << QByteArray("{\"erro\": \"true\"}") << 0
                                     << TSituacaoCep::scNaoEncontrado;
        QTest::newRow("JSON quebrado") << QByteArray("{\"uf\": ") << 0 << TSituacaoCep::scSemResposta;
        QTest::newRow("lento") << kSe << 5000 << TSituacaoCep::scSemResposta;
    }
    void consulta() {
        QFETCH(QByteArray, corpo);
        QFETCH(int, atrasoMs);
        QFETCH(TSituacaoCep, situacao);
        TServidorHttp servidor;
        TRespostaHttp resposta = TRespostaHttp::Json(corpo);
        resposta.AtrasoMs = atrasoMs;
        // Only this path is registered, so the lookup must replace {cep} with the bare digits to
        // reach the prepared reply.
        servidor.Responder("GET", "/ws/01001000/json/", resposta);
        qint64 ms = 0;
        const TRespostaCep r =
            Consultar(servidor.Endereco(QStringLiteral("/ws/{cep}/json/")), QStringLiteral("01001-000"), &ms);
        QCOMPARE(r.Situacao, situacao);
        // Exactly one request, even when the reply is broken or late: a failed lookup is not
        // repeated.
        QCOMPARE(servidor.Requisicoes().size(), 1);
        QCOMPARE(servidor.Requisicoes().first().Metodo, QByteArray("GET"));
        QVERIFY(servidor.Requisicoes().first().Cabecalho("Authorization").isEmpty());
        // The server holds the reply for 5000 ms. Ending before 4500 shows that the lookup gave up
        // by itself, and taking at least 2500 that it did not fail at once; the slack on both
        // sides of 3 s absorbs timer variation.
        if (atrasoMs > 0) QVERIFY2(ms >= 2500 && ms < 4500, qPrintable(QString::number(ms)));
    }
};

Q_DECLARE_METATYPE(TRetornoHttp)

QTEST_MAIN(TesteCep)
#include "teste_cep.moc"
