// Editor de orçamento e pedido: totais e taxa, saldo do pedido, validação, gravação antes de cada
// ação, WhatsApp e status, Pix e o valor recebido, conversão, alterações não salvas e os itens.
#include "core/canais.h"
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "payments/recebimento.h"
#include "platform/relogio.h"
#include "screens/cadastros/dlg_cliente.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/documentos/dlg_item.h"
#include "screens/pagamentos/dlg_pagamento.h"
#include "screens/precificacao/painel_parametros.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/campo_busca.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/grade.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Today for all the tests below. Expected dates such as 2026-03-10 are this day written out, so
// changing it means changing those strings too.
const QDate kHoje(2026, 3, 10);

// Peça de custo 40 vendida a preço manual (100 por unidade), sem margem nem impostos.
TItemDoc Item(const char* descricao, double preco = 100, double qtd = 1) {
    TItemDoc i;
    i.Descricao = QString::fromUtf8(descricao);
    i.P = NovoParams();
    i.P.Quantidade = qtd;
    i.P.Extras = 40;
    i.PrecoManual = true;
    i.PrecoUnitManual = preco;
    return i;
}

// Banco com um cliente (com telefone) e o relógio parado em 10/03/2026.
struct TLoja {
    TBancoTeste Banco;
    TGravadorSistema Sistema;
    int Cliente = 0;

    TLoja() {
        DefinirRelogio([] { return QDateTime(kHoje, QTime(12, 0)); });
        (*Banco).Exec(
            QStringLiteral("INSERT INTO cliente (nome, telefone) VALUES ('Ana Souza', '48999990000')"));
        Cliente = static_cast<int>(Banco->UltimoId());
    }
    ~TLoja() { DefinirRelogio({}); }

    int Documento(const QString& tipo, const QString& status, std::vector<TItemDoc> itens = {Item("Peça")},
                  double pago = 0) {
        TDocumento d = NovoDocumento(*Banco, tipo);
        d.ClienteId = Cliente;
        d.Status = status;
        d.FormaPagamento = QStringLiteral("Dinheiro");
        d.Embalagem = 0;
        d.ValorPago = pago;
        d.Itens = std::move(itens);
        SalvarDocumento(*Banco, d);
        return d.Id;
    }
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    // Muda a cada linha gravada pela conexão do programa: o documento foi salvo de novo ou não.
    QString MarcaDeGravacao() { return Banco->MarcaDeMudanca(); }
};

// Reads the colour from the label's palette and converts it to TCor, so that it can be compared
// with the theme constants.
TCor CorDoTexto(const QWidget* w) {
    return DeQColor(w->palette().color(QPalette::WindowText));
}

} // namespace

class TesteDlgDocumento : public QObject {
    Q_OBJECT

private slots:
    // A forma de pagamento com taxa troca a linha do subtotal e tira a taxa do lucro.
    void taxa_da_forma_de_pagamento_data() {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("mercadoPago");
        QTest::addColumn<QString>("taxa"); // vazio: sem taxa
        QTest::newRow("dinheiro") << QStringLiteral("Dinheiro") << false << QString();
        QTest::newRow("Pix direto") << QStringLiteral("PIX") << false << QString();
        QTest::newRow("débito 5%") << QStringLiteral("Cartão de débito") << false
                                   << QStringLiteral("R$ 5,00");
        QTest::newRow("boleto fixo") << QStringLiteral("Boleto") << false << QStringLiteral("R$ 3,50");
        QTest::newRow("Pix pelo Mercado Pago") << QStringLiteral("PIX") << true << QStringLiteral("R$ 2,00");
    }
    void taxa_da_forma_de_pagamento() {
        QFETCH(QString, forma);
        QFETCH(bool, mercadoPago);
        QFETCH(QString, taxa);
        TLoja loja;
        TRecebimento r = CarregarRecebimento(*Banco);
        r.DebitoAtivo = true;
        r.DebitoTaxa = 5;
        r.BoletoAtivo = true;
        r.BoletoTaxa = 3.5;
        r.MpAtivo = mercadoPago;
        r.MpToken = mercadoPago ? QStringLiteral("APP_USR-teste") : QString();
        r.MpTaxa = 2;
        SalvarRecebimento(*Banco, r);
        TDlgDocumento d;
        d.Preparar(loja.Documento(TipoOrcamento, QStringLiteral("Rascunho")), {}, nullptr);
        d.CbPagamento->SelecionarTexto(forma);
        if (taxa.isEmpty()) {
            QCOMPARE(d.LbSubtotal->text(),
                     QStringLiteral("Subtotal dos itens: R$ 100,00  \u00B7  custo R$ 40,00"));
            QCOMPARE(d.LbLucro->text(), QStringLiteral("Lucro estimado: R$ 60,00 (60%)"));
        } else {
            QCOMPARE(d.LbSubtotal->text(),
                     QStringLiteral("Itens R$ 100,00  \u00B7  custo R$ 40,00  \u00B7  taxa ") + taxa);
            const double lucro = 60 - TextoParaNumero(taxa, 0);
            QCOMPARE(d.LbLucro->text(), QStringLiteral("Lucro estimado: %1 (%2)")
                                            .arg(FormatarMoeda(lucro), FormatarPercentual(lucro)));
        }
        QCOMPARE(CorDoTexto(d.LbLucro), CorSucesso);
        QCOMPARE(d.LbTotal->text(), QStringLiteral("R$ 100,00"));
    }

    // Prejuízo em vermelho; o desconto entra no total e no lucro.
    void lucro_negativo_em_vermelho() {
        TLoja loja;
        TDlgDocumento d;
        d.Preparar(loja.Documento(TipoOrcamento, QStringLiteral("Rascunho"), {Item("Barata", 30)}), {},
                   nullptr);
        QCOMPARE(d.LbLucro->text(), QStringLiteral("Lucro estimado: R$ -10,00 (-33,3%)"));
        QCOMPARE(CorDoTexto(d.LbLucro), CorPerigo);
        Digitar(d.EdDesconto, QStringLiteral("30"));
        QCOMPARE(d.LbTotal->text(), QStringLiteral("R$ 0,00"));
        QCOMPARE(d.LbLucro->text(), QStringLiteral("Lucro estimado: R$ -40,00 (0%)"));
    }

