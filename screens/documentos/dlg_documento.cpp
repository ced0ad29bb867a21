/*
 * Edits one quote or order in a modal window. FDoc is the working copy: item actions change it
 * directly, and LerCampos refills it from the widgets before totals are worked out or the document
 * is saved. Construir creates the widgets, ExibirDocumento copies FDoc into them, and user edits
 * return through CampoAlterado, CanalAlterado or ItensMudaram to AtualizarTotais. FCarregando
 * mutes the field handlers while code fills the widgets, and FModificado marks unsaved work.
 * Actions that need a stored document go through SalvarSeNecessario first, and the payment ones
 * then reread the amount paid from the database.
 */
#include "screens/documentos/dlg_documento.h"

#include "core/canais.h"
#include "core/catalogo.h"
#include "core/clientes.h"
#include "core/custo.h"
#include "core/fila.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "output/documento_html.h"
#include "output/whatsapp.h"
#include "platform/erro.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/cadastros/dlg_cliente.h"
#include "screens/documentos/dlg_falha.h"
#include "screens/documentos/dlg_item.h"
#include "screens/estoque/rotulo_estoque.h"
#include "screens/pagamentos/dlg_pagamento.h"
#include "screens/pagamentos/dlg_pix.h"
#include "ui/caixa.h"
#include "ui/campo_busca.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/edit_moderno.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/grupo_botoes.h"
#include "ui/icones.h"
#include "ui/painel.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QShortcut>

#include <algorithm>

