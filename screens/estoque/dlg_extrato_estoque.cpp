/*
 * Shows the stock ledger of one material in a read-only dialog. The constructor does all the work:
 * it loads the material, sets up the grid, reads up to Limite movements and fills the rows, so the
 * content does not change while the dialog is open.
 */
#include "screens/estoque/dlg_extrato_estoque.h"

#include "core/catalogo.h"
#include "core/estoque.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/encaixe.h"
#include "ui/grade.h"
#include "ui/icones.h"

#include <algorithm>

TDlgExtratoEstoque::TDlgExtratoEstoque(int materialId, QWidget* pai) : TDlgBase(pai) {
    TMaterialInfo m;
    CarregarMaterial(*Banco, materialId, m);
    DefinirTamanho(900, 600);
    // There is nothing to save here, so the remaining button is renamed to close the dialog and
    // resized for its new caption.
    FBtSalvar->hide();
    FBtCancelar->DefinirCaption(QStringLiteral("Fechar"));
    FBtCancelar->AjustarLargura();
    DefinirMargemInterna(FCorpo, 28, 16, 28, 16);
    FGrade = new TGrade(FCorpo);
    Encaixar(FGrade, TAlinhamento::alCliente);
    FGrade->DefinirAlturaLinha(38);
    FGrade->DefinirTextoVazio(QStringLiteral("Nenhum movimento"));
    FGrade->AddColuna(QStringLiteral("Data"), {}, TTipoColuna::tcTexto, 17);
    FGrade->AddColuna(QStringLiteral("Movimento"), {}, TTipoColuna::tcForte, 15);
    FGrade->AddColuna(QStringLiteral("Origem"), {}, TTipoColuna::tcSuave, 33);
    FGrade->AddColuna(QStringLiteral("Gramas"), {}, TTipoColuna::tcTexto, 11, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Saldo"), {}, TTipoColuna::tcTexto, 11, Qt::AlignRight);

    std::vector<TMovimento> linhas = ExtratoDoMaterial(*Banco, materialId, Limite);
    // The movements arrive oldest first; reversing them puts the newest at the top.
    std::reverse(linhas.begin(), linhas.end());
    // Entries get an explicit plus sign, while zero and negative amounts go as FormatarPeso writes
    // them.
    for (const TMovimento& l : linhas)
        FGrade->AddLinha(
            l.Id, {l.Data.toString(QStringLiteral("dd/MM/yyyy hh:mm")), NomeDoMovimento(l.Tipo), l.Observacao,
                   QString((l.Gramas > 0 ? QStringLiteral("+") : QString()) + FormatarPeso(l.Gramas)),
                   FormatarPeso(l.Saldo)});
    FGrade->Finalizar();
    // The header is set last because it depends on how many rows came back. A material with
    // exactly 500 movements also gets the "últimos 500" note, since the count alone cannot tell
    // whether older ones exist.
    DefinirCabecalho(QStringLiteral("Extrato do estoque"),
                     QStringLiteral("%1  \u00B7  %2 em estoque%3")
                         .arg(m.Nome, FormatarPeso(m.EstoqueG),
                              linhas.size() >= size_t(Limite)
                                  ? QStringLiteral("  \u00B7  os últimos %1 movimentos").arg(Limite)
                                  : QString()),
                     Glifo(0xE8FD));
}

void TDlgExtratoEstoque::Executar(int materialId) {
    TDlgExtratoEstoque d(materialId);
    d.exec();
}
