/*
 * Runs the list pages for quotes and orders, which share one class and differ by FTipo. Construir
 * builds the toolbar and the status filter, and Carregar gives the grid a source that reads rows
 * from the database in sections as the grid asks for them. The button actions take the selected
 * id, call a dialog or a data function and, where the list may have changed, call Atualizar. The
 * two derived pages add their own buttons after the common ones. AjustarBarra fits the toolbar to
 * the window width.
 */
#include "screens/documentos/pag_documentos.h"

#include "core/documento.h"
#include "core/formatacao.h"
#include "core/lista_documentos.h"
#include "core/producao.h"
#include "data/banco.h"
#include "output/documento_html.h"
#include "output/whatsapp.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/documentos/dlg_falha.h"
#include "screens/pagamentos/dlg_pix.h"
#include "ui/caixa.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/grupo_botoes.h"
#include "ui/icones.h"
#include "ui/painel.h"

#include <QEvent>
#include <QMenu>

TPagDocumentos::TPagDocumentos(QWidget* pai, const QString& tipo) : TPaginaLista(pai), FTipo(tipo) {}

void TPagDocumentos::Construir() {
    TPaginaLista::Construir();
    // Sem mudança no banco (nem na busca, no filtro e no dia), a volta à página não relê.
    DefinirMarcaDeMudanca([] { return Banco->MarcaDeMudanca(); });
    FBusca->setPlaceholderText(QStringLiteral("Cliente ou número..."));
    TCaixa* caixa = FBusca->Caixa();
    caixa->resize(EscalaDpi(250), caixa->height());
    caixa->Posicionar();

    FCbStatus = CriarCombo(FBarra, 280, 14, 180, QString());
    FCbStatus->move(EscalaDpi(280), EscalaDpi(18));
    // The options share id 0; Carregar and ChaveDaCarga identify the filter by position and text.
    for (const QString& s : OpcoesFiltroStatus(FTipo))
        FCbStatus->AdicionarId(s, 0);
    // Set before the signal is connected, so choosing the initial filter does not start a load
    // during construction.
    FCbStatus->setCurrentIndex(0);
    connect(FCbStatus, &QComboBox::currentIndexChanged, this, [this] { Atualizar(); });

    // These two buttons keep just the icon, whatever the width, so their text moves to the
    // tooltip.
    for (auto [bt, dica] : {std::pair{FBtEditar, QStringLiteral("Abrir / editar")},
                            std::pair{FBtExcluir, QStringLiteral("Excluir")}}) {
        bt->DefinirCaption(QString());
        bt->AjustarLargura();
        bt->setToolTip(dica);
    }
    BtDuplicar =
        AdicionarBotaoBarra(QString(), Glifo(0xE8C8), TEstiloBotao::ebSecundario, [this] { Duplicar(); });
    BtDuplicar->setToolTip(QStringLiteral("Duplicar"));
    BtPix = AdicionarBotaoBarra(QStringLiteral("Pix"), Glifo(0xED14), TEstiloBotao::ebSecundario,
                                [this] { CobrarPix(); });
    BtWhats = AdicionarBotaoBarra(QStringLiteral("WhatsApp"), Glifo(0xE8BD), TEstiloBotao::ebSecundario,
                                  [this] { EnviarPorWhatsApp(); });
    BtPdf = AdicionarBotaoBarra(QStringLiteral("PDF"), Glifo(0xE749), TEstiloBotao::ebSecundario,
                                [this] { AbrirPdf(); });
    // This order decides which button loses its text first: PDF, then WhatsApp, then Pix. Derived
    // pages register theirs later, so those keep their text longest.
    for (TBotao* b : {BtPdf, BtWhats, BtPix})
        EncolherComAperto(b);
    // The toolbar's own resize is watched, because that is when the room for the buttons changes.
    FBarra->installEventFilter(this);
}

void TPagDocumentos::EncolherComAperto(TBotao* botao) {
    // Stores the caption the button has now as the text to restore later, so register a button
    // only after its caption is set.
    FEncolhiveis.emplace_back(botao, botao->Caption());
    AjustarBarra();
}

