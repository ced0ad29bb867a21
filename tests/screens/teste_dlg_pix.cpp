// Diálogo "Cobrar com Pix": valor sugerido e botões, QR, faixa de status, espera da digitação com o
// Mercado Pago, conferência da cobrança e a cópia do código.
#include "core/formatacao.h"
#include "payments/cobranca.h"
#include "platform/protecao.h"
#include "platform/relogio.h"
#include "screens/pagamentos/dlg_pix.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "tests/suporte/mercadopago_falso.h"
#include "tests/suporte/servidor_http.h"
#include "ui/botao.h"
#include "ui/card.h"
#include "ui/rotulo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Pedido do Mercado Pago, aguardando a transferência ou pago, no formato de
// tests/suporte/mercadopago_falso.h (as fontes de cada forma estão lá).
QByteArray Pedido(const QByteArray& id, const QByteArray& status, const QByteArray& pago = "0.00") {
    TPedidoFalsoMP p = status == "processed" ? PedidoPixPago(id, pago) : PedidoPixAguardando(id);
    p.Total = "110.00";
    return p.Json();
}

// Banco, chave Pix da loja (e Mercado Pago quando pedido) e um pedido salvo de R$ 110,00.
struct TCenario {
    TBancoTeste Banco;
    TServidorHttp Mp;
    TGravadorSistema Gravador;
    TDocumento Doc;
    TRecebimento Rec;
    std::atomic<int> Criados{0};

    explicit TCenario(bool comMp, double sinalPct = 0) {
        DefinirRelogio([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
        qputenv("FILAVANTO_MP_API", Mp.Endereco().toUtf8());
        DefinirTemposMP({{2000, 3000, 5000}});
        Rec = RecebimentoPixDeTeste(comMp);
        Rec.MpConta = QStringLiteral("LOJA3D");
        Rec.SinalPct = sinalPct;
        SalvarRecebimento(*Banco, Rec);
        Rec = CarregarRecebimento(*Banco);
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome, email) VALUES ('Ana', 'ana@exemplo.com')"));
        Doc = NovoDocumento(*Banco, TipoPedido);
        Doc.ClienteId = static_cast<int>(Banco->UltimoId());
        Doc.Embalagem = 0;
        TItemDoc i;
        i.Descricao = QStringLiteral("Vaso");
        i.P = NovoParams();
        i.P.Extras = 110;
        Doc.Itens = {i};
        SalvarDocumento(*Banco, Doc);
        Mp.Responder("POST", "/v1/orders", [this](const TRequisicaoHttp&) {
            const QByteArray id = "ORD" + QByteArray::number(++Criados);
            return TRespostaHttp::Json(Pedido(id, "action_required"), 201);
        });
    }
    ~TCenario() {
        qunsetenv("FILAVANTO_MP_API");
        DefinirTemposMP({});
        DefinirRelogio({});
    }
    int Posts() const {
        int n = 0;
        for (const TRequisicaoHttp& r : Mp.Requisicoes())
            n += r.Metodo == "POST";
        return n;
    }
};

} // namespace

