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

TDlgMaterial::TDlgMaterial(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(620, 470);
    DefinirCabecalho(QStringLiteral("Novo material"), QStringLiteral("Filamento ou resina usado na produção"),
                     Glifo(kGlifo));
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
}

int TDlgMaterial::Executar(int id) {
    TDlgMaterial d;
    d.Preparar(id);
    return d.exec() == QDialog::Accepted ? d.FId : 0;
}

void TDlgMaterial::Preparar(int id) {
    FId = id > 0 ? id : 0;
    if (FId > 0)
        Carregar();
    else
        CbTipo->setCurrentIndex(0);
}

void TDlgMaterial::Carregar() {
    const TConsulta q = Banco->Abrir(QStringLiteral("SELECT * FROM material WHERE id = :id"), {FId});
    if (q.Fim()) return;
    EdNome->setText(q.Texto(QStringLiteral("nome")));
    CbTipo->SelecionarTexto(q.Texto(QStringLiteral("tipo")));
    EdMarca->setText(q.Texto(QStringLiteral("marca")));
    EdCor->setText(q.Texto(QStringLiteral("cor")));
    EdPreco->DefinirValor(ValorParaNumero(q.Valor(QStringLiteral("preco_kg"))));
    EdEstoque->DefinirValor(ValorParaNumero(q.Valor(QStringLiteral("estoque_g"))));
    CkAtivo->setChecked(ValorParaInteiro(q.Valor(QStringLiteral("ativo"))) == 1);
    // Texto longo carregado mostra o começo, não o fim.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setCursorPosition(0);
    DefinirCabecalho(QStringLiteral("Editar material"), EdNome->text(), Glifo(kGlifo));
}

void TDlgMaterial::AtualizarPrevia() {
    LbCustoGrama->setText(TextoCustoGrama(EdPreco->Valor()));
}

bool TDlgMaterial::Validar() {
    return Exigir(!EdNome->text().trimmed().isEmpty(), QStringLiteral("Informe o nome do material."),
                  EdNome) &&
           Exigir(EdPreco->Valor() > 0, QStringLiteral("Informe o preço pago por kg."), EdPreco);
}

void TDlgMaterial::Salvar() {
    TParametros p = {EdNome->text().trimmed(),    CbTipo->currentText(), EdMarca->text().trimmed(),
                     EdCor->text().trimmed(),     EdPreco->Valor(),      EdEstoque->Valor(),
                     CkAtivo->isChecked() ? 1 : 0};
    if (FId == 0) {
        Banco->Exec(
            QStringLiteral("INSERT INTO material (nome, tipo, marca, cor, preco_kg, estoque_g, ativo) "
                           "VALUES (:a, :b, :c, :d, :e, :f, :g)"),
            p);
        FId = static_cast<int>(Banco->UltimoId());
    } else {
        p.push_back(FId);
        Banco->Exec(QStringLiteral("UPDATE material SET nome = :a, tipo = :b, marca = :c, cor = :d, "
                                   "preco_kg = :e, estoque_g = :f, ativo = :g WHERE id = :id"),
                    p);
    }
}