void TPagDocumentos::AjustarBarra() {
    // Numa janela estreita os botões de texto perdem o texto (fica na dica), um de cada vez, até
    // a fileira caber à direita do filtro de status sem cobri-lo.
    const int espaco = EscalaDpi(8);
    // Left edge that the button row may not cross: the end of the filter plus a gap. With a right
    // edge of 900 and a limit of 470, a row of 450 is too wide (900 - 450 = 450), while one of 390
    // fits (510).
    const int limite = FCbStatus->geometry().right() + EscalaDpi(12);
    const int direita = FBarra->width() - EscalaDpi(18);
    const auto larguraFileira = [&] {
        int w = 0;
        // isHidden tests whether the button itself was hidden. isVisible would also be false while
        // the page is not on screen, and the row would then measure zero.
        for (const TBotao* b : FBarraDireita->Botoes())
            if (!b->isHidden()) w += b->width() + espaco;
        return w;
    };
    // Restores the texts first, so that a wider window gets them back and the result depends on
    // the current width, not on earlier calls.
    for (auto& [b, texto] : FEncolhiveis) {
        b->DefinirCaption(texto);
        b->AjustarLargura();
        b->setToolTip(QString());
    }
    for (auto& [b, texto] : FEncolhiveis) {
        // Measured again before each button, so shrinking stops as soon as the row fits. If it
        // still does not fit with every registered text removed, the loop simply ends.
        if (direita - larguraFileira() >= limite) break;
        b->DefinirCaption(QString());
        b->AjustarLargura();
        b->setToolTip(texto);
    }
}

bool TPagDocumentos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == FBarra && evento->type() == QEvent::Resize) AjustarBarra();
    // The event is passed on, not consumed, so the toolbar and the base class still handle the
    // resize.
    return TPaginaLista::eventFilter(objeto, evento);
}

