#pragma once

#include "core/manutencao.h"
#include "ui/dlg_base.h"

class TDataModerna;
class TEditModerno;

// Uma tarefa do plano de manutenção da impressora: o que fazer, a cada quantas horas de impressão, o
// custo de costume e o contador da última vez.
class TDlgTarefa : public TDlgBase {
    Q_OBJECT

public:
    // tarefaId 0: uma tarefa nova da impressora.
    TDlgTarefa(int impressoraId, int tarefaId, QWidget* pai = nullptr);
    // Verdadeiro quando a tarefa foi gravada.
    static bool Executar(int impressoraId, int tarefaId);

    TEditModerno* EdDescricao;
    TEditModerno* EdIntervalo;
    TEditModerno* EdCusto;
    TEditModerno* EdFeita;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TTarefaManutencao Tarefa() const;

    TTarefaManutencao FTarefa;
};
