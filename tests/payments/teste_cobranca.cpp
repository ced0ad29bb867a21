// Cobranças Pix: escolha do código, reaproveitamento, vencimento, conferência e lançamento.
#include "core/formatacao.h"
#include "payments/cobranca.h"
#include "platform/protecao.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/mercadopago_falso.h"
#include "tests/suporte/servidor_http.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <atomic>

namespace {

const QDateTime kAgora(QDate(2026, 12, 14), QTime(10, 0));

QByteArray Pedido(const QByteArray& id, const QByteArray& status, const QByteArray& detalhe,
                  const QByteArray& pago = "0.00",
                  const QByteArray& atualizado = "2026-12-14T12:00:00.000-03:00") {
    return "{\"id\":\"" + id + "\",\"status\":\"" + status + "\",\"status_detail\":\"" + detalhe +
           "\",\"total_amount\":\"110.00\",\"total_paid_amount\":\"" + pago + "\",\"last_updated_date\":\"" +
           atualizado + "\",\"transactions\":{\"payments\":[{\"payment_method\":{\"qr_code\":\"PIX-" + id +
           "\"}}]}}";
}

// Banco, recebimento com Pix e Mercado Pago, um cliente e um pedido salvo de R$ 110,00.
struct TCenario {
    TBancoTeste Banco;
    TServidorHttp Mp;
    TDocumento Doc;
    TRecebimento Rec;
    std::atomic<int> Criados = 0; // contado na thread do servidor, lido pelo teste

    explicit TCenario(bool comMp = true, const QString& email = QStringLiteral("ana@exemplo.com")) {
        DefinirRelogio([] { return kAgora; });
        qputenv("FILAVANTO_MP_API", Mp.Endereco().toUtf8());
        DefinirTemposMP({2000, 3000});
        Rec = RecebimentoPixDeTeste(comMp);
        SalvarRecebimento(Rec);
        Rec = CarregarRecebimento();
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome, email) VALUES ('Ana', :e)"), {email});
        Doc = NovoDocumento(TipoPedido);
        Doc.ClienteId = static_cast<int>((*Banco).UltimoId());
        Doc.Embalagem = 0;
        TItemDoc i;
        i.Descricao = QStringLiteral("Vaso");
        i.P = NovoParams();
        i.P.Extras = 110;
        Doc.Itens = {i};
        SalvarDocumento(Doc);
        // cada POST cria um pedido novo, ORD1, ORD2...
        Mp.Responder("POST", "/v1/orders", [this](const TRequisicaoHttp&) {
            const QByteArray id = "ORD" + QByteArray::number(++Criados);
            return TRespostaHttp::Json(Pedido(id, "action_required", "waiting_transfer"), 201);
        });
    }
    ~TCenario() {
        qunsetenv("FILAVANTO_MP_API");
        DefinirTemposMP({});
        DefinirRelogio({});
    }
    QString Sql(const QString& sql, const TParametros& p = {}) {
        return ValorParaTexto((*Banco).Escalar(sql, p));
    }
};

// Roda uma conferência e espera o AoTerminar (que chega pela fila de eventos).
QList<TPagamentoRecebido> Conferir(int cobranca = 0) {
    bool chamou = false;
    QList<TPagamentoRecebido> lista;
    ConferirCobrancas(
        [&](const QList<TPagamentoRecebido>& l) {
            chamou = true;
            lista = l;
        },
        cobranca);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(chamou, 10000); }();
    return lista;
}

} // namespace

