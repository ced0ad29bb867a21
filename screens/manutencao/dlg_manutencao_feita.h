#pragma once

#include "core/manutencao.h"
#include "ui/dlg_base.h"

class TDataModerna;
class TEditModerno;

// "Feito": a tarefa de manutenção foi feita em tal dia, com o contador em tanto, e custou tanto. A
// tarefa volta a contar dali.
class TDlgManutencaoFeita : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgManutencaoFeita(int tarefaId, QWidget* pai = nullptr);
    // Verdadeiro quando foi registrada.
    static bool Executar(int tarefaId);

    TDataModerna* DtData;
    TEditModerno* EdHoras;
    TEditModerno* EdCusto;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TManutencaoFeita Feita() const;

    int FTarefaId = 0;
};