namespace {

// Keeps the money fields alike: the R$ mark and the two decimal places are set here, so a new
// amount field should be made through this function.
TEditModerno* CriarValor(QWidget* pai, int x, int y, int largura, const QString& rotulo) {
    TEditModerno* e = CriarEdit(pai, x, y, largura, rotulo, true, {}, QStringLiteral("R$"));
    e->DefinirCasas(2);
    return e;
}

// Rótulo de caixa fixa, alinhado à direita (os números do total crescem para a esquerda).
TRotulo* CriarRotuloDireita(QWidget* pai, const QRect& r, const QString& texto, double pontos, TCor cor) {
    TRotulo* l = CriarRotulo(pai, r.x(), r.y(), texto, pontos, cor, true);
    // Automatic sizing goes off before the box is fixed; a label shrunk to its text would have no
    // spare width for the right alignment to work in.
    l->DefinirAutoTamanho(false);
    l->setGeometry(EscalaDpi(r.x()), EscalaDpi(r.y()), EscalaDpi(r.width()), EscalaDpi(r.height()));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// "42 g · 2h 05min · preço manual": peso e tempo da linha inteira (vezes a quantidade).
QString PesoTempo(const TItemDoc& item) {
    // Parts that are zero are left out, so no separator is left hanging: 21 g each with quantity 2
    // and no time gives just "42 g", and an item with nothing to show gives an empty text.
    QStringList partes;
    if (item.P.PesoG > 0) partes << FormatarPeso(item.P.PesoG * item.P.Quantidade);
    if (item.P.TempoH > 0) partes << FormatarHoras(item.P.TempoH * item.P.Quantidade);
    if (item.PrecoManual) partes << QStringLiteral("preço manual");
    return partes.join(QStringLiteral(" \u00B7 "));
}

} // namespace

TDlgDocumento::TDlgDocumento(QWidget* pai) : TDlgBase(pai) {
    // The controls sit at fixed coordinates that count on this width: the items card runs from 28
    // to 1072, which leaves the same 28 on the right.
    DefinirTamanho(1100, 704);
}

bool TDlgDocumento::Executar(int id, const QString& tipo, PItemDoc itemInicial, int canalId) {
    bool resultado = false;
    int abrir = 0;
    {
        // The inner block destroys this window before the converted order opens its own, so
        // anything needed afterwards must be copied out of d here.
        TDlgDocumento d;
        d.Preparar(id, tipo, itemInicial, canalId);
        // Cancelling still gives true when the document has an id, because an action such as the
        // PDF or a payment may have saved it while the window was open. Only a new document that
        // was never saved gives false.
        resultado = d.exec() == QDialog::Accepted || d.FDoc.Id > 0;
        abrir = d.FAbrirId;
    }
    // Depois da conversão o usuário cai no pedido novo.
    if (abrir > 0) Executar(abrir, TipoPedido, nullptr);
    return resultado;
}

// FDoc has to be loaded or created before Construir, since the document's type decides which
// controls exist and which statuses are offered.
void TDlgDocumento::Preparar(int id, const QString& tipo, const TItemDoc* itemInicial, int canalId) {
    FRec = CarregarRecebimento(*Banco);
    if (id > 0) {
        FDoc = CarregarDocumento(*Banco, id);
        // A stored document keeps the prices it was saved with: the table is loaded for items
        // edited from now on, but it is not applied here. Prices are redone only by CanalAlterado
        // or RecalcularTarifas.
        FTabela = TabelaDoCanal(*Banco, FDoc.CanalId, Hoje());
    } else {
        FDoc = NovoDocumento(*Banco, tipo);
        // The channel and the initial item go in before the table is loaded and applied, so the
        // item that came from outside is already priced by the right channel.
        if (canalId > 0) FDoc.CanalId = canalId;
        if (itemInicial) FDoc.Itens = {*itemInicial};
        FTabela = TabelaDoCanal(*Banco, FDoc.CanalId, Hoje());
        AplicarCanalDocumento(FDoc, FTabela);
    }
    Construir();
    CarregarCanais();
    // Must follow CarregarCanais, because it selects the channel in a list that has to be filled.
    // It ends by clearing FModificado, so the mark for a prefilled document can only be set after
    // it.
    ExibirDocumento();
    // Um documento novo que já chega com um item (da calculadora, de um produto) tem o que perder.
    FModificado = id <= 0 && itemInicial;
}

// The order matters: ConstruirAcoes adds shortcuts to buttons made in the header and items steps,
// and LigarAlteracoes connects widgets from all the earlier steps.
void TDlgDocumento::Construir() {
    ConstruirCabecalho();
    ConstruirItens();
    ConstruirTotais();
    ConstruirAcoes();
    LigarAlteracoes();
}

void TDlgDocumento::ConstruirCabecalho() {
    // Milhares de clientes: a escolha é pela digitação, com os 50 primeiros achados à vista.
    EdCliente = CriarCampoBusca(FCorpo, 28, 14, 330, QStringLiteral("Cliente *"));
    EdCliente->DefinirProcura(
        [](const QString& texto) {
            // Asks for one row beyond the limit given to the field, 51 for the 50 shown, so a
            // longer result means there are more matches. The second text of each suggestion is
            // the client's document, or the phone when there is none.
            std::vector<TSugestao> v;
            for (const TClienteAchado& c : ProcurarClientes(*Banco, texto, kClientesAchados + 1))
                v.push_back({c.Id, c.Nome, !c.Documento.isEmpty() ? c.Documento : c.Telefone});
            return v;
        },
        kClientesAchados, QStringLiteral("Nenhum cliente encontrado"));
    BtNovoCliente =
        CriarBotao(FCorpo, QString(), Glifo(0xE710), TEstiloBotao::ebSuave, [this] { NovoCliente(); });
    BtNovoCliente->setGeometry(EscalaDpi(364), EscalaDpi(38), EscalaDpi(38), EscalaDpi(36));
    BtNovoCliente->setToolTip(QStringLiteral("Cadastrar novo cliente"));
    DtEmissao = CriarData(FCorpo, 420, 14, 150, QStringLiteral("Emissão"));
    DtPrazo = CriarData(FCorpo, 586, 14, 150, QString());
    // DtPrazo is created without a caption and this label takes its place, because the text
    // depends on the type: ExibirDocumento writes the delivery forecast for an order or the
    // validity for a quote.
    LbPrazo = CriarRotulo(FCorpo, 586, 14, QString(), 9, CorTextoSuave, true);
    LbEntregaPossivel = CriarRotulo(FCorpo, 588, 77, QString(), 8, CorInfo, true);
    CbStatus = CriarCombo(FCorpo, 752, 14, 160, QStringLiteral("Status"));
    // Statuses and payment methods are all added with id 0, so these two lists must be read and
    // selected by text, as LerCampos and ExibirDocumento do, and not by id.
    for (const QString& s : StatusDoTipo(FDoc.Tipo))
        CbStatus->AdicionarId(s, 0);
    CbPagamento = CriarCombo(FCorpo, 928, 14, 144, QStringLiteral("Pagamento"));
    for (const QString& f : FormasPagamento())
        CbPagamento->AdicionarId(f, 0);
}

void TDlgDocumento::ConstruirItens() {
    // Card dos itens: cabeçalho com o título, o canal de venda, o preço mínimo por peça e os quatro
    // botões, a grade no resto.
    CardItens = CriarCard(FCorpo, 28, 90, 1044, 262);
    DefinirMargemInterna(CardItens, 1, 1, 1, 8);
    auto* cabecalho = new TPainel(CardItens, TAlinhamento::alTopo, CorNenhuma, 54);
    CriarRotulo(cabecalho, 18, 16, QStringLiteral("Itens"), 12, CorTexto, true);
    CriarRotulo(cabecalho, 80, 19, QStringLiteral("vendido por"), 9, CorTextoSuave, false);
    CbCanal = new TComboModerno(cabecalho);
    // Still empty at this point; CarregarCanais fills it, since which channels appear depends on
    // the document.
    CbCanal->setGeometry(EscalaDpi(158), EscalaDpi(9), EscalaDpi(180), EscalaDpi(36));
    CbCanal->setToolTip(QStringLiteral("Canal de venda: as tarifas dele entram no preço de cada item"));
    CriarRotulo(cabecalho, 352, 19, QStringLiteral("mínimo/peça"), 9, CorTextoSuave, false);
    EdPrecoMinimo = CriarValor(cabecalho, 428, 7, 100, QString());
    EdPrecoMinimo->setToolTip(QStringLiteral("Preço mínimo de cada peça neste documento"));
    auto* botoes = new TGrupoBotoes(cabecalho, TAlinhamento::alDireita, 8, 9, false);
    // O grupo já termina com um espaço de 8; mais 2 dão os 10 de folga à direita.
    DefinirMargemExterna(botoes, 0, 0, 2, 0);
    BtAdicionar = botoes->Adicionar(QStringLiteral("Adicionar item"), Glifo(0xE710), TEstiloBotao::ebPrimario,
                                    [this] { AdicionarItem(); });
    BtEditarItem = botoes->Adicionar(QStringLiteral("Editar"), Glifo(0xE70F), TEstiloBotao::ebSecundario,
                                     [this] { EditarItem(); });
    BtDuplicarItem = botoes->Adicionar(QStringLiteral("Duplicar"), Glifo(0xE8C8), TEstiloBotao::ebSecundario,
                                       [this] { DuplicarItem(); });
    BtRemover = botoes->Adicionar(QStringLiteral("Remover"), Glifo(0xE74D), TEstiloBotao::ebPerigo,
                                  [this] { RemoverItem(); });
    FGrade = new TGrade(CardItens);
    Encaixar(FGrade, TAlinhamento::alCliente);
    FGrade->DefinirAlturaLinha(40);
    FGrade->DefinirTextoVazio(QStringLiteral("Nenhum item. Clique em \"Adicionar item\"."));
    // The order of these seven columns is the order of the values given to AddLinha in
    // AtualizarItens; moving one here means moving it there too.
    FGrade->AddColuna(QStringLiteral("Descrição"), {}, TTipoColuna::tcForte, 30);
    FGrade->AddColuna(QStringLiteral("Material"), {}, TTipoColuna::tcSuave, 15);
    FGrade->AddColuna(QStringLiteral("Qtd"), {}, TTipoColuna::tcTexto, 6, Qt::AlignHCenter,
                      TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Peso / Tempo"), {}, TTipoColuna::tcSuave, 13);
    FGrade->AddColuna(QStringLiteral("Custo un."), {}, TTipoColuna::tcMoeda, 10, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Preço un."), {}, TTipoColuna::tcMoeda, 11, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Total"), {}, TTipoColuna::tcMoedaForte, 11, Qt::AlignRight);
    connect(FGrade, &TGrade::DuploClique, this, [this] {
        // Without this test, a double click with no row selected would bring up the "select an
        // item" message from EditarItem.
        if (FGrade->LinhaSelecionada() >= 0) EditarItem();
    });
    connect(FGrade, &TGrade::TeclaPressionada, this, &TDlgDocumento::AoTeclarNaGrade);
}

void TDlgDocumento::ConstruirTotais() {
    const bool pedido = EhPedido();
    // No pedido as observações encolhem: abaixo delas o valor recebido e a nota fiscal, ao lado o livro.
    MmObs = CriarMemo(FCorpo, 28, 366, pedido ? 262 : 600, pedido ? 52 : 112,
                      QStringLiteral("Observações para o cliente"));
    // These controls exist only in an order. In a quote the pointers stay null, which is why
    // LerCampos, ExibirDocumento, LigarAlteracoes and Validar test them before use.
    if (pedido) {
        EdRecebido = CriarValor(FCorpo, 28, 446, 130, QStringLiteral("Valor recebido"));
        EdRecebido->setToolTip(QStringLiteral("Um valor maior entra no livro como pagamento de hoje"));
        LbRecebido =
            CriarRotulo(FCorpo, 172, 452, QStringLiteral("Saldo a receber"), 9, CorTextoSuave, false);
        LbSaldo = CriarRotulo(FCorpo, 172, 470, QString(), 12, CorAlerta, true);
        CkNotaFiscal = CriarCheck(FCorpo, 28, 516, 262, QStringLiteral("Nota fiscal emitida"));
        CkNotaFiscal->setToolTip(QStringLiteral("O relatório mensal do MEI separa as vendas com e sem nota"));
        ConstruirPagamentos();
    }

    LbEstoque = new TRotuloEstoque(FCorpo, 28, 514, 600);
    TCard* totais = CriarCard(FCorpo, 648, 366, 424, 174);
    totais->DefinirCorFundo(CorCabecalho);
    EdDesconto = CriarValor(totais, 16, 10, 92, QStringLiteral("Desconto"));
    EdFrete = CriarValor(totais, 116, 10, 92, QStringLiteral("Frete"));
    EdEmbalagem = CriarValor(totais, 216, 10, 92, QStringLiteral("Embalagem"));
    EdPreparacao = CriarValor(totais, 316, 10, 92, QStringLiteral("Preparação"));
    EdPreparacao->setToolTip(
        QStringLiteral("Taxa de preparação do documento (vendida pelo canal com a tarifa dele)"));
    LbSubtotal = CriarRotulo(totais, 16, 84, QString(), 9, CorTextoSuave, false);
    LbTarifas = CriarRotulo(totais, 16, 104, QString(), 9, CorTextoSuave, false);
    // Shares its position with LbTarifas on purpose: AtualizarTotais moves the profit down to 124
    // when the fees line is visible and back to 104 when it is not.
    LbLucro = CriarRotulo(totais, 16, 104, QString(), 9, CorSucesso, true);
    CriarRotuloDireita(totais, QRect(200, 90, 208, 16), QStringLiteral("TOTAL"), 8, CorTextoSuave);
    LbTotal = CriarRotuloDireita(totais, QRect(180, 104, 228, 36), QString(), 18, CorPrimaria);
    LbRecebe = CriarRotuloDireita(totais, QRect(160, 142, 248, 18), QString(), 9, CorTextoSuave);
    if (pedido) {
        // Creation order would put the received amount and the invoice box before the totals. Each
        // setTabOrder call places the second widget right after the first, so the pairs must be
        // chained in this sequence.
        QWidget* ordem[] = {MmObs, EdDesconto, EdFrete, EdEmbalagem, EdPreparacao, EdRecebido, CkNotaFiscal};
        for (size_t i = 1; i < std::size(ordem); ++i)
            setTabOrder(ordem[i - 1], ordem[i]);
    }
}

void TDlgDocumento::ConstruirPagamentos() {
    // Fits between the notes and the totals with gaps of 16: the notes end at 28 + 262 = 290, this
    // card goes from 306 to 632, and the totals start at 648.
    CardPagamentos = CriarCard(FCorpo, 306, 366, 326, 174);
    DefinirMargemInterna(CardPagamentos, 1, 1, 1, 6);
    auto* faixa = new TPainel(CardPagamentos, TAlinhamento::alTopo, CorNenhuma, 44);
    CriarRotulo(faixa, 14, 12, QStringLiteral("Pagamentos"), 10, CorTexto, true);
    auto* botoes = new TGrupoBotoes(faixa, TAlinhamento::alDireita, 6, 6, false);
    BtRegistrarPagamento = botoes->Adicionar(QStringLiteral("Registrar"), Glifo(0xE710),
                                             TEstiloBotao::ebSuave, [this] { RegistrarPagamento(); });
    BtRegistrarPagamento->setToolTip(QStringLiteral("Registrar pagamento"));
    BtEstornar = botoes->Adicionar(QStringLiteral("Estornar"), QString(), TEstiloBotao::ebFantasma,
                                   [this] { Estornar(); });
    BtEstornar->setToolTip(QStringLiteral("Estornar o pagamento escolhido, com o motivo"));
    // The buttons are cut to a height of 32 to fit this strip, which is 44 tall against the 54 of
    // the items header.
    for (TBotao* b : botoes->Botoes())
        b->resize(b->width(), EscalaDpi(32));
    FGradePagamentos = new TGrade(CardPagamentos);
    // Fora do Tab: o Tab segue das observações aos totais e volta ao valor recebido, na ordem em que se lê.
    FGradePagamentos->setFocusPolicy(Qt::ClickFocus);
    Encaixar(FGradePagamentos, TAlinhamento::alCliente);
    FGradePagamentos->DefinirAlturaLinha(30);
    FGradePagamentos->DefinirTextoVazio(QStringLiteral("Nenhum pagamento registrado"));
    // Estornar reads the method from column 1 and the amount from column 2 by index, so reordering
    // these columns would make it suggest the wrong data.
    FGradePagamentos->AddColuna(QStringLiteral("Data"), {}, TTipoColuna::tcData, 11);
    FGradePagamentos->AddColuna(QStringLiteral("Forma"), {}, TTipoColuna::tcSuave, 9);
    FGradePagamentos->AddColuna(QStringLiteral("Valor"), {}, TTipoColuna::tcMoeda, 13, Qt::AlignRight);
}

void TDlgDocumento::ConstruirAcoes() {
    BtPdf = AdicionarBotao(
        QStringLiteral("Imprimir / PDF"), Glifo(0xE749), TEstiloBotao::ebSecundario, [this] { AcaoPdf(); },
        true);
    BtWhats = AdicionarBotao(
        QStringLiteral("WhatsApp"), Glifo(0xE8BD), TEstiloBotao::ebSecundario, [this] { AcaoWhatsApp(); },
        true);
    BtPix = AdicionarBotao(
        QStringLiteral("Cobrar Pix"), Glifo(0xED14), TEstiloBotao::ebSecundario, [this] { AcaoPix(); }, true);
    if (EhPedido())
        BtFalha = AdicionarBotao(
            QStringLiteral("Registrar falha"), Glifo(0xE7BA), TEstiloBotao::ebSecundario,
            [this] { RegistrarFalha(); }, true);
    // Only a quote can be converted. In an order BtConverter stays null, so its shortcut is
    // skipped below and AtualizarTotais touches it only in the quote branch.
    if (!EhPedido())
        BtConverter = AdicionarBotao(
            QStringLiteral("Converter em pedido"), Glifo(0xE72A), TEstiloBotao::ebSuave,
            [this] { AcaoConverter(); }, true);
    BtRecalcular = AdicionarBotao(
        QStringLiteral("Recalcular tarifas"), Glifo(0xE72C), TEstiloBotao::ebFantasma,
        [this] { RecalcularTarifas(); }, true);
    BtRecalcular->setToolTip(QStringLiteral("Refaz os preços e as tarifas pelas regras de hoje do canal"));

    // Sem mouse: as ações do rodapé, o cliente novo e a cópia do item também têm teclas (na dica).
    const auto atalho = [this](TBotao* botao, const QKeySequence& tecla, std::function<void()> acao) {
        // Buttons that this type of document does not have arrive here as null and simply get no
        // shortcut.
        if (!botao) return;
        auto* s = new QShortcut(tecla, this);
        // Makes the key work from any field of the window, not just when the button has the focus.
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [botao, acao = std::move(acao)] {
            // A QShortcut knows nothing of the button's state, so it is checked here; otherwise
            // Ctrl+Shift+C would convert a quote whose button is already disabled.
            if (botao->isEnabled()) acao();
        });
        // The key is added to the existing tip, or to the caption when there is no tip, as in
        // "Imprimir / PDF (Ctrl+P)". Tips must therefore be set before this runs, and setting one
        // later would drop the key from it.
        const QString nome = botao->toolTip().isEmpty() ? botao->Caption() : botao->toolTip();
        botao->setToolTip(QStringLiteral("%1 (%2)").arg(nome, tecla.toString(QKeySequence::NativeText)));
    };
    atalho(BtPdf, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { AcaoPdf(); });
    atalho(BtWhats, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), [this] { AcaoWhatsApp(); });
    atalho(BtPix, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { AcaoPix(); });
    atalho(BtConverter, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { AcaoConverter(); });
    atalho(BtNovoCliente, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), [this] { NovoCliente(); });
    atalho(BtAdicionar, QKeySequence(Qt::Key_Insert), [this] { AdicionarItem(); });
    atalho(BtDuplicarItem, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { DuplicarItem(); });
}