void TPagDocumentos::DefinirColunas() {
    // Ler must supply its values in this column order, and the kColuna constants of the source
    // rely on it: status is 4, payment or item count is 5, total is 6. Both types have seven
    // columns, so those positions hold for both.
    const bool pedido = FTipo == TipoPedido;
    FGrade->AddColuna(QStringLiteral("Número"), QStringLiteral("codigo"), TTipoColuna::tcForte, 10,
                      Qt::AlignLeft, TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Emissão"), QStringLiteral("data_emissao"), TTipoColuna::tcData, 10);
    FGrade->AddColuna(QStringLiteral("Cliente"), QStringLiteral("cliente"), TTipoColuna::tcTexto, 24);
    FGrade->AddColuna(pedido ? QStringLiteral("Entrega") : QStringLiteral("Validade"),
                      QStringLiteral("prazo"), TTipoColuna::tcData, 10);
    FGrade->AddColuna(QStringLiteral("Status"), QStringLiteral("status"), TTipoColuna::tcStatus,
                      pedido ? 15 : 13);
    if (pedido)
        FGrade->AddColuna(QStringLiteral("Pagamento"), QStringLiteral("pagamento"), TTipoColuna::tcStatus,
                          11);
    else
        FGrade->AddColuna(QStringLiteral("Itens"), QStringLiteral("itens"), TTipoColuna::tcInteiro, 7,
                          Qt::AlignHCenter);
    FGrade->AddColuna(QStringLiteral("Total"), QStringLiteral("total"), TTipoColuna::tcMoedaForte, 12,
                      Qt::AlignRight);
}

QString TPagDocumentos::ChaveDaCarga() const {
    // Joins what the load depends on in the filter combo: position 2 with text X gives "2:X". A
    // different choice therefore gives a different key, and the page does not take the earlier
    // load for current.
    return QString::number(FCbStatus->currentIndex()) + QLatin1Char(':') + FCbStatus->currentText();
}

// A lista de documentos lida aos trechos pela grade: só o que aparece na tela, e o rodapé de um
// comando só.
class TPagDocumentos::TFonteLista : public TFonteGrade {
public:
    TFonteLista(TBanco& banco, TFiltroDocumentos filtro) : FPaginas(banco, std::move(filtro)) {}

    const TResumoDocumentos& Resumo() const { return FPaginas.Resumo(); }
    // The count comes from the summary, so the grid knows the length of the list without the rows
    // being read.
    int Quantidade() override { return FPaginas.Resumo().Quantidade; }
    int Posicao(int id) override { return FPaginas.Posicao(id); }
    bool Mudou() override { return FPaginas.Mudou(); }
    void Reler() override { FPaginas.Reler(); }

    // Appends to trecho just the rows of the requested section. The sixth value depends on the
    // type: payment state for orders, number of items for quotes. Both are wrapped in TValor so
    // the conditional has one type.
    void Ler(int inicio, int quantidade, TTrechoGrade& trecho) override {
        const QString& tipo = FPaginas.Filtro().Tipo;
        const bool pedido = tipo == TipoPedido;
        for (const TLinhaDocumento& l : FPaginas.Ler(inicio, quantidade))
            trecho.Adicionar(l.Id, {FormatarCodigo(tipo, l.Numero), l.Emissao, l.Cliente, l.Prazo, l.Status,
                                    pedido ? TValor(EstadoPagamento(l.Total, l.ValorPago)) : TValor(l.Itens),
                                    l.Total});
    }

    // Gives typical values of a column without reading the rows; columns not treated here return
    // an empty vector.
    std::vector<TValor> Amostras(int coluna) override {
        // As situações que o tipo tem e o menor e o maior total de toda a lista.
        std::vector<TValor> v;
        if (coluna == kColunaStatus)
            for (const QString& s : StatusDoTipo(FPaginas.Filtro().Tipo))
                v.emplace_back(s);
        // Against a total of 1.0 these stand for nothing paid, half paid and fully paid, so the
        // labels come from EstadoPagamento itself and not from a second list of texts.
        if (coluna == kColunaPagamento && FPaginas.Filtro().Tipo == TipoPedido)
            for (const double pago : {0.0, 0.5, 1.0})
                v.emplace_back(EstadoPagamento(1.0, pago));
        if (coluna == kColunaTotal) v = {Resumo().MenorTotal, Resumo().MaiorTotal};
        return v;
    }

    static constexpr int kColunaStatus = 4;
    static constexpr int kColunaPagamento = 5;
    static constexpr int kColunaTotal = 6;

private:
    TPaginasDocumentos FPaginas;
};

void TPagDocumentos::Carregar(const QString& filtro) {
    auto fonte = std::make_unique<TFonteLista>(
        *Banco, TFiltroDocumentos{FTipo, FCbStatus->currentIndex(), FCbStatus->currentText(), filtro});
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // grid owns the source; FFonte just observes it.
    FFonte = fonte.get();
    FGrade->DefinirFonte(std::move(fonte));
}

void TPagDocumentos::Novo() {
    // Id 0 asks for a new document. The list is read again only if the dialog returns true.
    if (TDlgDocumento::Executar(0, FTipo, nullptr)) Atualizar();
}

void TPagDocumentos::Editar(int id) {
    if (TDlgDocumento::Executar(id, FTipo, nullptr)) Atualizar();
}

void TPagDocumentos::Excluir(int id) {
    if (!Perguntar(QStringLiteral("Excluir definitivamente o documento selecionado?\nEsta ação não pode ser "
                                  "desfeita.")))
        return;
    ExcluirDocumento(*Banco, id);
    Atualizar();
}

QString TPagDocumentos::TextoNovo() const {
    return FTipo == TipoPedido ? QStringLiteral("Novo pedido") : QStringLiteral("Novo orçamento");
}

QString TPagDocumentos::TextoContador(int quantidade) const {
    // A soma vem do resumo da lista inteira, não das linhas que a grade leu.
    const double soma = FFonte && FGrade->Fonte() == FFonte ? FFonte->Resumo().Total : 0;
    return QStringLiteral("%1 documento(s)  \u00B7  total listado %2")
        .arg(quantidade)
        .arg(FormatarMoeda(soma));
}

// Tells the user when nothing is selected and still returns the id, so callers must stop on zero
// or less.
int TPagDocumentos::Selecionado() {
    const int id = FGrade->IdSelecionado();
    if (id <= 0) MostrarInfo(QStringLiteral("Selecione um documento."));
    return id;
}

void TPagDocumentos::Duplicar() {
    const int id = Selecionado();
    if (id <= 0) return;
    const int novo = DuplicarDocumento(*Banco, id);
    // The list has to be read again before the selection, since the copy was not in it yet.
    Atualizar();
    FGrade->SelecionarId(novo);
    TDlgDocumento::Executar(novo, FTipo, nullptr);
    // Runs whatever the dialog returned. The copy was stored before the dialog opened, so
    // cancelling the edit does not undo it.
    Atualizar();
}

void TPagDocumentos::CobrarPix() {
    const int id = Selecionado();
    if (id <= 0) return;
    if (TDlgPix::Executar(CarregarDocumento(*Banco, id), -1)) Atualizar();
}

void TPagDocumentos::EnviarPorWhatsApp() {
    if (const int id = Selecionado(); id > 0) EnviarWhatsApp(*Banco, id);
}

void TPagDocumentos::AbrirPdf() {
    if (const int id = Selecionado(); id > 0) AbrirDocumentoHtml(*Banco, id);
}

TPagOrcamentos::TPagOrcamentos(QWidget* pai) : TPagDocumentos(pai, TipoOrcamento) {}

void TPagOrcamentos::Construir() {
    // The base must build first: it creates the toolbar and registers the common buttons, and this
    // page's button is then added and shrinks after them.
    TPagDocumentos::Construir();
    DefinirTitulo(
        QStringLiteral("Orçamentos"),
        QStringLiteral("Propostas enviadas aos clientes \u2014 aprove e converta em pedido com um clique"));
    BtConverter = AdicionarBotaoBarra(QStringLiteral("Converter em pedido"), Glifo(0xE72A),
                                      TEstiloBotao::ebSuave, [this] { Converter(); });
    EncolherComAperto(BtConverter);
}

void TPagOrcamentos::Atualizar() {
    // Expiry is applied before the list is read, so the rows and the status filter already reflect
    // today's date.
    ExpirarOrcamentos(*Banco, Hoje());
    TPagDocumentos::Atualizar();
}

void TPagOrcamentos::Converter() {
    const int id = FGrade->IdSelecionado();
    if (id <= 0) {
        MostrarInfo(QStringLiteral("Selecione um orçamento."));
        return;
    }
    // The reason for a refusal is looked up before the question, so the user is not asked to
    // confirm a conversion that cannot happen. An empty text means it may go ahead.
    if (const QString motivo = MotivoParaNaoConverter(*Banco, id); !motivo.isEmpty()) {
        MostrarInfo(motivo);
        return;
    }
    if (!Perguntar(QStringLiteral("Gerar um pedido a partir do orçamento selecionado?"))) return;
    const int pedido = ConverterEmPedido(*Banco, id);
    Atualizar();
    // Opens the new order, so the type is TipoPedido and not this page's FTipo. The order already
    // exists whatever the dialog returns.
    TDlgDocumento::Executar(pedido, TipoPedido, nullptr);
}

TPagPedidos::TPagPedidos(QWidget* pai) : TPagDocumentos(pai, TipoPedido) {}

void TPagPedidos::Construir() {
    TPagDocumentos::Construir();
    DefinirTitulo(QStringLiteral("Pedidos"), QStringLiteral("Acompanhe produção, entregas e recebimentos"));
    BtStatus = AdicionarBotaoBarra(QStringLiteral("Status"), Glifo(0xE90F), TEstiloBotao::ebSecundario,
                                   [this] { EscolherStatus(); });
    EncolherComAperto(BtStatus);
    BtFalha = AdicionarBotaoBarra(QStringLiteral("Falha"), Glifo(0xE7BA), TEstiloBotao::ebSecundario,
                                  [this] { RegistrarFalha(); });
    BtFalha->setToolTip(QStringLiteral("Registrar a impressão de um item que falhou"));
    EncolherComAperto(BtFalha);
}

void TPagPedidos::RegistrarFalha() {
    // Without a selection the dialog is not opened. No item is passed, so it starts on the first
    // item of the order.
    if (const int id = Selecionado(); id > 0 && TDlgFalha::Executar(id)) Atualizar();
}

void TPagPedidos::EscolherStatus() {
    const int id = Selecionado();
    if (id <= 0) return;
    const QString atual = StatusDoDocumento(*Banco, id);
    QMenu menu(this);
    for (const QString& s : StatusPedido()) {
        // The action captures its own copy of the status text, so it does not depend on the loop
        // variable. The action belongs to the menu and goes away with it.
        QAction* a = menu.addAction(s, this, [this, s] { MudarStatus(s); });
        a->setCheckable(true);
        a->setChecked(s == atual);
    }
    // Opens the menu at the lower left corner of the button, converted to screen coordinates. exec
    // waits for the choice, which keeps the local menu alive while it is in use.
    menu.exec(BtStatus->mapToGlobal(QPoint(0, BtStatus->height())));
}

void TPagPedidos::MudarStatus(const QString& status) {
    const int id = Selecionado();
    if (id <= 0) return;
    // Exceptions are stopped here, because this runs from a menu action and Qt does not support
    // letting them pass through its signal handling. The message is fetched inside the handler,
    // while the exception is still current, and the list is not reloaded after a failure.
    try {
        MudarStatusDocumento(*Banco, id, status);
    } catch (...) {
        MostrarErro(MensagemDaExcecao());
        return;
    }
    Atualizar();
}
