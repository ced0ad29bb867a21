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

// Um pedido com o código "PIX-" + número, no formato de tests/suporte/mercadopago_falso.h (a transação
// acompanha o pedido: processada no pago, o mesmo status nos outros).
QByteArray Pedido(const QByteArray& id, const QByteArray& status, const QByteArray& detalhe,
                  const QByteArray& pago = "0.00",
                  const QByteArray& atualizado = "2026-12-14T12:00:00.000-03:00") {
    TPedidoFalsoMP p;
    p.Id = id;
    p.Status = status;
    p.Detalhe = detalhe;
    p.StatusTransacao = status == "processed" ? QByteArray("processed") : status;
    p.DetalheTransacao = detalhe;
    p.Pago = pago;
    p.Atualizado = atualizado;
    p.CopiaECola = "PIX-" + id;
    p.Expira.clear(); // vale a validade pedida
    return p.Json();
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
        DefinirTemposMP({{2000, 3000, 30000}});
        Rec = RecebimentoPixDeTeste(comMp);
        SalvarRecebimento(*Banco, Rec);
        Rec = CarregarRecebimento(*Banco);
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome, email) VALUES ('Ana', :e)"), {email});
        Doc = NovoDocumento(*Banco, TipoPedido);
        Doc.ClienteId = static_cast<int>((*Banco).UltimoId());
        Doc.Embalagem = 0;
        TItemDoc i;
        i.Descricao = QStringLiteral("Vaso");
        i.P = NovoParams();
        i.P.Extras = 110;
        Doc.Itens = {i};
        SalvarDocumento(*Banco, Doc);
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
        *Banco,
        [&](const QList<TPagamentoRecebido>& l) {
            chamou = true;
            lista = l;
        },
        cobranca);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(chamou, 10000); }();
    return lista;
}

// Quantas consultas (GET) o pedido recebeu.
int Consultas(const TServidorHttp& mp, const QByteArray& pedido) {
    int n = 0;
    for (const TRequisicaoHttp& r : mp.Requisicoes())
        n += r.Metodo == "GET" && r.Caminho == "/v1/orders/" + pedido;
    return n;
}

