/*
 * A plain-text label that resizes itself to its content, plus a helper that shortens a separated
 * line of text to a given width.
 */
#include "ui/rotulo.h"

#include <QFontMetrics>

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

QString PartesQueCabem(const QFont& fonte, const QString& texto, int largura, const QString& separador) {
    const QFontMetrics fm(fonte);
    if (fm.horizontalAdvance(texto) <= largura) return texto;
    const QStringList partes = texto.split(separador);
    // The first part is kept even when it alone is too wide.
    QString cabe = partes.first();
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QString maior = cabe + separador + partes.at(i);
        // Stops at the first part that overflows, so a shorter later part is not pulled forward.
        if (fm.horizontalAdvance(maior) > largura) break;
        cabe = maior;
    }
    return cabe;
}