void TDlgDocumento::LigarAlteracoes() {
    // Todo campo avisa quando muda.
    const auto alterado = [this] { CampoAlterado(); };
    connect(EdCliente, &TCampoBusca::IdMudou, this, alterado);
    for (TComboModerno* c : {CbStatus, CbPagamento})
        connect(c, &QComboBox::currentIndexChanged, this, alterado);
    for (TDataModerna* d : {DtEmissao, DtPrazo})
        connect(d, &QDateEdit::dateChanged, this, alterado);
    // Second handler on the same date. Once the user picks a deadline, FPrazoTocado stops
    // AtualizarEntregaPossivel from replacing it with the suggested one.
    connect(DtPrazo, &QDateEdit::dateChanged, this, [this] {
        // The suggestion itself is written into DtPrazo under FCarregando. Without this test it
        // would count as the user's choice, and the date would stop following the items.
        if (FCarregando) return;
        FPrazoTocado = true;
        AtualizarEntregaPossivel();
    });
    connect(MmObs, &QPlainTextEdit::textChanged, this, alterado);
    for (TEditModerno* e : {EdDesconto, EdFrete, EdEmbalagem, EdRecebido})
        if (e) connect(e, &QLineEdit::textChanged, this, alterado);
    if (CkNotaFiscal) connect(CkNotaFiscal, &QCheckBox::toggled, this, alterado);
    // The channel, the minimum price and the preparation fee go through CanalAlterado because they
    // change the price of the items; the fields connected above affect only the totals.
    connect(CbCanal, &QComboBox::currentIndexChanged, this, [this] { CanalAlterado(); });
    for (TEditModerno* e : {EdPrecoMinimo, EdPreparacao})
        connect(e, &QLineEdit::textChanged, this, [this] { CanalAlterado(); });
}

