/*
 * Edits one line of a quote or order, taken from the catalogue or described by hand, with its
 * price recalculated live. Preparar copies the item, the document and the channel table into the
 * dialog, then fills the controls. Changes lead to Recalcular, and the calculation registered in
 * the constructor reads the controls through ItemDosCampos, applies the channel, and refreshes the
 * channel and stock notes. Salvar repeats the reading and the channel step into FItem, which
 * Executar hands back only after acceptance. Preparar must run before exec.
 */
#include "screens/documentos/dlg_item.h"

#include "core/catalogo.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "screens/estoque/rotulo_estoque.h"
#include "screens/precificacao/importar_fatiador.h"
#include "screens/precificacao/paineis_custo.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "ui/caixa.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

#include <QScopedValueRollback>

namespace {

const QString kSubtitulo =
    QStringLiteral("Escolha um produto do catálogo ou descreva uma peça personalizada");

} // namespace

TDlgItem::TDlgItem(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(960, 690);
    DefinirCabecalho(QStringLiteral("Item"), kSubtitulo, Glifo(0xE7B8));
    CbProduto = CriarCombo(FCorpo, 28, 16, 200, QStringLiteral("Produto do catálogo"));
    // Id 0 marks a custom part: AoEscolherProduto loads nothing for it, and ItemDosCampos stores
    // it as ProdutoId.
    CbProduto->AdicionarId(QStringLiteral("— Peça personalizada —"), 0);
    FProdutos = ListarProdutos(*Banco);
    for (const TProdutoInfo& p : FProdutos)
        CbProduto->AdicionarId(p.Nome, p.Id);
    CbProduto->setCurrentIndex(0);
    connect(CbProduto, &QComboBox::currentIndexChanged, this, &TDlgItem::AoEscolherProduto);
    EdDescricao = CriarEdit(FCorpo, 243, 16, 165, QStringLiteral("Descrição do item *"));
    CbReceita = CriarCombo(FCorpo, 423, 16, 105, QStringLiteral("Receita (MEI)"));
    // Ids run from 1, so the type at position 0 gets id 1. Reading and writing the choice goes by
    // combo position instead, so this order must stay that of TiposReceita().
    for (const QString& t : TiposReceita())
        CbReceita->AdicionarId(RotuloCurtoReceita(t), static_cast<int>(TiposReceita().indexOf(t)) + 1);
    CbReceita->setToolTip(QStringLiteral("Tipo de receita no relatório mensal do MEI: produto fabricado, "
                                         "revenda de mercadoria ou serviço"));
    CbReceita->setCurrentIndex(0);
    FPaineis = std::make_unique<TPaineisCusto>(this, FCorpo, 28, 92, FCorpo, QRect(560, 16, 372, 490));
    // FParams and FResumo are shortcuts to panels reached through FPaineis; they are not separate
    // copies.
    FParams = FPaineis->Params;
    FResumo = FPaineis->Resumo;
    // The whole live calculation. It uses CkManual, EdPrecoManual and LbEstoque, which are created
    // further down, so it must not run before they exist. The channel is applied before the notes
    // and the result, so they see the same adjusted item.
    FPaineis->DefinirCalculo([this] {
        TItemDoc item = ItemDosCampos();
        AplicarCanalItem(item, FCanal, FPrecoMinimo);
        AtualizarNotaCanal(item);
        LbEstoque->ConferirItem(FDocumento, FIndice, item);
        return CalcularItem(item);
    });
    CkManual = CriarCheck(FCorpo, 28, 482, 250, QStringLiteral("Definir preço unitário manualmente"));
    // clicked comes from the user's action and not from setChecked, so Preparar can set the box
    // without running the slot; it calls AoMarcarManual itself at the end.
    connect(CkManual, &QCheckBox::clicked, this, &TDlgItem::AoMarcarManual);
    EdPrecoManual = CriarEdit(FCorpo, 300, 474, 200, {}, true, {}, QStringLiteral("R$"));
    EdPrecoManual->DefinirCasas(2);
    connect(EdPrecoManual, &QLineEdit::textChanged, this, &TDlgItem::Recalcular);
    LbCanal = CriarRotulo(FCorpo, 28, 528, QString(), 9, CorTextoSuave, false);
    LbEstoque = new TRotuloEstoque(FCorpo, 28, 455, 500);
    FImportador = FPaineis->LigarFatiador(this, EdDescricao);
    BtFatiador = FImportador->AdicionarAoRodape(this);
}

