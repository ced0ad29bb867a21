// Avisos da janela principal: o de pagamento recebido (textos, soma, "Abrir o último", lugar) e o
// de versão nova (novidades que cabem, progresso com e sem tamanho, barra, estados, instalação);
// na janela, F2/F3, a conferência de cobranças pulada sob um diálogo e a ordem do que acontece
// quando um pagamento chega.
#include "core/documento.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "payments/cobranca.h"
#include "payments/recebimento.h"
#include "platform/protecao.h"
#include "platform/relogio.h"
#include "screens/avisos/aviso_atualizacao.h"
#include "screens/avisos/aviso_pagamento.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/frm_principal.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "tests/suporte/mercadopago_falso.h"
#include "tests/suporte/servidor_http.h"
#include "ui/botao.h"
#include "ui/grade.h"
#include "ui/item_menu.h"
#include "ui/pagina_lista.h"
#include "ui/rotulo.h"
#include "update/versao.h"

#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

TPagamentoRecebido Pago(int id, int numero, double valor) {
    return {id, QStringLiteral("PED-%1").arg(numero, 4, 10, QLatin1Char('0')), valor};
}

TPagamentoRecebido Estorno(int id, int numero, double valor) {
    TPagamentoRecebido e = Pago(id, numero, valor);
    e.Estorno = true;
    return e;
}

// Conteúdo da janela de tamanho fixo, onde os avisos se posicionam.
struct TConteudo {
    QWidget Pai;
    TConteudo() {
        Pai.resize(1110, 800);
        Pai.show();
    }
};

TInfoVersao Versao(QStringList novidades = {}, qint64 tamanho = 0) {
    TInfoVersao info;
    info.Versao = QStringLiteral("2.4.0");
    info.Url = QStringLiteral("https://filavanto.com.br/filavanto_2.4.0_amd64.deb");
    info.Novidades = std::move(novidades);
    info.Tamanho = tamanho;
    return info;
}

constexpr qint64 kMB = 1024 * 1024;

// Loja com Pix e Mercado Pago e um pedido de R$ 110,00 com uma cobrança pendente (ORD1) no
// servidor falso, que conta as consultas e responde pendente ou pago conforme o teste mandar. As
// verificações de fundo da janela encurtadas: cobranças logo e a cada 150 ms, versão nunca.
struct TLojaComCobranca {
    TBancoTeste Banco;
    TGravadorSistema Sistema;
    TServidorHttp Mp;
    int Pedido = 0;
    std::atomic<int> Consultas = 0;
    std::atomic<bool> Aprovado = false;
    std::atomic<int> AtrasoMs = 0;

    TLojaComCobranca() {
        qputenv("FILAVANTO_MP_API", Mp.Endereco().toUtf8());
        IntervalosFundo() = {3600 * 1000, 30, 150};
        TRecebimento r = RecebimentoPixDeTeste(true);
        SalvarRecebimento(*Banco, r);
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = static_cast<int>((*Banco).UltimoId());
        d.Embalagem = 0;
        TItemDoc i;
        i.Descricao = QStringLiteral("Vaso");
        i.P = NovoParams();
        i.P.Extras = 110;
        d.Itens = {i};
        SalvarDocumento(*Banco, d);
        Pedido = d.Id;
        (*Banco).Exec(
            QStringLiteral("INSERT INTO cobranca (documento_id, provedor, externo_id, valor, status, "
                           "criado_em, expira_em) VALUES (:d, 'mercadopago', 'ORD1', 110, 'pendente', "
                           "'2026-12-14 09:00:00', '2026-12-21 09:00:00')"),
            {Pedido});
        Mp.Responder("GET", "/v1/orders/ORD1", [this](const TRequisicaoHttp&) {
            ++Consultas;
            TRespostaHttp resposta = TRespostaHttp::Json(PedidoMercadoPago("ORD1", Aprovado, "110.00"));
            resposta.AtrasoMs = AtrasoMs;
            return resposta;
        });
    }
    ~TLojaComCobranca() {
        QTRY_VERIFY_WITH_TIMEOUT(!ConferenciaEmAndamento(), 10000);
        IntervalosFundo() = {};
        qunsetenv("FILAVANTO_MP_API");
    }
    double ValorPago() {
        return ValorParaNumero(
            (*Banco).Escalar(QStringLiteral("SELECT valor_pago FROM documento WHERE id = :id"), {Pedido}));
    }
};

