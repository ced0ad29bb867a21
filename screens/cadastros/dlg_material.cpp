#include "screens/cadastros/dlg_material.h"

#include "core/catalogo.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

namespace {

constexpr char16_t kGlifo = 0xE790;

} // namespace

QString TextoCustoGrama(double precoKg) {
    return QStringLiteral("Custo por grama: %1   \u00B7   Peça de 100 g: %2")
        .arg(QStringLiteral("R$ ") + FormatarMascara(precoKg / 1000, 4, 4, false),
             FormatarMoeda(precoKg / 10));
}

TDlgMaterial::TDlgMaterial(QWidget* pai)
    : TDlgCadastro(pai, QStringLiteral("Novo material"), QStringLiteral("Editar material"),
                   QStringLiteral("Filamento ou resina usado na produção"), kGlifo) {
    DefinirTamanho(620, 470);
    EdNome = CriarEdit(FCorpo, 28, 20, 564, QStringLiteral("Nome *  (ex.: PLA Preto Fosco)"));
    CbTipo = CriarCombo(FCorpo, 28, 94, 170, QStringLiteral("Tipo"));
    for (const QString& t : TiposMaterial())
        CbTipo->AdicionarId(t, 0);
    EdMarca = CriarEdit(FCorpo, 215, 94, 180, QStringLiteral("Marca"));
    EdCor = CriarEdit(FCorpo, 412, 94, 180, QStringLiteral("Cor"));
    EdPreco = CriarEdit(FCorpo, 28, 168, 180, QStringLiteral("Preço pago por kg *"), true, {},
                        QStringLiteral("R$"));
    EdPreco->DefinirCasas(2);
    EdEstoque = CriarEdit(FCorpo, 225, 168, 170, QStringLiteral("Estoque atual"), true, QStringLiteral("g"));
    EdEstoque->DefinirCasas(0);
    CkAtivo = CriarCheck(FCorpo, 412, 200, 180, QStringLiteral("Material ativo"));
    CkAtivo->setChecked(true);

    TCard* previa = CriarCard(FCorpo, 28, 246, 564, 52);
    previa->DefinirCorFundo(CorPrimariaSuave);
    previa->DefinirCorBorda(CorNenhuma);
    LbCustoGrama = CriarRotulo(previa, 18, 15, QString(), 10, CorPrimaria, true);

    connect(EdPreco, &QLineEdit::textChanged, this, &TDlgMaterial::AtualizarPrevia);
    AtualizarPrevia();
    LigarCampo(QStringLiteral("nome"), EdNome);
    LigarCampo(QStringLiteral("preco_kg"), EdPreco);
}

int TDlgMaterial::Executar(int id) {
    return ExecutarCadastro<TDlgMaterial>(id);
}

void TDlgMaterial::PrepararNovo() {
    CbTipo->setCurrentIndex(0);
}

bool TDlgMaterial::CarregarRegistro(int id) {
    TMaterialInfo m;
    if (!CarregarMaterial(*Banco, id, m)) return false;
    EdNome->setText(m.Nome);
    CbTipo->SelecionarTexto(m.Tipo);
    EdMarca->setText(m.Marca);
    EdCor->setText(m.Cor);
    EdPreco->DefinirValor(m.PrecoKg);
    EdEstoque->DefinirValor(m.EstoqueG);
    CkAtivo->setChecked(m.Ativo);
    return true;
}

void TDlgMaterial::AtualizarPrevia() {
    LbCustoGrama->setText(TextoCustoGrama(EdPreco->Valor()));
}

TMaterialInfo TDlgMaterial::Registro() const {
    TMaterialInfo m;
    m.Id = FId;
    m.Nome = EdNome->text();
    m.Tipo = CbTipo->currentText();
    m.Marca = EdMarca->text();
    m.Cor = EdCor->text();
    m.PrecoKg = EdPreco->Valor();
    m.EstoqueG = EdEstoque->Valor();
    m.Ativo = CkAtivo->isChecked();
    return m;
}

TProblemaCadastro TDlgMaterial::ConferirRegistro() const {
    return ValidarMaterial(Registro());
}

int TDlgMaterial::GravarRegistro() {
    TMaterialInfo m = Registro();
    SalvarMaterial(*Banco, m);
    return m.Id;
}

QString TDlgMaterial::NomeDoRegistro() const {
    return EdNome->text();
}