    // Pedido: o recebido a meio centavo do total conta como pago.
    void saldo_do_pedido_data() {
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<bool>("pago");
        QTest::newRow("nada") << QStringLiteral("0") << QStringLiteral("R$ 100,00") << false;
        QTest::newRow("falta um centavo") << QStringLiteral("99,99") << QStringLiteral("R$ 0,01") << false;
        QTest::newRow("meio centavo abaixo") << QStringLiteral("99,996") << QStringLiteral("R$ 0,00") << true;
        QTest::newRow("igual") << QStringLiteral("100") << QStringLiteral("R$ 0,00") << true;
        QTest::newRow("a mais") << QStringLiteral("150") << QStringLiteral("R$ 0,00") << true;
    }
    void saldo_do_pedido() {
        QFETCH(QString, recebido);
        QFETCH(QString, saldo);
        QFETCH(bool, pago);
        TLoja loja;
        TDlgDocumento d;
        d.Preparar(loja.Documento(TipoPedido, QStringLiteral("Aguardando")), {}, nullptr);
        QVERIFY(d.EdRecebido && !d.BtConverter);
        d.EdRecebido->DefinirCasas(-1); // aceita a terceira casa do caso de meio centavo
        d.EdRecebido->setText(recebido);
        QCOMPARE(d.LbSaldo->text(), saldo);
        QCOMPARE(d.LbRecebido->text(),
                 pago ? QStringLiteral("Pago integralmente") : QStringLiteral("Saldo a receber"));
        QCOMPARE(CorDoTexto(d.LbSaldo), pago ? CorSucesso : CorAlerta);
    }

