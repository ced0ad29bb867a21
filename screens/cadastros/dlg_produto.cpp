#include "screens/cadastros/dlg_produto.h"

#include "core/catalogo.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "screens/precificacao/importar_fatiador.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "ui/check_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"

namespace {

constexpr char16_t kGlifo = 0xE7B8;

} // namespace

TDlgProduto::TDlgProduto(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(960, 680);
    DefinirCabecalho(QStringLiteral("Novo produto"),
                     QStringLiteral("Peça do catálogo com preço calculado automaticamente"), Glifo(kGlifo));
    EdNome = CriarEdit(FCorpo, 28, 18, 340, QStringLiteral("Nome do produto *"));
    EdDescricao = CriarEdit(FCorpo, 383, 18, 145, QStringLiteral("Referência / obs."));
    CkAtivo = CriarCheck(FCorpo, 28, 92, 200, QStringLiteral("Disponível no catálogo"));
    CkAtivo->setChecked(true);
    FParams = new TPainelParametros(FCorpo);
    FParams->Construir(FCorpo, 28, 128);
    FParams->DefinirMostrarQuantidade(false);
    FParams->CarregarListas();
    connect(FParams, &TPainelParametros::Mudou, this, &TDlgProduto::Recalcular);
    FResumo = new TPainelResumo(FCorpo);
    FResumo->setGeometry(EscalaDpi(560), EscalaDpi(18), EscalaDpi(372), EscalaDpi(490));
    FResumo->Construir();
    FImportador = new TImportadorFatiador(this, FParams, EdNome);
    BtFatiador = FImportador->AdicionarAoRodape(this);
}

int TDlgProduto::Executar(int id) {
    TDlgProduto d;
    d.Preparar(id);
    return d.exec() == QDialog::Accepted ? d.FId : 0;
}

int TDlgProduto::ExecutarComParams(const TParamsCusto& p, int materialId, int impressoraId) {
    TDlgProduto d;
    d.PrepararComParams(p, materialId, impressoraId);
    return d.exec() == QDialog::Accepted ? d.FId : 0;
}

void TDlgProduto::Preparar(int id) {
    FId = id > 0 ? id : 0;
    if (FId == 0)
        FParams->AplicarPadroes();
    else
        Carregar();
    Recalcular();
}

void TDlgProduto::PrepararComParams(const TParamsCusto& p, int materialId, int impressoraId) {
    FId = 0;
    FParams->DefinirParams(p, materialId, impressoraId);
    Recalcular();
}

void TDlgProduto::Carregar() {
    TProdutoInfo prod;
    if (!BuscarProduto(FId, prod)) return;
    EdNome->setText(prod.Nome);
    EdDescricao->setText(prod.Descricao);
    CkAtivo->setChecked(ValorParaInteiro(Banco->Escalar(
                            QStringLiteral("SELECT ativo FROM produto WHERE id = :id"), {FId})) == 1);
    const TParamsCusto p = ParamsDoProduto(prod);
    FParams->DefinirParams(p, prod.MaterialId, prod.ImpressoraId);
    // Material ou impressora inativos não aparecem nas listas (o painel mostra "nenhum"): guardados
    // aqui, não se perdem ao salvar sem escolher outro.
    FMaterialFora = FParams->MaterialId() == prod.MaterialId ? 0 : prod.MaterialId;
    FImpressoraFora = FParams->ImpressoraId() == prod.ImpressoraId ? 0 : prod.ImpressoraId;
    // Texto longo carregado mostra o começo, não o fim.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setCursorPosition(0);
    DefinirCabecalho(QStringLiteral("Editar produto"), prod.Nome, Glifo(kGlifo));
}

void TDlgProduto::Recalcular() {
    FResumo->Exibir(Calcular(FParams->Params()));
}

bool TDlgProduto::Validar() {
    const TParamsCusto p = FParams->Params();
    return Exigir(!EdNome->text().trimmed().isEmpty(), QStringLiteral("Informe o nome do produto."),
                  EdNome) &&
           Exigir(p.PesoG > 0 || p.TempoH > 0,
                  QStringLiteral("Informe ao menos o peso ou o tempo de impressão."), FParams->EdPeso);
}

void TDlgProduto::Salvar() {
    const TParamsCusto p = FParams->Params();
    const int material = FParams->MaterialId() != 0 ? FParams->MaterialId() : FMaterialFora;
    const int impressora = FParams->ImpressoraId() != 0 ? FParams->ImpressoraId() : FImpressoraFora;
    TParametros v = {EdNome->text().trimmed(),
                     EdDescricao->text().trimmed(),
                     material,
                     impressora,
                     p.PesoG,
                     p.TempoH,
                     p.MaoObraMin,
                     p.Extras,
                     p.MargemPct,
                     CkAtivo->isChecked() ? 1 : 0};
    if (FId == 0) {
        Banco->Exec(
            QStringLiteral("INSERT INTO produto (nome, descricao, material_id, impressora_id, peso_g, "
                           "tempo_h, mao_obra_min, extras, margem, ativo) VALUES (:a, :b, NULLIF(:c, "
                           "0), NULLIF(:d, 0), :e, :f, :g, :h, :i, :j)"),
            v);
        FId = static_cast<int>(Banco->UltimoId());
    } else {
        v.push_back(FId);
        Banco->Exec(
            QStringLiteral("UPDATE produto SET nome = :a, descricao = :b, material_id = NULLIF(:c, 0), "
                           "impressora_id = NULLIF(:d, 0), peso_g = :e, tempo_h = :f, mao_obra_min = "
                           ":g, extras = :h, margem = :i, ativo = :j WHERE id = :id"),
            v);
    }
}