void TDlgDocumento::ExibirDocumento() {
    // Each value set below fires a change signal. Unmuted, the first one would reach LerCampos and
    // overwrite FDoc with fields that are not filled yet.
    QScopedValueRollback<bool> carregando(FCarregando, true);
    const bool pedido = EhPedido();
    const bool salvo = FDoc.Id != 0;
    QString titulo, subtitulo, glifo;
    if (pedido) {
        glifo = Glifo(0xE7BF);
        LbPrazo->setText(QStringLiteral("Previsão de entrega"));
        titulo = salvo ? QStringLiteral("Pedido ") + CodigoDocumento(FDoc) : QStringLiteral("Novo pedido");
        subtitulo = QStringLiteral("Acompanhe produção, entrega e recebimento");
        // A missing date is shown as today, and LerCampos then takes that date into FDoc. In a new
        // order, AtualizarEntregaPossivel may replace it with the suggested date.
        DtPrazo->setDate(FDoc.DataEntrega.isValid() ? FDoc.DataEntrega : Hoje());
    } else {
        glifo = Glifo(0xE8A5);
        LbPrazo->setText(QStringLiteral("Válido até"));
        titulo =
            salvo ? QStringLiteral("Orçamento ") + CodigoDocumento(FDoc) : QStringLiteral("Novo orçamento");
        subtitulo = QStringLiteral("Monte a proposta e envie ao cliente em PDF ou WhatsApp");
        DtPrazo->setDate(FDoc.DataValidade.isValid() ? FDoc.DataValidade : Hoje());
    }
    if (FDoc.OrigemId > 0) {
        // Orçamento de origem excluído: ORC-0000.
        const int64_t n = NumeroDoDocumento(*Banco, FDoc.OrigemId);
        subtitulo += QStringLiteral("  \u00B7  gerado a partir do ") + FormatarCodigo(TipoOrcamento, n);
    }
    DefinirCabecalho(titulo, subtitulo, glifo);

    EdCliente->Selecionar(FDoc.ClienteId,
                          FDoc.ClienteId > 0 ? NomeDoCliente(*Banco, FDoc.ClienteId) : QString());
    DtEmissao->setDate(FDoc.DataEmissao.isValid() ? FDoc.DataEmissao : Hoje());
    CbStatus->SelecionarTexto(FDoc.Status);
    CbPagamento->SelecionarTexto(FDoc.FormaPagamento);
    MmObs->setPlainText(FDoc.Observacao);
    EdDesconto->DefinirValor(FDoc.Desconto);
    EdFrete->DefinirValor(FDoc.Frete);
    EdEmbalagem->DefinirValor(FDoc.Embalagem);
    EdPreparacao->DefinirValor(FDoc.TaxaPreparacao);
    EdPrecoMinimo->DefinirValor(FDoc.PrecoMinimo);
    CbCanal->SelecionarId(FDoc.CanalId);
    if (EdRecebido) EdRecebido->DefinirValor(FDoc.ValorPago);
    if (CkNotaFiscal) CkNotaFiscal->setChecked(FDoc.NotaFiscal);
    // Baseline for the received amount: whatever the field shows above it is taken by Validar as a
    // payment made today.
    FPagoLido = FDoc.ValorPago;
    AtualizarPagamentos();
    // Has to come after every field is filled, because it leads to AtualizarTotais, which reads
    // all the widgets back into FDoc.
    AtualizarItens();
    FModificado = false;
}

