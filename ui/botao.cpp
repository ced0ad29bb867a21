/*
 * Draws a button by hand and turns mouse events into a single Clicado signal. The event handlers
 * only change the hover and pressed flags and ask for a repaint; paintEvent then passes those
 * flags, the style and the enabled state to CoresBotao, which decides the colours. A click needs
 * the left button to go down and come up inside the button, tracked by a flag separate from the
 * pressed look.
 */
#include "ui/botao.h"

#include "ui/card.h"
#include "ui/desenho.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

// The style and hover choose the base colours, then the pressed and disabled adjustments are
// applied over them in that order, so a pressed button is darkened from its hover colour.
TCoresBotao CoresBotao(TEstiloBotao estilo, bool hover, bool pressionado, bool habilitado, TCor fundoPai) {
    TCoresBotao c;
    switch (estilo) {
    case TEstiloBotao::ebPrimario:
        c = {hover ? CorPrimariaEscura : CorPrimaria, CorNenhuma, CorBranco};
        break;
    case TEstiloBotao::ebPerigo:
        c = {hover ? CorPerigoSuave : CorBranco, CorPerigoBorda, CorPerigo};
        break;
    case TEstiloBotao::ebSucesso:
        c = {hover ? MisturarCor(CorSucesso, CorPreto, 0.12) : CorSucesso, CorNenhuma, CorBranco};
        break;
    case TEstiloBotao::ebFantasma:
        // At rest this style takes the colour behind it, so only its text or icon shows.
        c = {hover ? CorPrimariaSuave : fundoPai, CorNenhuma, CorPrimaria};
        break;
    case TEstiloBotao::ebSuave:
        c = {hover ? CorPrimariaClara : CorPrimariaSuave, CorNenhuma, CorPrimaria};
        break;
    case TEstiloBotao::ebSecundario:
    default:
        c = {hover ? CorHover : CorBranco, CorBordaCampo, CorTexto};
        break;
    }
    if (pressionado) c.Fundo = MisturarCor(c.Fundo, CorPreto, 0.06);
    if (!habilitado) {
        c.Fundo = MisturarCor(c.Fundo, fundoPai, 0.55);
        c.Texto = MisturarCor(c.Texto, fundoPai, 0.55);
        // CorNenhuma means no border, not a colour; blending it would make a border appear on
        // styles that have none.
        if (!EhNenhuma(c.Borda)) c.Borda = MisturarCor(c.Borda, fundoPai, 0.5);
    }
    return c;
}

TBotao::TBotao(QWidget* pai) : QWidget(pai) {
    // This attribute tells Qt that paintEvent covers every pixel, which is why painting starts by
    // filling the whole rectangle, including the corners outside the rounded shape.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(CriarFonte(9, true));
    resize(EscalaDpi(120), EscalaDpi(38));
}

void TBotao::DefinirCaption(const QString& texto) {
    if (texto == FCaption) return;
    FCaption = texto;
    update();
}

QKeySequence TBotao::Atalho() const {
    return QKeySequence::mnemonic(FCaption);
}

void TBotao::DefinirIcone(const QString& glifo) {
    FIcone = glifo;
    update();
}

void TBotao::DefinirEstilo(TEstiloBotao estilo) {
    FEstilo = estilo;
    update();
}

// At 96 DPI, a 60-pixel caption gives 60 + 32 = 92, or 116 with an icon. The marker of the
// shortcut letter is left out of the measurement.
void TBotao::AjustarLargura() {
    int w = LarguraTexto(font(), TextoSemAtalho(FCaption)) + EscalaDpi(32);
    if (!FIcone.isEmpty()) w = FCaption.isEmpty() ? height() : w + EscalaDpi(24);
    resize(w, height());
}

void TBotao::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TCor fundoPai = CorFundoPai(this);
    const TCoresBotao c = CoresBotao(FEstilo, FHover, FPressionado, isEnabled(), fundoPai);
    p.fillRect(rect(), ParaQColor(fundoPai));
    DesenharRetArredondado(p, rect(), EscalaDpi(8), c.Fundo, c.Borda, 1);

    p.setFont(font());
    p.setPen(ParaQColor(c.Texto));
    const int w = LarguraTexto(font(), TextoSemAtalho(FCaption));
    int conteudo = w;
    if (!FIcone.isEmpty()) conteudo = FCaption.isEmpty() ? EscalaDpi(16) : w + EscalaDpi(24);
    // Icon and caption are centred as one block: in a 120-pixel button, a 40-pixel caption with an
    // icon takes 64, so the icon starts at 28 and the text at 52.
    int x = (width() - conteudo) / 2;
    if (!FIcone.isEmpty()) {
        DesenharIcone(p, Ret(x, 0, x + EscalaDpi(16), height()), FIcone, c.Texto, 10);
        x += EscalaDpi(24);
    }
    if (!FCaption.isEmpty())
        DesenharTexto(p, Ret(x, 0, x + w + 2, height()), FCaption,
                      dtLinhaUnica | dtCentroV | dtEsquerda | dtAtalho);
}

void TBotao::enterEvent(QEnterEvent*) {
    FHover = true;
    update();
}

void TBotao::leaveEvent(QEvent*) {
    // Sair com o botão do mouse ainda apertado já tira a aparência de pressionado.
    FHover = false;
    FPressionado = false;
    update();
}

void TBotao::mousePressEvent(QMouseEvent* e) {
    FPressionado = true;
    if (e->button() == Qt::LeftButton) FEsquerdoPressionado = true;
    update();
}

void TBotao::mouseDoubleClickEvent(QMouseEvent* e) {
    // Um segundo clique rápido é só mais um clique.
    mousePressEvent(e);
}

void TBotao::mouseReleaseEvent(QMouseEvent* e) {
    FPressionado = false;
    update();
    // Releasing another button ends the pressed look but keeps the left-button flag, so a left
    // click in progress still counts.
    if (e->button() != Qt::LeftButton) return;
    const bool clicou = FEsquerdoPressionado && rect().contains(e->position().toPoint());
    FEsquerdoPressionado = false;
    // Emitted last, with the flags already reset, so a slot sees the button at rest and nothing
    // here runs after it.
    if (clicou) emit Clicado();
}

void TBotao::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}