// Defined here because the unique_ptr needs the full TPaineisCusto to delete it, and the header
// only declares that type.
TDlgItem::~TDlgItem() = default;

bool TDlgItem::Executar(TItemDoc& item, bool novo, const TTabelaCanal* canal, double precoMinimo,
                        const TDocumento* documento, int indice) {
    TDlgItem d;
    d.Preparar(item, novo, canal, precoMinimo, documento, indice);
    // On cancel the caller's item has not been touched, because the dialog worked on its own
    // FItem.
    if (d.exec() != QDialog::Accepted) return false;
    item = d.FItem;
    return true;
}

void TDlgItem::Preparar(const TItemDoc& item, bool novo, const TTabelaCanal* canal, double precoMinimo,
                        const TDocumento* documento, int indice) {
    // The full item is kept, not just what the controls show, because ItemDosCampos starts from it
    // and so preserves the fields that have no control.
    FItem = item;
    // Sem documento, a peça conta como um orçamento de um item só.
    FDocumento = documento ? *documento : TDocumento{0, TipoOrcamento, 0, 0, {}, {}, {}, StatusRascunho};
    // Without a document the given index is ignored, as there is no list in which it would be a
    // position.
    FIndice = documento ? indice : -1;
    FCanal = canal ? *canal : TTabelaCanal{};
    FPrecoMinimo = precoMinimo;
    if (novo) {
        DefinirCabecalho(QStringLiteral("Adicionar item"), kSubtitulo, Glifo(0xE710));
        FParams->AplicarPadroes();
        EdPrecoManual->DefinirValor(0);
    } else {
        DefinirCabecalho(QStringLiteral("Editar item"), FItem.Descricao, Glifo(0xE70F));
        // Selecting the product fires AoEscolherProduto, which would load the catalogue values and
        // recalculate from half-filled fields. The flag stops that slot, though not Recalcular,
        // and falls back to its former value at the end of this block, even on an exception.
        QScopedValueRollback<bool> carregando(FCarregando, true);
        // Produto desativado ou excluído: fica como peça personalizada, com os parâmetros do item.
        CbProduto->SelecionarId(FItem.ProdutoId);
        // With the combo back at position 0, saving stores ProdutoId 0, so the link to the missing
        // product is dropped.
        if (CbProduto->currentIndex() < 0) CbProduto->setCurrentIndex(0);
        EdDescricao->setText(FItem.Descricao);
        CbReceita->setCurrentIndex(
            static_cast<int>(TiposReceita().indexOf(NormalizarReceita(FItem.TipoReceita))));
        FParams->DefinirParams(FItem.P, FItem.MaterialId, FItem.ImpressoraId);
        CkManual->setChecked(FItem.PrecoManual);
        EdPrecoManual->DefinirValor(FItem.PrecoUnitManual);
    }
    // Texto longo carregado mostra o começo, não o fim.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setCursorPosition(0);
    // Comes last so that it sees the final state of the box: it shows or hides the manual price
    // and runs the calculation for both branches.
    AoMarcarManual();
}

void TDlgItem::AoEscolherProduto() {
    if (FCarregando) return;
    const int id = CbProduto->IdSelecionado();
    TProdutoInfo prod;
    // Going back to the custom part leaves the fields as they are, so a product can serve as the
    // starting point for a custom piece.
    if (id == 0 || !BuscarProduto(*Banco, id, prod)) return;
    // Read before DefinirParams replaces the fields. The user's quantity survives the change of
    // product: 5 stays 5, while 0 or 0.5 becomes 1.
    const double qtd = FParams->EdQtd->Valor();
    // Sem a impressora do produto não há outra em seu lugar: os números da máquina ficam em 0.
    TParamsCusto p = ParamsDoProduto(*Banco, prod);
    p.Quantidade = qtd > 1 ? qtd : 1;
    FParams->DefinirParams(p, prod.MaterialId, prod.ImpressoraId);
    EdDescricao->setText(prod.Nome);
    CbReceita->setCurrentIndex(static_cast<int>(TiposReceita().indexOf(prod.TipoReceita)));
    Recalcular();
}