// Copies the widgets over FDoc, so the fields must already show the document. The items, the
// channel and the failure cost are left out: item actions, CanalAlterado and RegistrarFalha write
// those straight into FDoc.
void TDlgDocumento::LerCampos() {
    FDoc.ClienteId = EdCliente->IdSelecionado();
    FDoc.DataEmissao = DtEmissao->date();
    if (EhPedido())
        FDoc.DataEntrega = DtPrazo->date();
    else
        FDoc.DataValidade = DtPrazo->date();
    FDoc.Status = CbStatus->currentText();
    FDoc.FormaPagamento = CbPagamento->currentText();
    FDoc.Observacao = MmObs->toPlainText();
    FDoc.Desconto = EdDesconto->Valor();
    FDoc.Frete = EdFrete->Valor();
    FDoc.Embalagem = EdEmbalagem->Valor();
    FDoc.TaxaPreparacao = EdPreparacao->Valor();
    FDoc.PrecoMinimo = EdPrecoMinimo->Valor();
    if (EdRecebido) FDoc.ValorPago = EdRecebido->Valor();
    if (CkNotaFiscal) FDoc.NotaFiscal = CkNotaFiscal->isChecked();
}

void TDlgDocumento::AtualizarPagamentos() {
    // A quote has no payments list, yet ExibirDocumento and ReleRecebido call this for both types.
    if (!FGradePagamentos) return;
    FGradePagamentos->Limpar();
    if (FDoc.Id > 0)
        for (const TPagamento& p : ListarPagamentos(*Banco, FDoc.Id)) {
            // O estorno mostra o motivo no lugar da forma; o migrado diz que veio do valor de antes.
            QString forma = p.Forma;
            if (p.Valor < 0)
                forma = QStringLiteral("Estorno: ") + p.Motivo;
            else if (p.Origem == OrigemMigracao)
                forma += QStringLiteral(" (anterior)");
            FGradePagamentos->AddLinha(p.Id, {DataISO(p.Data), forma, p.Valor});
        }
    FGradePagamentos->Finalizar();
    // Selects the last row, which is also the payment that Estornar will suggest when the user
    // picks no other.
    if (FGradePagamentos->Quantidade() > 0)
        FGradePagamentos->SelecionarLinha(FGradePagamentos->Quantidade() - 1);
}

// Used after windows that write payments to the database themselves. Only the amount paid is
// reread, and FModificado ends as it was, since that payment is not an unsaved edit.
void TDlgDocumento::ReleRecebido() {
    const bool modificado = FModificado;
    FDoc.ValorPago = ValorPagoDoDocumento(*Banco, FDoc.Id);
    // The baseline moves together with the value; if it stayed behind, the payment just registered
    // would look like an amount typed in the field and be counted again on saving.
    FPagoLido = FDoc.ValorPago;
    if (EdRecebido) {
        QScopedValueRollback<bool> carregando(FCarregando, true);
        EdRecebido->DefinirValor(FDoc.ValorPago);
    }
    AtualizarPagamentos();
    AtualizarTotais();
    FModificado = modificado;
}

// Row i of the grid is item i of FDoc.Itens, and the edit, duplicate, remove and failure actions
// rely on that. Any change to the list must therefore be followed by this rebuild.
void TDlgDocumento::AtualizarItens() {
    const int anterior = FGrade->LinhaSelecionada();
    FGrade->Limpar();
    for (const TItemDoc& item : FDoc.Itens) {
        const TResultadoCusto r = CalcularItem(item);
        FGrade->AddLinha(item.Id, {item.Descricao, item.MaterialNome, FormatarQuantidade(item.P.Quantidade),
                                   PesoTempo(item), r.CustoUnit, r.PrecoUnit, PrecoTotal(r)});
    }
    FGrade->Finalizar();
    // Keeps the same position after the rebuild, limited to the last row: with row 2 of three
    // selected and removed, two remain and min(2, 1) selects row 1.
    if (anterior >= 0 && FGrade->Quantidade() > 0)
        FGrade->SelecionarLinha(std::min(anterior, FGrade->Quantidade() - 1));
    AtualizarTotais();
    AtualizarEntregaPossivel();
}

void TDlgDocumento::AtualizarEntregaPossivel() {
    const QDate possivel = EntregaPossivelDocumento(*Banco, FDoc, Agora());
    // Without a possible date there is nothing to suggest or compare, so the deadline in the field
    // is left alone.
    if (!possivel.isValid()) {
        LbEntregaPossivel->setText(QStringLiteral("Sem expediente para a fila"));
        return;
    }
    // Only a new order whose deadline was not touched follows the queue; a saved order already has
    // an agreed date, and that one is not moved.
    if (EhPedido() && FDoc.Id == 0 && !FPrazoTocado) {
        // Keeps this change from marking the document as modified or the deadline as chosen by the
        // user. FDoc.DataEntrega gets the new date at the next LerCampos, which Validar and Salvar
        // both run first.
        QScopedValueRollback<bool> carregando(FCarregando, true);
        DtPrazo->setDate(possivel);
    }
    LbEntregaPossivel->setText(QStringLiteral("Entrega possível em ") +
                               possivel.toString(QStringLiteral("dd/MM")));
    // A data combinada do pedido antes da possível: em vermelho, como os atrasados da produção.
    AplicarFonte(LbEntregaPossivel, 8, EhPedido() && possivel > DtPrazo->date() ? CorPerigo : CorInfo, true);
}

