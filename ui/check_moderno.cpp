/*
 * Paints the square, focus ring, mark and label by hand, while QCheckBox keeps the state and
 * handles the input. Each repaint picks the colours from the check state, focus and enabled flag,
 * then draws from back to front. The label offset in paintEvent and the width in sizeHint rest on
 * the same measurements, so they have to change together.
 */
#include "ui/check_moderno.h"

#include "ui/card.h"
#include "ui/desenho.h"
#include "ui/icones.h"

#include <QPainter>

TCheckModerno::TCheckModerno(QWidget* pai) : QCheckBox(pai) {
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    AplicarFonte(this, 10, CorTexto, false);
    setCursor(Qt::PointingHandCursor);
    resize(EscalaDpi(200), EscalaDpi(24));
}

bool TCheckModerno::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

QSize TCheckModerno::sizeHint() const {
    // 26 is where the label starts: 2 of margin, 16 of square and 8 of gap.
    return QSize(EscalaDpi(26) + LarguraTexto(font(), text()), EscalaDpi(24));
}

void TCheckModerno::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TCor fundo = CorFundoPai(this);
    p.fillRect(rect(), ParaQColor(fundo));
    const int lado = EscalaDpi(16);
    const int x = EscalaDpi(2);
    const QRect quadro(x, (height() - lado) / 2, lado, lado);
    const bool marcado = checkState() != Qt::Unchecked;
    TCor preenchimento = marcado ? CorPrimaria : CorSuperficie;
    TCor borda = marcado ? CorNenhuma : (hasFocus() || isDown() ? CorPrimaria : CorBordaCampo);
    TCor texto = CorTexto;
    if (!isEnabled()) {
        preenchimento = MisturarCor(preenchimento, fundo, 0.55);
        texto = MisturarCor(texto, fundo, 0.55);
        // CorNenhuma means no border; mixing it would yield a colour and draw an outline.
        if (!EhNenhuma(borda)) borda = MisturarCor(borda, fundo, 0.5);
    }
    if (hasFocus()) {
        const int anel = EscalaDpi(2);
        // Drawn first so that the square covers its middle and only a rim shows.
        DesenharRetArredondado(p, quadro.adjusted(-anel, -anel, anel, anel), EscalaDpi(6), CorPrimariaClara,
                               CorNenhuma);
    }
    DesenharRetArredondado(p, quadro, EscalaDpi(4), preenchimento, borda, 1);
    if (checkState() == Qt::Checked)
        DesenharIcone(p, quadro, Glifo(0xE73E), CorBranco, 9);
    else if (checkState() == Qt::PartiallyChecked)
        p.fillRect(quadro.adjusted(EscalaDpi(4), lado / 2 - 1, -EscalaDpi(4), -(lado / 2 - 1)),
                   ParaQColor(CorBranco));

    p.setFont(font());
    p.setPen(ParaQColor(texto));
    DesenharTexto(p, Ret(x + lado + EscalaDpi(8), 0, width(), height()), text(),
                  dtLinhaUnica | dtCentroV | dtEsquerda | dtReticencias);
}
