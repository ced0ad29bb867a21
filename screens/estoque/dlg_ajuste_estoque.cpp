/*
 * Asks for a stock adjustment of one material and writes it on saving. The movement combo decides
 * how the entry is read: id 0 is a manual adjustment and id 1 a failed print. Validar and Salvar
 * both build their data through Ajuste, so what is checked is what gets written.
 */
#include "screens/estoque/dlg_ajuste_estoque.h"

#include "core/estoque.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

TDlgAjusteEstoque::TDlgAjusteEstoque(int materialId, QWidget* pai) : TDlgBase(pai) {
    CarregarMaterial(*Banco, materialId, FMaterial);
    DefinirTamanho(560, 370);
    DefinirCabecalho(
        QStringLiteral("Ajustar estoque"),
        QStringLiteral("%1  \u00B7  %2 em estoque").arg(FMaterial.Nome, FormatarPeso(FMaterial.EstoqueG)),
        Glifo(0xE70F));
    CbTipo = CriarCombo(FCorpo, 28, 20, 270, QStringLiteral("Movimento"));
    CbTipo->AdicionarId(QStringLiteral("Ajuste manual"), 0);
    CbTipo->AdicionarId(QStringLiteral("Impressão que falhou"), 1);
    CbTipo->setCurrentIndex(0);
    EdGramas = CriarEdit(FCorpo, 314, 20, 218, QStringLiteral("Gramas *"), true, QStringLiteral("g"));
    EdGramas->DefinirCasas(-1);
    EdMotivo = CriarEdit(FCorpo, 28, 94, 504, QStringLiteral("Motivo"));
    FNota = CriarRotulo(FCorpo, 28, 168, QString(), 9, CorTextoSuave, false);
    connect(CbTipo, &QComboBox::currentIndexChanged, this, &TDlgAjusteEstoque::AoMudarTipo);
    // The combo was set to its first entry before the signal was connected, so the hint and the
    // note need this first call.
    AoMudarTipo();
}

bool TDlgAjusteEstoque::Executar(int materialId) {
    TDlgAjusteEstoque d(materialId);
    return d.exec() == QDialog::Accepted;
}

// Only the texts change with the type; grams and reason already typed are kept.
void TDlgAjusteEstoque::AoMudarTipo() {
    const bool falha = CbTipo->IdSelecionado() == 1;
    EdMotivo->setPlaceholderText(falha ? QStringLiteral("Opcional: qual peça, o que houve")
                                       : QStringLiteral("Obrigatório: por que o estoque muda"));
    FNota->setText(falha ? QStringLiteral("O filamento que a impressão perdida gastou sai do estoque.")
                         : QStringLiteral("Positivo entra no estoque; negativo (com \"-\" na frente) sai."));
}

TAjusteEstoque TDlgAjusteEstoque::Ajuste() const {
    // Id 1 is the failed print, the same number given to the combo entry in the constructor and
    // tested in AoMudarTipo; the three must agree.
    return {FMaterial.Id, CbTipo->IdSelecionado() == 1, EdGramas->Valor(), EdMotivo->text()};
}

bool TDlgAjusteEstoque::Validar() {
    const TProblemaCadastro p = ValidarAjuste(Ajuste());
    // A problem with the reason points to that field, and any other one falls back to the grams.
    return Exigir(p.Ok(), p.Mensagem,
                  p.Campo == QLatin1String("motivo") ? static_cast<QWidget*>(EdMotivo) : EdGramas);
}

void TDlgAjusteEstoque::Salvar() {
    AjustarEstoque(*Banco, Ajuste());
}
