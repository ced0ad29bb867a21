/*
 * Keeps a plain-text label sized to its content, resizing whenever the flag is switched on or text
 * is set.
 */
#include "ui/rotulo.h"

TRotulo::TRotulo(QWidget* pai) : QLabel(pai) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TRotulo::DefinirAutoTamanho(bool valor) {
    FAutoTamanho = valor;
    if (valor) adjustSize();
}

void TRotulo::setText(const QString& texto) {
    QLabel::setText(texto);
    if (FAutoTamanho) adjustSize();
}