class TesteCobranca : public QObject {
    Q_OBJECT

private slots:
    void email() {
        QVERIFY(EmailValido(QStringLiteral("a@b.co")));
        QVERIFY(EmailValido(QStringLiteral(" ana@exemplo.com ")));
        QVERIFY(!EmailValido(QStringLiteral("@b.com")));
        QVERIFY(!EmailValido(QStringLiteral("a@.com")));
        QVERIFY(EmailValido(QStringLiteral("a@b.c.")));
        QVERIFY(!EmailValido(QStringLiteral("a b@c.com")));
        QVERIFY(!EmailValido(QStringLiteral("ana")));
        QCOMPARE(DataHoraTexto(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
                 QStringLiteral("2026-01-02 03:04:05"));
    }

    void cria_e_reaproveita() {
        TCenario c;
        const TPixGerado a = GerarPixDocumento(c.Doc, c.Rec, 110);
        QVERIFY(a.Automatico);
        QCOMPARE(a.Codigo, QStringLiteral("PIX-ORD1"));
        QVERIFY(a.Falha.isEmpty());
        QCOMPARE(c.Sql(QStringLiteral(
                           "SELECT provedor || '|' || externo_id || '|' || valor || '|' || status || '|' || "
                           "criado_em || '|' || expira_em FROM cobranca WHERE id = :id"),
                       {a.CobrancaId}),
                 QStringLiteral("mercadopago|ORD1|110.0|pendente|2026-12-14 10:00:00|2026-12-21 10:00:00"));
        // o pedido enviado: referência limpa, descrição com a empresa, e-mail do cliente
        const QJsonObject corpo = QJsonDocument::fromJson(c.Mp.Requisicoes().first().Corpo).object();
        QCOMPARE(corpo.value(QStringLiteral("external_reference")).toString(),
                 QStringLiteral("filavanto_PED_0001_%1").arg(c.Doc.Id));
        QCOMPARE(corpo.value(QStringLiteral("description")).toString(),
                 QStringLiteral("PED-0001 - Minha Impressão 3D"));
        QCOMPARE(corpo.value(QStringLiteral("payer")).toObject().value(QStringLiteral("email")).toString(),
                 QStringLiteral("ana@exemplo.com"));

        // mesmo valor (dentro de meio centavo) e validade de sobra: reaproveita
        QCOMPARE(GerarPixDocumento(c.Doc, c.Rec, 110.004).CobrancaId, a.CobrancaId);
        QCOMPARE(c.Criados.load(), 1);
        // um centavo a mais: outra cobrança
        const TPixGerado b = GerarPixDocumento(c.Doc, c.Rec, 110.01);
        QVERIFY(b.CobrancaId != a.CobrancaId);
        QCOMPARE(c.Criados.load(), 2);
        // faltando menos de 12 h para vencer: cria outra em vez de mostrar uma que vai vencer
        DefinirRelogio([] { return kAgora.addDays(7).addSecs(-11 * 3600); });
        QVERIFY(GerarPixDocumento(c.Doc, c.Rec, 110).CobrancaId != a.CobrancaId);
        QCOMPARE(c.Criados.load(), 3);
    }

    void sem_mercado_pago_ou_com_falha() {
        TCenario c(true, QStringLiteral("sem-email"));
        // documento não salvo: nunca vai ao Mercado Pago
        TDocumento novo = c.Doc;
        novo.Id = 0;
        TPixGerado g = GerarPixDocumento(novo, c.Rec, 110);
        QVERIFY(!g.Automatico);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(novo, c.Rec, 110));
        QCOMPARE(c.Mp.Requisicoes().size(), 0);
        // 0,004 arredonda a 0: código estático sem valor
        g = GerarPixDocumento(c.Doc, c.Rec, 0.004);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(c.Doc, c.Rec, 0));
        QVERIFY(!g.Codigo.contains(QStringLiteral("5404")));
        QCOMPARE(c.Mp.Requisicoes().size(), 0);