std::unique_ptr<TFrmPrincipal> Janela() {
    auto j = std::make_unique<TFrmPrincipal>();
    j->resize(1360, 860);
    j->show();
    QApplication::setActiveWindow(j.get());
    [&] { QVERIFY(QTest::qWaitForWindowActive(j.get())); }();
    return j;
}

} // namespace

class TesteAvisos : public QObject {
    Q_OBJECT

private slots:
    void init() {
        DefinirRelogio([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
    }
    void cleanup() {
        DefinirRelogio({});
        DefinirTemposMP({});
    }

    // Duas conferências com o cartão aberto somam; fechado, o próximo começa do zero; seis listam
    // quatro códigos e "..." com a soma de todos.
    void pagamentos_somam_enquanto_o_aviso_esta_aberto() {
        TConteudo c;
        TAvisoPagamento aviso(&c.Pai);
        QList<int> abertos;
        aviso.FAoAbrir = [&abertos](int id) { abertos << id; };
        aviso.Adicionar({Pago(11, 12, 150)});
        QCOMPARE(aviso.FTitulo->text(), QStringLiteral("Pagamento recebido"));
        QCOMPARE(aviso.FTexto->text(),
                 QStringLiteral("PED-0012  \u00B7  R$ 150,00 via Pix. O valor já foi lançado."));
        QCOMPARE(aviso.FBtAbrir->Caption(), QStringLiteral("Abrir PED-0012"));
        aviso.Adicionar({Pago(13, 14, 50.5)}); // um minuto depois, ainda aberto
        QCOMPARE(aviso.FTitulo->text(), QStringLiteral("2 pagamentos recebidos"));
        QCOMPARE(aviso.FTexto->text(),
                 QStringLiteral("R$ 200,50 via Pix (PED-0012, PED-0014). Os valores já foram lançados."));
        QCOMPARE(aviso.FBtAbrir->Caption(), QStringLiteral("Abrir o último"));
        const int larguraDois = aviso.FBtAbrir->width();
        QTest::mouseClick(aviso.FBtAbrir, Qt::LeftButton);
        QCOMPARE(abertos, QList<int>{13});
        QVERIFY(aviso.isHidden());

        aviso.Adicionar({Pago(20, 21, 30)}); // fechado: começa do zero
        QCOMPARE(aviso.FTitulo->text(), QStringLiteral("Pagamento recebido"));
        QCOMPARE(aviso.Itens().size(), 1);
        QVERIFY(aviso.FBtAbrir->width() != larguraDois); // a largura acompanha o texto
        QTest::mouseClick(aviso.FBtFechar, Qt::LeftButton);
        QVERIFY(aviso.isHidden());

        QList<TPagamentoRecebido> seis;
        for (int i = 1; i <= 6; ++i)
            seis << Pago(i, i, 10 * i);
        aviso.Adicionar(seis);
        QCOMPARE(aviso.FTitulo->text(), QStringLiteral("6 pagamentos recebidos"));
        QCOMPARE(
            aviso.FTexto->text(),
            QStringLiteral("R$ 210,00 via Pix (PED-0001, PED-0002, PED-0003, PED-0004...). Os valores já "
                           "foram lançados."));
        // o texto de seis não cabe em duas linhas: o cartão cresce, nada fica cortado nem por baixo do botão
        const QRect texto = aviso.FTexto->fontMetrics().boundingRect(QRect(0, 0, aviso.FTexto->width(), 0),
                                                                     Qt::TextWordWrap, aviso.FTexto->text());
        QVERIFY(texto.height() > 38);
        QVERIFY(aviso.FTexto->height() >= texto.height());
        QVERIFY(aviso.FBtAbrir->y() >= aviso.FTexto->geometry().bottom());
        QVERIFY(aviso.FBtAbrir->geometry().bottom() < aviso.height());
        aviso.hide();
        aviso.Adicionar({Pago(30, 31, 5)}); // de volta a um: o tamanho do desenho
        QCOMPARE(aviso.size(), QSize(380, 140));
        QCOMPARE(aviso.FBtAbrir->y(), 88);
    }

    // O estorno de um Pix pago no mesmo cartão, em alerta: sozinho, com o código e o valor; junto de
    // pagamentos, as duas listas.
    void estornos_no_aviso() {
        TConteudo c;
        TAvisoPagamento aviso(&c.Pai);
        QList<int> abertos;
        aviso.FAoAbrir = [&abertos](int id) { abertos << id; };
        aviso.Adicionar({Estorno(11, 12, 150)});
        QCOMPARE(aviso.FTitulo->text(), QStringLiteral("Pix estornado"));
        QCOMPARE(aviso.FTexto->text(),
                 QStringLiteral(
                     "Pix estornado: PED-0012, R$ 150,00. O valor recebido não mudou: confira o pedido."));
        QCOMPARE(aviso.FBtAbrir->Caption(), QStringLiteral("Abrir PED-0012"));
        QCOMPARE(aviso.CorBorda(), CorAlerta);
        QTest::mouseClick(aviso.FBtAbrir, Qt::LeftButton);
        QCOMPARE(abertos, QList<int>{11});

        aviso.Adicionar({Pago(13, 14, 50)});
        QCOMPARE(aviso.CorBorda(), CorSucesso); // fechado: o pagamento novo começa do zero
        aviso.Adicionar({Estorno(15, 16, 20), Estorno(17, 18, 5.5)});
        QCOMPARE(aviso.FTitulo->text(), QStringLiteral("1 recebido, 2 estornados"));
        QCOMPARE(
            aviso.FTexto->text(),
            QStringLiteral("Pix estornados: PED-0016, PED-0018 (R$ 25,50). Recebidos: PED-0014 (R$ 50,00)."));
        QCOMPARE(aviso.CorBorda(), CorAlerta);
        QCOMPARE(aviso.FBtAbrir->Caption(), QStringLiteral("Abrir o último"));
    }

    // 24 acima do fundo; com o aviso de versão à vista, 12 acima dele; o botão de fechar acompanha a
    // borda direita.
    void lugar_do_aviso_de_pagamento() {
        TConteudo c;
        TAvisoPagamento aviso(&c.Pai);
        aviso.Adicionar({Pago(1, 1, 10)});
        aviso.Reposicionar(nullptr);
        QCOMPARE(aviso.geometry(), QRect(1110 - 380 - 24, 800 - 24 - 140, 380, 140));
        TAvisoAtualizacao* versao = TAvisoAtualizacao::Mostrar(&c.Pai, Versao());
        QCOMPARE(versao->geometry(), QRect(1110 - 380 - 24, 800 - 156 - 24, 380, 156));
        aviso.Reposicionar(versao);
        QCOMPARE(aviso.geometry().bottom() + 1, versao->y() - 12);
        versao->hide();
        aviso.Reposicionar(versao);
        QCOMPARE(aviso.geometry().bottom() + 1, 800 - 24);
        aviso.resize(420, 140);
        QCOMPARE(aviso.FBtFechar->geometry().right() + 1, 420 - 10);
    }

    // Sem novidades, a versão em uso; dez curtas, as que cabem e "e mais N" com as que ficaram de
    // fora; uma longa demais aparece sozinha.
    void novidades_que_cabem() {
        TConteudo c;
        std::unique_ptr<TAvisoAtualizacao> nenhuma(TAvisoAtualizacao::Mostrar(&c.Pai, Versao()));
        QCOMPARE(nenhuma->FTexto->text(), QStringLiteral("Você está usando a versão %1.").arg(VersaoAtual()));
        QCOMPARE(nenhuma->FTitulo->text(), QStringLiteral("Nova versão 2.4.0 disponível"));

        QStringList dez;
        for (int i = 1; i <= 10; ++i)
            dez << QStringLiteral("Novidade %1").arg(i);
        std::unique_ptr<TAvisoAtualizacao> curtas(TAvisoAtualizacao::Mostrar(&c.Pai, Versao(dez)));
        const QStringList linhas = curtas->FTexto->text().split(QLatin1Char('\n'));
        QVERIFY2(linhas.size() >= 2 && linhas.size() < 10, qPrintable(curtas->FTexto->text()));
        const int mostradas = int(linhas.size()) - 1;
        for (int i = 0; i < mostradas; ++i)
            QCOMPARE(linhas[i], QStringLiteral("• Novidade %1").arg(i + 1));
        QCOMPARE(linhas.last(), QStringLiteral("• e mais %1").arg(10 - mostradas));
        const QFontMetrics fm(curtas->FTexto->font());
        QVERIFY(
            fm.boundingRect(QRect(0, 0, curtas->FTexto->width(), 0), Qt::TextWordWrap, curtas->FTexto->text())
                .height() <= curtas->FTexto->height());

        const QString longa = QStringLiteral("Uma novidade muito comprida ").repeated(8);
        std::unique_ptr<TAvisoAtualizacao> uma(
            TAvisoAtualizacao::Mostrar(&c.Pai, Versao({longa, QStringLiteral("Outra")})));
        QCOMPARE(uma->FTexto->text(), QStringLiteral("• ") + longa + QStringLiteral("\n• e mais 1"));
    }

    // Servidor sem tamanho: com o do arquivo de versão, o percentual sai dele; sem nenhum, só os MB
    // baixados. A 100 % a barra enche; a 1 % o preenchimento (3 de 284) é mais estreito que a altura
    // (8) e não se desenha.
    void progresso_do_download() {
        TConteudo c;
        std::unique_ptr<TAvisoAtualizacao> semTamanho(TAvisoAtualizacao::Mostrar(&c.Pai, Versao()));
        semTamanho->DefinirEstado(TEstadoAviso::eaBaixando);
        semTamanho->ReceberProgresso(qint64(3.4 * kMB), 0);
        QCOMPARE(semTamanho->FTexto->text(),
                 QStringLiteral("Você pode continuar usando o sistema normalmente.\n3,4 MB baixados"));
        QCOMPARE(semTamanho->LarguraPreenchida(), 0);

        const qint64 total = qint64(29.1 * kMB);
        std::unique_ptr<TAvisoAtualizacao> a(TAvisoAtualizacao::Mostrar(&c.Pai, Versao({}, total)));
        a->DefinirEstado(TEstadoAviso::eaBaixando);
        QCOMPARE(a->FTitulo->text(), QStringLiteral("Baixando a versão 2.4.0..."));
        QVERIFY(a->FBarra->isVisible());
        QVERIFY(!a->FBtPrincipal->isVisible() && !a->FBtSecundario->isVisible());
        QVERIFY(!a->FBtFechar->isVisible()); // baixando, não fecha
        a->ReceberProgresso(total * 42 / 100, 0);
        QVERIFY(a->FTexto->text().endsWith(QStringLiteral("42%  \u00B7  12,2 MB de 29,1 MB")));
        a->ReceberProgresso(total, total);
        QVERIFY(a->FTexto->text().endsWith(QStringLiteral("100%  \u00B7  29,1 MB de 29,1 MB")));
        QCOMPARE(a->LarguraPreenchida(), a->FBarra->width());
        a->ReceberProgresso(total / 100, total);
        QVERIFY(a->FTexto->text().contains(QStringLiteral("1%  \u00B7")));
        QCOMPARE(qRound(a->Progresso() * a->FBarra->width()), 3);
        QCOMPARE(a->LarguraPreenchida(), 0);
        a->ReceberProgresso(total / 25, total); // 4 %: 11 de largura, já aparece
        QCOMPARE(a->LarguraPreenchida(), 11);
        // pintada de verdade: o meio da barra a 4 % é trilho, o começo é preenchimento
        const QImage barra = a->FBarra->grab().toImage();
        QCOMPARE(barra.pixelColor(6, 4), ParaQColor(CorPrimaria));
        QCOMPARE(barra.pixelColor(140, 4), ParaQColor(CorPrimariaSuave));
    }

    // Pronto, fechar e mostrar de novo mantém "Instalar agora"; "não" à pergunta deixa tudo como
    // estava; a falha do download vira o cartão de erro com "Tentar de novo".
    void estados_e_instalacao() {
        TGravadorSistema sistema;
        QWidget janela;
        janela.resize(1110, 800);
        janela.show();
        TAvisoAtualizacao* a = TAvisoAtualizacao::Mostrar(&janela, Versao({QStringLiteral("Nova")}));
        QCOMPARE(a->FBtPrincipal->Caption(), QStringLiteral("Atualizar agora"));
        QCOMPARE(a->FBtSecundario->x(), a->FBtPrincipal->geometry().right() + 1 + 8);
        a->DefinirEstado(TEstadoAviso::eaBaixando);
        a->ConcluirDownload(false, QString(), QStringLiteral("Conexão recusada."));
        QCOMPARE(a->Estado(), TEstadoAviso::eaErro);
        QCOMPARE(a->FTexto->text(),
                 QStringLiteral("Verifique sua internet e tente de novo.\nConexão recusada."));
        QCOMPARE(a->FBtPrincipal->Caption(), QStringLiteral("Tentar de novo"));
        QVERIFY(a->FBtSecundario->isVisible());
        QCOMPARE(a->FBtSecundario->x(), a->FBtPrincipal->geometry().right() + 1 + 8);

        a->DefinirEstado(TEstadoAviso::eaBaixando);
        QTest::mouseClick(a->FBtFechar, Qt::LeftButton); // escondido: não fecha
        a->hide();                                       // mesmo escondido, o fim do download o traz de volta
        a->ConcluirDownload(true, QStringLiteral("/tmp/nao-existe.deb"), QString());
        QVERIFY(a->isVisible());
        QCOMPARE(a->FTitulo->text(), QStringLiteral("Atualização pronta para instalar"));
        QCOMPARE(a->FBtPrincipal->Caption(), QStringLiteral("Instalar agora"));
        QVERIFY(!a->FBtSecundario->isVisible());
        QTest::mouseClick(a->FBtFechar, Qt::LeftButton);
        QVERIFY(a->isHidden());
        a->show();
        QCOMPARE(a->FBtPrincipal->Caption(), QStringLiteral("Instalar agora"));

        sistema.Respostas = {false};
        QTest::mouseClick(a->FBtPrincipal, Qt::LeftButton);
        QCOMPARE(sistema.Perguntas.size(), 1);
        QVERIFY(sistema.Perguntas[0].contains(QStringLiteral("instalar a versão 2.4.0")));
        QVERIFY(janela.isVisible());
        QCOMPARE(a->Estado(), TEstadoAviso::eaPronto);
        QVERIFY(sistema.Mensagens.isEmpty());
    }

    // Com um diálogo modal aberto na hora da conferência, ela é pulada (nenhuma consulta sai); as
    // seguintes voltam quando ele fecha.
    void conferencia_pulada_sob_dialogo() {
        TLojaComCobranca loja;
        auto j = Janela();
        QTRY_VERIFY_WITH_TIMEOUT(loja.Consultas >= 1, 5000);
        QDialog dialogo(j.get());
        dialogo.setModal(true);
        dialogo.show();
        QTRY_VERIFY_WITH_TIMEOUT(!ConferenciaEmAndamento(), 5000);
        const int antes = loja.Consultas;
        QTest::qWait(600); // quatro vezes o intervalo
        QCOMPARE(int(loja.Consultas), antes);
        dialogo.close();
        QTRY_VERIFY_WITH_TIMEOUT(loja.Consultas > antes, 5000);
    }

    // O token guardado não abre neste computador: nenhuma consulta sai, e o dono fica sabendo uma vez
    // só por execução, não a cada conferência.
    void token_que_nao_abre_avisado_uma_vez() {
        TLojaComCobranca loja;
        QVERIFY(QFile::remove(ArquivoChaveLocal()));
        auto j = Janela();
        QTRY_VERIFY_WITH_TIMEOUT(!loja.Sistema.Mensagens.isEmpty(), 5000);
        QTest::qWait(600); // quatro vezes o intervalo
        QCOMPARE(loja.Sistema.Mensagens.size(), 1);
        QCOMPARE(loja.Sistema.Mensagens.first().Tipo, TTipoMensagem::tmAviso);
        QCOMPARE(loja.Sistema.Mensagens.first().Texto, MensagemTokenIlegivel());
        QCOMPARE(int(loja.Consultas), 0);
        QCOMPARE(loja.ValorPago(), 0.0);
    }

    // O pagamento chega: aviso, som, a página atual relida e os contadores; o aviso fica por cima
    // depois de trocar de página, e "Abrir" abre o pedido pago.
    void pagamento_recebido_na_janela() {
        TLojaComCobranca loja;
        auto j = Janela();
        j->AbrirPagina(QStringLiteral("pedidos"));
        QCOMPARE(j->Menu(QStringLiteral("pedidos"))->Contador(), 1);
        loja.Aprovado = true;
        QTRY_VERIFY_WITH_TIMEOUT(j->AvisoPagamento() && j->AvisoPagamento()->isVisible(), 5000);
        TAvisoPagamento* aviso = j->AvisoPagamento();
        QCOMPARE(aviso->FTexto->text(),
                 QStringLiteral("PED-0001  ·  R$ 110,00 via Pix. O valor já foi lançado."));
        QCOMPARE(loja.ValorPago(), 110.0);
        QCOMPARE(loja.Sistema.Bipes, 1);
        auto* lista = static_cast<TPaginaLista*>(j->Pagina(QStringLiteral("pedidos")));
        const auto& colunas = lista->Grade()->Colunas();
        const auto pagamento = std::find_if(colunas.begin(), colunas.end(), [](const TColunaGrade& c) {
            return c.Campo == QLatin1String("pagamento");
        });
        QVERIFY(pagamento != colunas.end());
        QCOMPARE(lista->Grade()->Valor(0, int(pagamento - colunas.begin())).Texto(), QStringLiteral("Pago"));
        QCOMPARE(aviso->geometry().bottom() + 1, j->Conteudo()->height() - 24);

        j->AbrirPagina(QStringLiteral("clientes"));
        QVERIFY(aviso->isVisible());
        QCOMPARE(j->Conteudo()->children().last(), aviso); // por cima da página nova

        int aberto = 0;
        AoAbrirModal([&aberto](QWidget* w) {
            auto* d = qobject_cast<TDlgDocumento*>(w);
            QVERIFY(d);
            aberto = d->Documento().Id;
            d->reject();
        });
        QTest::mouseClick(aviso->FBtAbrir, Qt::LeftButton);
        QCOMPARE(aberto, loja.Pedido);
        QVERIFY(aviso->isHidden());
        QCOMPARE(j->Atual(), QStringLiteral("clientes"));
    }

    // O Mercado Pago pede para esperar (429 com Retry-After): a próxima conferência da janela é quando
    // a espera acaba, e nenhuma consulta sai antes.
    void espera_pedida_na_janela() {
        TLojaComCobranca loja;
        TRespostaHttp muitas = TRespostaHttp::Json(R"({"message":"too many requests"})", 429);
        muitas.Cabecalhos.append({QByteArrayLiteral("Retry-After"), QByteArrayLiteral("90")});
        loja.Mp.Responder("GET", "/v1/orders/ORD1", [&loja, muitas](const TRequisicaoHttp&) {
            ++loja.Consultas;
            return muitas;
        });
        auto j = Janela();
        QTRY_COMPARE_WITH_TIMEOUT(j->TimerCobrancas()->interval(), 90000, 5000);
        QTest::qWait(600); // quatro vezes o intervalo de sempre
        QCOMPARE(int(loja.Consultas), 1);
    }

    // A resposta que chega depois de a janela fechar não mexe em nada da janela (o pagamento fica
    // lançado no banco, como qualquer conferência).
    void resposta_depois_de_fechar() {
        TLojaComCobranca loja;
        loja.Aprovado = true;
        loja.AtrasoMs = 400;
        auto j = Janela();
        QTRY_VERIFY_WITH_TIMEOUT(loja.Consultas >= 1, 5000);
        j.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!ConferenciaEmAndamento(), 5000);
        QCOMPARE(loja.ValorPago(), 110.0);
        QCOMPARE(loja.Sistema.Bipes, 0);
    }

    // F2 abre um orçamento novo e F3 um pedido novo, só com a janela principal ativa; cancelado, a
    // página de antes continua.
    void atalhos_de_documento_novo() {
        TBancoTeste banco;
        TGravadorSistema sistema;
        IntervalosFundo() = {3600 * 1000, 3600 * 1000, 3600 * 1000};
        auto j = Janela();
        j->AbrirPagina(QStringLiteral("calculadora"));
        for (const auto& [tecla, titulo] : {std::pair{Qt::Key_F2, QStringLiteral("Novo orçamento")},
                                            std::pair{Qt::Key_F3, QStringLiteral("Novo pedido")}}) {
            QString visto;
            AoAbrirModal([&visto, &sistema](QWidget* w) {
                visto = w->windowTitle();
                sistema.Respostas = {true}; // descartar o documento novo
                static_cast<QDialog*>(w)->reject();
            });
            QApplication::setActiveWindow(j.get()); // o diálogo anterior fechou
            QVERIFY(QTest::qWaitForWindowActive(j.get()));
            QTest::keyClick(j.get(), tecla);
            QCOMPARE(visto, titulo);
            QCOMPARE(j->Atual(), QStringLiteral("calculadora"));
        }

        // com um diálogo por cima, F2 não faz nada
        QDialog dialogo(j.get());
        dialogo.setModal(true);
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        QVERIFY(QTest::qWaitForWindowActive(&dialogo));
        bool abriuEditor = false;
        QTimer guarda;
        QObject::connect(&guarda, &QTimer::timeout, [&abriuEditor] {
            if (auto* d = qobject_cast<TDlgDocumento*>(QApplication::activeModalWidget())) {
                abriuEditor = true;
                d->done(QDialog::Rejected);
            }
        });
        guarda.start(20);
        QTest::keyClick(&dialogo, Qt::Key_F2);
        QTest::qWait(100);
        QVERIFY(!abriuEditor);
        IntervalosFundo() = {};
    }
};

QTEST_MAIN(TesteAvisos)
#include "teste_avisos.moc"
