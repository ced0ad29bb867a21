/*
 * Docks children against the edges of a widget by cutting strips off its free rectangle, one
 * alignment after another, until the client children get what is left. Alignment and outer margin
 * travel on the child as dynamic properties; the inner margin lives in a helper object owned by
 * the parent and created on first use. The public setters store a value and ask that helper to
 * rearrange, and its event filter does the same later when sizes or visibility change.
 */
#include "ui/encaixe.h"

#include "ui/tema.h"

#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kAlinhamento = "filavanto_alinhamento";
const char* const kMargemExterna = "filavanto_margem_externa";

// Um por pai: guarda a margem interna e observa pai e filhos encaixados.
class TEncaixe : public QObject {
public:
    explicit TEncaixe(QWidget* pai) : QObject(pai), FPai(pai) {
        // The class has no Q_OBJECT, so findChild cannot tell it from other QObjects by type.
        // EncaixeDe finds it by this name, and the two literals must match.
        setObjectName(QStringLiteral("filavanto_encaixe"));
        pai->installEventFilter(this);
    }

    QMargins FMargemInterna;

    void Observar(QWidget* filho) { filho->installEventFilter(this); }

    void Arranjar() {
        // setGeometry can deliver a Resize before it returns, and that comes back through
        // eventFilter. The flag keeps it from starting a second pass over a half-cut rectangle.
        if (FArranjando || !FPai) return;
        FArranjando = true;
        QRect livre = FPai->rect().marginsRemoved(FMargemInterna);
        const QObjectList filhos = FPai->children();
        auto encaixados = [&](TAlinhamento a, auto&& colocar) {
            for (QObject* o : filhos) {
                QWidget* w = qobject_cast<QWidget*>(o);
                if (w && !w->isWindow() && w->isVisibleTo(FPai) && Alinhamento(w) == a)
                    colocar(w, w->property(kMargemExterna).value<QMargins>());
            }
        };
        // The child keeps its height and is stretched in width. With the free area at top 10 and
        // height 580, a child 50 high without margins takes 10 to 60 and leaves top 60, height
        // 530, because setTop keeps the bottom edge.
        encaixados(TAlinhamento::alTopo, [&](QWidget* w, QMargins m) {
            w->setGeometry(livre.left() + m.left(), livre.top() + m.top(),
                           livre.width() - m.left() - m.right(), w->height());
            livre.setTop(livre.top() + m.top() + w->height() + m.bottom());
        });
        encaixados(TAlinhamento::alBase, [&](QWidget* w, QMargins m) {
            // QRect::bottom() is top + height − 1, so the edge is added up here: 60 + 530 = 590,
            // and a child 40 high starts at 550.
            const int base = livre.top() + livre.height();
            w->setGeometry(livre.left() + m.left(), base - m.bottom() - w->height(),
                           livre.width() - m.left() - m.right(), w->height());
            livre.setHeight(livre.height() - m.top() - w->height() - m.bottom());
        });
        encaixados(TAlinhamento::alEsquerda, [&](QWidget* w, QMargins m) {
            w->setGeometry(livre.left() + m.left(), livre.top() + m.top(), w->width(),
                           livre.height() - m.top() - m.bottom());
            livre.setLeft(livre.left() + m.left() + w->width() + m.right());
        });
        encaixados(TAlinhamento::alDireita, [&](QWidget* w, QMargins m) {
            const int direita = livre.left() + livre.width();
            w->setGeometry(direita - m.right() - w->width(), livre.top() + m.top(), w->width(),
                           livre.height() - m.top() - m.bottom());
            livre.setWidth(livre.width() - m.left() - w->width() - m.right());
        });
        // Client children do not use up the area: several visible ones get the same rectangle,
        // less their own margins, and overlap.
        encaixados(TAlinhamento::alCliente,
                   [&](QWidget* w, QMargins m) { w->setGeometry(livre.marginsRemoved(m)); });
        FArranjando = false;
    }

protected:
    // Returning false lets the event go on to the widget. ShowToParent and HideToParent also
    // arrive while the parent itself is hidden.
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            // o próprio arranjo redimensiona os filhos; isso não dispara outro arranjo
            if (!FArranjando &&
                (o == FPai || Alinhamento(qobject_cast<QWidget*>(o)) != TAlinhamento::alNenhum))
                Arranjar();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> FPai;
    bool FArranjando = false;
};

TEncaixe* EncaixeDe(QWidget* pai) {
    TEncaixe* e = pai->findChild<TEncaixe*>(QStringLiteral("filavanto_encaixe"), Qt::FindDirectChildrenOnly);
    return e ? e : new TEncaixe(pai);
}

QMargins Escalar(int esquerda, int topo, int direita, int base) {
    return QMargins(EscalaDpi(esquerda), EscalaDpi(topo), EscalaDpi(direita), EscalaDpi(base));
}

} // namespace

void Encaixar(QWidget* filho, TAlinhamento alinhamento) {
    if (!filho) return;
    // Set before Arranjar, which reads it back. A child without a parent keeps just the property;
    // call again once it has one, so that its events are watched.
    filho->setProperty(kAlinhamento, int(alinhamento));
    if (QWidget* pai = filho->parentWidget()) {
        TEncaixe* e = EncaixeDe(pai);
        e->Observar(filho);
        e->Arranjar();
    }
}

TAlinhamento Alinhamento(const QWidget* filho) {
    if (!filho) return TAlinhamento::alNenhum;
    const QVariant v = filho->property(kAlinhamento);
    return v.isValid() ? TAlinhamento(v.toInt()) : TAlinhamento::alNenhum;
}

void DefinirMargemInterna(QWidget* pai, int esquerda, int topo, int direita, int base) {
    if (!pai) return;
    TEncaixe* e = EncaixeDe(pai);
    e->FMargemInterna = Escalar(esquerda, topo, direita, base);
    e->Arranjar();
}

QMargins MargemInterna(QWidget* pai) {
    return pai ? EncaixeDe(pai)->FMargemInterna : QMargins();
}

void DefinirMargemExterna(QWidget* filho, int esquerda, int topo, int direita, int base) {
    if (!filho) return;
    filho->setProperty(kMargemExterna, QVariant::fromValue(Escalar(esquerda, topo, direita, base)));
    if (filho->parentWidget()) Reencaixar(filho->parentWidget());
}

void Reencaixar(QWidget* pai) {
    if (pai) EncaixeDe(pai)->Arranjar();
}