        // falha na criação: código da chave da loja e a mensagem guardada
        c.Mp.Responder("POST", "/v1/orders", TRespostaHttp::Json(R"({"message":"invalid amount"})", 400));
        g = GerarPixDocumento(c.Doc, c.Rec, 110);
        QVERIFY(!g.Automatico);
        QCOMPARE(g.CobrancaId, 0);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(c.Doc, c.Rec, 110));
        QCOMPARE(g.Falha, QStringLiteral("Mercado Pago: invalid amount (400)"));
        QCOMPARE(c.Sql(QStringLiteral("SELECT COUNT(*) FROM cobranca")), QStringLiteral("0"));
        // cliente sem e-mail válido: o pagador padrão
        QCOMPARE(QJsonDocument::fromJson(c.Mp.Requisicoes().last().Corpo)
                     .object()
                     .value(QStringLiteral("payer"))
                     .toObject()
                     .value(QStringLiteral("email"))
                     .toString(),
                 EmailPagadorPadrao);

        // sem chave válida e sem Mercado Pago: nada
        c.Rec.PixChave = QStringLiteral("não é e-mail");
        c.Rec.MpAtivo = false;
        QVERIFY(GerarPixDocumento(c.Doc, c.Rec, 110).Codigo.isEmpty());
    }

    void conferencia() {
        TCenario c;
        const int id = GerarPixDocumento(c.Doc, c.Rec, 110).CobrancaId;
        const int outra = GerarPixDocumento(c.Doc, c.Rec, 50).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1",
                       TRespostaHttp::Json(Pedido("ORD1", "action_required", "waiting_transfer")));
        c.Mp.Responder("GET", "/v1/orders/ORD2", TRespostaHttp::Json(Pedido("ORD2", "canceled", "expired")));
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(StatusCobranca(id), QStringLiteral("pendente"));
        QCOMPARE(StatusCobranca(outra), QStringLiteral("cancelado"));
        QVERIFY(!ConferenciaEmAndamento());

        // pago com valor 0 na resposta e sem hora: lança o valor da cobrança, agora
        c.Mp.Responder(
            "GET", "/v1/orders/ORD1",
            TRespostaHttp::Json(
                R"({"id":"ORD1","status":"processed","status_detail":"accredited","total_paid_amount":"0","total_amount":"0"})"));
        const QList<TPagamentoRecebido> l = Conferir();
        QCOMPARE(l.size(), 1);
        QCOMPARE(l.first().Codigo, QStringLiteral("PED-0001"));
        QCOMPARE(l.first().Valor, 110.0);
        QCOMPARE(l.first().DocumentoId, c.Doc.Id);
        QCOMPARE(StatusCobranca(id), QStringLiteral("pago"));
        QCOMPARE(c.Sql(QStringLiteral("SELECT pago_em FROM cobranca WHERE id = :id"), {id}),
                 QStringLiteral("2026-12-14 10:00:00"));
        QCOMPARE(CarregarDocumento(c.Doc.Id).ValorPago, 110.0);
        // conferir de novo: nada muda (só pendentes são consultadas)
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(CarregarDocumento(c.Doc.Id).ValorPago, 110.0);
        QCOMPARE(StatusCobranca(999), QString());
    }

    void vencimento_e_token() {
        TCenario c;
        const int id = GerarPixDocumento(c.Doc, c.Rec, 110).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1", TRespostaHttp::Json(Pedido("ORD1", "expired", "expired")));
        // 30 minutos depois do vencimento: ainda pendente; 61: vencida
        DefinirRelogio([] { return kAgora.addDays(7).addSecs(30 * 60); });
        Conferir();
        QCOMPARE(StatusCobranca(id), QStringLiteral("pendente"));
        DefinirRelogio([] { return kAgora.addDays(7).addSecs(61 * 60); });
        Conferir();
        QCOMPARE(StatusCobranca(id), QStringLiteral("expirado"));

        // Mercado Pago desligado mas token guardado: a conferência continua
        DefinirRelogio([] { return kAgora; });
        c.Rec.MpAtivo = true;
        const int nova = GerarPixDocumento(c.Doc, c.Rec, 110).CobrancaId;
        c.Rec.MpAtivo = false;
        SalvarRecebimento(c.Rec);
        c.Mp.Responder("GET", "/v1/orders/ORD2",
                       TRespostaHttp::Json(Pedido("ORD2", "processed", "accredited", "110.00")));
        QCOMPARE(Conferir().size(), 1);
        QCOMPARE(StatusCobranca(nova), QStringLiteral("pago"));

        // sem token: só vence as antigas e chama AoTerminar com a lista vazia, sem rede
        c.Rec.MpToken.clear();
        SalvarRecebimento(c.Rec);
        const int cobrancas = static_cast<int>(
            ValorParaInteiro((*c.Banco).Escalar(QStringLiteral("SELECT COUNT(*) FROM cobranca"))));
        const TPixGerado estatico = GerarPixDocumento(c.Doc, c.Rec, 1); // sem MP: estático, nenhuma cobrança
        QCOMPARE(estatico.Codigo, PixEstaticoDocumento(c.Doc, c.Rec, 1));
        QVERIFY(!estatico.Automatico);
        QCOMPARE(estatico.CobrancaId, 0);
        QVERIFY(estatico.Falha.isEmpty());
        QCOMPARE(ValorParaInteiro((*c.Banco).Escalar(QStringLiteral("SELECT COUNT(*) FROM cobranca"))),
                 cobrancas);
        const int antes = c.Mp.Requisicoes().size();
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(c.Mp.Requisicoes().size(), antes);
    }

    // O token guardado não abre neste computador (a chave local sumiu): a conferência não consulta nada
    // mas diz por quê (no retorno, nas falhas e na linha de comando, que sai com 1), o Pix do documento
    // sai da chave da loja com o mesmo motivo, e a cobrança fica pendente até a chave voltar.
    void token_que_nao_abre_aqui() {
        TCenario c;
        const int id = GerarPixDocumento(c.Doc, c.Rec, 110).CobrancaId;
        const QByteArray chave = LerArquivo(ArquivoChaveLocal());
        QVERIFY(QFile::remove(ArquivoChaveLocal()));
        const TRecebimento rec = CarregarRecebimento();
        QVERIFY(rec.MpTokenIlegivel);
        const qsizetype pedidos = c.Mp.Requisicoes().size();

        int chamadas = 0;
        const TAoConferir ao = [&chamadas](const QList<TPagamentoRecebido>& l) {
            ++chamadas;
            QVERIFY(l.isEmpty());
        };
        QCOMPARE(ConferirCobrancas(ao), TInicioConferencia::cfTokenIlegivel);
        QCOMPARE(ConferirCobrancas(ao, id), TInicioConferencia::cfTokenIlegivel);
        QCOMPARE(chamadas, 2);
        QCOMPARE(FalhasDaUltimaConferencia(), QStringList{MensagemTokenIlegivel()});
        QVERIFY(!ConferenciaEmAndamento());
        const TPixGerado g = GerarPixDocumento(c.Doc, rec, 110);
        QVERIFY(!g.Automatico);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(c.Doc, rec, 110));
        QCOMPARE(g.Falha, MensagemTokenIlegivel());
        const TResultadoCli r = RodarCli({QStringLiteral("--banco"), c.Banco.Arquivo(),
                                          QStringLiteral("cobrancas"), QStringLiteral("conferir")},
                                         c.Banco.Ambiente().Pasta());
        QCOMPARE(r.Codigo, 1);
        QCOMPARE(r.Erro, QStringLiteral("falha: ") + MensagemTokenIlegivel() + QLatin1Char('\n'));
        QCOMPARE(c.Mp.Requisicoes().size(), pedidos);
        QCOMPARE(StatusCobranca(id), QStringLiteral("pendente"));

        // a chave volta: a cobrança é conferida e lançada
        QFile f(ArquivoChaveLocal());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(chave);
        f.close();
        c.Mp.Responder("GET", "/v1/orders/ORD1",
                       TRespostaHttp::Json(Pedido("ORD1", "processed", "accredited", "110.00")));
        QCOMPARE(Conferir().size(), 1);
        QVERIFY(FalhasDaUltimaConferencia().isEmpty());

        // sem nada pendente e com o Mercado Pago desligado, a chave perdida não atrapalha ninguém
        QVERIFY(QFile::remove(ArquivoChaveLocal()));
        (*c.Banco).Exec(QStringLiteral("UPDATE recebimento SET mp_ativo = 0"));
        QCOMPARE(ConferirCobrancas(ao), TInicioConferencia::cfNadaAConferir);
        QVERIFY(FalhasDaUltimaConferencia().isEmpty());
    }

    // Uma conferência completa de cada vez; a de uma cobrança só pode correr ao lado, e o mesmo
    // pagamento visto pelas duas é lançado uma vez.
    void concorrencia() {
        TCenario c;
        c.Doc.ValorPago = 0;
        (*c.Banco).Exec(QStringLiteral("UPDATE documento SET valor_pago = NULL WHERE id = :id"), {c.Doc.Id});
        const int id = GerarPixDocumento(c.Doc, c.Rec, 110).CobrancaId;
        TRespostaHttp lenta = TRespostaHttp::Json(Pedido("ORD1", "processed", "accredited", "33.333"));
        lenta.AtrasoMs = 300;
        c.Mp.Responder("GET", "/v1/orders/ORD1", lenta);

        int chamadas = 0;
        QList<TPagamentoRecebido> todos;
        auto ao = [&](const QList<TPagamentoRecebido>& l) {
            ++chamadas;
            todos += l;
        };
        ConferirCobrancas(ao, 0);
        QVERIFY(ConferenciaEmAndamento());
        ConferirCobrancas(ao, 0);  // segunda completa: ignorada, sem callback
        ConferirCobrancas(ao, id); // a da cobrança: corre ao lado
        QTRY_COMPARE_WITH_TIMEOUT(chamadas, 2, 10000);
        QTest::qWait(200);
        QCOMPARE(chamadas, 2);
        QVERIFY(!ConferenciaEmAndamento());
        QCOMPARE(todos.size(), 1);
        QCOMPARE(c.Sql(QStringLiteral("SELECT valor_pago FROM documento WHERE id = :id"), {c.Doc.Id}),
                 QStringLiteral("33,33")); // arredondado a centavos pelo banco
        QCOMPARE(StatusCobranca(id), QStringLiteral("pago"));
        TPagamentoRecebido r;
        QVERIFY(!RegistrarPagamento(id, 10, kAgora, r));
        QCOMPARE(CarregarDocumento(c.Doc.Id).ValorPago, 33.33);
    }

    void linha_de_comando() {
        TCenario c;
        const int id = GerarPixDocumento(c.Doc, c.Rec, 110).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1",
                       TRespostaHttp::Json(Pedido("ORD1", "processed", "accredited", "110.00")));
        const QStringList conferir = {QStringLiteral("--banco"), c.Banco.Arquivo(),
                                      QStringLiteral("cobrancas"), QStringLiteral("conferir")};
        TResultadoCli r = RodarCli(conferir, c.Banco.Ambiente().Pasta());
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Saida, QStringLiteral("PED-0001\tR$ 110,00\n"));
        QCOMPARE(StatusCobranca(id), QStringLiteral("pago"));
        r = RodarCli(conferir, c.Banco.Ambiente().Pasta());
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Saida, QString());
    }

    // O token chega pela entrada padrão, pelo ambiente ou do banco; nunca como texto na linha de
    // comando, e nenhuma mensagem o repete.
    void linha_de_comando_token() {
        TCenario c;
        const QString pasta = c.Banco.Ambiente().Pasta();
        const QStringList base = {QStringLiteral("--banco"), c.Banco.Arquivo(), QStringLiteral("mp"),
                                  QStringLiteral("conta")};
        auto contas = [&c] {
            int n = 0;
            for (const TRequisicaoHttp& q : c.Mp.Requisicoes())
                n += q.Caminho == "/users/me";
            return n;
        };
        c.Mp.Responder("GET", "/users/me", TRespostaHttp::Json(R"({"id":2987654321,"nickname":"LOJA"})"));
        TResultadoCli r = RodarCli(base + QStringList{QStringLiteral("--token"), QStringLiteral("-")}, pasta,
                                   kTokenTeste.toUtf8() + "\n");
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Saida, QStringLiteral("LOJA\n"));
        r = RodarCli(base, pasta, {}, {{QStringLiteral("FILAVANTO_MP_TOKEN"), kTokenTeste}});
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Saida, QStringLiteral("LOJA\n"));
        r = RodarCli(base, pasta); // o token salvo do cenário
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Saida, QStringLiteral("LOJA\n"));
        QCOMPARE(contas(), 3);

        // o texto do token como argumento é recusado sem chamar o Mercado Pago nem repeti-lo
        for (const QStringList& args :
             {base + QStringList{QStringLiteral("--token"), kTokenTeste}, base + QStringList{kTokenTeste}}) {
            r = RodarCli(args, pasta);
            QCOMPARE(r.Codigo, 2);
            QVERIFY2(!r.Erro.contains(kTokenTeste) && !r.Saida.contains(kTokenTeste), qPrintable(r.Erro));
        }
        QCOMPARE(contas(), 3);

        c.Mp.Responder("GET", "/users/me", TRespostaHttp::Json(R"({"message":"invalid token"})", 401));
        r = RodarCli(base + QStringList{QStringLiteral("--token"), QStringLiteral("-")}, pasta,
                     kTokenTeste.toUtf8());
        QCOMPARE(r.Codigo, 1);
        QVERIFY(r.Erro.startsWith(QStringLiteral("O Mercado Pago não aceitou a chave.")));
        QVERIFY(!r.Erro.contains(kTokenTeste) && !r.Saida.contains(kTokenTeste));
        r = RodarCli(base + QStringList{QStringLiteral("--token"), QStringLiteral("-")}, pasta, "\n");
        QCOMPARE(r.Codigo, 2);
    }

    // Uma consulta que falha deixa a cobrança pendente e guarda o motivo; a linha de comando o
    // mostra e sai com 1.
    void falha_de_consulta_deixa_pendente() {
        TCenario c;
        const int id = GerarPixDocumento(c.Doc, c.Rec, 110).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1", TRespostaHttp::Texto(500, QByteArray()));
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(StatusCobranca(id), QStringLiteral("pendente"));
        QCOMPARE(FalhasDaUltimaConferencia().size(), 1);
        QVERIFY2(FalhasDaUltimaConferencia().first().startsWith(QStringLiteral("Cobrança %1: ").arg(id)),
                 qPrintable(FalhasDaUltimaConferencia().first()));
        QVERIFY(FalhasDaUltimaConferencia().first().size() > QStringLiteral("Cobrança 1: ").size());
        const TResultadoCli r = RodarCli({QStringLiteral("--banco"), c.Banco.Arquivo(),
                                          QStringLiteral("cobrancas"), QStringLiteral("conferir")},
                                         c.Banco.Ambiente().Pasta());
        QCOMPARE(r.Codigo, 1);
        QCOMPARE(r.Saida, QString());
        QVERIFY2(r.Erro.startsWith(QStringLiteral("falha: Cobrança %1: ").arg(id)), qPrintable(r.Erro));
        QCOMPARE(StatusCobranca(id), QStringLiteral("pendente"));
    }

    // Um servidor que manda um byte a cada pouco rearma o prazo de resposta a cada byte: a troca
    // inteira tem teto, e a cobrança cai no código estático com a falha, sem o token.
    void criacao_com_servidor_gotejando_tem_teto() {
        TCenario c;
        DefinirTemposMP({2000, 1000, 2500});
        TRespostaHttp gotas = TRespostaHttp::Json(Pedido("ORD9", "action_required", "waiting_transfer"), 201);
        gotas.PedacoRitmo = 1;
        gotas.IntervaloRitmoMs = 300; // ~ 1 min para o corpo inteiro
        c.Mp.Responder("POST", "/v1/orders", gotas);
        QElapsedTimer relogio;
        relogio.start();
        const TPixGerado g = GerarPixDocumento(c.Doc, c.Rec, 110);
        QVERIFY2(relogio.elapsed() < 6000, qPrintable(QString::number(relogio.elapsed())));
        QVERIFY(!g.Automatico);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(c.Doc, c.Rec, 110));
        QVERIFY2(g.Falha.contains(QStringLiteral("tempo esgotado")), qPrintable(g.Falha));
        QVERIFY(!g.Falha.contains(kTokenTeste));
        QCOMPARE(c.Sql(QStringLiteral("SELECT COUNT(*) FROM cobranca")), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TesteCobranca)
#include "teste_cobranca.moc"
