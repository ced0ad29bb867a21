/*
 * Edits a catalogue product together with its cost parameters and a live price summary.
 * TPaineisCusto provides the parameter and summary panels, and the dialog adds the name, the
 * revenue type and the slicer import. A form starts in one of three ways: store defaults, a stored
 * product, or parameters handed over by a caller; each ends by recalculating the summary. Registro
 * then combines fields and panel into the record that is checked and saved.
 */
#include "screens/cadastros/dlg_produto.h"

#include "core/catalogo.h"
#include "data/banco.h"
#include "screens/precificacao/importar_fatiador.h"
#include "screens/precificacao/paineis_custo.h"
#include "screens/precificacao/painel_parametros.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/rotulo.h"

TDlgProduto::TDlgProduto(QWidget* pai)
    : TDlgCadastro(pai, QStringLiteral("Novo produto"), QStringLiteral("Editar produto"),
                   QStringLiteral("Peça do catálogo com preço calculado automaticamente"), 0xE7B8) {
    DefinirTamanho(960, 680);
    EdNome = CriarEdit(FCorpo, 28, 18, 340, QStringLiteral("Nome do produto *"));
    EdDescricao = CriarEdit(FCorpo, 383, 18, 145, QStringLiteral("Referência / obs."));
    CkAtivo = CriarCheck(FCorpo, 28, 92, 200, QStringLiteral("Disponível no catálogo"));
    CkAtivo->setChecked(true);
    CriarRotulo(FCorpo, 262, 96, QStringLiteral("Receita (MEI)"), 9, CorTextoSuave, true);
    CbReceita = new TComboModerno(FCorpo);
    CbReceita->setGeometry(EscalaDpi(358), EscalaDpi(84), EscalaDpi(170), EscalaDpi(36));
    // The items follow the order of TiposReceita(), and loading and saving both convert by
    // position, so that order must stay the same. The ids start at 1: the first type gets 0 + 1.
    for (const QString& t : TiposReceita())
        CbReceita->AdicionarId(RotuloReceita(t), static_cast<int>(TiposReceita().indexOf(t)) + 1);
    CbReceita->setToolTip(QStringLiteral("Tipo de receita no relatório mensal do MEI"));
    CbReceita->setCurrentIndex(0);
    // The panels come before the lines below because FParams and FResumo are raw pointers taken
    // from FPaineis, and the slicer link and the weight field also depend on them.
    FPaineis = std::make_unique<TPaineisCusto>(this, FCorpo, 28, 128, FCorpo, QRect(560, 18, 372, 490));
    FParams = FPaineis->Params;
    FParams->DefinirMostrarQuantidade(false);
    FResumo = FPaineis->Resumo;
    FImportador = FPaineis->LigarFatiador(this, EdNome);
    BtFatiador = FImportador->AdicionarAoRodape(this);
    LigarCampo(QStringLiteral("nome"), EdNome);
    LigarCampo(QStringLiteral("peso_g"), FParams->EdPeso);
}

// Kept in the .cpp, where TPaineisCusto is complete, as std::unique_ptr requires to delete it.
TDlgProduto::~TDlgProduto() = default;

int TDlgProduto::Executar(int id) {
    return ExecutarCadastro<TDlgProduto>(id);
}

int TDlgProduto::ExecutarComParams(const TParamsCusto& p, int materialId, int impressoraId) {
    TDlgProduto d;
    d.PrepararComParams(p, materialId, impressoraId);
    return d.exec() == QDialog::Accepted ? d.FId : 0;
}

void TDlgProduto::PrepararNovo() {
    FParams->AplicarPadroes();
}

void TDlgProduto::AoPreparar() {
    FPaineis->Recalcular();
}

// Takes the place of Preparar for a product that starts from given values: the store defaults are
// not applied, and FId 0 marks the record as new.
void TDlgProduto::PrepararComParams(const TParamsCusto& p, int materialId, int impressoraId) {
    FId = 0;
    FParams->DefinirParams(p, materialId, impressoraId);
    FPaineis->Recalcular();
}

bool TDlgProduto::CarregarRegistro(int id) {
    TProdutoInfo prod;
    if (!BuscarProduto(*Banco, id, prod)) return false;
    EdNome->setText(prod.Nome);
    EdDescricao->setText(prod.Descricao);
    CkAtivo->setChecked(prod.Ativo);
    // A type missing from the list gives indexOf -1, which leaves no item selected; Registro then
    // falls back to ReceitaFabricado.
    CbReceita->setCurrentIndex(static_cast<int>(TiposReceita().indexOf(prod.TipoReceita)));
    FParams->DefinirParams(ParamsDoProduto(*Banco, prod), prod.MaterialId, prod.ImpressoraId);
    // Material ou impressora inativos não aparecem nas listas (o painel mostra "nenhum"): guardados
    // aqui, não se perdem ao salvar sem escolher outro.
    FMaterialFora = FParams->MaterialId() == prod.MaterialId ? 0 : prod.MaterialId;
    FImpressoraFora = FParams->ImpressoraId() == prod.ImpressoraId ? 0 : prod.ImpressoraId;
    return true;
}

TProdutoInfo TDlgProduto::Registro() const {
    const TParamsCusto p = FParams->Params();
    TProdutoInfo prod;
    prod.Id = FId;
    prod.Nome = EdNome->text();
    prod.Descricao = EdDescricao->text();
    // The panel's choice wins, and the kept id is used only when the panel has none. If the
    // product uses inactive material 7, the panel returns 0 and 7 is saved; if the user picks 3, 3
    // is saved.
    prod.MaterialId = FParams->MaterialId() != 0 ? FParams->MaterialId() : FMaterialFora;
    prod.ImpressoraId = FParams->ImpressoraId() != 0 ? FParams->ImpressoraId() : FImpressoraFora;
    prod.PesoG = p.PesoG;
    prod.TempoH = p.TempoH;
    prod.MaoObraMin = p.MaoObraMin;
    prod.Extras = p.Extras;
    // A margem do painel é a do produto: a padrão da loja vem nela quando o dono não mudou.
    prod.Margem = p.MargemPct;
    prod.TemMargem = true;
    prod.Ativo = CkAtivo->isChecked();
    // value() returns the second argument for an index out of range, including -1.
    prod.TipoReceita = TiposReceita().value(CbReceita->currentIndex(), ReceitaFabricado);
    return prod;
}

TProblemaCadastro TDlgProduto::ConferirRegistro() const {
    return ValidarProduto(Registro());
}

// Registro is built afresh here, so what gets saved is the current state of the fields and the
// panel.
int TDlgProduto::GravarRegistro() {
    TProdutoInfo prod = Registro();
    SalvarProduto(*Banco, prod);
    return prod.Id;
}

QString TDlgProduto::NomeDoRegistro() const {
    return EdNome->text();
}