TRespostaHttp Resposta(const TPedidoFalsoMP& p, int status = 200) {
    return TRespostaHttp::Json(p.Json(), status);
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
        const TPixGerado a = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110);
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
        QCOMPARE(GerarPixDocumento(*Banco, c.Doc, c.Rec, 110.004).CobrancaId, a.CobrancaId);
        QCOMPARE(c.Criados.load(), 1);
        // um centavo a mais: outra cobrança
        const TPixGerado b = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110.01);
        QVERIFY(b.CobrancaId != a.CobrancaId);
        QCOMPARE(c.Criados.load(), 2);
        // faltando menos de 12 h para vencer: cria outra em vez de mostrar uma que vai vencer
        DefinirRelogio([] { return kAgora.addDays(7).addSecs(-11 * 3600); });
        QVERIFY(GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId != a.CobrancaId);
        QCOMPARE(c.Criados.load(), 3);
    }

    void sem_mercado_pago_ou_com_falha() {
        TCenario c(true, QStringLiteral("sem-email"));
        // documento não salvo: nunca vai ao Mercado Pago
        TDocumento novo = c.Doc;
        novo.Id = 0;
        TPixGerado g = GerarPixDocumento(*Banco, novo, c.Rec, 110);
        QVERIFY(!g.Automatico);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(*Banco, novo, c.Rec, 110));
        QCOMPARE(c.Mp.Requisicoes().size(), 0);
        // 0,004 arredonda a 0: código estático sem valor
        g = GerarPixDocumento(*Banco, c.Doc, c.Rec, 0.004);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 0));
        QVERIFY(!g.Codigo.contains(QStringLiteral("5404")));
        QCOMPARE(c.Mp.Requisicoes().size(), 0);

        // falha na criação: código da chave da loja e a mensagem guardada
        c.Mp.Responder("POST", "/v1/orders", TRespostaHttp::Json(R"({"message":"invalid amount"})", 400));
        g = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110);
        QVERIFY(!g.Automatico);
        QCOMPARE(g.CobrancaId, 0);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 110));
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
        QVERIFY(GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).Codigo.isEmpty());
    }

    void conferencia() {
        TCenario c;
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        const int outra = GerarPixDocumento(*Banco, c.Doc, c.Rec, 50).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1",
                       TRespostaHttp::Json(Pedido("ORD1", "action_required", "waiting_transfer")));
        c.Mp.Responder("GET", "/v1/orders/ORD2", TRespostaHttp::Json(Pedido("ORD2", "canceled", "expired")));
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pendente"));
        QCOMPARE(StatusCobranca(*Banco, outra), QStringLiteral("cancelado"));
        QVERIFY(!ConferenciaEmAndamento());

        // pago sem o total pago nem a hora (como order_process.json da sdk-php): o total, agora
        c.Mp.Responder(
            "GET", "/v1/orders/ORD1",
            TRespostaHttp::Json(
                R"({"id":"ORD1","status":"processed","status_detail":"processed","total_amount":"110.00"})"));
        const QList<TPagamentoRecebido> l = Conferir();
        QCOMPARE(l.size(), 1);
        QCOMPARE(l.first().Codigo, QStringLiteral("PED-0001"));
        QCOMPARE(l.first().Valor, 110.0);
        QCOMPARE(l.first().DocumentoId, c.Doc.Id);
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pago"));
        QCOMPARE(c.Sql(QStringLiteral("SELECT pago_em FROM cobranca WHERE id = :id"), {id}),
                 QStringLiteral("2026-12-14 10:00:00"));
        QCOMPARE(CarregarDocumento(*Banco, c.Doc.Id).ValorPago, 110.0);
        // conferir de novo: nada muda (só pendentes são consultadas)
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(CarregarDocumento(*Banco, c.Doc.Id).ValorPago, 110.0);
        QCOMPARE(StatusCobranca(*Banco, 999), QString());
    }

    void vencimento_e_token() {
        TCenario c;
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        // O Mercado Pago ainda diz aguardando (o "expired" dele vence na hora, ver respostas_do_pedido):
        // 30 minutos depois do vencimento, ainda pendente; 61, vencida pela regra daqui
        c.Mp.Responder("GET", "/v1/orders/ORD1",
                       TRespostaHttp::Json(Pedido("ORD1", "action_required", "waiting_transfer")));
        DefinirRelogio([] { return kAgora.addDays(7).addSecs(30 * 60); });
        Conferir();
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pendente"));
        DefinirRelogio([] { return kAgora.addDays(7).addSecs(61 * 60); });
        Conferir();
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("expirado"));

        // Mercado Pago desligado mas token guardado: a conferência continua
        DefinirRelogio([] { return kAgora; });
        c.Rec.MpAtivo = true;
        const int nova = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        c.Rec.MpAtivo = false;
        SalvarRecebimento(*Banco, c.Rec);
        c.Mp.Responder("GET", "/v1/orders/ORD2",
                       TRespostaHttp::Json(Pedido("ORD2", "processed", "accredited", "110.00")));
        QCOMPARE(Conferir().size(), 1);
        QCOMPARE(StatusCobranca(*Banco, nova), QStringLiteral("pago"));

        // sem token: só vence as antigas e chama AoTerminar com a lista vazia, sem rede
        c.Rec.MpToken.clear();
        SalvarRecebimento(*Banco, c.Rec);
        const int cobrancas = static_cast<int>(
            ValorParaInteiro((*c.Banco).Escalar(QStringLiteral("SELECT COUNT(*) FROM cobranca"))));
        const TPixGerado estatico =
            GerarPixDocumento(*Banco, c.Doc, c.Rec, 1); // sem MP: estático, nenhuma cobrança
        QCOMPARE(estatico.Codigo, PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 1));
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
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        const QByteArray chave = LerArquivo(ArquivoChaveLocal());
        QVERIFY(QFile::remove(ArquivoChaveLocal()));
        const TRecebimento rec = CarregarRecebimento(*Banco);
        QVERIFY(rec.MpTokenIlegivel);
        const qsizetype pedidos = c.Mp.Requisicoes().size();

        int chamadas = 0;
        const TAoConferir ao = [&chamadas](const QList<TPagamentoRecebido>& l) {
            ++chamadas;
            QVERIFY(l.isEmpty());
        };
        QCOMPARE(ConferirCobrancas(*Banco, ao), TInicioConferencia::cfTokenIlegivel);
        QCOMPARE(ConferirCobrancas(*Banco, ao, id), TInicioConferencia::cfTokenIlegivel);
        QCOMPARE(chamadas, 2);
        QCOMPARE(FalhasDaUltimaConferencia(), QStringList{MensagemTokenIlegivel()});
        QVERIFY(!ConferenciaEmAndamento());
        const TPixGerado g = GerarPixDocumento(*Banco, c.Doc, rec, 110);
        QVERIFY(!g.Automatico);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(*Banco, c.Doc, rec, 110));
        QCOMPARE(g.Falha, MensagemTokenIlegivel());
        const TResultadoCli r = RodarCli({QStringLiteral("--banco"), c.Banco.Arquivo(),
                                          QStringLiteral("cobrancas"), QStringLiteral("conferir")},
                                         c.Banco.Ambiente().Pasta());
        QCOMPARE(r.Codigo, 1);
        QCOMPARE(r.Erro, QStringLiteral("falha: ") + MensagemTokenIlegivel() + QLatin1Char('\n'));
        QCOMPARE(c.Mp.Requisicoes().size(), pedidos);
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pendente"));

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
        QCOMPARE(ConferirCobrancas(*Banco, ao), TInicioConferencia::cfNadaAConferir);
        QVERIFY(FalhasDaUltimaConferencia().isEmpty());
    }

    // Uma conferência completa de cada vez; a de uma cobrança só pode correr ao lado, e o mesmo
    // pagamento visto pelas duas é lançado uma vez.
    void concorrencia() {
        TCenario c;
        c.Doc.ValorPago = 0;
        (*c.Banco).Exec(QStringLiteral("UPDATE documento SET valor_pago = NULL WHERE id = :id"), {c.Doc.Id});
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        TRespostaHttp lenta = TRespostaHttp::Json(Pedido("ORD1", "processed", "accredited", "33.333"));
        lenta.AtrasoMs = 300;
        c.Mp.Responder("GET", "/v1/orders/ORD1", lenta);

        int chamadas = 0;
        QList<TPagamentoRecebido> todos;
        auto ao = [&](const QList<TPagamentoRecebido>& l) {
            ++chamadas;
            todos += l;
        };
        ConferirCobrancas(*Banco, ao, 0);
        QVERIFY(ConferenciaEmAndamento());
        ConferirCobrancas(*Banco, ao, 0);  // segunda completa: ignorada, sem callback
        ConferirCobrancas(*Banco, ao, id); // a da cobrança: corre ao lado
        QTRY_COMPARE_WITH_TIMEOUT(chamadas, 2, 10000);
        QTest::qWait(200);
        QCOMPARE(chamadas, 2);
        QVERIFY(!ConferenciaEmAndamento());
        QCOMPARE(todos.size(), 1);
        QCOMPARE(c.Sql(QStringLiteral("SELECT valor_pago FROM documento WHERE id = :id"), {c.Doc.Id}),
                 QStringLiteral("33,33")); // arredondado a centavos pelo banco
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pago"));
        TPagamentoRecebido r;
        QVERIFY(!RegistrarPagamento(*Banco, id, 10, kAgora, r));
        QCOMPARE(CarregarDocumento(*Banco, c.Doc.Id).ValorPago, 33.33);
    }

    void linha_de_comando() {
        TCenario c;
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1",
                       TRespostaHttp::Json(Pedido("ORD1", "processed", "accredited", "110.00")));
        const QStringList conferir = {QStringLiteral("--banco"), c.Banco.Arquivo(),
                                      QStringLiteral("cobrancas"), QStringLiteral("conferir")};
        TResultadoCli r = RodarCli(conferir, c.Banco.Ambiente().Pasta());
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Saida, QStringLiteral("PED-0001\tR$ 110,00\n"));
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pago"));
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
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1", TRespostaHttp::Texto(500, QByteArray()));
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pendente"));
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
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pendente"));
    }

    // Um servidor que manda um byte a cada pouco rearma o prazo de resposta a cada byte: a troca
    // inteira tem teto, e a cobrança cai no código estático com a falha, sem o token.
    void criacao_com_servidor_gotejando_tem_teto() {
        TCenario c;
        DefinirTemposMP({{2000, 1000, 2500}});
        TRespostaHttp gotas = TRespostaHttp::Json(Pedido("ORD9", "action_required", "waiting_transfer"), 201);
        gotas.PedacoRitmo = 1;
        gotas.IntervaloRitmoMs = 300; // ~ 1 min para o corpo inteiro
        c.Mp.Responder("POST", "/v1/orders", gotas);
        QElapsedTimer relogio;
        relogio.start();
        const TPixGerado g = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110);
        QVERIFY2(relogio.elapsed() < 6000, qPrintable(QString::number(relogio.elapsed())));
        QVERIFY(!g.Automatico);
        QCOMPARE(g.Codigo, PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 110));
        QVERIFY2(g.Falha.contains(QStringLiteral("tempo esgotado")), qPrintable(g.Falha));
        QVERIFY(!g.Falha.contains(kTokenTeste));
        QCOMPARE(c.Sql(QStringLiteral("SELECT COUNT(*) FROM cobranca")), QStringLiteral("0"));
    }

    // A resposta do pedido -> o estado da cobrança, o valor lançado, o motivo guardado e a resposta
    // recusada. Cada forma segue uma fonte pública (ver tests/suporte/mercadopago_falso.h); a
    // cobrança é de R$ 110,00, ORD1.
    void respostas_do_pedido_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<double>("lancado");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("falha");
        const auto pago = [](const std::function<void(TPedidoFalsoMP&)>& mudar) {
            TPedidoFalsoMP p = PedidoPixPago("ORD1");
            mudar(p);
            return p.Json();
        };
        const QString pendente = QStringLiteral("pendente");
        QTest::newRow("processed/accredited")
            << pago([](auto&) {}) << QStringLiteral("pago") << 110.0 << QString() << QString();
        QTest::newRow("processed/processed")
            << pago([](TPedidoFalsoMP& p) { p.Detalhe = p.DetalheTransacao = "processed"; })
            << QStringLiteral("pago") << 110.0 << QString() << QString();
        QTest::newRow("processed/fully_processed, sem transações") << pago([](TPedidoFalsoMP& p) {
            p.Detalhe = "fully_processed";
            p.SemTransacoes = true;
        }) << QStringLiteral("pago") << 110.0 << QString() << QString();
        QTest::newRow("processed/fully_processed, transação accredited")
            << pago([](TPedidoFalsoMP& p) { p.Detalhe = "fully_processed"; }) << QStringLiteral("pago")
            << 110.0 << QString() << QString();
        QTest::newRow("processed/partially_refunded") << pago([](TPedidoFalsoMP& p) {
            p.Detalhe = "partially_refunded";
            p.Estornos = {"25.00"};
        }) << QStringLiteral("pago") << 110.0 << QString()
                                                      << QString();
        QTest::newRow("processado, transação ainda aguardando") << pago([](TPedidoFalsoMP& p) {
            p.StatusTransacao = "action_required";
            p.DetalheTransacao = "waiting_transfer";
        }) << pendente << 0.0 << QString() << QString();
        QTest::newRow("processed/refunded")
            << pago([](TPedidoFalsoMP& p) { p.Detalhe = "refunded"; }) << QStringLiteral("estornado") << 0.0
            << QStringLiteral("refunded") << QString();
        QTest::newRow("refunded/refunded") << pago([](TPedidoFalsoMP& p) {
            p.Status = p.Detalhe = p.StatusTransacao = p.DetalheTransacao = "refunded";
            p.Estornos = {"110.00"};
        }) << QStringLiteral("estornado") << 0.0
                                           << QStringLiteral("refunded") << QString();
        QTest::newRow("canceled/order_canceled") << pago([](TPedidoFalsoMP& p) {
            p.Status = p.StatusTransacao = "canceled";
            p.Detalhe = p.DetalheTransacao = "order_canceled";
            p.Pago.clear();
        }) << QStringLiteral("cancelado") << 0.0 << QStringLiteral("order_canceled")
                                                 << QString();
        QTest::newRow("cancelled") << pago([](TPedidoFalsoMP& p) {
            p.Status = p.StatusTransacao = "cancelled";
            p.Detalhe = p.DetalheTransacao = "cancelled";
        }) << QStringLiteral("cancelado")
                                   << 0.0 << QStringLiteral("cancelled") << QString();
        QTest::newRow("expired/expired, na hora") << pago([](TPedidoFalsoMP& p) {
            p.Status = p.Detalhe = p.StatusTransacao = p.DetalheTransacao = "expired";
        }) << QStringLiteral("expirado") << 0.0 << QStringLiteral("expired")
                                                  << QString();
        QTest::newRow("failed, transação invalid_card_token") << pago([](TPedidoFalsoMP& p) {
            p.Status = p.Detalhe = p.StatusTransacao = "failed";
            p.DetalheTransacao = "invalid_card_token";
        }) << QStringLiteral("falhou") << 0.0 << QStringLiteral("invalid_card_token")
                                                              << QString();
        QTest::newRow("action_required/waiting_transfer")
            << PedidoPixAguardando("ORD1").Json() << pendente << 0.0 << QString() << QString();
        QTest::newRow("processing/in_process") << pago([](TPedidoFalsoMP& p) {
            p.Status = p.StatusTransacao = "processing";
            p.Detalhe = p.DetalheTransacao = "in_process";
        }) << pendente << 0.0 << QString() << QString();
        QTest::newRow("created/created") << pago([](TPedidoFalsoMP& p) {
            p.Status = p.Detalhe = p.StatusTransacao = p.DetalheTransacao = "created";
        }) << pendente << 0.0 << QString()
                                         << QString();
        // As respostas pagas que não batem com a cobrança: nada lançado, o motivo gravado.
        const QString nada = QStringLiteral("; nada foi lançado");
        QTest::newRow("pago muito acima")
            << pago([](TPedidoFalsoMP& p) { p.Pago = "99999.99"; }) << pendente << 0.0 << QString()
            << QStringLiteral("o valor pago (R$ 99.999,99) passa do valor da "
                              "cobrança (R$ 110,00)") +
                   nada;
        QTest::newRow("um centavo acima") << pago([](TPedidoFalsoMP& p) { p.Pago = "110.01"; })
                                          << QStringLiteral("pago") << 110.01 << QString() << QString();
        QTest::newRow("dois centavos acima")
            << pago([](TPedidoFalsoMP& p) { p.Pago = "110.02"; }) << pendente << 0.0 << QString()
            << QStringLiteral("o valor pago (R$ 110,02) passa do valor da cobrança (R$ 110,00)") + nada;
        QTest::newRow("pago a menos") << pago([](TPedidoFalsoMP& p) { p.Pago = "50.00"; })
                                      << QStringLiteral("pago") << 50.0 << QString() << QString();
        QTest::newRow("outro pedido")
            << pago([](TPedidoFalsoMP& p) { p.Id = "ORD2"; }) << pendente << 0.0 << QString()
            << QStringLiteral("a resposta é do pedido ORD2, não do ORD1") + nada;
        QTest::newRow("NaN") << pago([](TPedidoFalsoMP& p) { p.Pago = "NaN"; }) << pendente << 0.0
                             << QString() << QStringLiteral("o valor pago veio inválido (NaN)") + nada;
        QTest::newRow("negativo") << pago([](TPedidoFalsoMP& p) { p.Pago = "-5.00"; }) << pendente << 0.0
                                  << QString() << QStringLiteral("o valor pago veio inválido (-5.00)") + nada;
        QTest::newRow("zero") << pago([](TPedidoFalsoMP& p) { p.Pago = p.Total = "0"; }) << pendente << 0.0
                              << QString() << QStringLiteral("o valor pago veio inválido (0)") + nada;
        QTest::newRow("outra moeda") << pago([](TPedidoFalsoMP& p) { p.Moeda = "USD"; }) << pendente << 0.0
                                     << QString()
                                     << QStringLiteral("o valor pago veio em USD, não em reais") + nada;
        QTest::newRow("em reais") << pago([](TPedidoFalsoMP& p) { p.Moeda = "BRL"; })
                                  << QStringLiteral("pago") << 110.0 << QString() << QString();
    }
    void respostas_do_pedido() {
        QFETCH(QByteArray, resposta);
        QFETCH(QString, estado);
        QFETCH(double, lancado);
        QFETCH(QString, motivo);
        QFETCH(QString, falha);
        TCenario c;
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1", TRespostaHttp::Json(resposta));
        const QList<TPagamentoRecebido> l = Conferir();
        QCOMPARE(StatusCobranca(*Banco, id), estado);
        QCOMPARE(CarregarDocumento(*Banco, c.Doc.Id).ValorPago, lancado);
        QCOMPARE(l.size(), lancado > 0 ? 1 : 0);
        QCOMPARE(c.Sql(QStringLiteral("SELECT COALESCE(motivo, '') FROM cobranca WHERE id = :id"), {id}),
                 motivo);
        QCOMPARE(c.Sql(QStringLiteral("SELECT COALESCE(falha, '') FROM cobranca WHERE id = :id"), {id}),
                 falha);
        QCOMPARE(FalhasDaUltimaConferencia(),
                 falha.isEmpty() ? QStringList()
                                 : QStringList{QStringLiteral("Cobrança %1: %2").arg(id).arg(falha)});
    }

    // A resposta que não bate com a cobrança sai no stderr do filavanto-cli (saída 1), sem nada lançado.
    void linha_de_comando_resposta_recusada() {
        TCenario c;
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1", Resposta(PedidoPixPago("ORD1", "99999.99")));
        const TResultadoCli r = RodarCli({QStringLiteral("--banco"), c.Banco.Arquivo(),
                                          QStringLiteral("cobrancas"), QStringLiteral("conferir")},
                                         c.Banco.Ambiente().Pasta());
        QCOMPARE(r.Codigo, 1);
        QCOMPARE(r.Saida, QString());
        QCOMPARE(r.Erro, QStringLiteral("falha: Cobrança %1: o valor pago (R$ 99.999,99) passa do valor da "
                                        "cobrança (R$ 110,00); nada foi lançado\n")
                             .arg(id));
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pendente"));
        QCOMPARE(CarregarDocumento(*Banco, c.Doc.Id).ValorPago, 0.0);
    }

    // Criação assíncrona (processing/in_process, sem o código): a cobrança é guardada e o pedido buscado
    // de novo até o código aparecer; sem ele até o teto, o Pix sai da chave da loja e o pedido continua
    // conferido, e um pagamento a ele é lançado.
    void criacao_assincrona() {
        TCenario c;
        DefinirTemposMP({{2000, 3000, 2500}, 50});
        const auto processando = [](const QByteArray& id) {
            TPedidoFalsoMP p;
            p.Id = id;
            p.Status = p.StatusTransacao = "processing";
            p.Detalhe = p.DetalheTransacao = "in_process";
            return p;
        };
        QByteArray proximo = "ORD9";
        c.Mp.Responder("POST", "/v1/orders",
                       [&](const TRequisicaoHttp&) { return Resposta(processando(proximo), 201); });
        // a primeira busca ainda em processamento, a segunda aguardando o Pix, com o código
        std::atomic<int> buscas = 0;
        c.Mp.Responder("GET", "/v1/orders/ORD9", [&](const TRequisicaoHttp&) {
            return ++buscas == 1 ? Resposta(processando("ORD9")) : Resposta(PedidoPixAguardando("ORD9"));
        });
        const TPixGerado g = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110);
        QVERIFY2(g.Automatico, qPrintable(g.Falha));
        QCOMPARE(g.Codigo, QStringLiteral("00020126PIX-ORD9"));
        QCOMPARE(int(buscas), 2);
        QCOMPARE(c.Sql(QStringLiteral(
                           "SELECT externo_id || '|' || status || '|' || qr_code FROM cobranca WHERE id "
                           "= :id"),
                       {g.CobrancaId}),
                 QStringLiteral("ORD9|pendente|00020126PIX-ORD9"));

        // o código nunca chega: no teto, a chave da loja, e o pedido fica guardado e conferido
        proximo = "ORD10";
        c.Mp.Responder("GET", "/v1/orders/ORD10", Resposta(processando("ORD10")));
        QElapsedTimer relogio;
        relogio.start();
        const TPixGerado e = GerarPixDocumento(*Banco, c.Doc, c.Rec, 100);
        QVERIFY2(relogio.elapsed() < 6000, qPrintable(QString::number(relogio.elapsed())));
        QVERIFY(!e.Automatico);
        QCOMPARE(e.Tipo, TFalhaPix::fpSemCodigo);
        QCOMPARE(e.Codigo, PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 100));
        QVERIFY(e.Falha.startsWith(QStringLiteral("O Mercado Pago ainda não gerou o código Pix")));
        QVERIFY(Consultas(c.Mp, "ORD10") >= 2);
        const QString ord10 =
            QStringLiteral("SELECT status || '|' || COALESCE(qr_code, '') || '|' || valor FROM "
                           "cobranca WHERE externo_id = 'ORD10'");
        QCOMPARE(c.Sql(ord10), QStringLiteral("pendente||100.0"));
        c.Mp.Responder("GET", "/v1/orders/ORD10", Resposta(PedidoPixPago("ORD10", "100.00")));
        const QList<TPagamentoRecebido> l = Conferir();
        QCOMPARE(l.size(), 1);
        QCOMPARE(l.first().Valor, 100.0);
        QCOMPARE(c.Sql(ord10), QStringLiteral("pago||100.0"));
    }

    // 402 na criação: o pedido (quando o corpo o traz) fica registrado como "falhou" com o motivo do
    // Mercado Pago, fora da conferência, e o Pix sai da chave da loja dizendo o motivo.
    void recusa_na_criacao_data() {
        QTest::addColumn<QByteArray>("pedido");
        QTest::newRow("com o número do pedido") << QByteArray("ORD01JQ4S4KY8HWQ6NA5PXB65B3D3");
        QTest::newRow("sem o número") << QByteArray();
    }
    void recusa_na_criacao() {
        QFETCH(QByteArray, pedido);
        TCenario c;
        c.Mp.Responder("POST", "/v1/orders",
                       TRespostaHttp::Json(RecusaMercadoPago(pedido, "high_risk"), 402));
        const TPixGerado g = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110);
        QVERIFY(!g.Automatico);
        QCOMPARE(g.Tipo, TFalhaPix::fpRecusada);
        QCOMPARE(g.Falha, QStringLiteral("O Mercado Pago recusou a cobrança: high_risk."));
        QCOMPARE(g.Codigo, PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 110));
        QCOMPARE(
            c.Sql(QStringLiteral("SELECT group_concat(externo_id || '|' || status || '|' || motivo) FROM "
                                 "cobranca")),
            pedido.isEmpty() ? QString() : QString::fromLatin1(pedido) + QStringLiteral("|falhou|high_risk"));
        const qsizetype antes = c.Mp.Requisicoes().size();
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(c.Mp.Requisicoes().size(), antes);
    }

    // 429 e 5xx: a rodada para (a próxima cobrança fica para depois) e nada sai antes do Retry-After,
    // nem a conferência de uma cobrança só; sem Retry-After, a espera dobra e volta ao normal depois
    // de uma rodada boa.
    void espera_pedida_pelo_mercado_pago() {
        TCenario c;
        const int a = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        const int b = GerarPixDocumento(*Banco, c.Doc, c.Rec, 50).CobrancaId;
        TRespostaHttp muitas = TRespostaHttp::Json(R"({"message":"too many requests"})", 429);
        muitas.Cabecalhos.append({QByteArrayLiteral("Retry-After"), QByteArrayLiteral("90")});
        c.Mp.Responder("GET", "/v1/orders/ORD1", muitas);
        c.Mp.Responder("GET", "/v1/orders/ORD2", Resposta(PedidoPixPago("ORD2", "50.00")));
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(
            FalhasDaUltimaConferencia(),
            QStringList{QStringLiteral("Cobrança %1: O Mercado Pago pediu para esperar antes de consultar de "
                                       "novo (429).")
                            .arg(a)});
        QCOMPARE(Consultas(c.Mp, "ORD2"), 0);
        QCOMPARE(EsperaMercadoPagoMs(), 90000);
        int chamadas = 0;
        const TAoConferir contar = [&chamadas](const QList<TPagamentoRecebido>&) { ++chamadas; };
        DefinirRelogio([] { return kAgora.addSecs(89); });
        QCOMPARE(ConferirCobrancas(*Banco, contar), TInicioConferencia::cfAguardando);
        QCOMPARE(ConferirCobrancas(*Banco, contar, b), TInicioConferencia::cfAguardando);
        QCOMPARE(chamadas, 2);
        QCOMPARE(Consultas(c.Mp, "ORD1"), 1);
        QCOMPARE(Consultas(c.Mp, "ORD2"), 0);
        DefinirRelogio([] { return kAgora.addSecs(91); });
        c.Mp.Responder("GET", "/v1/orders/ORD1", Resposta(PedidoPixAguardando("ORD1")));
        QCOMPARE(Conferir().size(), 1);
        QCOMPARE(StatusCobranca(*Banco, b), QStringLiteral("pago"));
        QCOMPARE(EsperaMercadoPagoMs(), 0);

        // 503 sem Retry-After: 2 minutos, depois 4; uma rodada boa zera
        c.Mp.Responder("GET", "/v1/orders/ORD1", TRespostaHttp::Texto(503, "indisponível"));
        const auto em = [](int segundos) { DefinirRelogio([segundos] { return kAgora.addSecs(segundos); }); };
        em(200);
        Conferir();
        QCOMPARE(EsperaMercadoPagoMs(), 120000);
        em(321);
        Conferir();
        QCOMPARE(EsperaMercadoPagoMs(), 240000);
        c.Mp.Responder("GET", "/v1/orders/ORD1", Resposta(PedidoPixAguardando("ORD1")));
        em(562);
        Conferir();
        QCOMPARE(EsperaMercadoPagoMs(), 0);
        c.Mp.Responder("GET", "/v1/orders/ORD1", TRespostaHttp::Texto(502, "ruim"));
        em(563);
        Conferir();
        QCOMPARE(EsperaMercadoPagoMs(), 120000);
    }

    // Um Pix pago é olhado de novo uma vez por dia: o estorno parcial (sdk-php) e depois o total
    // (sdk-java) viram avisos do que mudou, uma vez cada, e linhas negativas no livro do documento, no dia
    // em que foram vistos e com o motivo; o valor recebido acompanha o livro; a cobrança estornada não é
    // mais consultada.
    void estorno_depois_do_pagamento() {
        TCenario c;
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        c.Mp.Responder("GET", "/v1/orders/ORD1", Resposta(PedidoPixPago("ORD1")));
        QCOMPARE(Conferir().size(), 1);
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(Consultas(c.Mp, "ORD1"), 1); // no mesmo dia, o pago não é consultado de novo

        TPedidoFalsoMP parcial = PedidoPixPago("ORD1");
        parcial.Detalhe = "partially_refunded";
        parcial.Estornos = {"25.00"};
        c.Mp.Responder("GET", "/v1/orders/ORD1", Resposta(parcial));
        const auto dia = [](int d) { DefinirRelogio([d] { return kAgora.addDays(d).addSecs(60); }); };
        dia(1);
        QList<TPagamentoRecebido> l = Conferir();
        QCOMPARE(l.size(), 1);
        QVERIFY(l.first().Estorno);
        QCOMPARE(l.first().Codigo, QStringLiteral("PED-0001"));
        QCOMPARE(l.first().Valor, 25.0);
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("pago"));
        QCOMPARE(CarregarDocumento(*Banco, c.Doc.Id).ValorPago, 85.0);
        dia(2);
        QVERIFY(Conferir().isEmpty()); // o mesmo estorno, de novo: nada

        TPedidoFalsoMP total = parcial;
        total.Status = total.Detalhe = total.StatusTransacao = total.DetalheTransacao = "refunded";
        total.Estornos = {"25.00", "85.00"};
        c.Mp.Responder("GET", "/v1/orders/ORD1", Resposta(total));
        dia(3);
        l = Conferir();
        QCOMPARE(l.size(), 1);
        QVERIFY(l.first().Estorno);
        QCOMPARE(l.first().Valor, 85.0);
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("estornado"));
        QCOMPARE(c.Sql(QStringLiteral("SELECT motivo || '|' || valor_estornado FROM cobranca WHERE id = :id"),
                       {id}),
                 QStringLiteral("refunded|110.0"));
        QCOMPARE(CarregarDocumento(*Banco, c.Doc.Id).ValorPago, 0.0);
        QCOMPARE(
            c.Sql(QStringLiteral("SELECT group_concat(data || '|' || valor || '|' || forma || '|' || origem "
                                 "|| '|' || cobranca_id || '|' || COALESCE(motivo, ''), ';') FROM (SELECT * "
                                 "FROM pagamento WHERE documento_id = :d ORDER BY id)"),
                  {c.Doc.Id}),
            QStringLiteral("%1|110.0|Pix Mercado Pago|conferencia|%4|;%2|-25.0|Pix Mercado Pago|conferencia|"
                           "%4|partially_refunded;%3|-85.0|Pix Mercado Pago|conferencia|%4|refunded")
                .arg(DataISO(kAgora.date()), DataISO(kAgora.date().addDays(1)),
                     DataISO(kAgora.date().addDays(3)))
                .arg(id));
        const int consultas = Consultas(c.Mp, "ORD1");
        dia(4);
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(Consultas(c.Mp, "ORD1"), consultas);
    }

    // A reconferência para na primeira falha (a outra paga fica para o dia seguinte), conta a falha
    // como a consulta do dia e só vai até 30 dias depois do pagamento.
    void reconferencia_para_na_falha_e_tem_prazo() {
        TCenario c;
        GerarPixDocumento(*Banco, c.Doc, c.Rec, 110);
        GerarPixDocumento(*Banco, c.Doc, c.Rec, 50);
        c.Mp.Responder("GET", "/v1/orders/ORD1", Resposta(PedidoPixPago("ORD1")));
        c.Mp.Responder("GET", "/v1/orders/ORD2", Resposta(PedidoPixPago("ORD2", "50.00")));
        QCOMPARE(Conferir().size(), 2);
        c.Mp.Responder("GET", "/v1/orders/ORD1", TRespostaHttp::Json(R"({"message":"not found"})", 404));
        DefinirRelogio([] { return kAgora.addDays(1).addSecs(60); });
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(FalhasDaUltimaConferencia().size(), 1);
        QCOMPARE(Consultas(c.Mp, "ORD1"), 2);
        QCOMPARE(Consultas(c.Mp, "ORD2"), 1);
        // na vez seguinte, só a que ficou: a que falhou já teve a consulta do dia
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(Consultas(c.Mp, "ORD1"), 2);
        QCOMPARE(Consultas(c.Mp, "ORD2"), 2);
        // passados 30 dias do pagamento (às 15 h UTC do dia 14, pela resposta), nenhuma é olhada
        DefinirRelogio([] { return kAgora.addDays(30).addSecs(6 * 3600); });
        QVERIFY(Conferir().isEmpty());
        QCOMPARE(Consultas(c.Mp, "ORD1"), 2);
        QCOMPARE(Consultas(c.Mp, "ORD2"), 2);
    }

    // O filavanto-cli mostra o estorno encontrado numa linha própria.
    void linha_de_comando_estorno() {
        TCenario c;
        const int id = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId;
        TPagamentoRecebido r;
        QVERIFY(RegistrarPagamento(*Banco, id, 110, kAgora, r));
        // o filavanto-cli tem o relógio do teste: pago ontem, olhado pela última vez há dois dias
        const QDateTime agora = Agora();
        (*c.Banco).Exec(
            QStringLiteral("UPDATE cobranca SET pago_em = :p, reconferido_em = :r WHERE id = :id"),
            {DataHoraTexto(agora.addDays(-1)), DataHoraTexto(agora.addDays(-2)), id});
        TPedidoFalsoMP estornado = PedidoPixPago("ORD1");
        estornado.Detalhe = "refunded";
        c.Mp.Responder("GET", "/v1/orders/ORD1", Resposta(estornado));
        const QStringList conferir = {QStringLiteral("--banco"), c.Banco.Arquivo(),
                                      QStringLiteral("cobrancas"), QStringLiteral("conferir")};
        TResultadoCli s = RodarCli(conferir, c.Banco.Ambiente().Pasta());
        QCOMPARE(s.Codigo, 0);
        QCOMPARE(s.Saida, QStringLiteral("estorno\tPED-0001\tR$ 110,00\n"));
        QCOMPARE(StatusCobranca(*Banco, id), QStringLiteral("estornado"));
        s = RodarCli(conferir, c.Banco.Ambiente().Pasta());
        QCOMPARE(s.Saida, QString());
    }

    // Modo de teste: o pagador que o Pix de teste aprova sozinho (APRO e o usuário de teste), e uma
    // cobrança de teste nunca é reaproveitada fora do modo de teste.
    void modo_de_teste() {
        TCenario c;
        c.Rec.MpTeste = true;
        c.Rec.MpTesteEmail = QStringLiteral(" test_user_br@testuser.com ");
        const TPixGerado t = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110);
        QVERIFY(t.Automatico);
        const QJsonObject pagador = QJsonDocument::fromJson(c.Mp.Requisicoes().last().Corpo)
                                        .object()
                                        .value(QStringLiteral("payer"))
                                        .toObject();
        QCOMPARE(pagador.value(QStringLiteral("email")).toString(),
                 QStringLiteral("test_user_br@testuser.com"));
        QCOMPARE(pagador.value(QStringLiteral("first_name")).toString(), QStringLiteral("APRO"));
        QCOMPARE(GerarPixDocumento(*Banco, c.Doc, c.Rec, 110).CobrancaId, t.CobrancaId);
        c.Rec.MpTeste = false;
        const TPixGerado p = GerarPixDocumento(*Banco, c.Doc, c.Rec, 110);
        QVERIFY(p.CobrancaId != t.CobrancaId);
        const QJsonObject real = QJsonDocument::fromJson(c.Mp.Requisicoes().last().Corpo)
                                     .object()
                                     .value(QStringLiteral("payer"))
                                     .toObject();
        QCOMPARE(real.keys(), QStringList{QStringLiteral("email")});
        QCOMPARE(real.value(QStringLiteral("email")).toString(), QStringLiteral("ana@exemplo.com"));
        // guardado e lido de volta
        TRecebimento r = c.Rec;
        r.MpTeste = true;
        r.MpTesteEmail = QStringLiteral("test_user_br@testuser.com");
        SalvarRecebimento(*Banco, r);
        QVERIFY(CarregarRecebimento(*Banco).MpTeste);
        QCOMPARE(CarregarRecebimento(*Banco).MpTesteEmail, QStringLiteral("test_user_br@testuser.com"));
    }
};

QTEST_GUILESS_MAIN(TesteCobranca)
#include "teste_cobranca.moc"
