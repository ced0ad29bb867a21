#pragma once

#include "core/catalogo.h"
#include "core/manutencao.h"
#include "ui/dlg_base.h"

#include <vector>

class TGrade;
class TRotulo;

// "Manutenção" de uma impressora: o contador de horas (com o ajuste), o plano de tarefas com o que falta
// para cada uma ("Feito" registra a data, o contador e o custo), e a manutenção medida por hora nos
// últimos 12 meses ao lado da configurada na impressora, com o botão para usar a medida.
class TDlgManutencao : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgManutencao(int impressoraId, QWidget* pai = nullptr);
    // Verdadeiro quando algo foi gravado (a página relê).
    static bool Executar(int impressoraId);

    void Recarregar();
    void Feito();
    void NovaTarefa();
    void EditarTarefa();
    void ExcluirTarefa();
    void AjustarHoras();
    void UsarMedida();
    void UsarComoSugestao();

    TRotulo* LbHoras = nullptr;
    TRotulo* LbVida = nullptr;
    TRotulo* LbConfigurada = nullptr;
    TRotulo* LbMedida = nullptr;
    TBotao* BtUsarMedida = nullptr;
    TBotao* BtFeito = nullptr;
    TGrade* FGrade = nullptr;
    bool Gravou() const { return FGravou; }
    const std::vector<TTarefaDaImpressora>& Plano() const { return FPlano; }

private:
    // A tarefa da linha escolhida; 0 sem escolha (avisa).
    int TarefaSelecionada();

    TImpressoraInfo FImpressora;
    std::vector<TTarefaDaImpressora> FPlano;
    bool FGravou = false;
};

// "Vencida" / "Vencendo" / "Em dia": a situação como a grade a pinta.
QString NomeDaSituacao(TSituacaoTarefa s);