// Reads the screen first, so the figures match what is typed even before saving. It does not touch
// FModificado; callers decide whether the refresh comes from an edit.
void TDlgDocumento::AtualizarTotais() {
    LerCampos();
    LbEstoque->ConferirDocumento(FDoc);
    const double total = TotalDocumento(FDoc);
    // The fee for receiving depends on the payment method and on the total. It comes off the
    // profit and never changes what the client pays.
    const double taxa = TaxaRecebimento(FRec, FDoc.FormaPagamento, total);
    if (taxa > 0)
        LbSubtotal->setText(QStringLiteral("Itens %1  \u00B7  custo %2  \u00B7  taxa %3")
                                .arg(FormatarMoeda(SubtotalDocumento(FDoc)),
                                     FormatarMoeda(CustoDocumento(FDoc)), FormatarMoeda(taxa)));
    else
        LbSubtotal->setText(
            QStringLiteral("Subtotal dos itens: %1  \u00B7  custo %2")
                .arg(FormatarMoeda(SubtotalDocumento(FDoc)), FormatarMoeda(CustoDocumento(FDoc))));
    const double lucro = LucroDocumento(FDoc) - taxa;
    // A total of zero would divide by zero, so the margin is shown as 0. With a total of 200, a
    // profit of 50 and a fee of 10, the result is 40, or 20%.
    const double pct = total > 0 ? lucro / total * 100 : 0;
    LbLucro->setText(
        QStringLiteral("Lucro estimado: %1 (%2)").arg(FormatarMoeda(lucro), FormatarPercentual(pct)));
    // For an order this replaces the two texts written above, which remain as they are for a
    // quote.
    if (EhPedido()) {
        // O custo orçado ao lado do real (mais as falhas registradas e as tarifas do canal), e o lucro que
        // sobra dele. Sem lugar para tudo, os itens saem da linha (ficam na dica).
        const QString real =
            QStringLiteral("orçado %1 \u2192 real %2")
                .arg(FormatarMoeda(CustoDocumento(FDoc)), FormatarMoeda(CustoRealDocumento(FDoc)));
        const QString comTaxa =
            taxa > 0 ? QStringLiteral("  \u00B7  taxa ") + FormatarMoeda(taxa) : QString();
        const QString inteiro =
            QStringLiteral("Itens %1  \u00B7  ").arg(FormatarMoeda(SubtotalDocumento(FDoc))) + real + comTaxa;
        // Measured with the label's own font, because the width depends on the amounts and on the
        // screen scale.
        const bool cabe = LbSubtotal->fontMetrics().horizontalAdvance(inteiro) <= EscalaDpi(350);
        LbSubtotal->setText(cabe ? inteiro : QStringLiteral("Custo ") + real + comTaxa);
        LbSubtotal->setToolTip(QStringLiteral("Itens %1  \u00B7  falhas %2  \u00B7  tarifas do canal %3")
                                   .arg(FormatarMoeda(SubtotalDocumento(FDoc)),
                                        FormatarMoeda(FDoc.CustoFalhas),
                                        FormatarMoeda(TarifasDocumento(FDoc))));
        const double lucroReal = LucroRealDocumento(FDoc) - taxa;
        LbLucro->setText(
            QStringLiteral("Lucro real: %1 (%2)")
                .arg(FormatarMoeda(lucroReal), FormatarPercentual(total > 0 ? lucroReal / total * 100 : 0)));
    }
    // Vendido por um canal com tarifa: quanto ele fica e quanto a loja recebe.
    const double tarifas = TarifasDocumento(FDoc);
    // Um canal sem regra para hoje vende como a venda direta, e a tela diz.
    const bool semRegras = FTabela.SemTarifa() && FDoc.CanalId != CanalVendaDireta && tarifas <= 0;
    // One line serves two cases: the fees the channel keeps, or the notice that it has no rules
    // today. What the store receives is shown only when there are fees to take off.
    LbTarifas->setVisible(tarifas > 0 || semRegras);
    LbRecebe->setVisible(tarifas > 0);
    LbTarifas->setText(semRegras ? QStringLiteral("%1 sem tarifa em %2: preço da venda direta")
                                       .arg(CbCanal->currentText(), FormatarData(Hoje()))
                                 : QStringLiteral("Tarifas do canal: ") + FormatarMoeda(tarifas));
    LbRecebe->setText(QStringLiteral("Você recebe ") + FormatarMoeda(RecebeDocumento(FDoc)));
    // Uses isVisibleTo because the first call happens before the window is shown, when isVisible
    // would be false for every child and the profit would be drawn over the fees line.
    LbLucro->move(LbLucro->x(), EscalaDpi(LbTarifas->isVisibleTo(this) ? 124 : 104));
    // Also offered when today's table has no fee but the document still carries fees from earlier
    // rules, since recalculating is how they are brought up to date.
    BtRecalcular->setVisible(!FTabela.SemTarifa() || tarifas > 0);
    // The colour follows the figure on screen: the real profit in an order, the estimated one in a
    // quote.
    const double lucroMostrado = EhPedido() ? LucroRealDocumento(FDoc) - taxa : lucro;
    AplicarFonte(LbLucro, 9, lucroMostrado < 0 ? CorPerigo : CorSucesso, true);
    LbTotal->setText(FormatarMoeda(total));
    if (EhPedido()) {
        // An overpaid order shows a balance of zero, not a negative one.
        LbSaldo->setText(FormatarMoeda(std::max(0.0, total - FDoc.ValorPago)));
        // Half a cent of tolerance absorbs floating point residue: for a total of 100.00, a paid
        // amount of 99.996 counts as settled and 99.99 does not.
        const bool pago = FDoc.ValorPago >= total - 0.005;
        AplicarFonte(LbSaldo, 12, pago ? CorSucesso : CorAlerta, true);
        LbRecebido->setText(pago ? QStringLiteral("Pago integralmente") : QStringLiteral("Saldo a receber"));
    } else {
        // A converted quote cannot generate a second order from here; the shortcut obeys this
        // state as well.
        BtConverter->setEnabled(FDoc.Status != StatusConvertido);
    }
}

