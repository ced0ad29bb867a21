/*
 * Keeps a non-editable drop-down whose items pair a text with an integer id, and paints both the
 * closed face and the popup rows. The id travels as the item's user data, so the list itself is
 * the only store: adding writes it there and the lookups read it back. Index -1 stands for no
 * selection. The closed face and the delegate share one painting routine, so both follow the same
 * colour rules.
 */
#include "ui/combo_moderno.h"

#include "ui/card.h"
#include "ui/desenho.h"
#include "ui/icones.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// Cores e texto de um item (ou da face fechada) na caixa dada. O foco não ganha retângulo pontilhado:
// na face fechada ele é a borda índigo, na lista aberta o destaque do item.
void PintarItem(QPainter& p, const QRect& caixa, const QString& texto, bool destacado, bool habilitado,
                const QFont& fonte) {
    // The highlight wins the background even when disabled, but the disabled text colour then
    // overrides the highlighted one.
    const TCor fundo = destacado ? CorPrimariaSuave : habilitado ? CorSuperficie : CorFundoDesabilitado;
    TCor cor = destacado ? CorPrimaria : CorTexto;
    if (!habilitado) cor = CorTextoDesabilitado;
    p.fillRect(caixa, ParaQColor(fundo));
    p.setFont(fonte);
    p.setPen(ParaQColor(cor));
    DesenharTexto(p, caixa.adjusted(EscalaDpi(8), 0, 0, 0), texto,
                  dtLinhaUnica | dtCentroV | dtEsquerda | dtReticencias);
}

class TDelegadoCombo : public QStyledItemDelegate {
public:
    explicit TDelegadoCombo(TComboModerno* combo) : QStyledItemDelegate(combo), FCombo(combo) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
        const bool destacado = opcao.state & QStyle::State_Selected;
        PintarItem(*p, opcao.rect, indice.data(Qt::DisplayRole).toString(), destacado, FCombo->isEnabled(),
                   FCombo->font());
    }

    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex&) const override {
        return QSize(opcao.rect.width(), EscalaDpi(28));
    }

private:
    TComboModerno* FCombo;
};

} // namespace

TComboModerno::TComboModerno(QWidget* pai) : QComboBox(pai) {
    setEditable(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    AplicarFonte(this, 10, CorTexto, false);
    setMaxVisibleItems(12);
    // setItemDelegate does not take ownership; the combo frees the delegate as its QObject parent.
    setItemDelegate(new TDelegadoCombo(this));
    resize(EscalaDpi(200), EscalaDpi(36));
}

void TComboModerno::AdicionarId(const QString& texto, int id) {
    // O QComboBox seleciona sozinho o primeiro item que entra; aqui a lista continua sem seleção.
    const bool semSelecao = currentIndex() < 0;
    // Inserting into an empty list moves the index to 0 and setCurrentIndex(-1) moves it back;
    // blocking hides both changes from listeners. With a null pointer the blocker does nothing.
    const QSignalBlocker bloqueio(semSelecao && count() == 0 ? this : nullptr);
    addItem(texto, id);
    if (semSelecao) setCurrentIndex(-1);
}

int TComboModerno::IdSelecionado() const {
    if (currentIndex() < 0) return 0;
    return currentData().toInt();
}

// The first match wins, so id 0 selects an item stored with id 0, if there is one, before falling
// back to no selection.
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
    // Only A–Z shift by 32: 'A' (65) matches 'a' (97), while 'É' and 'é' stay different.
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
    // The new item stays in the list, so asking for the same text again finds it in the loop
    // instead of adding a duplicate.
    addItem(texto, 0);
    setCurrentIndex(count() - 1);
}

void TComboModerno::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ParaQColor(CorFundoPai(this)));
    // A moldura da caixa de texto, recuada 2 dos lados como a dela (lá o recuo é do anel):
    // numa coluna de campos as bordas ficam alinhadas.
    const int recuo = EscalaDpi(2);
    const bool ligado = isEnabled();
    DesenharRetArredondado(p, rect().adjusted(recuo, 0, -recuo, 0), EscalaDpi(7),
                           ligado ? CorSuperficie : CorFundoDesabilitado,
                           !ligado      ? CorBordaDesabilitada
                           : hasFocus() ? CorPrimaria
                                        : CorBordaCampo,
                           1);
    const int seta = EscalaDpi(28);
    const int m = EscalaDpi(4);
    // The inset of 4 keeps this fill off the border, drawn 2 in from the sides; with PintarItem's
    // 8 the text starts at 12, before scaling.
    PintarItem(p, Ret(m, m, width() - seta, height() - m), currentText(), false, ligado, font());
    DesenharIcone(p, Ret(width() - seta, 0, width() - EscalaDpi(8), height()), Glifo(0xE70D),
                  ligado ? CorTextoSuave : CorTextoDesabilitado, 12);
}
