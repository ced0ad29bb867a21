#pragma once

#include "core/cobrar.h"
#include "ui/card.h"

#include <functional>
#include <vector>

class TBotao;
class TGrade;
class TRotulo;

// "A receber e a responder" no painel: quantos pedidos têm saldo e quantos orçamentos esperam
// resposta, com os valores, e os que esperam há mais tempo; "Ver lista" abre a página, e o duplo
// clique, o documento.
class TCardAReceber : public TCard {
    Q_OBJECT

public:
    explicit TCardAReceber(QWidget* pai);

    // A lista já na ordem (a espera mais longa primeiro); o card mostra o começo dela.
    void Exibir(const std::vector<TACobrar>& lista, const TTotaisACobrar& totais);
    std::function<void()> OnVerLista;
    std::function<void(int id, const QString& tipo)> OnAbrirDocumento;

    TRotulo* LbResumo;
    TGrade* Grade;
    TBotao* BtVerLista;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    std::vector<TACobrar> FItens;
};
