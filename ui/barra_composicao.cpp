/*
 * Paints a capsule-shaped track and fills it with coloured slices in proportion to their values.
 * Definir only stores the list and asks for a repaint; paintEvent derives every width from that
 * list and the current size, so a resize needs no extra step.
 */
#include "ui/barra_composicao.h"

#include "ui/card.h"
#include "ui/desenho.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TBarraComposicao::TBarraComposicao(QWidget* pai) : QWidget(pai) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(EscalaDpi(200), EscalaDpi(12));
}

void TBarraComposicao::Definir(const std::vector<TSegmento>& segmentos) {
    FSegmentos = segmentos;
    update();
}

void TBarraComposicao::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), ParaQColor(CorFundoPai(this)));
    DesenharRetArredondado(p, rect(), h / 2, CorNeutraSuave, CorNenhuma);
    double total = 0;
    for (const TSegmento& s : FSegmentos)
        total += std::max(s.Valor, 0.0);
    // Leaves just the empty track and keeps the division below away from zero.
    if (total <= 0) return;

    // Recorte em cápsula, sobre a mesma área da trilha: meia-volta de diâmetro h em cada ponta.
    QPainterPath capsula;
    capsula.arcMoveTo(QRectF(0, 0, h, h), 270);
    // Qt angles run counter-clockwise from the right, so this goes from the bottom through the
    // left to the top.
    capsula.arcTo(QRectF(0, 0, h, h), 270, -180);
    capsula.arcTo(QRectF(w - h, 0, h, h), 90, -180);
    capsula.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipPath(capsula);
    double x = 0;
    for (const TSegmento& s : FSegmentos) {
        // With w = 200 and values 30, 10 and -5, the total is 40 and the widths are 150, 50 and 0.
        const double largura = w * std::max(s.Valor, 0.0) / total;
        if (largura <= 0) continue;
        // meio pixel a mais fecha a fresta entre vizinhos
        p.fillRect(QRectF(x, 0, largura + 0.5, h), ParaQColor(s.Cor));
        x += largura;
    }
}
