/*
 * Asks when a maintenance task was done, at what counter and at what cost, and records it. The
 * constructor proposes today, the printer's current hours and the task's own cost, so the user
 * corrects only what differs. Validar and Salvar both read the fields through Feita, so what is
 * checked is what gets written.
 */
#include "screens/manutencao/dlg_manutencao_feita.h"

#include "core/horas.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "ui/data_moderna.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"

TDlgManutencaoFeita::TDlgManutencaoFeita(int tarefaId, QWidget* pai) : TDlgBase(pai), FTarefaId(tarefaId) {
    TTarefaManutencao t;
    CarregarTarefa(*Banco, tarefaId, t);
    DefinirTamanho(560, 230);
    DefinirCabecalho(QStringLiteral("Manutenção feita"), t.Descricao, Glifo(0xE73E));
    DtData = CriarData(FCorpo, 28, 20, 160, QStringLiteral("Quando"));
    DtData->setDate(Hoje());
    EdHoras = CriarEdit(FCorpo, 204, 20, 160, QStringLiteral("Com o contador em"), true, QStringLiteral("h"));
    EdHoras->DefinirCasas(-1);
    EdHoras->DefinirValor(HorasDaImpressora(*Banco, t.ImpressoraId));
    EdCusto = CriarEdit(FCorpo, 380, 20, 152, QStringLiteral("Custo"), true, {}, QStringLiteral("R$"));
    EdCusto->DefinirCasas(2);
    EdCusto->DefinirValor(t.Custo);
}

bool TDlgManutencaoFeita::Executar(int tarefaId) {
    TDlgManutencaoFeita d(tarefaId);
    return d.exec() == QDialog::Accepted;
}

TManutencaoFeita TDlgManutencaoFeita::Feita() const {
    return {FTarefaId, DtData->date(), EdHoras->Valor(), EdCusto->Valor()};
}

bool TDlgManutencaoFeita::Validar() {
    const TProblemaCadastro p = ValidarManutencaoFeita(*Banco, Feita());
    // Only a cost problem points to the cost field; a problem with any other field, the date
    // included, points to the hours.
    return Exigir(p.Ok(), p.Mensagem,
                  p.Campo == QLatin1String("custo") ? static_cast<QWidget*>(EdCusto) : EdHoras);
}

void TDlgManutencaoFeita::Salvar() {
    RegistrarManutencaoFeita(*Banco, Feita());
}
