#include "ui/card.h"

#include "ui/desenho.h"

#include <QPainter>

TCard::TCard(QWidget* pai) : QWidget(pai), FRaio(EscalaDpi(12)) {
    // Pinta toda a área a cada vez: sem apagar o fundo antes, nada pisca.
    setAttribute(Qt::WA_OpaquePaintEvent);
    DefinirCorFundo(CorSuperficie);
}

void TCard::DefinirCorFundo(TCor cor) {
    FCorFundo = cor;
    QPalette p = palette();
    p.setColor(QPalette::Window, ParaQColor(cor));
    setPalette(p);
    update();
}

void TCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ParaQColor(CorFundoPai(this)));
    DesenharRetArredondado(p, rect(), FRaio, FCorFundo, FCorBorda, 1);
}

TCor CorFundoPai(const QWidget* controle) {
    if (!controle) return CorFundoApp;
    // Um contêiner que não pinta o fundo mostra o do seu pai; sobe até achar quem pinta.
    for (const QWidget* pai = controle->parentWidget(); pai; pai = pai->parentWidget()) {
        if (const TCard* card = qobject_cast<const TCard*>(pai)) return card->CorFundo();
        if (pai->autoFillBackground() || pai->isWindow())
            return DeQColor(pai->palette().color(pai->backgroundRole()));
    }
    return CorFundoApp;
}
