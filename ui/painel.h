#pragma once

#include "ui/encaixe.h"
#include "ui/tema.h"

#include <QWidget>

class QPainter;

// Painel simples de cor sólida própria, com uma linha divisória opcional no topo ou na base.
// A cor fica na paleta com o fundo preenchido, para que CorFundoPai a encontre; com
// CorNenhuma o painel é transparente e deixa aparecer o pai (um card, por exemplo).
class TPainel : public QWidget {
    Q_OBJECT

public:
    enum TLinha { lnNenhuma, lnTopo, lnBase };

    TPainel(QWidget* pai, TAlinhamento alinhamento, TCor cor, int tamanho = 0, TLinha linha = lnNenhuma);

    TCor Cor() const { return FCor; }
    TLinha Linha() const { return FLinha; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TCor FCor;
    TLinha FLinha;
};

// Linha horizontal de exatamente um pixel do aparelho, no último pixel acima de yBase (direita e
// base exclusivas). Em 1,5× uma linha de 1 pixel lógico sairia borrada ou com espessuras
// diferentes de uma linha para outra.
void LinhaFina(QPainter& p, int x0, int x1, int yBase, TCor cor);
// O mesmo, no primeiro pixel do aparelho a partir de yTopo.
void LinhaFinaTopo(QPainter& p, int x0, int x1, int yTopo, TCor cor);
