/*
 * Paints the frame around a single child field and keeps that field placed and coloured to match.
 * Posicionar runs on resize and when a child is polished, reserving room for the prefix and suffix
 * that paintEvent draws beside the field. Focus arrives through the application-wide signal, since
 * the child holds it and not the frame. The disabled look depends on both the frame and its child.
 */
#include "ui/caixa.h"

#include "ui/card.h"
#include "ui/desenho.h"

#include <QApplication>
#include <QChildEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

TCaixa::TCaixa(QWidget* pai) : QWidget(pai) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
    setFont(CriarFonte(10, false));
    resize(EscalaDpi(200), EscalaDpi(38));
    // Cada caixa acompanha o foco da janela: anel só quando o foco é do seu filho direto.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) { AoMudarFoco(novo); });
}

TCaixa::~TCaixa() {
    // Sem isto, o foco que muda enquanto o QWidget apaga os filhos chamaria AoMudarFoco num
    // objeto que já deixou de ser uma TCaixa.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Only a direct child counts, so focus deeper in the tree does not light this frame. The pointer
// is null when focus leaves the application, which turns the ring off.
void TCaixa::AoMudarFoco(QWidget* novo) {
    const bool foco = novo && novo->parentWidget() == this;
    if (foco == FFoco) return;
    FFoco = foco;
    update();
}

// Kept apart from FFoco so that a real focus change does not erase the forced ring.
void TCaixa::MostrarFoco(bool valor) {
    FFocoMostrado = valor;
    update();
}

QWidget* TCaixa::Campo() const {
    // Without the direct-children option this could return an inner part of the field, such as a
    // memo's viewport. The result is null while the frame is empty.
    return findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void TCaixa::DefinirPrefixo(const QString& texto) {
    FPrefixo = texto;
    // Only repaints: the field keeps its old margins until Posicionar runs again.
    update();
}

void TCaixa::DefinirSufixo(const QString& texto) {
    FSufixo = texto;
    update();
}

void TCaixa::DefinirSomenteLeitura(bool valor) {
    FSomenteLeitura = valor;
    AplicarCorNoCampo();
    update();
}

bool TCaixa::Desligada() const {
    const QWidget* campo = Campo();
    return !isEnabled() || (campo && !campo->isEnabled());
}

void TCaixa::AplicarCorNoCampo() {
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Other kinds of field keep their own palette.
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w)) continue;
        QPalette p = w->palette();
        // Active and inactive get the same colour so the field does not change against its frame
        // when the window loses activation.
        p.setColor(QPalette::Active, QPalette::Base, ParaQColor(Cor()));
        p.setColor(QPalette::Inactive, QPalette::Base, ParaQColor(Cor()));
        AplicarCoresDesligado(p);
        w->setPalette(p);
    }
}

void TCaixa::Posicionar() {
    QWidget* campo = Campo();
    if (!campo) return;
    // At 96 DPI, an 18-pixel prefix gives a left margin of 12 + 18 + 6 = 36; in a 200-pixel frame
    // without suffix, the field gets 200 - 36 - 12 = 152.
    int me = EscalaDpi(12), md = EscalaDpi(12);
    if (!FPrefixo.isEmpty()) me += LarguraTexto(font(), FPrefixo) + EscalaDpi(6);
    if (!FSufixo.isEmpty()) md += LarguraTexto(font(), FSufixo) + EscalaDpi(6);
    if (qobject_cast<QPlainTextEdit*>(campo)) {
        // A memo fills the height less 8 units above and below, while other fields keep their
        // height and are centred.
        campo->setGeometry(me, EscalaDpi(8), width() - me - md, height() - EscalaDpi(16));
    } else {
        const int h = campo->height();
        campo->setGeometry(me, (height() - h) / 2, width() - me - md, h);
    }
}

void TCaixa::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ParaQColor(CorFundoPai(this)));
    const bool desligada = Desligada();
    TCor borda = desligada ? CorBordaDesabilitada : CorBordaCampo;
    if ((FFoco || FFocoMostrado) && !FSomenteLeitura && !desligada) {
        // The pale shape fills the whole frame and the next one is drawn 2 units further in, so
        // what stays visible between them is the ring.
        DesenharRetArredondado(p, rect(), EscalaDpi(9), CorPrimariaClara, CorNenhuma);
        borda = CorPrimaria;
    }
    const int m = EscalaDpi(2);
    DesenharRetArredondado(p, rect().adjusted(m, m, -m, -m), EscalaDpi(7),
                           desligada ? CorFundoDesabilitado : Cor(), borda, 1);

    AplicarFonte(p, 10, desligada ? CorTextoDesabilitado : CorTextoFraco, false);
    const unsigned flags = dtLinhaUnica | dtCentroV;
    if (!FPrefixo.isEmpty())
        DesenharTexto(p, Ret(EscalaDpi(12), 0, width(), height()), FPrefixo,
                      flags | dtEsquerda | dtReticencias);
    if (!FSufixo.isEmpty())
        DesenharTexto(p, Ret(0, 0, width() - EscalaDpi(12), height()), FSufixo, flags | dtDireita);
}

void TCaixa::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Posicionar();
}

void TCaixa::mousePressEvent(QMouseEvent* e) {
    // Um clique na moldura (no prefixo, por exemplo) leva o foco ao campo.
    QWidget* campo = Campo();
    if (campo && campo->isEnabled() && campo->focusPolicy() != Qt::NoFocus)
        campo->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}

void TCaixa::childEvent(QChildEvent* e) {
    QWidget::childEvent(e);
    // O campo entra pronto só depois do construtor dele; a cor e o lugar vêm quando é polido.
    if (e->type() == QEvent::ChildPolished) {
        AplicarCorNoCampo();
        Posicionar();
    }
}
