// Um dia de loja na janela de verdade, como o dono faria: cliente novo, produto salvo da
// calculadora, orçamento criado dali, enviado pelo WhatsApp, convertido em pedido, cobrado por Pix
// com o Mercado Pago (servidor falso), o pagamento que a conferência periódica acha e avisa, o
// pedido aberto pelo aviso já pago, e a versão nova que aparece, baixa e fica pronta para instalar.
// Cada passo é conferido no banco ou na tela.
#include "core/documento.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "payments/cobranca.h"
#include "payments/recebimento.h"
#include "platform/relogio.h"
#include "screens/avisos/aviso_atualizacao.h"
#include "screens/avisos/aviso_pagamento.h"
#include "screens/cadastros/dlg_cliente.h"
#include "screens/cadastros/dlg_produto.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/frm_principal.h"
#include "screens/pagamentos/dlg_pix.h"
#include "screens/precificacao/pag_calculadora.h"
#include "screens/precificacao/painel_parametros.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "tests/suporte/mercadopago_falso.h"
#include "tests/suporte/servidor_http.h"
#include "tests/suporte/versao_assinada.h"
#include "ui/botao.h"
#include "ui/campo_busca.h"
#include "ui/combo_moderno.h"
#include "ui/pagina_lista.h"
#include "ui/rotulo.h"
#include "update/atualizacao.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Quando `condicao` valer (conferida a cada 10 ms, até 10 s, no laço de eventos que estiver
// rodando, inclusive o de um diálogo modal), roda `acao`.
void Quando(std::function<bool()> condicao, std::function<void()> acao, int tentativas = 1000) {
    QTimer::singleShot(10, [condicao, acao, tentativas] {
        if (condicao()) {
            acao();
            return;
        }
        if (tentativas > 0)
            Quando(condicao, acao, tentativas - 1);
        else
            QFAIL("a espera de um passo da jornada passou de 10 s");
    });
}

// O próximo diálogo modal do tipo T que aparecer por cima.
template <class T> void NoDialogo(std::function<void(T*)> acao) {
    Quando(
        [] {
            auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
            return d && d->isVisible();
        },
        [acao] { acao(qobject_cast<T*>(QApplication::activeModalWidget())); });
}

void Salvar(QWidget* dialogo) {
    QTest::keyClick(dialogo, Qt::Key_S, Qt::ControlModifier);
}

} // namespace

