/*
 * Draws a non-editable drop-down list whose items carry an integer id as item data. The closed
 * face and the open rows share PintarItem, which the rows reach through the delegate installed in
 * the constructor. A single style object decides how the list opens. Selection goes by id or by
 * text, and index -1 stands for no selection.
 */
#include "ui/combo_moderno.h"

#include "ui/card.h"
#include "ui/desenho.h"
#include "ui/icones.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// Cores e texto de um item (ou da face fechada) na caixa dada.
void PintarItem(QPainter& p, const QRect& caixa, const QString& texto, bool destacado, bool habilitado,
                bool foco, const QFont& fonte) {
    const TCor fundo = destacado ? CorPrimariaSuave : CorSuperficie;
    TCor cor = destacado ? CorPrimaria : CorTexto;
    // Disabled wins over highlighted for the text colour, while the background still follows the
    // highlight.
    if (!habilitado) cor = CorTextoFraco;
    p.fillRect(caixa, ParaQColor(fundo));
    p.setFont(fonte);
    p.setPen(ParaQColor(cor));
    DesenharTexto(p, caixa.adjusted(EscalaDpi(8), 0, 0, 0), texto,
                  dtLinhaUnica | dtCentroV | dtEsquerda | dtReticencias);
    if (foco) {
        // o retângulo pontilhado padrão em volta do item
        p.save();
        QPen caneta(ParaQColor(cor), 1, Qt::DotLine);
        p.setPen(caneta);
        p.setBrush(Qt::NoBrush);
        // Half a pixel inwards keeps the 1-wide pen inside the box: for a width of 100 the side
        // strokes are centred at 0.5 and 99.5.
        p.drawRect(QRectF(caixa).adjusted(0.5, 0.5, -0.5, -0.5));
        p.restore();
    }
}

// Paints the rows of the open list with the combo's font and enabled state, read at each paint so
// that later changes show up. The combo is its QObject parent and deletes it.
class TDelegadoCombo : public QStyledItemDelegate {
public:
    explicit TDelegadoCombo(TComboModerno* combo) : QStyledItemDelegate(combo), FCombo(combo) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
        const bool destacado = opcao.state & QStyle::State_Selected;
        PintarItem(*p, opcao.rect, indice.data(Qt::DisplayRole).toString(), destacado, FCombo->isEnabled(),
                   destacado && (opcao.state & QStyle::State_HasFocus), FCombo->font());
    }

    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex&) const override {
        return QSize(opcao.rect.width(), EscalaDpi(28));
    }

private:
    TComboModerno* FCombo;
};

// Lista aberta como lista (até 12 itens visíveis), não como menu sobre o item atual.
class TEstiloCombo : public QProxyStyle {
public:
    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* w,
                  QStyleHintReturn* retorno) const override {
        if (dica == SH_ComboBox_Popup) return 0;
        if (dica == SH_ComboBox_ListMouseTracking) return 1;
        return QProxyStyle::styleHint(dica, opcao, w, retorno);
    }
};

// setStyle does not take ownership, so one shared instance is created on first use and kept until
// the program ends.
QStyle* EstiloCombo() {
    static TEstiloCombo* estilo = new TEstiloCombo;
    return estilo;
}

} // namespace

TComboModerno::TComboModerno(QWidget* pai) : QComboBox(pai) {
    setEditable(false);
    setStyle(EstiloCombo());
    setAttribute(Qt::WA_OpaquePaintEvent);
    AplicarFonte(this, 10, CorTexto, false);
    setMaxVisibleItems(12);
    setItemDelegate(new TDelegadoCombo(this));
    resize(EscalaDpi(200), EscalaDpi(36));
}

void TComboModerno::AdicionarId(const QString& texto, int id) {
    // O QComboBox seleciona sozinho o primeiro item que entra; aqui a lista continua sem seleção.
    const bool semSelecao = currentIndex() < 0;
    // On an empty list the index would go from -1 to 0 and back to -1; blocking hides both changes
    // from listeners. With a null pointer the blocker does nothing, so later additions emit their
    // signals as usual.
    const QSignalBlocker bloqueio(semSelecao && count() == 0 ? this : nullptr);
    addItem(texto, id);
    if (semSelecao) setCurrentIndex(-1);
}

int TComboModerno::IdSelecionado() const {
    if (currentIndex() < 0) return 0;
    return currentData().toInt();
}

// The first item with the id wins. Id 0 is searched like any other, so it can pick a text that
// SelecionarTexto added.
void TComboModerno::SelecionarId(int id) {
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() == id) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
}

bool TComboModerno::MesmoTextoAscii(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    // Only A–Z gain 32: "SAO" equals "sao", but "SÃO" differs from "são" because Ã and ã stay
    // distinct.
    auto dobrar = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (dobrar(a.at(i).unicode()) != dobrar(b.at(i).unicode())) return false;
    return true;
}

void TComboModerno::SelecionarTexto(const QString& texto) {
    if (texto.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    for (int i = 0; i < count(); ++i)
        if (MesmoTextoAscii(itemText(i), texto)) {
            setCurrentIndex(i);
            return;
        }
    // The new item stays in the list, so a later call with the same text finds it instead of
    // adding another.
    addItem(texto, 0);
    setCurrentIndex(count() - 1);
}

void TComboModerno::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ParaQColor(CorFundoPai(this)));
    // A moldura da caixa de texto, recuada 2 dos lados como a dela (lá o recuo é do anel):
    // numa coluna de campos as bordas ficam alinhadas.
    const int recuo = EscalaDpi(2);
    DesenharRetArredondado(p, rect().adjusted(recuo, 0, -recuo, 0), EscalaDpi(7), CorSuperficie,
                           hasFocus() ? CorPrimaria : CorBordaCampo, 1);
    const int seta = EscalaDpi(28);
    const int m = EscalaDpi(4);
    // The margin of 4 keeps the item's square fill off the rounded border; with the 8 added in
    // PintarItem the text starts at 12.
    PintarItem(p, Ret(m, m, width() - seta, height() - m), currentText(), false, isEnabled(), hasFocus(),
               font());
    DesenharIcone(p, Ret(width() - seta, 0, width() - EscalaDpi(8), height()), Glifo(0xE70D),
                  isEnabled() ? CorTextoSuave : CorTextoFraco, 12);
}