void TDlgItem::AoMarcarManual() {
    const bool manual = CkManual->isChecked();
    EdPrecoManual->Caixa()->setVisible(manual);
    // A manual price of zero or less is replaced by the calculated unit price, so the user starts
    // from a useful figure. A price already typed is kept, also when the box is cleared and ticked
    // again.
    if (manual && EdPrecoManual->Valor() <= 0) {
        QScopedValueRollback<bool> carregando(FCarregando, true);
        EdPrecoManual->DefinirValor(Calcular(FParams->Params()).PrecoUnit);
    }
    // Preparar calls this before the dialog is shown; the isVisible test keeps the opening from
    // moving the focus to the price.
    if (manual && isVisible() && EdPrecoManual->isEnabled()) EdPrecoManual->setFocus(Qt::OtherFocusReason);
    Recalcular();
}

void TDlgItem::Recalcular() {
    FPaineis->Recalcular();
}

TItemDoc TDlgItem::ItemDosCampos() const {
    TItemDoc item = FItem;
    item.ProdutoId = CbProduto->IdSelecionado();
    item.Descricao = EdDescricao->text().trimmed();
    item.MaterialId = FParams->MaterialId();
    item.MaterialNome = FParams->MaterialNome();
    item.ImpressoraId = FParams->ImpressoraId();
    item.P = FParams->Params();
    item.PrecoManual = CkManual->isChecked();
    item.PrecoUnitManual = EdPrecoManual->Valor();
    // value() returns the fallback for a position outside the list, such as -1 when nothing is
    // selected.
    item.TipoReceita = TiposReceita().value(CbReceita->currentIndex(), ReceitaFabricado);
    return item;
}

bool TDlgItem::Validar() {
    const TProblemaCadastro p = ValidarItem(ItemDosCampos());
    // The weight field is the default target for problems that name neither the description nor
    // the unit price.
    QWidget* campo = p.Campo == QLatin1String("descricao")    ? static_cast<QWidget*>(EdDescricao)
                     : p.Campo == QLatin1String("preco_unit") ? static_cast<QWidget*>(EdPrecoManual)
                                                              : static_cast<QWidget*>(FParams->EdPeso);
    return Exigir(p.Ok(), p.Mensagem, campo);
}

void TDlgItem::Salvar() {
    FItem = ItemDosCampos();
    // The same channel step as in the live calculation; without it the stored item would lack the
    // price adjustment the user saw.
    AplicarCanalItem(FItem, FCanal, FPrecoMinimo);
}

void TDlgItem::AtualizarNotaCanal(const TItemDoc& item) {
    if (!LbCanal) return;
    QString nota;
    TCor cor = CorTextoSuave;
    // A channel without a tariff leaves the note empty, which also clears the text of an earlier
    // calculation.
    if (!FCanal.SemTarifa()) {
        const TResultadoCusto r = CalcularItem(item);
        // What the shop receives is the unit price less the tariff: a price of 50 with a tariff of
        // 8 leaves 42. Taxes and costs are not deducted here.
        nota = QStringLiteral("%1: tarifa %2 · você recebe %3 por peça")
                   .arg(FCanal.Canal, FormatarMoeda(r.Tarifa), FormatarMoeda(r.PrecoUnit - r.Tarifa));
        // The two warnings exclude each other. A manual price is compared with lower prices and
        // the note changes only if one is found; a calculated price is instead tested for having
        // no solution that keeps the margin.
        if (item.PrecoManual) {
            if (const auto melhor = PrecoMelhorAbaixo(FCanal, item.PrecoUnitManual, item.P.PesoG,
                                                      ImpostosLimitados(item.P.ImpostosPct))) {
                nota = AvisoZonaMorta(*melhor, item.PrecoUnitManual);
                cor = CorAlerta;
            }
        } else if (ItemSemPrecoNoCanal(item, FCanal, FPrecoMinimo)) {
            nota = QStringLiteral("%1: nenhum preço guarda a margem (tarifa e impostos passam de 100%)")
                       .arg(FCanal.Canal);
            cor = CorPerigo;
        }
        if (const QStringList sem = CalcularTarifa(FCanal, r.PrecoUnit, item.P.PesoG).SemFaixaPeso;
            !sem.isEmpty()) {
            // Appended, not assigned, so the tariff or warning text before it stays readable.
            nota += QStringLiteral(" · sem faixa de peso: ") + sem.join(QStringLiteral(", "));
            cor = CorAlerta;
        }
    }
    LbCanal->setText(nota);
    AplicarFonte(LbCanal, 9, cor, cor != CorTextoSuave);
}
