#pragma once

#include "core/manutencao.h"
#include "ui/card.h"

#include <functional>
#include <vector>

class TGrade;

// "Manutenção" no painel: as tarefas vencendo e vencidas das impressoras ativas, as vencidas primeiro;
// duplo clique abre a manutenção da impressora e "Ver impressoras" a página delas.
class TCardManutencao : public TCard {
    Q_OBJECT

public:
    explicit TCardManutencao(QWidget* pai = nullptr);

    void Atualizar();
    void Exibir(std::vector<TTarefaDaImpressora> linhas);
    std::function<void()> OnVerTodas;
    // Depois de registrar algo pela manutenção aberta do card (o painel relê).
    std::function<void()> OnMudou;

    TGrade* FGrade;
    const std::vector<TTarefaDaImpressora>& Linhas() const { return FLinhas; }

private:
    std::vector<TTarefaDaImpressora> FLinhas;
};
