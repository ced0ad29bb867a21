/*
 * Draws one menu entry by hand and turns a left press followed by a release inside it into
 * Clicado. The setters and mouse handlers only store state and call update(); paintEvent derives
 * the whole look from that state, so nothing drawn is kept between paints. Compact mode centres on
 * the icon, drops the caption and moves it to the tooltip.
 */
#include "ui/item_menu.h"

#include "ui/desenho.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TItemMenu::TItemMenu(QWidget* pai) : QWidget(pai) {
    // Qt does not erase the background with this attribute, so paintEvent must cover the whole
    // rect() first; otherwise stale pixels would remain around the rounded highlight.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    resize(EscalaDpi(220), EscalaDpi(42));
}

void TItemMenu::DefinirCaption(const QString& texto) {
    FCaption = texto;
    // Recomputed here and in DefinirCompacto, so the two may be called in either order.
    setToolTip(FCompacto ? FCaption : QString());
    update();
}

void TItemMenu::DefinirCompacto(bool compacto) {
    FCompacto = compacto;
    setToolTip(FCompacto ? FCaption : QString());
    update();
}

void TItemMenu::DefinirAtivo(bool ativo) {
    FAtivo = ativo;
    update();
}

void TItemMenu::DefinirContador(int valor) {
    if (valor == FContador) return;
    FContador = valor;
    update();
}

void TItemMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ParaQColor(CorMenu));
    const QRect r = Ret(EscalaDpi(12), EscalaDpi(3), width() - EscalaDpi(12), height() - EscalaDpi(3));
    TCor cor = CorMenuTexto;
    if (FAtivo || FHover) {
        DesenharRetArredondado(p, r, EscalaDpi(8), FAtivo ? CorPrimaria : CorMenuHover, CorNenhuma);
        cor = CorBranco;
    }
    const QRect icone =
        FCompacto ? r : Ret(r.left() + EscalaDpi(12), r.top(), r.left() + EscalaDpi(36), Base(r));
    DesenharIcone(p, icone, FIcone, cor, 11);

    if (!FCompacto) {
        AplicarFonte(p, 10, cor, FAtivo);
        DesenharTexto(p, Ret(r.left() + EscalaDpi(46), r.top(), Direita(r) - EscalaDpi(40), Base(r)),
                      FCaption, dtLinhaUnica | dtCentroV | dtEsquerda | dtReticencias);
    }

    // Zero or negative means no badge; anything drawn for every entry must come before this
    // return.
    if (FContador <= 0) return;
    const QString t = QString::number(FContador);
    AplicarFonte(p, FCompacto ? 7 : 8, CorBranco, true);
    const int altura = EscalaDpi(FCompacto ? 16 : 20);
    // Grows with the digits but has a minimum: in compact mode at 96 DPI, 20 px of text gives
    // max(16, 20 + 8) = 28.
    const int b =
        qMax(EscalaDpi(FCompacto ? 16 : 22), LarguraTexto(p.font(), t) + EscalaDpi(FCompacto ? 8 : 12));
    // No estreito, o contador fica no canto de cima do ícone, como um selo.
    const int direita =
        FCompacto ? std::min(Direita(r), r.center().x() + EscalaDpi(6) + b) : Direita(r) - EscalaDpi(10);
    const int y = FCompacto ? r.top() : r.top() + (r.height() - altura) / 2;
    const QRect badge = Ret(direita - b, y, direita, y + altura);
    DesenharRetArredondado(p, badge, altura / 2, FAtivo ? CorPrimariaEscura : CorDestaque, CorNenhuma);
    p.setPen(ParaQColor(CorBranco));
    DesenharTexto(p, badge, t, dtLinhaUnica | dtCentroH | dtCentroV);
}

void TItemMenu::enterEvent(QEnterEvent*) {
    FHover = true;
    update();
}

void TItemMenu::leaveEvent(QEvent*) {
    FHover = false;
    // Drops the pending press, so a later release needs a new press to count as a click.
    FPressionado = false;
    update();
}

void TItemMenu::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) FPressionado = true;
}

void TItemMenu::mouseReleaseEvent(QMouseEvent* e) {
    const bool clicou =
        e->button() == Qt::LeftButton && FPressionado && rect().contains(e->position().toPoint());
    FPressionado = false;
    // Emitted last, after the press state is cleared, so a slot finds the item already at rest.
    if (clicou) emit Clicado();
}
