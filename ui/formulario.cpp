/*
 * Builds the widgets of a form at given coordinates and returns pointers that stay owned by their
 * Qt parents. Positions and sizes go through EscalaDpi once, in Posicionar or beside each direct
 * move or resize, so callers pass unscaled units. Builders with a caption place it at y and the
 * control below it; text fields sit inside a TCaixa, and the caller gets the inner widget, not the
 * box. ConcluirCampoComFoco works on the finished form, committing pending input before it is
 * read.
 */
#include "ui/formulario.h"

#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/edit_moderno.h"
#include "ui/rotulo.h"

#include <QAbstractSpinBox>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

void Posicionar(QWidget* w, int x, int y, int largura, int altura) {
    w->setGeometry(EscalaDpi(x), EscalaDpi(y), EscalaDpi(largura), EscalaDpi(altura));
}

// An empty caption creates no label; whether the control then moves up is decided by each builder.
void RotuloDoCampo(QWidget* pai, int x, int y, const QString& rotulo) {
    if (!rotulo.isEmpty()) CriarRotulo(pai, x, y, rotulo, 9, CorTextoSuave, true);
}

} // namespace

QWidget* CriarPainel(QWidget* pai, TAlinhamento alinhamento, TCor cor, int tamanho) {
    QWidget* p = new QWidget(pai);
    // cor sólida própria, não herdada do pai
    p->setAutoFillBackground(true);
    QPalette paleta = p->palette();
    paleta.setColor(QPalette::Window, ParaQColor(cor));
    p->setPalette(paleta);
    // With 0 or less the size stays as it was. Otherwise tamanho is the width for left or right
    // alignment and the height for the others, and the other dimension is left alone.
    if (tamanho > 0) {
        if (alinhamento == TAlinhamento::alEsquerda || alinhamento == TAlinhamento::alDireita)
            p->resize(EscalaDpi(tamanho), p->height());
        else
            p->resize(p->width(), EscalaDpi(tamanho));
    }
    Encaixar(p, alinhamento);
    return p;
}

TCard* CriarCard(QWidget* pai, int x, int y, int largura, int altura) {
    TCard* c = new TCard(pai);
    Posicionar(c, x, y, largura, altura);
    return c;
}

TRotulo* CriarRotulo(QWidget* pai, int x, int y, const QString& texto, double pontos, TCor cor,
                     bool negrito) {
    TRotulo* r = new TRotulo(pai);
    AplicarFonte(r, pontos, cor, negrito);
    r->move(EscalaDpi(x), EscalaDpi(y));
    r->setText(texto);
    return r;
}

TBotao* CriarBotao(QWidget* pai, const QString& texto, const QString& icone, TEstiloBotao estilo,
                   std::function<void()> aoClicar) {
    TBotao* b = new TBotao(pai);
    b->DefinirCaption(texto);
    b->DefinirIcone(icone);
    b->DefinirEstilo(estilo);
    // An empty function is not connected. With b as context the connection ends with the button,
    // so whatever aoClicar captures must live at least that long.
    if (aoClicar) QObject::connect(b, &TBotao::Clicado, b, std::move(aoClicar));
    b->AjustarLargura();
    return b;
}

TCaixa* CriarCaixa(QWidget* pai, int x, int y, int largura, int altura) {
    TCaixa* c = new TCaixa(pai);
    Posicionar(c, x, y, largura, altura);
    return c;
}

TEditModerno* CriarEdit(QWidget* pai, int x, int y, int largura, const QString& rotulo, bool numerico,
                        const QString& sufixo, const QString& prefixo) {
    RotuloDoCampo(pai, x, y, rotulo);
    // With a caption and y = 100 the box spans 122 to 162; without one it starts at 100.
    TCaixa* caixa = CriarCaixa(pai, x, rotulo.isEmpty() ? y : y + 22, largura, 40);
    caixa->DefinirPrefixo(prefixo);
    caixa->DefinirSufixo(sufixo);
    TEditModerno* e = new TEditModerno(caixa);
    e->DefinirNumerico(numerico);
    if (numerico) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The box's own method, not the helper above, called once the edit exists inside it.
    caixa->Posicionar();
    return e;
}

TComboModerno* CriarCombo(QWidget* pai, int x, int y, int largura, const QString& rotulo) {
    RotuloDoCampo(pai, x, y, rotulo);
    TComboModerno* c = new TComboModerno(pai);
    // The 24 units stay reserved even when the caption is empty, unlike in CriarEdit.
    Posicionar(c, x, y + 24, largura, 36);
    return c;
}

TDataModerna* CriarData(QWidget* pai, int x, int y, int largura, const QString& rotulo) {
    RotuloDoCampo(pai, x, y, rotulo);
    TDataModerna* d = new TDataModerna(pai);
    Posicionar(d, x, y + 24, largura, 36);
    return d;
}

QPlainTextEdit* CriarMemo(QWidget* pai, int x, int y, int largura, int altura, const QString& rotulo) {
    RotuloDoCampo(pai, x, y, rotulo);
    // altura is the box alone: a captioned memo takes altura + 22 in all.
    TCaixa* caixa = CriarCaixa(pai, x, rotulo.isEmpty() ? y : y + 22, largura, altura);
    QPlainTextEdit* m = new QPlainTextEdit(caixa);
    m->setFrameShape(QFrame::NoFrame);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setTabChangesFocus(true); // Tab sai do campo; Enter quebra a linha
    // A letra dos campos de texto, também no documento do memo (é ele que desenha o texto).
    AplicarFonte(m, 10, CorTexto, false);
    m->document()->setDefaultFont(m->font());
    caixa->Posicionar();
    return m;
}

TCheckModerno* CriarCheck(QWidget* pai, int x, int y, int largura, const QString& texto) {
    TCheckModerno* c = new TCheckModerno(pai);
    c->setText(texto);
    Posicionar(c, x, y, largura, 24);
    return c;
}

TCard* CriarCardTitulo(QWidget* pai, int x, int y, int largura, int altura, const QString& titulo,
                       const QString& subtitulo) {
    TCard* c = CriarCard(pai, x, y, largura, altura);
    CriarRotulo(c, 24, 20, titulo, 12, CorTexto, true);
    if (!subtitulo.isEmpty()) CriarRotulo(c, 24, 46, subtitulo, 9, CorTextoSuave, false);
    return c;
}

TRotulo* CriarNota(QWidget* pai, int x, int y, int largura, int altura, const QString& texto, TCor cor) {
    TRotulo* r = CriarRotulo(pai, x, y, QString(), 9, cor, false);
    r->DefinirAutoTamanho(false);
    r->setWordWrap(true);
    r->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    r->resize(EscalaDpi(largura), EscalaDpi(altura));
    r->setText(texto);
    return r;
}

void ConcluirCampoComFoco(QWidget* w) {
    // A window remembers its focus child even while inactive. A null w, or a window with no such
    // child, ends here with nothing done.
    QWidget* foco = w ? w->window()->focusWidget() : nullptr;
    if (!foco) return;
    // The checks are not exclusive, so one widget may match more than one. Reformatar comes first
    // so that listeners of editingFinished run after the reformatting.
    if (TEditModerno* e = qobject_cast<TEditModerno*>(foco)) e->Reformatar();
    if (QLineEdit* l = qobject_cast<QLineEdit*>(foco)) emit l->editingFinished();
    if (QAbstractSpinBox* s = qobject_cast<QAbstractSpinBox*>(foco)) s->interpretText();
}
