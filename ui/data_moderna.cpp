/*
 * Reshapes QDateEdit into a flat field with a wide arrow strip on the right, leaving date editing
 * and the calendar to the base class. The strip's rectangle is shared by text placement, click
 * handling and painting, so the three agree. Painting draws only the frame and arrow; the date
 * itself is shown by the child line edit on top.
 */
#include "ui/data_moderna.h"

#include "platform/relogio.h"
#include "ui/card.h"
#include "ui/desenho.h"
#include "ui/icones.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>

TDataModerna::TDataModerna(QWidget* pai) : QDateEdit(pai) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setFrame(false);
    AplicarFonte(this, 10, CorTexto, false);
    QPalette paleta = palette();
    AplicarCoresDesligado(paleta);
    setPalette(paleta);
    setDate(Hoje());
    resize(EscalaDpi(150), EscalaDpi(36));
}

bool TDataModerna::focusNextPrevChild(bool proximo) {
    // Goes straight to QWidget, skipping the QDateTimeEdit version that steps through the date
    // sections first.
    return QWidget::focusNextPrevChild(proximo);
}

QRect TDataModerna::AreaSeta() const {
    return Ret(width() - EscalaDpi(28), 0, width(), height());
}

void TDataModerna::PosicionarTexto() {
    // O texto começa onde começa o das caixas e listas ao lado.
    const int h = lineEdit()->sizeHint().height();
    // At width 150, before scaling, the strip starts at 122, leaving the text 110 wide from x =
    // 12.
    lineEdit()->setGeometry(EscalaDpi(12), (height() - h) / 2, AreaSeta().left() - EscalaDpi(12), h);
}

void TDataModerna::resizeEvent(QResizeEvent* e) {
    QDateEdit::resizeEvent(e);
    // Must follow the base call, which lays the line edit out by the style and would undo this
    // placement.
    PosicionarTexto();
}

void TDataModerna::showEvent(QShowEvent* e) {
    QDateEdit::showEvent(e);
    PosicionarTexto();
}

void TDataModerna::mousePressEvent(QMouseEvent* e) {
    if (!AreaSeta().contains(e->position().toPoint())) {
        QDateEdit::mousePressEvent(e);
        return;
    }
    // A seta desenhada aqui é maior que a do estilo: o clique vai para o centro da seta do estilo.
    QStyleOptionComboBox opcao;
    opcao.initFrom(this);
    opcao.editable = true;
    // Matches setFrame(false) in the constructor, so the style computes the arrow for a frameless
    // field.
    opcao.frame = false;
    opcao.subControls = QStyle::SC_All;
    const QRect seta = style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, this);
    const QPointF centro = seta.isValid() ? QPointF(seta.center()) : e->position();
    QMouseEvent traduzido(e->type(), centro, mapToGlobal(centro), e->button(), e->buttons(), e->modifiers());
    QDateEdit::mousePressEvent(&traduzido);
    // The base class only saw the translated copy; Qt reads the original event to decide whether
    // the click goes on to the parent.
    e->setAccepted(traduzido.isAccepted());
}

void TDataModerna::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ParaQColor(CorFundoPai(this)));
    const bool ligado = isEnabled();
    const TCor fundo = !ligado ? CorFundoDesabilitado : isReadOnly() ? CorNeutraSuave : CorSuperficie;
    const TCor borda = !ligado ? CorBordaDesabilitada : hasFocus() ? CorPrimaria : CorBordaCampo;
    // moldura recuada 2 dos lados, alinhada com a das caixas de texto
    const int recuo = EscalaDpi(2);
    DesenharRetArredondado(p, rect().adjusted(recuo, 0, -recuo, 0), EscalaDpi(7), fundo, borda, 1);
    const QRect seta = AreaSeta();
    DesenharIcone(p, Ret(seta.left(), 0, Direita(seta) - EscalaDpi(8), height()), Glifo(0xE70D),
                  ligado ? CorTextoSuave : CorTextoDesabilitado, 12);
}
