/*
 * Paints the opening window from two stored values, a text and a percentage. Status stores them
 * and repaints just the strip given by AreaDaSituacao, and paintEvent checks the area to be
 * painted against that same strip to decide whether the logo and titles must be drawn too.
 * Anything that depends on the two values therefore has to stay inside the strip.
 */
#include "screens/splash.h"

#include "ui/desenho.h"
#include "ui/tema.h"
#include "update/versao.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

TFrmSplash::TFrmSplash(QWidget* dono)
    : QWidget(dono, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Tells Qt not to clear the background first; the fillRect in paintEvent must then cover the
    // whole area being painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(EscalaDpi(560), EscalaDpi(320));
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TFrmSplash::Status(const QString& texto, int progresso) {
    FStatus = texto;
    FProgresso = progresso;
    // Só a linha de situação e a barra mudam: o logo, o nome e a frase ficam como foram pintados.
    const QRect area = AreaDaSituacao();
    update(area);
    // update alone would wait for the event loop; repaint paints before returning.
    repaint(area);
}

QRect TFrmSplash::AreaDaSituacao() const {
    return Ret(0, EscalaDpi(228), width(), height());
}

void TFrmSplash::paintEvent(QPaintEvent* evento) {
    QPainter p(this);
    const int w = width();
    p.fillRect(evento->rect(), ParaQColor(CorMenu));
    if (!AreaDaSituacao().contains(evento->rect())) {
        DesenharLogo(p, EscalaDpi(48), EscalaDpi(64), EscalaDpi(64));
        AplicarFonte(p, 28, CorBranco, true);
        DesenharTexto(p, Ret(EscalaDpi(132), EscalaDpi(58), w, EscalaDpi(104)), QStringLiteral("Filavanto"),
                      dtLinhaUnica | dtCentroV | dtReticencias);
        AplicarFonte(p, 11, CorMenuTexto, false);
        DesenharTexto(p, Ret(EscalaDpi(134), EscalaDpi(102), w, EscalaDpi(128)),
                      QStringLiteral("Orçamentos, pedidos e precificação de impressão 3D"),
                      dtLinhaUnica | dtCentroV | dtReticencias);
    }

    const QRect linha = Ret(EscalaDpi(48), EscalaDpi(232), w - EscalaDpi(48), EscalaDpi(254));
    AplicarFonte(p, 9, CorMenuSecao, false);
    DesenharTexto(p, linha, FStatus, dtLinhaUnica | dtCentroV | dtReticencias);
    DesenharTexto(p, linha, QStringLiteral("v") + VersaoAtual(), dtLinhaUnica | dtCentroV | dtDireita);

    const QRect trilho = Ret(EscalaDpi(48), EscalaDpi(264), w - EscalaDpi(48), EscalaDpi(270));
    DesenharRetArredondado(p, trilho, EscalaDpi(3), CorMenuDivisa, CorNenhuma);
    // a barra só aparece quando já é mais larga que os cantos arredondados
    const int preenchido = trilho.width() * FProgresso / 100;
    if (preenchido > EscalaDpi(6))
        DesenharRetArredondado(p, Ret(trilho.left(), trilho.top(), trilho.left() + preenchido, Base(trilho)),
                               EscalaDpi(3), CorPrimaria, CorNenhuma);
}