class TesteJornada : public QObject {
    Q_OBJECT

private slots:
    void um_dia_de_loja() {
        TBancoTeste banco;
        // O dia das respostas do Mercado Pago falso (a cobrança vence em 21/12/2026), andando.
        QElapsedTimer decorrido;
        decorrido.start();
        DefinirRelogio([&decorrido] {
            return QDateTime(QDate(2026, 12, 14), QTime(10, 0)).addMSecs(decorrido.elapsed());
        });
        TGravadorSistema sistema;
        TServidorHttp servidor; // o Mercado Pago e o site das atualizações
        std::atomic<bool> aprovado = false;
        std::atomic<int> cobrancasCriadas = 0;
        qputenv("FILAVANTO_MP_API", servidor.Endereco().toUtf8());
        servidor.Responder("POST", "/v1/orders", [&cobrancasCriadas](const TRequisicaoHttp&) {
            ++cobrancasCriadas;
            return TRespostaHttp::Json(PedidoMercadoPago("ORD1", false, "0.00"), 201);
        });
        std::atomic<qint64> centavosCobrados = 0; // lido na thread do servidor
        servidor.Responder("GET", "/v1/orders/ORD1", [&aprovado, &centavosCobrados](const TRequisicaoHttp&) {
            const QByteArray total = QByteArray::number(double(centavosCobrados) / 100, 'f', 2);
            return TRespostaHttp::Json(PedidoMercadoPago("ORD1", aprovado, total));
        });
        const QByteArray instalador(300 * 1024, 'x');
        servidor.Responder("GET", "/filavanto_9.9.0_amd64.deb", TRespostaHttp::Texto(200, instalador));
        servidor.Responder(
            "GET", "/versao.json",
            TRespostaHttp::Json(AssinarVersao(
                QStringLiteral("{\"versao\":\"9.9.0\",\"url\":\"%1\",\"sha256\":\"%2\",\"tamanho\":%3,"
                               "\"novidades\":[\"Importação do fatiador\"]}")
                    .arg(servidor.Endereco(QStringLiteral("/filavanto_9.9.0_amd64.deb")),
                         QString::fromLatin1(
                             QCryptographicHash::hash(instalador, QCryptographicHash::Sha256).toHex()))
                    .arg(instalador.size())
                    .toUtf8())));
        qputenv("FILAVANTO_URL_ATUALIZACAO", servidor.Endereco(QStringLiteral("/versao.json")).toUtf8());
        qputenv("FILAVANTO_ATUALIZACAO_HTTP_LOCAL", "1");
        // cobranças a cada 200 ms; a versão só quando a jornada chegar lá
        IntervalosFundo() = {3600 * 1000, 200, 200};
        TRecebimento r = RecebimentoPixDeTeste(true);
        SalvarRecebimento(*Banco, r);
        const auto sql = [&banco](const QString& s) { return SqlShell(banco.Arquivo(), s); };

        TFrmPrincipal janela;
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));

        // 1. cliente novo pela página de clientes
        janela.AbrirPagina(QStringLiteral("clientes"));
        NoDialogo<TDlgCliente>([](TDlgCliente* d) {
            Digitar(d->EdNome, QStringLiteral("Ana Souza"));
            Digitar(d->EdTelefone, QStringLiteral("48999990000"));
            Digitar(d->EdEmail, QStringLiteral("ana@exemplo.com"));
            Salvar(d);
        });
        QTest::mouseClick(static_cast<TPaginaLista*>(janela.Pagina(QStringLiteral("clientes")))->BotaoNovo(),
                          Qt::LeftButton);
        QCOMPARE(sql(QStringLiteral("SELECT nome || '|' || telefone FROM cliente")),
                 QStringLiteral("Ana Souza|(48) 99999-0000"));

        // 2. a peça na calculadora, guardada como produto
        janela.AbrirPagina(QStringLiteral("calculadora"));
        auto* calc = static_cast<TPagCalculadora*>(janela.Pagina(QStringLiteral("calculadora")));
        Digitar(calc->FDescricao, QStringLiteral("Vaso"));
        Digitar(calc->FParams->EdPeso, QStringLiteral("50"));
        Digitar(calc->FParams->EdHoras, QStringLiteral("2"));
        NoDialogo<TDlgProduto>([](TDlgProduto* d) {
            Digitar(d->EdNome, QStringLiteral("Vaso decorativo"));
            Salvar(d);
        });
        QTest::mouseClick(calc->BtProduto, Qt::LeftButton);
        QCOMPARE(
            sql(QStringLiteral("SELECT nome || '|' || peso_g || '|' || tempo_h FROM produto WHERE nome = "
                               "'Vaso decorativo'")),
            QStringLiteral("Vaso decorativo|50.0|2.0"));

        // 3. orçamento criado da calculadora: cliente, WhatsApp (salva e marca enviado), conversão;
        //    no pedido, o Pix com o Mercado Pago cria a cobrança, e os dois diálogos fecham
        QString whatsapp;
        QString statusDepoisDoWhatsapp;
        double totalDoPedido = 0;
        NoDialogo<TDlgDocumento>([&](TDlgDocumento* orc) {
            QCOMPARE(orc->Documento().Itens.size(), size_t(1));
            QCOMPARE(orc->Documento().Itens.front().Descricao, QStringLiteral("Vaso"));
            orc->EdCliente->setFocus();
            QTest::keyClicks(orc->EdCliente, QStringLiteral("ana so"));
            QTest::keyClick(orc->EdCliente, Qt::Key_Return);
            QCOMPARE(orc->EdCliente->text(), QStringLiteral("Ana Souza"));
            QTest::mouseClick(orc->BtWhats, Qt::LeftButton);
            whatsapp = sistema.Abertos.value(sistema.Abertos.size() - 1);
            statusDepoisDoWhatsapp = sql(QStringLiteral("SELECT status FROM documento WHERE tipo = 'O'"));
            sistema.Respostas = {true}; // gerar o pedido
            NoDialogo<TDlgDocumento>([&](TDlgDocumento* pedido) {
                QVERIFY(pedido->EhPedido());
                totalDoPedido = TotalDocumento(pedido->Documento());
                centavosCobrados = qRound64(totalDoPedido * 100);
                NoDialogo<TDlgPix>([&, pedido](TDlgPix* pix) {
                    Quando([pix] { return pix->Pix().CobrancaId > 0; },
                           [pix, pedido] {
                               QVERIFY(pix->Pix().Automatico);
                               pix->reject();
                               Quando([pedido] { return QApplication::activeModalWidget() == pedido; },
                                      [pedido] { pedido->reject(); });
                           });
                });
                QTest::mouseClick(pedido->BtPix, Qt::LeftButton);
            });
            QTest::mouseClick(orc->BtConverter, Qt::LeftButton);
        });
        QTest::mouseClick(calc->BtOrcamento, Qt::LeftButton);
        QVERIFY2(whatsapp.startsWith(QStringLiteral("https://wa.me/5548999990000?text=")),
                 qPrintable(whatsapp));
        QCOMPARE(statusDepoisDoWhatsapp, QStringLiteral("Enviado"));
        QCOMPARE(sql(QStringLiteral(
                     "SELECT o.status || '|' || p.numero || '|' || p.valor_pago FROM documento o JOIN "
                     "documento p ON p.origem_id = o.id")),
                 QStringLiteral("Convertido|1|0.0"));
        QVERIFY(totalDoPedido > 0);
        QCOMPARE(int(cobrancasCriadas), 1);
        QCOMPARE(sql(QStringLiteral("SELECT externo_id || '|' || status FROM cobranca")),
                 QStringLiteral("ORD1|pendente"));

        // 4. o cliente paga; a conferência periódica lança e avisa; "Abrir" mostra o pedido pago
        QApplication::setActiveWindow(&janela);
        aprovado = true;
        QTRY_VERIFY_WITH_TIMEOUT(janela.AvisoPagamento() && janela.AvisoPagamento()->isVisible(), 10000);
        QVERIFY(janela.AvisoPagamento()->FTexto->text().startsWith(QStringLiteral("PED-0001  \u00B7  ")));
        QCOMPARE(ValorParaNumero(
                     (*banco).Escalar(QStringLiteral("SELECT valor_pago FROM documento WHERE tipo = 'P'"))),
                 totalDoPedido);
        QString recebido;
        NoDialogo<TDlgDocumento>([&recebido](TDlgDocumento* d) {
            recebido = d->LbRecebido->text();
            d->reject();
        });
        QTest::mouseClick(janela.AvisoPagamento()->FBtAbrir, Qt::LeftButton);
        QCOMPARE(recebido, QStringLiteral("Pago integralmente"));

        // 5. a versão nova aparece (a verificação das 4 s), baixa e fica pronta para instalar
        janela.TimerAtualizacao()->start(0);
        QTRY_VERIFY_WITH_TIMEOUT(janela.AvisoAtualizacao() && janela.AvisoAtualizacao()->isVisible(), 10000);
        TAvisoAtualizacao* aviso = janela.AvisoAtualizacao();
        QCOMPARE(aviso->FTitulo->text(), QStringLiteral("Nova versão 9.9.0 disponível"));
        QTest::mouseClick(aviso->FBtPrincipal, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(aviso->Estado(), TEstadoAviso::eaPronto, 10000);
        QCOMPARE(aviso->FBtPrincipal->Caption(), QStringLiteral("Instalar agora"));
        QFile baixado(ArquivoInstalador(QStringLiteral("9.9.0")));
        QCOMPARE(baixado.size(), instalador.size());
        baixado.remove();

        IntervalosFundo() = {};
        qunsetenv("FILAVANTO_MP_API");
        qunsetenv("FILAVANTO_URL_ATUALIZACAO");
        qunsetenv("FILAVANTO_ATUALIZACAO_HTTP_LOCAL");
        QTRY_VERIFY_WITH_TIMEOUT(!ConferenciaEmAndamento(), 10000);
    }
};

QTEST_MAIN(TesteJornada)
#include "teste_jornada.moc"
