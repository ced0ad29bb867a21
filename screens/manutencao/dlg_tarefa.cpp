/*
 * Edits one task of a printer's maintenance plan, or creates one. The constructor loads the task
 * into FTarefa and copies it to the fields; Tarefa does the reverse, and both Validar and Salvar
 * go through it.
 */
#include "screens/manutencao/dlg_tarefa.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"

TDlgTarefa::TDlgTarefa(int impressoraId, int tarefaId, QWidget* pai) : TDlgBase(pai) {
    // An id that cannot be loaded ends up as a new task, and the reset clears anything a failed
    // load left behind. The printer is assigned afterwards because the reset would erase it.
    if (tarefaId <= 0 || !CarregarTarefa(*Banco, tarefaId, FTarefa)) FTarefa = {};
    FTarefa.ImpressoraId = impressoraId;
    DefinirTamanho(560, 300);
    DefinirCabecalho(FTarefa.Id > 0 ? QStringLiteral("Editar tarefa") : QStringLiteral("Nova tarefa"),
                     QStringLiteral("Plano de manutenção da impressora"), Glifo(0xE90F));
    EdDescricao = CriarEdit(FCorpo, 28, 20, 504, QStringLiteral("O que fazer *"));
    EdIntervalo = CriarEdit(FCorpo, 28, 94, 160, QStringLiteral("A cada *"), true, QStringLiteral("h"));
    EdIntervalo->DefinirCasas(-1);
    EdIntervalo->setToolTip(QStringLiteral("Horas de impressão entre uma vez e a próxima"));
    EdCusto = CriarEdit(FCorpo, 200, 94, 150, QStringLiteral("Custo"), true, {}, QStringLiteral("R$"));
    EdCusto->DefinirCasas(2);
    EdFeita = CriarEdit(FCorpo, 362, 94, 170, QStringLiteral("Última vez com"), true, QStringLiteral("h"));
    EdFeita->DefinirCasas(-1);
    EdFeita->setToolTip(QStringLiteral("O contador da impressora da última vez que a tarefa foi feita"));
    EdDescricao->setText(FTarefa.Descricao);
    EdIntervalo->DefinirValor(FTarefa.IntervaloH);
    EdCusto->DefinirValor(FTarefa.Custo);
    EdFeita->DefinirValor(FTarefa.FeitaHoras);
}

bool TDlgTarefa::Executar(int impressoraId, int tarefaId) {
    TDlgTarefa d(impressoraId, tarefaId);
    return d.exec() == QDialog::Accepted;
}

TTarefaManutencao TDlgTarefa::Tarefa() const {
    // Starts from the loaded task so that what the form does not show, such as the Id and the date
    // of the last time, survives the edit.
    TTarefaManutencao t = FTarefa;
    t.Descricao = EdDescricao->text();
    t.IntervaloH = EdIntervalo->Valor();
    t.Custo = EdCusto->Valor();
    t.FeitaHoras = EdFeita->Valor();
    return t;
}

bool TDlgTarefa::Validar() {
    const TProblemaCadastro p = ValidarTarefa(Tarefa());
    // The description is the fallback, so a problem with a field not named here still points
    // somewhere.
    QWidget* campo = p.Campo == QLatin1String("intervalo")     ? static_cast<QWidget*>(EdIntervalo)
                     : p.Campo == QLatin1String("custo")       ? static_cast<QWidget*>(EdCusto)
                     : p.Campo == QLatin1String("feita_horas") ? static_cast<QWidget*>(EdFeita)
                                                               : static_cast<QWidget*>(EdDescricao);
    return Exigir(p.Ok(), p.Mensagem, campo);
}

void TDlgTarefa::Salvar() {
    // FTarefa is replaced only after SalvarTarefa returns, so an exception leaves it as it was
    // loaded.
    TTarefaManutencao t = Tarefa();
    SalvarTarefa(*Banco, t);
    FTarefa = t;
}