void TDlgDocumento::CampoAlterado() {
    if (FCarregando) return;
    FModificado = true;
    AtualizarTotais();
}

void TDlgDocumento::ItensMudaram(bool selecionarUltimo) {
    FModificado = true;
    AtualizarItens();
    // Comes after the rebuild, which would otherwise restore the previous row. Callers pass true
    // only after appending, so the list is not empty.
    if (selecionarUltimo) FGrade->SelecionarLinha(FGrade->Quantidade() - 1);
}

void TDlgDocumento::AdicionarItem() {
    TItemDoc item;
    item.P.Quantidade = 1;
    // The item window receives FDoc and the minimum price, so what was typed in the fields has to
    // be there before it opens.
    LerCampos();
    if (!TDlgItem::Executar(item, true, &FTabela, FDoc.PrecoMinimo, &FDoc, -1)) return;
    FDoc.Itens.push_back(item);
    ItensMudaram(true);
}

void TDlgDocumento::EditarItem() {
    const int i = FGrade->LinhaSelecionada();
    if (i < 0) {
        MostrarInfo(QStringLiteral("Selecione um item."));
        return;
    }
    // The window edits a copy, and the item in FDoc is replaced only when it is confirmed, so
    // cancelling changes nothing.
    TItemDoc item = FDoc.Itens[i];
    LerCampos();
    if (!TDlgItem::Executar(item, false, &FTabela, FDoc.PrecoMinimo, &FDoc, i)) return;
    FDoc.Itens[i] = item;
    ItensMudaram(false);
}

void TDlgDocumento::DuplicarItem() {
    const int i = FGrade->LinhaSelecionada();
    if (i < 0) return;
    TItemDoc copia = FDoc.Itens[i];
    // Zero marks the copy as an item not stored yet; with the original's id, two rows would claim
    // the same record.
    copia.Id = 0;
    FDoc.Itens.push_back(copia);
    ItensMudaram(true);
}

void TDlgDocumento::RemoverItem() {
    const int i = FGrade->LinhaSelecionada();
    if (i < 0) return;
    if (!Perguntar(QStringLiteral("Remover o item \"%1\"?").arg(FDoc.Itens[i].Descricao))) return;
    FDoc.Itens.erase(FDoc.Itens.begin() + i);
    ItensMudaram(false);
}

void TDlgDocumento::AoTeclarNaGrade(int tecla) {
    // Enter edita e Delete remove, como nas listas (Insert acrescenta em qualquer campo).
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // Keeps Enter silent with no row selected, as with the double click. Delete needs no such
        // test, because RemoverItem returns quietly.
        if (FGrade->LinhaSelecionada() >= 0) EditarItem();
    } else if (tecla == Qt::Key_Delete) {
        RemoverItem();
    }
}

void TDlgDocumento::NovoCliente() {
    const int id = TDlgCliente::Executar(0);
    if (id <= 0) return;
    EdCliente->Selecionar(id, NomeDoCliente(*Banco, id));
    // Registers the change here instead of counting on Selecionar to signal it.
    CampoAlterado();
}

void TDlgDocumento::CarregarCanais() {
    // Clearing and filling the list changes its current index; unmuted, that would call
    // CanalAlterado and reprice a document that was merely opened.
    QScopedValueRollback<bool> carregando(FCarregando, true);
    CbCanal->clear();
    bool temOCanal = false;
    // Os ativos, e o do documento mesmo que desativado depois (ele continua mostrando o seu).
    for (const TCanal& c : ListarCanais(*Banco, false))
        if (c.Ativo || c.Id == FDoc.CanalId) {
            CbCanal->AdicionarId(c.Nome, c.Id);
            temOCanal = temOCanal || c.Id == FDoc.CanalId;
        }
    CbCanal->SelecionarId(temOCanal ? FDoc.CanalId : CanalVendaDireta);
}

// Runs on each keystroke in the minimum price and the preparation fee. LerCampos comes first so
// that those values are in FDoc when the channel's rules are applied to the items.
void TDlgDocumento::CanalAlterado() {
    if (FCarregando) return;
    LerCampos();
    // With nothing selected in the list, the document falls back to the direct sale.
    const int canal = CbCanal->IdSelecionado() > 0 ? CbCanal->IdSelecionado() : CanalVendaDireta;
    // The rules are read from the database only when the channel really changes, so typing a price
    // does not cost a query per key.
    if (canal != FTabela.CanalId || canal != FDoc.CanalId) FTabela = TabelaDoCanal(*Banco, canal, Hoje());
    FDoc.CanalId = canal;
    AplicarCanalDocumento(FDoc, FTabela);
    FModificado = true;
    // Item prices may have changed, so the whole grid is rebuilt, not just the totals.
    AtualizarItens();
}

void TDlgDocumento::RecalcularTarifas() {
    LerCampos();
    // Unlike CanalAlterado, reads the rules again even with the same channel, which is what brings
    // an old document to today's fees.
    FTabela = TabelaDoCanal(*Banco, FDoc.CanalId, Hoje());
    AplicarCanalDocumento(FDoc, FTabela);
    FModificado = true;
    AtualizarItens();
}

bool TDlgDocumento::Validar() {
    LerCampos();
    // The checks stop at the first failure, so the user sees one message at a time. With items of
    // 100, freight of 20 and packaging of 5, a discount of up to 125 passes.
    if (!(Exigir(FDoc.ClienteId > 0, QStringLiteral("Selecione o cliente."), EdCliente) &&
          Exigir(!FDoc.Itens.empty(), QStringLiteral("Adicione ao menos um item."), nullptr) &&
          Exigir(FDoc.Desconto <= SubtotalDocumento(FDoc) + FDoc.Frete + FDoc.Embalagem,
                 QStringLiteral("O desconto não pode ser maior que o valor do documento."), EdDesconto)))
        return false;
    if (!EdRecebido) return true;
    // O valor recebido digitado é um pagamento de hoje: as regras do livro valem para ele.
    const double digitado = ArredondarCentavos(FDoc.ValorPago - FPagoLido);
    // The difference from the baseline is rounded to cents: with 50 already read, typing 80 means
    // a payment of 30, while typing 40 gives -10 and is refused.
    if (!Exigir(digitado >= 0,
                QStringLiteral("O valor recebido só diminui com um estorno: use \"Estornar\" na lista de "
                               "pagamentos e diga o motivo."),
                EdRecebido))
        return false;
    if (digitado == 0) return true;
    // Checks the new payment against what the database holds now, not against the amount read when
    // the window was filled, since payments may have been added since then.
    const double noBanco = FDoc.Id > 0 ? ValorPagoDoDocumento(*Banco, FDoc.Id) : 0;
    const TProblemaCadastro p =
        ValidarPagamento({FDoc.Id, digitado, Hoje(), FormaDoDocumento(FDoc.FormaPagamento)},
                         TotalDocumento(FDoc), noBanco, Hoje());
    return Exigir(p.Ok(), p.Mensagem, EdRecebido);
}

