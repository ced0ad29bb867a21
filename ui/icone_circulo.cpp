/*
 * Paints the rounded tile first and the glyph over it, from public fields whose change does not
 * itself request a repaint.
 */
#include "ui/icone_circulo.h"

#include "ui/desenho.h"

#include <QPainter>

TIconeCirculo::TIconeCirculo(QWidget* pai) : QWidget(pai) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(EscalaDpi(44), EscalaDpi(44));
}

void TIconeCirculo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DesenharRetArredondado(p, rect(), EscalaDpi(10), CorFundo, CorNenhuma);
    DesenharIcone(p, rect(), Glifo, CorIcone, 14);
}