class TesteDlgPix : public QObject {
    Q_OBJECT

private slots:
    void geometria_do_qr_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("lado");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<int>("x0");
        QTest::newRow("versão 2 a 1×") << 25 << 280 << 9 << 27;
        QTest::newRow("versão 7 a 1×") << 45 << 280 << 5 << 27;
        QTest::newRow("versão 7 a 1,5×") << 45 << 420 << 8 << 30;
        QTest::newRow("não cabe") << 45 << 40 << 0 << 20;
    }
    void geometria_do_qr() {
        QFETCH(int, n);
        QFETCH(int, lado);
        QFETCH(int, modulo);
        QFETCH(int, x0);
        const TGeometriaQR g = GeometriaQR(n, lado, lado);
        QCOMPARE(g.Modulo, modulo);
        QCOMPARE(g.X0, x0);
        QCOMPARE(g.Y0, x0);
        if (modulo > 0) QVERIFY(g.X0 >= 2 * modulo); // ao menos dois módulos de margem branca
    }

    // Código estático: botões, legenda, chave, faixa cinza; o QR desenhado é lido por outro leitor.
    void estatico_com_entrada_e_saldo() {
        TCenario c(false, 50);
        TDlgPix d(c.Doc, c.Rec, -1);
        QVERIFY(MostrarAtivo(d));
        QVERIFY(d.BtSaldo && d.BtEntrada);
        QCOMPARE(d.BtSaldo->Caption(), QStringLiteral("Saldo R$ 110,00"));
        QCOMPARE(d.BtEntrada->Caption(), QStringLiteral("Entrada R$ 55,00"));
        QCOMPARE(d.EdValor->text(), QStringLiteral("55,00"));
        QCOMPARE(d.LbDescricao->text(), QStringLiteral("Entrada de 50% para iniciar a produção"));
        QCOMPARE(d.MmCodigo->toPlainText(), PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 55));
        // o copia e cola é o único memo em letra de largura fixa
        QVERIFY(QFontInfo(d.MmCodigo->font()).fixedPitch());
        QVERIFY(QFontInfo(d.MmCodigo->document()->defaultFont()).fixedPitch());
        QCOMPARE(d.LbChave->text(), QStringLiteral("Chave: loja@exemplo.com  \u00B7  Loja 3D"));
        QVERIFY(d.LbStatus->text().startsWith(QStringLiteral("Baixa manual:")));
        QCOMPARE(d.PnStatus->CorFundo(), CorNeutraSuave);
        QCOMPARE(CorTextoDe(d.LbStatus), CorTextoSuave);
        QVERIFY(!d.TimerConferir()->isActive());
        QCOMPARE(d.windowTitle(), QStringLiteral("Cobrar com Pix"));
        QCOMPARE(d.BotaoSalvar()->Caption(), QStringLiteral("Copiar código"));

        QTest::mouseClick(d.BtSaldo, Qt::LeftButton);
        QCOMPARE(d.EdValor->text(), QStringLiteral("110,00"));
        QCOMPARE(d.LbDescricao->text(), QStringLiteral("Saldo a pagar"));
        QCOMPARE(d.MmCodigo->toPlainText(), PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 110));

        // Sem Mercado Pago o código acompanha cada tecla.
        Digitar(d.EdValor, QStringLiteral("7"));
        QCOMPARE(d.LbDescricao->text(), QStringLiteral("Valor informado"));
        QCOMPARE(d.MmCodigo->toPlainText(), PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 7));
        QTest::keyClick(d.EdValor, Qt::Key_5);
        QCOMPARE(d.MmCodigo->toPlainText(), PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 75));
        QCOMPARE(c.Posts(), 0);

        QTemporaryDir pasta;
        const QString png = pasta.filePath(QStringLiteral("qr.png"));
        QVERIFY(d.FQR->grab().save(png));
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        QVERIFY(zbar.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), d.Pix().Codigo);
    }

    // Documento pago por inteiro: sem botões, valor 0, código sem valor.
    void documento_quitado() {
        TCenario c(false);
        c.Doc.ValorPago = TotalDocumento(c.Doc);
        TDlgPix d(c.Doc, c.Rec, -1);
        QVERIFY(!d.BtSaldo && !d.BtEntrada);
        QCOMPARE(d.EdValor->Valor(), 0.0);
        QCOMPARE(d.MmCodigo->toPlainText(), PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 0));
        QVERIFY(!d.Pix().Codigo.contains(QStringLiteral("5404")));
    }

    // O teste das configurações: orçamento em branco, sem id, R$ 1,00: nunca cria cobrança.
    void teste_das_configuracoes() {
        TCenario c(true);
        TDlgPix d(NovoDocumento(*Banco, TipoOrcamento), c.Rec, 1);
        QCOMPARE(d.LbDescricao->text(), QStringLiteral("Valor informado"));
        QCOMPARE(d.EdValor->text(), QStringLiteral("1,00"));
        QVERIFY(!d.Pix().Automatico);
        QVERIFY(!d.Pix().Codigo.isEmpty());
        QCOMPARE(c.Posts(), 0);
        QVERIFY(d.LbStatus->text().startsWith(QStringLiteral("Baixa manual:")));
        QCOMPARE(d.windowTitle(), QStringLiteral("Cobrar com Pix"));
    }

    // Com o Mercado Pago, uma rajada de teclas cria uma cobrança só, depois da pausa.
    void uma_cobranca_por_pausa() {
        TCenario c(true);
        TDlgPix d(c.Doc, c.Rec, -1, 300, 60000);
        QVERIFY(MostrarAtivo(d));
        QCOMPARE(c.Posts(), 1);
        QVERIFY(d.Pix().Automatico);
        QCOMPARE(d.LbChave->text(), QStringLiteral("Recebedor: sua conta Mercado Pago \u00B7 LOJA3D"));
        QCOMPARE(d.PnStatus->CorFundo(), CoresStatus(QStringLiteral("enviado")).Fundo);
        QVERIFY(d.TimerConferir()->isActive());
        Digitar(d.EdValor, QStringLiteral("12"));
        QTest::keyClicks(d.EdValor, QStringLiteral("3,45"));
        QVERIFY(d.TimerGerar()->isActive());
        QVERIFY(!d.TimerConferir()->isActive()); // nada de conferir uma cobrança que vai ser trocada
        QCOMPARE(c.Posts(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(c.Posts(), 2, 3000);
        QTest::qWait(500);
        QCOMPARE(c.Posts(), 2);
        QCOMPARE(d.Pix().Codigo, QStringLiteral("00020126PIX-ORD2"));
        QVERIFY(d.TimerConferir()->isActive());
    }

    // Mercado Pago fora do ar: o código da chave da loja, faixa âmbar, nenhuma caixa, nada do token.
    void falha_do_mercado_pago() {
        TCenario c(true);
        c.Mp.Responder("POST", "/v1/orders",
                       TRespostaHttp::Texto(503, "indisponivel " + kTokenTeste.toUtf8()));
        TDlgPix d(c.Doc, c.Rec, -1);
        QVERIFY(!d.Pix().Automatico);
        QCOMPARE(d.MmCodigo->toPlainText(), PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 110));
        QVERIFY(d.LbStatus->text().startsWith(QStringLiteral("Mercado Pago indisponível: ")));
        QVERIFY(d.LbStatus->text().endsWith(
            QStringLiteral(" Este Pix é da sua chave: confira no banco e lance o valor recebido.")));
        QVERIFY(!d.LbStatus->text().contains(kTokenTeste));
        QCOMPARE(d.PnStatus->CorFundo(), CoresStatus(QStringLiteral("aguardando")).Fundo);
        QVERIFY(c.Gravador.Mensagens.isEmpty());
        QVERIFY(!d.TimerConferir()->isActive());
        // a falha é a do servidor, não a de um pedido que nem chegou lá
        QCOMPARE(c.Posts(), 1);
        QCOMPARE(c.Mp.Requisicoes().last().Caminho, QByteArray("/v1/orders"));
    }

    // Mercado Pago ligado com um token que não abre neste computador (chave local perdida): com a chave
    // da loja, o código estático e a faixa dizendo por quê; sem ela, o aviso de colar o token de novo.
    void token_que_nao_abre_aqui() {
        TCenario c(true);
        QVERIFY(QFile::remove(ArquivoChaveLocal()));
        const TRecebimento rec = CarregarRecebimento(*Banco);
        TDlgPix d(c.Doc, rec, -1);
        QVERIFY(!d.Pix().Automatico);
        QCOMPARE(d.MmCodigo->toPlainText(), PixEstaticoDocumento(*Banco, c.Doc, rec, 110));
        QCOMPARE(d.LbStatus->text(),
                 QStringLiteral("Mercado Pago indisponível: ") + MensagemTokenIlegivel() +
                     QStringLiteral(" Este Pix é da sua chave: confira no banco e lance o "
                                    "valor recebido."));
        QCOMPARE(c.Posts(), 0);
        (*c.Banco).Exec(QStringLiteral("UPDATE recebimento SET pix_chave = ''"));
        QVERIFY(!TDlgPix::Executar(c.Doc, -1));
        QCOMPARE(c.Gravador.Mensagens.size(), 1);
        QCOMPARE(c.Gravador.Mensagens.last().Texto, MensagemTokenIlegivel());
    }

    // Pago com a janela aberta: faixa verde, Executar devolve true.
    void pagamento_com_a_janela_aberta() {
        TCenario c(true);
        c.Mp.Responder("GET", "/v1/orders/ORD1", TRespostaHttp::Json(Pedido("ORD1", "processed", "110.00")));
        bool viuVerde = false;
        QTimer vigia;
        vigia.setInterval(50);
        QElapsedTimer t;
        t.start();
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TDlgPix*>(QApplication::activeModalWidget());
            if (d && !d->Pago() && t.elapsed() > 15000) d->reject(); // não fica preso se falhar
            if (!d || !d->Pago()) return;
            QCOMPARE(DlgPixAberto.data(), d);
            viuVerde = d->PnStatus->CorFundo() == CoresStatus(QStringLiteral("pago")).Fundo &&
                       d->LbStatus->text() ==
                           QStringLiteral("\u2713  Pagamento recebido! O valor já foi lançado no pedido.");
            QVERIFY(!d->TimerConferir()->isActive());
            d->reject();
        });
        vigia.start();
        QVERIFY(TDlgPix::Executar(c.Doc, -1));
        QVERIFY(t.elapsed() >= 4500); // conferido no ritmo de 5 s
        QVERIFY(viuVerde);
        QVERIFY(DlgPixAberto.isNull());
        QCOMPARE(ValorParaNumero((*c.Banco).Escalar(QStringLiteral("SELECT valor_pago FROM documento"))),
                 110.0);
    }

    // Uma conferência que termina com o diálogo fechado, ou para uma cobrança já trocada, não faz nada
    // no diálogo (o pagamento ainda é lançado no banco).
    void conferencia_atrasada() {
        TCenario c(true);
        TRespostaHttp lenta = TRespostaHttp::Json(Pedido("ORD1", "processed", "110.00"));
        lenta.AtrasoMs = 600;
        c.Mp.Responder("GET", "/v1/orders/ORD1", lenta);
        {
            auto d = std::make_unique<TDlgPix>(c.Doc, c.Rec, -1, 900, 60000);
            QVERIFY(MostrarAtivo(*d));
            d->TimerConferirTimer();
            d->reject();
            QVERIFY(DlgPixAberto.isNull());
        }
        QTRY_COMPARE_WITH_TIMEOUT(StatusCobranca(*Banco, 1), QStringLiteral("pago"), 5000);
        QVERIFY(c.Gravador.Mensagens.isEmpty());

        // Cobrança trocada (novo valor) enquanto a conferência da anterior estava no ar.
        TRespostaHttp maisLenta = TRespostaHttp::Json(Pedido("ORD2", "processed", "50.00"));
        maisLenta.AtrasoMs = 1500;
        c.Mp.Responder("GET", "/v1/orders/ORD2", maisLenta);
        TDlgPix d(c.Doc, c.Rec, 50, 100, 60000);
        QVERIFY(MostrarAtivo(d));
        const int primeira = d.Pix().CobrancaId;
        d.TimerConferirTimer();
        d.EdValor->setFocus();
        QTest::keyClick(d.EdValor, Qt::Key_1);
        QTRY_VERIFY_WITH_TIMEOUT(d.Pix().CobrancaId != primeira, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(StatusCobranca(*Banco, primeira), QStringLiteral("pago"), 5000);
        QTest::qWait(100);
        QVERIFY(!d.Pago());
    }

    // "Copiar código" e Ctrl+S: copia, avisa e fecha com OK; sem código não copia nada.
    void copiar_codigo() {
        TCenario c(false);
        TDlgPix d(c.Doc, c.Rec, -1);
        QVERIFY(MostrarAtivo(d));
        QTest::keyClick(d.EdValor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(c.Gravador.Copiados, QStringList{d.Pix().Codigo});
        QCOMPARE(c.Gravador.Mensagens.last().Texto,
                 QStringLiteral("Código Pix copiado. Cole no WhatsApp ou envie ao cliente (Ctrl+V)."));
        QCOMPARE(d.result(), int(QDialog::Accepted));

        c.Rec.PixChave = QStringLiteral("não é e-mail");
        TDlgPix v(c.Doc, c.Rec, -1);
        QVERIFY(v.Matriz().empty());
        QVERIFY(v.LbStatus->text().startsWith(QStringLiteral("Não foi possível gerar o Pix.")));
        QCOMPARE(v.PnStatus->CorFundo(), CorPerigoSuave);
        QVERIFY(MostrarAtivo(v));
        v.ExecutarSalvar();
        QCOMPARE(c.Gravador.Copiados.size(), 1);
        QCOMPARE(v.result(), int(QDialog::Accepted));
    }

    // A recusa (402) e o pedido criado sem o código a tempo: a faixa âmbar diz o que houve, sem o
    // "indisponível", e o Pix sai da chave da loja.
    void faixa_da_recusa_e_do_pedido_sem_codigo_data() {
        QTest::addColumn<bool>("recusa");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("402") << true
                             << QStringLiteral(
                                    "O Mercado Pago recusou a cobrança: high_risk. Este Pix é da sua chave");
        QTest::newRow("sem código") << false
                                    << QStringLiteral(
                                           "O Mercado Pago ainda não gerou o código Pix desta cobrança; ela "
                                           "continua sendo conferida");
    }
    void faixa_da_recusa_e_do_pedido_sem_codigo() {
        QFETCH(bool, recusa);
        QFETCH(QString, inicio);
        TCenario c(true);
        DefinirTemposMP({{2000, 3000, 600}, 50});
        TPedidoFalsoMP processando;
        processando.Id = "ORD1";
        processando.Status = processando.StatusTransacao = "processing";
        processando.Detalhe = processando.DetalheTransacao = "in_process";
        c.Mp.Responder("POST", "/v1/orders",
                       recusa ? TRespostaHttp::Json(RecusaMercadoPago("ORD1", "high_risk"), 402)
                              : TRespostaHttp::Json(processando.Json(), 201));
        c.Mp.Responder("GET", "/v1/orders/ORD1", TRespostaHttp::Json(processando.Json()));
        TDlgPix d(c.Doc, c.Rec, -1);
        QVERIFY(!d.Pix().Automatico);
        QCOMPARE(d.MmCodigo->toPlainText(), PixEstaticoDocumento(*Banco, c.Doc, c.Rec, 110));
        QVERIFY2(d.LbStatus->text().startsWith(inicio), qPrintable(d.LbStatus->text()));
        QVERIFY(d.LbStatus->text().endsWith(
            QStringLiteral(" Este Pix é da sua chave: confira no banco e lance o valor recebido.")));
        QCOMPARE(d.PnStatus->CorFundo(), CoresStatus(QStringLiteral("aguardando")).Fundo);
        QVERIFY(!d.TimerConferir()->isActive());
    }

    // O Mercado Pago pede para esperar (429 com Retry-After de 3 s): a vigia de 200 ms espera junto.
    void vigia_espera_o_mercado_pago() {
        TCenario c(true);
        TRespostaHttp muitas = TRespostaHttp::Json(R"({"message":"too many requests"})", 429);
        muitas.Cabecalhos.append({QByteArrayLiteral("Retry-After"), QByteArrayLiteral("3")});
        c.Mp.Responder("GET", "/v1/orders/ORD1", muitas);
        TDlgPix d(c.Doc, c.Rec, -1, 900, 200);
        QVERIFY(MostrarAtivo(d));
        QCOMPARE(d.TimerConferir()->interval(), 200);
        QTRY_COMPARE_WITH_TIMEOUT(d.TimerConferir()->interval(), 3000, 5000);
        QVERIFY(d.TimerConferir()->isActive());
        int consultas = 0;
        for (const TRequisicaoHttp& r : c.Mp.Requisicoes())
            consultas += r.Metodo == "GET";
        QCOMPARE(consultas, 1);
    }

    // No modo de teste do Mercado Pago, "TESTE" na faixa; fora dele, nada.
    void modo_de_teste_mostra_teste() {
        TCenario c(true);
        TDlgPix normal(c.Doc, c.Rec, -1);
        QVERIFY(!normal.LbTeste->isVisibleTo(&normal));
        c.Rec.MpTeste = true;
        c.Rec.MpTesteEmail = QStringLiteral("test_user_br@testuser.com");
        TDlgPix teste(c.Doc, c.Rec, -1);
        QVERIFY(teste.LbTeste->isVisibleTo(&teste));
        QCOMPARE(teste.LbTeste->text(), QStringLiteral("TESTE"));
        QVERIFY(teste.LbStatus->geometry().right() < teste.LbTeste->geometry().left());
        const QJsonObject pagador = QJsonDocument::fromJson(c.Mp.Requisicoes().last().Corpo)
                                        .object()
                                        .value(QStringLiteral("payer"))
                                        .toObject();
        QCOMPARE(pagador.value(QStringLiteral("first_name")).toString(), QStringLiteral("APRO"));
    }

    // Sem chave nem Mercado Pago: o aviso, e o diálogo nem abre.
    void sem_pix_nao_abre() {
        TBancoTeste banco;
        TGravadorSistema g;
        QVERIFY(!TDlgPix::Executar(NovoDocumento(*Banco, TipoPedido), -1));
        QCOMPARE(g.Mensagens.size(), 1);
        QVERIFY(g.Mensagens[0].Texto.startsWith(QStringLiteral("Cadastre e ative sua chave Pix")));
    }
};

QTEST_MAIN(TesteDlgPix)
#include "teste_dlg_pix.moc"