void TDlgDocumento::Salvar() {
    LerCampos();
    // Receives the old baseline so that the typed payment can be told apart from what was already
    // paid; FPagoLido must not be updated before this call.
    SalvarDocumentoEditado(*Banco, FDoc, FPagoLido);
    // From here on the amount counts as already registered, so saving again does not repeat the
    // payment. If the call above throws, neither this nor the next line runs, and the document
    // stays marked as unsaved.
    FPagoLido = FDoc.ValorPago;
    FModificado = false;
}

bool TDlgDocumento::SalvarSeNecessario() {
    // A new document is saved even if nothing was touched, because the actions that call this need
    // its id. False means the action must not go on.
    if (!FModificado && FDoc.Id != 0) return true;
    if (!Validar()) return false;
    try {
        Salvar();
    } catch (...) {
        // The message is taken inside the catch because MensagemDaExcecao has no argument and
        // depends on the exception being handled.
        MostrarErro(QStringLiteral("Não foi possível salvar.\n") + MensagemDaExcecao());
        return false;
    }
    // Shows what saving changed, such as the document code in the title and the typed payment now
    // in the list.
    ExibirDocumento();
    return true;
}

void TDlgDocumento::AcaoPdf() {
    if (!SalvarSeNecessario()) return;
    AbrirDocumentoHtml(*Banco, FDoc.Id);
}

void TDlgDocumento::AcaoWhatsApp() {
    if (!SalvarSeNecessario()) return;
    EnviarWhatsApp(*Banco, FDoc.Id);
    // O rascunho mandado ao cliente passa a enviado (a regra é do documento).
    if (const QString status = RegistrarEnvio(*Banco, FDoc.Id); status != FDoc.Status) {
        FDoc.Status = status;
        // The new status comes from RegistrarEnvio, so showing it must not count as an edit by the
        // user.
        QScopedValueRollback<bool> carregando(FCarregando, true);
        CbStatus->SelecionarTexto(FDoc.Status);
    }
}

void TDlgDocumento::AcaoPix() {
    if (!SalvarSeNecessario()) return;
    TDlgPix::Executar(FDoc, -1);
    // The outcome of the Pix window is not looked at; the amount paid is reread whichever way it
    // closed.
    ReleRecebido();
}

void TDlgDocumento::RegistrarPagamento() {
    if (!SalvarSeNecessario()) return;
    // Rounded before the test, so a leftover such as 0.004 does not keep a settled order open to
    // new payments.
    if (ArredondarCentavos(TotalDocumento(FDoc) - FDoc.ValorPago) <= 0) {
        MostrarInfo(QStringLiteral("Este pedido já está pago integralmente."));
        return;
    }
    TDlgPagamento::Executar(FDoc.Id, false, {0, FormaDoDocumento(FDoc.FormaPagamento)});
    ReleRecebido();
}

void TDlgDocumento::Estornar() {
    if (!SalvarSeNecessario()) return;
    if (FDoc.ValorPago <= 0.005) {
        MostrarInfo(QStringLiteral("Não há pagamento para estornar."));
        return;
    }
    // O pagamento escolhido na lista (até o que ainda está recebido); sem escolha, todo o recebido.
    TDlgPagamento::TSugestao s{FDoc.ValorPago, FormaDoDocumento(FDoc.FormaPagamento)};
    const int linha = FGradePagamentos->LinhaSelecionada();
    const double escolhido = linha >= 0 ? ValorParaNumero(FGradePagamentos->Valor(linha, 2)) : 0;
    // Reversals are listed with negative amounts. Choosing one, or no row at all, keeps the
    // suggestion of the whole amount received.
    if (escolhido > 0) {
        // Part of the chosen payment may have been reversed already: if it was 80 and only 50 is
        // still received, the suggestion is 50.
        s.Valor = std::min(escolhido, FDoc.ValorPago);
        // Removes the mark that AtualizarPagamentos adds to migrated payments, leaving the plain
        // method name. The two texts must stay equal.
        s.Forma = QString(FGradePagamentos->Valor(linha, 1).Texto()).remove(QStringLiteral(" (anterior)"));
    }
    TDlgPagamento::Executar(FDoc.Id, true, s);
    ReleRecebido();
}

void TDlgDocumento::RegistrarFalha() {
    if (!SalvarSeNecessario()) return;
    // Read after saving, because an item just added has no id until it is stored. With no row
    // selected, the failure is registered with item 0.
    const int linha = FGrade->LinhaSelecionada();
    const int item = linha >= 0 && size_t(linha) < FDoc.Itens.size() ? FDoc.Itens[size_t(linha)].Id : 0;
    if (!TDlgFalha::Executar(FDoc.Id, item)) return;
    // O custo das falhas é do banco (core/falhas): só ele muda, o resto do que se digitou fica.
    FDoc.CustoFalhas = CarregarDocumento(*Banco, FDoc.Id).CustoFalhas;
    // The failure has already been registered, so refreshing the real cost leaves the unsaved mark
    // as it was.
    const bool modificado = FModificado;
    AtualizarTotais();
    FModificado = modificado;
}

void TDlgDocumento::AcaoConverter() {
    if (!SalvarSeNecessario()) return;
    if (!Perguntar(QStringLiteral("Gerar um pedido a partir deste orçamento?"))) return;
    // Works from the stored quote, hence the save at the top. The new order's id stays in FAbrirId
    // for Executar to open once this window is gone.
    FAbrirId = ConverterEmPedido(*Banco, FDoc.Id);
    accept();
}

// In Qt, Esc and the window's close button both end up here, so this one question covers every way
// of leaving without saving. Conversion leaves through accept and does not ask.
void TDlgDocumento::reject() {
    if (FModificado && !Perguntar(QStringLiteral("Existem alterações não salvas. Deseja descartá-las?")))
        return;
    TDlgBase::reject();
}