    // Validação na ordem: cliente, itens, desconto (igual ao valor do documento passa, um centavo a mais
    // não).
    void validacao_data() {
        QTest::addColumn<bool>("semCliente");
        QTest::addColumn<bool>("semItens");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem cliente") << true << true << QStringLiteral("0")
                                     << QStringLiteral("Selecione o cliente.");
        QTest::newRow("sem itens") << false << true << QStringLiteral("0")
                                   << QStringLiteral("Adicione ao menos um item.");
        QTest::newRow("desconto igual ao documento")
            << false << false << QStringLiteral("112,50") << QString();
        QTest::newRow("um centavo a mais")
            << false << false << QStringLiteral("112,51")
            << QStringLiteral("O desconto não pode ser maior que o valor do documento.");
    }
    void validacao() {
        QFETCH(bool, semCliente);
        QFETCH(bool, semItens);
        QFETCH(QString, desconto);
        QFETCH(QString, mensagem);
        TLoja loja;
        TDlgDocumento d;
        const TItemDoc item = Item("Peça");
        d.Preparar(0, TipoOrcamento, semItens ? nullptr : &item);
        QVERIFY(MostrarAtivo(d));
        if (!semCliente) d.EdCliente->Selecionar(loja.Cliente, QStringLiteral("Ana Souza"));
        Digitar(d.EdFrete, QStringLiteral("7,50"));
        Digitar(d.EdEmbalagem, QStringLiteral("5"));
        Digitar(d.EdDesconto, desconto);
        d.ExecutarSalvar();
        QCOMPARE(loja.Sistema.Mensagens.isEmpty() ? QString() : loja.Sistema.Mensagens.last().Texto,
                 mensagem);
        QCOMPARE(d.result(), mensagem.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (mensagem.isEmpty()) {
            QCOMPARE(loja.Sql(QStringLiteral("SELECT numero, total FROM documento")),
                     QStringLiteral("1|0.0"));
        } else {
            QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM documento")), QStringLiteral("0"));
            if (semCliente) QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.EdCliente));
            if (!semItens) QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.EdDesconto));
        }
    }

    // "Imprimir / PDF": sem mudança não grava de novo; com mudança valida e grava antes; se a
    // validação falha, não imprime.
    void imprimir_grava_so_o_que_mudou() {
        TLoja loja;
        const int id = loja.Documento(TipoOrcamento, QStringLiteral("Rascunho"));
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        const QString marca = loja.MarcaDeGravacao();
        d.AcaoPdf();
        QCOMPARE(loja.MarcaDeGravacao(), marca);
        QCOMPARE(loja.Sistema.Abertos.size(), 1);
        QVERIFY(loja.Sistema.Abertos.last().endsWith(QStringLiteral(".html")));

        Digitar(d.EdFrete, QStringLiteral("10"));
        QVERIFY(d.Modificado());
        d.AcaoPdf();
        QVERIFY(loja.MarcaDeGravacao() != marca);
        QVERIFY(!d.Modificado());
        QCOMPARE(loja.Sql(QStringLiteral("SELECT frete, total FROM documento")),
                 QStringLiteral("10.0|110.0"));
        QCOMPARE(loja.Sistema.Abertos.size(), 2);

        d.EdCliente->Selecionar(0, QString());
        d.AcaoPdf();
        QCOMPARE(loja.Sistema.Mensagens.last().Texto, QStringLiteral("Selecione o cliente."));
        QCOMPARE(loja.Sistema.Abertos.size(), 2);
    }

    // Um documento novo ganha número e título na primeira ação, e o diálogo fica aberto.
    void acao_em_documento_novo_grava_e_mostra_o_numero() {
        TLoja loja;
        const TItemDoc item = Item("Peça");
        TDlgDocumento d;
        d.Preparar(0, TipoPedido, &item);
        QCOMPARE(d.windowTitle(), QStringLiteral("Novo pedido"));
        d.EdCliente->Selecionar(loja.Cliente, QStringLiteral("Ana Souza"));
        d.AcaoPdf();
        QVERIFY(d.Documento().Id > 0);
        QCOMPARE(d.windowTitle(), QStringLiteral("Pedido PED-0001"));
        QVERIFY(!d.Modificado());
    }

    // A gravação que falha dentro de uma ação mostra o motivo e a ação não acontece.
    void falha_ao_gravar_para_a_acao() {
        TLoja loja;
        TDlgDocumento d;
        d.Preparar(loja.Documento(TipoOrcamento, QStringLiteral("Rascunho")), {}, nullptr);
        Digitar(d.EdFrete, QStringLiteral("10"));
        (*loja.Banco).Exec(QStringLiteral("PRAGMA query_only = 1"));
        d.AcaoPdf();
        (*loja.Banco).Exec(QStringLiteral("PRAGMA query_only = 0"));
        QCOMPARE(loja.Sistema.Mensagens.size(), 1);
        QCOMPARE(loja.Sistema.Mensagens.last().Tipo, TTipoMensagem::tmErro);
        QVERIFY2(
            loja.Sistema.Mensagens.last().Texto.startsWith(QStringLiteral("Não foi possível salvar.\n")) &&
                !loja.Sistema.Mensagens.last().Texto.startsWith(
                    QStringLiteral("Não foi possível salvar.\n\n")),
            qPrintable(loja.Sistema.Mensagens.last().Texto));
        QVERIFY(loja.Sistema.Abertos.isEmpty());
        QVERIFY(d.Modificado());
        QCOMPARE(loja.Sql(QStringLiteral("SELECT frete FROM documento")), QStringLiteral("0.0"));
    }

    // WhatsApp: só o orçamento em rascunho passa a "Enviado" (no banco e na tela, sem marcar alteração).
    void whatsapp_e_o_status_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("depois");
        QTest::newRow("orçamento em rascunho")
            << TipoOrcamento << QStringLiteral("Rascunho") << QStringLiteral("Enviado");
        QTest::newRow("orçamento aprovado")
            << TipoOrcamento << QStringLiteral("Aprovado") << QStringLiteral("Aprovado");
        QTest::newRow("pedido") << TipoPedido << QStringLiteral("Aguardando") << QStringLiteral("Aguardando");
    }
    void whatsapp_e_o_status() {
        QFETCH(QString, tipo);
        QFETCH(QString, status);
        QFETCH(QString, depois);
        TLoja loja;
        const int id = loja.Documento(tipo, status);
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        d.AcaoWhatsApp();
        QCOMPARE(loja.Sistema.Abertos.size(), 1);
        QVERIFY(loja.Sistema.Abertos.last().startsWith(QStringLiteral("https://wa.me/5548999990000?text=")));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT status FROM documento WHERE id = %1").arg(id)), depois);
        QCOMPARE(d.CbStatus->currentText(), depois);
        QVERIFY(!d.Modificado());
    }

    // Depois do Pix, o valor recebido vem do banco (a conferência pode ter lançado um pagamento)
    // sem mexer na marca de alteração.
    void pix_rele_o_valor_recebido() {
        TLoja loja;
        const int id = loja.Documento(TipoPedido, QStringLiteral("Aguardando"));
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        LancarPagamento(*loja.Banco, {id, 100, Hoje(), FormaPixMercadoPago, OrigemConferencia});
        d.AcaoPix(); // sem Pix configurado: o diálogo só avisa
        QCOMPARE(loja.Sistema.Mensagens.size(), 1);
        QCOMPARE(d.EdRecebido->Valor(), 100.0);
        QCOMPARE(d.LbRecebido->text(), QStringLiteral("Pago integralmente"));
        QVERIFY(!d.Modificado());
    }

    // Outro processo (a conferência da linha de comando) lança um pagamento enquanto o pedido está
    // aberto: salvar soma o que o usuário mudou no campo ao valor do banco, sem desfazer o lançamento.
    void pagamento_lancado_por_fora_sobrevive_ao_salvar_data() {
        QTest::addColumn<double>("pagoAntes");
        QTest::addColumn<double>("porFora");   // somado no banco com o diálogo aberto
        QTest::addColumn<QString>("digitado"); // vazio: o campo não é tocado
        QTest::addColumn<double>("esperado");
        QTest::newRow("campo intocado") << 0.0 << 40.0 << QString() << 40.0;
        QTest::newRow("usuário lançou também") << 10.0 << 40.0 << QStringLiteral("30") << 70.0;
        QTest::newRow("nada por fora") << 10.0 << 0.0 << QStringLiteral("35,10") << 35.1;
    }
    void pagamento_lancado_por_fora_sobrevive_ao_salvar() {
        QFETCH(double, pagoAntes);
        QFETCH(double, porFora);
        QFETCH(QString, digitado);
        QFETCH(double, esperado);
        TLoja loja;
        const int id = loja.Documento(TipoPedido, QStringLiteral("Aguardando"), {Item("Peça")}, pagoAntes);
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        if (porFora > 0)
            LancarPagamento(*loja.Banco, {id, porFora, Hoje(), FormaPixMercadoPago, OrigemConferencia});
        if (digitado.isEmpty())
            Digitar(d.EdFrete, QStringLiteral("5"));
        else
            Digitar(d.EdRecebido, digitado);
        QVERIFY(d.Modificado());
        d.AcaoPdf(); // grava antes de imprimir
        QVERIFY(!d.Modificado());
        QCOMPARE(loja.Sql(QStringLiteral("SELECT valor_pago FROM documento")).toDouble(), esperado);
        QCOMPARE(d.EdRecebido->Valor(), esperado);
        // salvar de novo, sem nada por fora, não soma duas vezes; o livro soma o valor recebido
        Digitar(d.EdFrete, QStringLiteral("6"));
        d.AcaoPdf();
        QCOMPARE(loja.Sql(QStringLiteral("SELECT valor_pago FROM documento")).toDouble(), esperado);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT SUM(valor) FROM pagamento")).toDouble(), esperado);
    }

    // O livro do pedido na lista de pagamentos: "Registrar" propõe o saldo de hoje e grava na data
    // escolhida; "Estornar" propõe o pagamento escolhido, exige o motivo e grava a linha negativa. O valor
    // recebido e o saldo acompanham, sem marcar alteração; a nota fiscal marcada fica gravada.
    void livro_de_pagamentos() {
        TLoja loja;
        const int id = loja.Documento(TipoPedido, QStringLiteral("Pronto"));
        LancarPagamento(*loja.Banco, {id, 30, kHoje.addDays(-20), FormaPix});
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        QCOMPARE(d.FGradePagamentos->Quantidade(), 1);
        QCOMPARE(d.FGradePagamentos->Valor(0, 0).Texto(), QStringLiteral("2026-02-18"));
        QCOMPARE(d.EdRecebido->Valor(), 30.0);

        d.CkNotaFiscal->setChecked(true); // gravado antes de abrir o diálogo do pagamento
        AoAbrirModal([&](QWidget* w) {
            auto* p = qobject_cast<TDlgPagamento*>(w);
            QVERIFY(p);
            QCOMPARE(p->EdValor->Valor(), 70.0); // o saldo
            QCOMPARE(p->DtData->date(), kHoje);
            QCOMPARE(p->CbForma->currentText(), QStringLiteral("Dinheiro"));
            Digitar(p->EdValor, QStringLiteral("50"));
            p->DtData->setDate(kHoje.addDays(-1));
            p->CbForma->SelecionarTexto(QStringLiteral("Cartão"));
            p->ExecutarSalvar();
        });
        d.RegistrarPagamento();
        QVERIFY(!d.Modificado());
        QCOMPARE(d.EdRecebido->Valor(), 80.0);
        QCOMPARE(d.LbSaldo->text(), QStringLiteral("R$ 20,00"));
        QCOMPARE(d.FGradePagamentos->Quantidade(), 2);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT nota_fiscal || '|' || valor_pago FROM documento")),
                 QStringLiteral("1|80.0"));

        // estornar o último (o escolhido): sem motivo, o aviso e o foco no motivo; com ele, grava
        QCOMPARE(d.FGradePagamentos->LinhaSelecionada(), 1);
        AoAbrirModal([&](QWidget* w) {
            auto* p = qobject_cast<TDlgPagamento*>(w);
            QVERIFY(p && p->EdMotivo);
            QCOMPARE(p->EdValor->Valor(), 50.0);
            QCOMPARE(p->CbForma->currentText(), QStringLiteral("Cartão"));
            QVERIFY(MostrarAtivo(*p));
            p->ExecutarSalvar();
            QVERIFY(p->isVisible());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->EdMotivo));
            Digitar(p->EdMotivo, QStringLiteral("Cliente desistiu de uma unidade"));
            Digitar(p->EdValor, QStringLiteral("15"));
            p->ExecutarSalvar();
        });
        d.Estornar();
        QCOMPARE(loja.Sistema.Mensagens.size(), 1);
        QCOMPARE(loja.Sistema.Mensagens.first().Texto, QStringLiteral("Diga o motivo do estorno."));
        QCOMPARE(d.EdRecebido->Valor(), 65.0);
        QCOMPARE(d.FGradePagamentos->Valor(2, 1).Texto(),
                 QStringLiteral("Estorno: Cliente desistiu de uma unidade"));
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT group_concat(data || '|' || valor || '|' || forma, ';') FROM "
                                    "(SELECT * FROM pagamento ORDER BY id)")),
            QStringLiteral("2026-02-18|30.0|Pix;2026-03-09|50.0|Cartão;2026-03-10|-15.0|Cartão"));
    }

    // O valor recebido digitado no pedido é um pagamento de hoje e passa pelas regras do livro: menor que
    // o recebido pede o estorno, acima do total é recusado; nos dois casos nada é gravado.
    void recebido_digitado_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("aviso"); // vazio: gravou
        QTest::addColumn<QString>("livro");
        QTest::newRow("mais") << QStringLiteral("60") << QString()
                              << QStringLiteral("2026-03-10|40.0|Dinheiro;2026-03-10|20.0|Dinheiro");
        QTest::newRow("menos") << QStringLiteral("39")
                               << QStringLiteral(
                                      "O valor recebido só diminui com um estorno: use \"Estornar\" na "
                                      "lista de pagamentos e diga o motivo.")
                               << QStringLiteral("2026-03-10|40.0|Dinheiro");
        QTest::newRow("acima do total")
            << QStringLiteral("100,02")
            << QStringLiteral("Com este pagamento o recebido (R$ 100,02) passaria do total do documento (R$ "
                              "100,00); o saldo é R$ 60,00.")
            << QStringLiteral("2026-03-10|40.0|Dinheiro");
    }
    void recebido_digitado() {
        QFETCH(QString, digitado);
        QFETCH(QString, aviso);
        QFETCH(QString, livro);
        TLoja loja;
        const int id = loja.Documento(TipoPedido, QStringLiteral("Aguardando"), {Item("Peça")}, 40);
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        QVERIFY(MostrarAtivo(d));
        Digitar(d.EdRecebido, digitado);
        QCOMPARE(d.SalvarSeNecessario(), aviso.isEmpty());
        QCOMPARE(loja.Sistema.Mensagens.isEmpty(), aviso.isEmpty());
        if (!aviso.isEmpty()) {
            QCOMPARE(loja.Sistema.Mensagens.first().Texto, aviso);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.EdRecebido));
        }
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT group_concat(data || '|' || valor || '|' || forma, ';') FROM "
                                    "(SELECT * FROM pagamento ORDER BY id)")),
            livro);
    }

    // Converter: pergunta, converte e o Executar abre o pedido novo; o orçamento convertido volta
    // com a conversão desligada.
    void conversao_abre_o_pedido() {
        TLoja loja;
        const int id = loja.Documento(TipoOrcamento, QStringLiteral("Aprovado"));
        loja.Sistema.Respostas = {true};
        int aberto = 0;
        QString tipoAberto;
        AoAbrirModal([&](QWidget* w) {
            auto* d = qobject_cast<TDlgDocumento*>(w);
            QVERIFY(d && !d->EhPedido() && d->BtConverter->isEnabled());
            // Fechado este, o Executar abre o pedido.
            AoAbrirModal(
                [&](QWidget* w2) {
                    auto* p = qobject_cast<TDlgDocumento*>(w2);
                    QVERIFY(p);
                    aberto = p->Documento().Id;
                    tipoAberto = p->Documento().Tipo;
                    QVERIFY(p->windowTitle().startsWith(QStringLiteral("Pedido PED-")));
                    p->reject();
                },
                d);
            d->AcaoConverter();
        });
        QVERIFY(TDlgDocumento::Executar(id, TipoOrcamento, nullptr));
        QCOMPARE(loja.Sistema.Perguntas,
                 QStringList{QStringLiteral("Gerar um pedido a partir deste orçamento?")});
        QCOMPARE(tipoAberto, TipoPedido);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT origem_id FROM documento WHERE id = %1").arg(aberto)),
                 QString::number(id));

        TDlgDocumento convertido;
        convertido.Preparar(id, {}, nullptr);
        QCOMPARE(convertido.CbStatus->currentText(), QStringLiteral("Convertido"));
        QVERIFY(!convertido.BtConverter->isEnabled());
        // Origem excluída: o subtítulo do pedido mostra ORC-0000.
        TDlgDocumento pedido;
        (*loja.Banco).Exec(QStringLiteral("DELETE FROM documento WHERE id = :id"), {id});
        pedido.Preparar(aberto, {}, nullptr);
        QVERIFY(pedido.findChildren<TRotulo*>().size() > 0);
        bool achou = false;
        for (const TRotulo* r : pedido.findChildren<TRotulo*>())
            achou = achou || r->text().endsWith(QStringLiteral("  \u00B7  gerado a partir do ORC-0000"));
        QVERIFY(achou);
    }

    // Aberto com um item inicial (calculadora), fechar sem salvar pergunta; "não" mantém aberto.
    void fechar_com_item_inicial_pergunta() {
        TLoja loja;
        TItemDoc item = Item("Da calculadora");
        loja.Sistema.Respostas = {false, true};
        bool continuouAberto = false;
        AoAbrirModal([&](QWidget* w) {
            auto* d = qobject_cast<TDlgDocumento*>(w);
            QVERIFY(d && d->Modificado());
            QTest::keyClick(d->EdCliente, Qt::Key_Escape);
            continuouAberto = d->isVisible();
            d->close(); // o botão de fechar da janela
        });
        QVERIFY(!TDlgDocumento::Executar(0, TipoOrcamento, &item));
        QVERIFY(continuouAberto);
        QCOMPARE(loja.Sistema.Perguntas.size(), 2);
        QCOMPARE(loja.Sistema.Perguntas.first(),
                 QStringLiteral("Existem alterações não salvas. Deseja descartá-las?"));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM documento")), QStringLiteral("0"));
    }

    // Sem nada mudado, Esc fecha sem perguntar; qualquer campo marca a alteração.
    void campos_marcam_alteracao() {
        TLoja loja;
        const int id = loja.Documento(TipoPedido, QStringLiteral("Aguardando"));
        const std::vector<std::pair<const char*, std::function<void(TDlgDocumento&)>>> mudancas = {
            {"cliente", [](TDlgDocumento& d) { d.EdCliente->Selecionar(0, QString()); }},
            {"emissão", [](TDlgDocumento& d) { d.DtEmissao->setDate(kHoje.addDays(-1)); }},
            {"prazo", [](TDlgDocumento& d) { d.DtPrazo->setDate(kHoje.addDays(9)); }},
            {"status", [](TDlgDocumento& d) { d.CbStatus->setCurrentIndex(2); }},
            {"pagamento",
             [](TDlgDocumento& d) {
                 d.CbPagamento->setCurrentIndex((d.CbPagamento->currentIndex() + 1) % d.CbPagamento->count());
             }},
            {"observação", [](TDlgDocumento& d) { d.MmObs->setPlainText(QStringLiteral("x")); }},
            {"desconto", [](TDlgDocumento& d) { d.EdDesconto->setText(QStringLiteral("1")); }},
            {"frete", [](TDlgDocumento& d) { d.EdFrete->setText(QStringLiteral("1")); }},
            {"embalagem", [](TDlgDocumento& d) { d.EdEmbalagem->setText(QStringLiteral("1")); }},
            {"recebido", [](TDlgDocumento& d) { d.EdRecebido->setText(QStringLiteral("1")); }},
            {"nota fiscal", [](TDlgDocumento& d) { d.CkNotaFiscal->setChecked(true); }},
        };
        for (const auto& [nome, mudar] : mudancas) {
            TDlgDocumento d;
            d.Preparar(id, {}, nullptr);
            QVERIFY2(!d.Modificado(), nome);
            mudar(d);
            QVERIFY2(d.Modificado(), nome);
        }
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        QVERIFY(MostrarAtivo(d));
        QTest::keyClick(d.CbStatus, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QVERIFY(loja.Sistema.Perguntas.isEmpty());
    }

    // Sem validade gravada, mostra hoje e grava hoje; um status fora da lista aparece e volta igual.
    void datas_vazias_e_status_desconhecido() {
        TLoja loja;
        const int orc = loja.Documento(TipoOrcamento, QStringLiteral("Em revisão"));
        const int ped = loja.Documento(TipoPedido, QStringLiteral("Aguardando"));
        (*loja.Banco).Exec(QStringLiteral("UPDATE documento SET data_validade = '', data_entrega = NULL"));
        for (const int id : {orc, ped}) {
            TDlgDocumento d;
            d.Preparar(id, {}, nullptr);
            QCOMPARE(d.DtPrazo->date(), kHoje);
            d.ExecutarSalvar();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT status, data_validade, data_entrega FROM documento ORDER BY id")),
            QStringLiteral("Em revisão|2026-03-10|\nAguardando||2026-03-10"));
        TDlgDocumento d;
        d.Preparar(orc, {}, nullptr);
        QCOMPARE(d.CbStatus->currentText(), QStringLiteral("Em revisão"));
        QCOMPARE(d.CbStatus->count(), StatusOrcamento().size() + 1);
    }

    // A grade dos itens: posição mantida depois de editar; depois de remover a última linha, a
    // seleção vai para a nova última; duplicar seleciona a cópia; sem itens, salvar é recusado.
    void itens_e_selecao() {
        TLoja loja;
        // B is 2 units at 50, so each of the three lines is worth 100 and the totals below are
        // easy to follow.
        const int id = loja.Documento(TipoOrcamento, QStringLiteral("Rascunho"),
                                      {Item("A"), Item("B", 50, 2), Item("C")});
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        QCOMPARE(d.FGrade->Quantidade(), 3);
        // Columns count from zero: 2 is the quantity, 3 says how the price was set, and 6 is the
        // line total, 2 * 50 = 100.
        QCOMPARE(d.FGrade->Valor(1, 2).Texto(), QStringLiteral("2"));
        QCOMPARE(d.FGrade->Valor(1, 3).Texto(), QStringLiteral("preço manual"));
        QCOMPARE(ValorParaNumero(d.FGrade->Valor(1, 6)), 100.0);

        d.FGrade->SelecionarLinha(1);
        AoAbrirModal([](QWidget* w) {
            auto* item = qobject_cast<TDlgItem*>(w);
            QVERIFY(item);
            item->EdDescricao->setText(QStringLiteral("B2"));
            item->ExecutarSalvar();
        });
        d.EditarItem();
        // The grid is refreshed after the edit, which must not throw the selection back to the
        // first line.
        QCOMPARE(d.FGrade->LinhaSelecionada(), 1);
        QCOMPARE(d.Documento().Itens[1].Descricao, QStringLiteral("B2"));
        QVERIFY(d.Modificado());

        // Copies the selected line, already renamed to B2, and puts the copy at the end, at index
        // 3. Four lines of 100 make 400.
        d.DuplicarItem();
        QCOMPARE(d.FGrade->Quantidade(), 4);
        QCOMPARE(d.FGrade->LinhaSelecionada(), 3);
        QCOMPARE(d.Documento().Itens[3].Descricao, QStringLiteral("B2"));
        QCOMPARE(d.LbTotal->text(), QStringLiteral("R$ 400,00"));

        loja.Sistema.Respostas = {true};
        d.RemoverItem();
        QCOMPARE(loja.Sistema.Perguntas.last(), QStringLiteral("Remover o item \"B2\"?"));
        QCOMPARE(d.FGrade->Quantidade(), 3);
        // The copy at index 3 was selected and removed, so the selection falls back to index 2,
        // now the last.
        QCOMPARE(d.FGrade->LinhaSelecionada(), 2);

        // "Não" não remove; sem seleção, editar avisa.
        d.RemoverItem();
        QCOMPARE(d.FGrade->Quantidade(), 3);
        // The loop selects nothing itself: it empties the grid because each removal leaves another
        // line selected. The single answer is used up each time, so it is set again for each
        // round.
        for (int i = 0; i < 3; ++i) {
            loja.Sistema.Respostas = {true};
            d.RemoverItem();
        }
        QCOMPARE(d.FGrade->Quantidade(), 0);
        d.EditarItem();
        QCOMPARE(loja.Sistema.Mensagens.last().Texto, QStringLiteral("Selecione um item."));
        d.ExecutarSalvar();
        QCOMPARE(loja.Sistema.Mensagens.last().Texto, QStringLiteral("Adicione ao menos um item."));
        // The edit, the copy and the removals lived in the dialog alone. As the save was refused,
        // the three lines first stored are still in the database.
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM documento_item")), QStringLiteral("3"));
    }

    // Sem mouse: o Tab anda na ordem da tela; Enter na grade edita, Delete remove, Ctrl+S salva.
    void teclado() {
        TLoja loja;
        const int id = loja.Documento(TipoPedido, QStringLiteral("Aguardando"), {Item("A"), Item("B")});
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        QVERIFY(MostrarAtivo(d));
        const QList<QWidget*> ordem = OrdemDoTab(d, d.EdCliente);
        QString falha;
        QVERIFY2(EmOrdemVisual(ordem, falha), qPrintable(falha));
        for (QWidget* w : {static_cast<QWidget*>(d.DtEmissao), static_cast<QWidget*>(d.FGrade),
                           static_cast<QWidget*>(d.MmObs), static_cast<QWidget*>(d.EdRecebido),
                           static_cast<QWidget*>(d.EdEmbalagem)})
            QVERIFY2(ordem.contains(w), w->metaObject()->className());

        d.FGrade->setFocus();
        d.FGrade->SelecionarLinha(1);
        bool editou = false;
        AoAbrirModal([&](QWidget* w) {
            editou = qobject_cast<TDlgItem*>(w) != nullptr;
            static_cast<QDialog*>(w)->reject();
        });
        QTest::keyClick(d.FGrade, Qt::Key_Return);
        QVERIFY(editou);
        QVERIFY(d.isVisible());
        loja.Sistema.Respostas = {true};
        QTest::keyClick(d.FGrade, Qt::Key_Delete);
        QCOMPARE(d.FGrade->Quantidade(), 1);
        // As ações do rodapé pelas teclas: Ctrl+P imprime, Ctrl+Shift+W manda pelo WhatsApp.
        QVERIFY(MostrarAtivo(d)); // de volta ao editor depois do diálogo do item
        QTest::keyClick(d.FGrade, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(d.FGrade, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(loja.Sistema.Abertos.size(), 2);
        QVERIFY(loja.Sistema.Abertos[0].endsWith(QStringLiteral(".html")));
        QVERIFY(loja.Sistema.Abertos[1].startsWith(QStringLiteral("https://wa.me/")));
        QVERIFY(d.BtPdf->toolTip().endsWith(QStringLiteral("(Ctrl+P)")));
        QTest::keyClick(d.FGrade, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM documento_item")), QStringLiteral("1"));
    }

    // "Adicionar item" pelo botão e pela tecla Insert (de qualquer campo): o diálogo do item abre como
    // novo, com os padrões da loja, e o item salvo entra no fim, selecionado; cancelado, nada entra.
    void adicionar_item_data() {
        QTest::addColumn<bool>("pelaTecla");
        QTest::addColumn<bool>("salvar");
        QTest::newRow("botão") << false << true;
        QTest::newRow("Insert") << true << true;
        QTest::newRow("Insert, cancelado") << true << false;
    }
    void adicionar_item() {
        QFETCH(bool, pelaTecla);
        QFETCH(bool, salvar);
        TLoja loja;
        const int id = loja.Documento(TipoPedido, QStringLiteral("Aguardando"), {Item("A")});
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        QVERIFY(MostrarAtivo(d));
        QString titulo;
        double margem = -1;
        AoAbrirModal([&](QWidget* w) {
            auto* item = qobject_cast<TDlgItem*>(w);
            QVERIFY(item);
            titulo = item->windowTitle();
            margem = item->FParams->Params().MargemPct;
            if (!salvar) {
                item->reject();
                return;
            }
            item->EdDescricao->setText(QStringLiteral("Suporte"));
            Digitar(item->FParams->EdPeso, QStringLiteral("20"));
            item->ExecutarSalvar();
        });
        if (pelaTecla) {
            d.MmObs->setFocus();
            QTest::keyClick(d.MmObs, Qt::Key_Insert);
        } else {
            QTest::mouseClick(d.BtAdicionar, Qt::LeftButton);
        }
        QCOMPARE(titulo, QStringLiteral("Adicionar item"));
        QCOMPARE(margem, Banco->Config().MargemPadrao);
        QCOMPARE(d.FGrade->Quantidade(), salvar ? 2 : 1);
        QCOMPARE(d.Modificado(), salvar);
        if (!salvar) return;
        QCOMPARE(d.FGrade->LinhaSelecionada(), 1);
        QCOMPARE(d.Documento().Itens.back().Descricao, QStringLiteral("Suporte"));
        QCOMPARE(d.Documento().Itens.back().P.PesoG, 20.0);
        d.ExecutarSalvar();
        QCOMPARE(loja.Sql(QStringLiteral("SELECT group_concat(descricao, '|') FROM documento_item WHERE "
                                         "documento_id = %1")
                              .arg(id)),
                 QStringLiteral("A|Suporte"));
    }

    // O canal de venda no editor: a Shopee leva o preço ao menor que deixa o mesmo líquido depois da
    // tarifa, e o total mostra as tarifas e o que a loja recebe; o documento gravado guarda as tarifas
    // (a Shopee mudar a tabela depois não o altera) até "Recalcular tarifas"; de volta à venda direta,
    // o preço é o do motor.
    void canal_de_venda() {
        TLoja loja;
        TItemDoc peca;
        peca.Descricao = QStringLiteral("Vaso");
        peca.P = NovoParams();
        peca.P.Extras = 20;
        peca.P.MargemPct = 100; // 40,00 na venda direta
        const int id = loja.Documento(TipoPedido, QStringLiteral("Aguardando"), {peca});
        const int shopee = CanalPorNome(*Banco, QStringLiteral("Shopee"));
        {
            TDlgDocumento d;
            d.Preparar(id, {}, nullptr);
            QVERIFY(!d.LbTarifas->isVisibleTo(&d));
            QVERIFY(!d.BtRecalcular->isVisibleTo(&d));
            d.CbCanal->SelecionarId(shopee);
            // tabela de março: 0,8 P − 4,00 ≥ 40 → 55,00, com 15,00 de tarifa
            QCOMPARE(ValorParaNumero(d.FGrade->Valor(0, 5)), 55.00);
            QCOMPARE(d.LbTotal->text(), QStringLiteral("R$ 55,00"));
            QVERIFY(d.LbTarifas->isVisibleTo(&d));
            QCOMPARE(d.LbTarifas->text(), QStringLiteral("Tarifas do canal: R$ 15,00"));
            QCOMPARE(d.LbRecebe->text(), QStringLiteral("Você recebe R$ 40,00"));
            QVERIFY(d.Modificado());
            // a taxa de preparação de 10,00 vendida pela Shopee: 0,8 P − 4 ≥ 10 → 17,50
            Digitar(d.EdPreparacao, QStringLiteral("10"));
            QCOMPARE(d.LbTotal->text(), QStringLiteral("R$ 72,50"));
            QCOMPARE(d.LbRecebe->text(), QStringLiteral("Você recebe R$ 50,00"));
            d.ExecutarSalvar();
        }
        QCOMPARE(loja.Sql(QStringLiteral("SELECT canal_id || '|' || total || '|' || tarifa_total || '|' || "
                                         "preparacao_preco FROM documento WHERE id = %1")
                              .arg(id)),
                 QStringLiteral("%1|72.5|22.5|17.5").arg(shopee));
        // A Shopee sobe a comissão: o documento gravado fica com o que tinha.
        std::vector<TRegraTarifa> regras = TabelaDoCanal(*Banco, shopee, kHoje).Regras;
        for (TRegraTarifa& r : regras)
            r.Percentual += 5;
        SalvarTabela(*Banco, shopee, regras.front().Vigencia, regras);
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        QCOMPARE(d.LbTotal->text(), QStringLiteral("R$ 72,50"));
        QVERIFY(!d.Modificado());
        QVERIFY(d.BtRecalcular->isVisibleTo(&d));
        d.RecalcularTarifas();
        // 25 % + 4,00: 0,75 P − 4 ≥ 40 pede 58,667, mas a 58,66 a tarifa (18,665) arredonda para 18,66
        // e sobram os 40,00; a preparação, pelo mesmo motivo, 18,66.
        QCOMPARE(ValorParaNumero(d.FGrade->Valor(0, 5)), 58.66);
        QCOMPARE(d.LbTotal->text(), QStringLiteral("R$ 77,32"));
        QVERIFY(d.Modificado());
        d.CbCanal->SelecionarId(CanalVendaDireta);
        QCOMPARE(ValorParaNumero(d.FGrade->Valor(0, 5)), 40.00);
        QCOMPARE(d.LbTotal->text(), QStringLiteral("R$ 50,00"));
        QVERIFY(!d.LbTarifas->isVisibleTo(&d));
        // Um canal sem regra em vigor (um novo, sem tabela): o preço é o da venda direta, e o total diz.
        TCanal feira{0, QStringLiteral("Feira"), true, {}};
        SalvarCanal(*Banco, feira);
        TDlgDocumento outro;
        outro.Preparar(id, {}, nullptr);
        outro.CbCanal->SelecionarId(feira.Id);
        QCOMPARE(ValorParaNumero(outro.FGrade->Valor(0, 5)), 40.00);
        QCOMPARE(outro.LbTarifas->text(),
                 QStringLiteral("Feira sem tarifa em 10/03/2026: preço da venda direta"));
    }

    // Cliente novo pelo botão ao lado da lista: entra na lista e fica escolhido.
    void cliente_novo() {
        TLoja loja;
        TDlgDocumento d;
        d.Preparar(0, TipoOrcamento, nullptr);
        AoAbrirModal([](QWidget* w) {
            auto* c = qobject_cast<TDlgCliente*>(w);
            QVERIFY(c);
            c->EdNome->setText(QStringLiteral("Bruno Lima"));
            c->ExecutarSalvar();
        });
        d.NovoCliente();
        QCOMPARE(d.EdCliente->text(), QStringLiteral("Bruno Lima"));
        QCOMPARE(d.EdCliente->IdSelecionado(),
                 int(ValorParaInteiro(loja.Banco->Escalar(QStringLiteral("SELECT MAX(id) FROM cliente")))));
        QVERIFY(d.EdCliente->IdSelecionado() != loja.Cliente);
        QVERIFY(d.Modificado());
    }

    // O cliente pela digitação: parte do nome, um trecho do CPF/CNPJ ou do telefone sem a pontuação;
    // os 50 primeiros pelo nome, com a nota de que há mais; setas, Enter e Esc; sair sem escolher
    // volta ao escolhido.
    void cliente_pela_digitacao() {
        TLoja loja;
        {
            TTransacao t(*loja.Banco);
            for (int i = 1; i <= 70; ++i)
                loja.Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES (:n)"),
                                 {QStringLiteral("Cliente %1").arg(i, 2, 10, QLatin1Char('0'))});
            loja.Banco->Exec(
                QStringLiteral("INSERT INTO cliente (nome, documento, telefone) VALUES ('Bruno "
                               "Lima', '529.982.247-25', '(11) 98765-4321'), ('bruna Alves', '', '')"));
            t.Confirmar();
        }
        TDlgDocumento d;
        const TItemDoc item = Item("Peça");
        d.Preparar(0, TipoOrcamento, &item);
        QVERIFY(MostrarAtivo(d));
        TCampoBusca* campo = d.EdCliente;
        const auto achados = [campo] {
            QStringList v;
            for (const TSugestao& s : campo->Lista()->Itens())
                v << s.Texto;
            return v;
        };
        struct TCaso {
            const char* Digitado;
            QStringList Achados;
        };
        const std::vector<TCaso> casos = {
            {"brun",
             {QStringLiteral("bruna Alves"), QStringLiteral("Bruno Lima")}}, // nome sem caixa, pelo nome
            {"2247", {QStringLiteral("Bruno Lima")}},                        // trecho do CPF
            {"987654", {QStringLiteral("Bruno Lima")}},                      // trecho do telefone
            {"48999", {QStringLiteral("Ana Souza")}},
            {"Cliente 0", {}}, // 9 clientes
            {"zzz", {}},
        };
        for (const TCaso& c : casos) {
            campo->setFocus();
            campo->clear();
            QTest::keyClicks(campo, QString::fromUtf8(c.Digitado));
            QVERIFY2(campo->ListaAberta(), c.Digitado);
            if (qstrcmp(c.Digitado, "Cliente 0") == 0)
                QCOMPARE(achados().size(), 9);
            else
                QVERIFY2(achados() == c.Achados, qPrintable(achados().join(QLatin1Char(','))));
            QVERIFY(!campo->Lista()->HaMais());
        }
        // Sem texto: os 50 primeiros pelo nome, e a nota de que há mais.
        campo->clear();
        QTest::keyClick(campo, Qt::Key_Escape);
        QVERIFY(!campo->ListaAberta());
        QTest::keyClick(campo, Qt::Key_Down); // a seta abre a lista
        QVERIFY(campo->ListaAberta());
        QCOMPARE(achados().size(), 50);
        QVERIFY(campo->Lista()->HaMais());
        QCOMPARE(achados().front(), QStringLiteral("Ana Souza"));
        QCOMPARE(achados().back(), QStringLiteral("Cliente 47"));

        // Setas e Enter: o segundo achado de "brun" fica escolhido, e o documento, alterado.
        campo->clear();
        QTest::keyClicks(campo, QStringLiteral("brun"));
        QTest::keyClick(campo, Qt::Key_Down);
        QCOMPARE(campo->Lista()->Marcada(), 1);
        QTest::keyClick(campo, Qt::Key_Enter);
        QVERIFY(!campo->ListaAberta());
        QCOMPARE(campo->text(), QStringLiteral("Bruno Lima"));
        const int bruno = campo->IdSelecionado();
        QVERIFY(bruno > 0);
        QVERIFY(d.Modificado());
        QVERIFY(campo->hasFocus()); // Enter escolhe e fica no campo

        // Esc fecha só a lista; digitar sem escolher e sair volta ao escolhido; apagar e sair, nenhum.
        QTest::keyClicks(campo, QStringLiteral("xx"));
        QCOMPARE(campo->IdSelecionado(), bruno);
        QTest::keyClick(campo, Qt::Key_Escape);
        QVERIFY(!campo->ListaAberta());
        QVERIFY(d.isVisible());
        campo->clearFocus();
        QCOMPARE(campo->text(), QStringLiteral("Bruno Lima"));
        QCOMPARE(campo->IdSelecionado(), bruno);
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        campo->clearFocus();
        QCOMPARE(campo->IdSelecionado(), 0);
        QCOMPARE(campo->text(), QString());
        // O clique numa sugestão também escolhe.
        campo->setFocus();
        QTest::keyClicks(campo, QStringLiteral("48999"));
        QTest::mouseClick(campo->Lista(), Qt::LeftButton, {}, QPoint(20, EscalaDpi(20)));
        QCOMPARE(campo->IdSelecionado(), loja.Cliente);
        QCOMPARE(campo->text(), QStringLiteral("Ana Souza"));
        // Gravado com o cliente escolhido.
        QVERIFY(d.SalvarSeNecessario());
        QCOMPARE(loja.Sql(QStringLiteral("SELECT cliente_id FROM documento")), QString::number(loja.Cliente));
    }
};

// The dialogs run inside this process, so a full application object is needed.
QTEST_MAIN(TesteDlgDocumento)
#include "teste_dlg_documento.moc"
