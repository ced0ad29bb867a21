#pragma once

#include "core/mei.h"
#include "ui/card.h"

#include <functional>

class TBotao;
class TRotulo;
class TMedidorLimite;

// "Limite do MEI" no painel: o recebido no ano contra o limite (proporcional no ano da abertura), uma
// barra que fica âmbar a partir de 80 % e vermelha acima de 100 %, com a marca do limite e a faixa da
// tolerância de 20 % depois dela, e o que a faixa quer dizer. Só aparece quando a loja é MEI.
class TCardLimiteMei : public TCard {
    Q_OBJECT

public:
    explicit TCardLimiteMei(QWidget* pai);

    void Exibir(const TAnoMei& ano);
    std::function<void()> OnAbrir; // "Relatório": a página do MEI

    TRotulo* LbTitulo;
    TRotulo* LbValor;
    TRotulo* LbPercentual;
    TRotulo* LbExplicacao;
    TMedidorLimite* Medidor;
    TBotao* BtAbrir;

protected:
    void resizeEvent(QResizeEvent* evento) override;
};

// A cor da faixa: verde, âmbar, vermelho (a mesma além da tolerância).
TCor CorDaFaixa(TFaixaLimite faixa);
