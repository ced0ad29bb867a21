#include "ui/edit_moderno.h"

#include "core/formatacao.h"
#include "ui/caixa.h"

#include <QKeyEvent>

TEditModerno::TEditModerno(QWidget* pai) : QLineEdit(pai) {
    setFrame(false);
    AplicarFonte(this, 10, CorTexto, false);
    resize(EscalaDpi(150), sizeHint().height());
}

TCaixa* TEditModerno::Caixa() const {
    return qobject_cast<TCaixa*>(parentWidget());
}

double TEditModerno::Valor() const {
    return TextoParaNumero(text(), 0);
}

QString TEditModerno::FormatarValor(double valor, int casas) {
    // Máscaras "0.####" (casas < 0), "0" e "0.00...": vírgula decimal, sem separador de milhar.
    return casas < 0 ? FormatarMascara(valor, 0, 4, false) : FormatarMascara(valor, casas, casas, false);
}

void TEditModerno::DefinirValor(double valor) {
    setText(FormatarValor(valor, FCasas));
}

void TEditModerno::DefinirSomenteLeitura(bool valor) {
    setReadOnly(valor);
    // Fora do Tab, mas ainda dá para clicar e copiar.
    setFocusPolicy(valor ? Qt::ClickFocus : Qt::StrongFocus);
    if (TCaixa* c = Caixa()) c->DefinirSomenteLeitura(valor);
}

void TEditModerno::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter nunca fecha o diálogo: anda para o próximo campo, como o Tab.
        e->accept();
        focusNextChild();
        return;
    }
    if (FNumerico && !isReadOnly()) {
        if (e->modifiers() & Qt::ControlModifier) {
            // Ctrl + letra gera um caractere de controle: só selecionar, copiar, colar, recortar e
            // desfazer passam. Ctrl + setas, Home, End e afins não geram caractere e seguem.
            const int k = e->key();
            const bool letra = k >= Qt::Key_A && k <= Qt::Key_Z;
            if (letra && k != Qt::Key_A && k != Qt::Key_C && k != Qt::Key_V && k != Qt::Key_X &&
                k != Qt::Key_Z) {
                e->accept();
                return;
            }
        } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
            QChar c = e->text().at(0);
            if (c == QLatin1Char('.'))
                c = QLatin1Char(','); // o ponto do teclado numérico vira a vírgula decimal
            const bool permitido = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                                   c == QLatin1Char(',') || c == QLatin1Char('-');
            const QChar virgula = QLatin1Char(',');
            if (!permitido || e->text().size() != 1 ||
                (c == virgula && text().contains(virgula) && !selectedText().contains(virgula))) {
                e->accept();
                return;
            }
            if (c != e->text().at(0)) {
                QKeyEvent troca(e->type(), Qt::Key_Comma, e->modifiers(), QString(c), e->isAutoRepeat(),
                                ushort(e->count()));
                QLineEdit::keyPressEvent(&troca);
                e->setAccepted(troca.isAccepted());
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TEditModerno::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (!FNumerico) return;
    selectAll();
    FSelecionarNoClique = true;
}

void TEditModerno::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (!FSelecionarNoClique) return;
    FSelecionarNoClique = false;
    // Um clique só pôs o cursor: seleciona tudo para digitar por cima; um arraste mantém a seleção.
    if (!hasSelectedText()) selectAll();
}

void TEditModerno::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Menu de contexto ou troca de janela não são saída do campo.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    Reformatar();
}

void TEditModerno::Reformatar() {
    if (!FNumerico) return;
    FSelecionarNoClique = false;
    if (text().trimmed().isEmpty() || isReadOnly()) return;
    DefinirValor(Valor());
}

void TEditModerno::showEvent(QShowEvent* e) {
    QLineEdit::showEvent(e);
    if (TCaixa* c = Caixa()) c->Posicionar();
}
