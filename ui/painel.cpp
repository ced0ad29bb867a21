/*
 * Implements a docked panel with an optional background and an optional thin line at its top or
 * bottom. The two line functions work in physical pixels, so the line stays one device pixel thick
 * at fractional scales too.
 */
#include "ui/painel.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

qreal RazaoPixels(const QPainter& p) {
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

} // namespace

TPainel::TPainel(QWidget* pai, TAlinhamento alinhamento, TCor cor, int tamanho, TLinha linha)
    : QWidget(pai), FCor(cor), FLinha(linha) {
    // With no colour the background is not filled and the parent shows through.
    if (!EhNenhuma(cor)) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, ParaQColor(cor));
        setPalette(p);
    }
    if (tamanho > 0) {
        if (alinhamento == TAlinhamento::alEsquerda || alinhamento == TAlinhamento::alDireita)
            resize(EscalaDpi(tamanho), height());
        else
            resize(width(), EscalaDpi(tamanho));
    }
    Encaixar(this, alinhamento);
}

void TPainel::paintEvent(QPaintEvent*) {
    if (FLinha == lnNenhuma) return;
    QPainter p(this);
    if (FLinha == lnTopo)
        LinhaFinaTopo(p, 0, width(), 0, CorLinha);
    else
        LinhaFina(p, 0, width(), height(), CorLinha);
}

// yBase is the exclusive lower edge, so the line takes the last pixel above it: 40 at ratio 1.5 is
// 60 physical, giving row 59. The 0.001 absorbs floating-point excess that would otherwise push
// ceil one row down.
void LinhaFina(QPainter& p, int x0, int x1, int yBase, TCor cor) {
    const qreal dpr = RazaoPixels(p);
    const qreal y = (std::ceil(yBase * dpr - 0.001) - 1) / dpr;
    p.fillRect(QRectF(x0, y, x1 - x0, 1.0 / dpr), ParaQColor(cor));
}

void LinhaFinaTopo(QPainter& p, int x0, int x1, int yTopo, TCor cor) {
    const qreal dpr = RazaoPixels(p);
    const qreal y = std::floor(yTopo * dpr + 0.001) / dpr;
    p.fillRect(QRectF(x0, y, x1 - x0, 1.0 / dpr), ParaQColor(cor));
}
