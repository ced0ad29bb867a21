/*
 * Draws a bar chart from the two lists last given to Definir, which stores them and requests a
 * repaint. Each paint works out the scale, the grid and the column widths again from the current
 * size and values, so no layout is kept between paints.
 */
#include "ui/grafico_barras.h"

#include "core/formatacao.h"
#include "ui/desenho.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TGraficoBarras::TGraficoBarras(QWidget* pai) : QWidget(pai) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle, even with no values.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(EscalaDpi(400), EscalaDpi(220));
}

void TGraficoBarras::Definir(const QStringList& rotulos, const std::vector<double>& valores) {
    FRotulos = rotulos;
    FValores = valores;
    update();
}

QString TGraficoBarras::TextoValor(double valor) {
    // O limite olha o valor, não o texto arredondado: 999,6 fica "1000", sem "k".
    if (valor >= 1000) return FormatarNumero(valor / 1000, 1).remove(QLatin1Char('.')) + QLatin1Char('k');
    return FormatarNumero(valor, 0).remove(QLatin1Char('.'));
}

void TGraficoBarras::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), ParaQColor(CorSuperficie));
    if (FValores.empty()) return;
    // The floor of zero covers a list of only negative values: with a maximum of 0 every height is
    // 0 and nothing is divided by it.
    const double maximo = std::max(0.0, *std::max_element(FValores.begin(), FValores.end()));
    const int mt = EscalaDpi(24);
    const int b = h - EscalaDpi(26);
    const int a = b - mt;

    p.save();
    p.setPen(QPen(ParaQColor(CorLinha), 1, Qt::DotLine));
    for (int k = 0; k <= 3; ++k) {
        // Multiplying before dividing puts the last line exactly on the base: a = 170 gives
        // offsets 0, 56, 113 and 170.
        const int y = mt + k * a / 3;
        p.drawLine(0, y, w, y);
    }
    p.restore();

    const int n = int(FValores.size());
    // Integer division: 400 px for 7 values give 57 px columns, with 1 px left over at the right.
    const int s = w / n;
    const int lb = std::min(EscalaDpi(46), s * 55 / 100);
    for (int i = 0; i < n; ++i) {
        const double v = FValores[i];
        const int x = i * s + (s - lb) / 2;
        int altura = maximo > 0 ? int(std::nearbyint(a * v / maximo)) : 0;
        if (v > 0 && altura < EscalaDpi(4))
            altura = EscalaDpi(4); // todo valor positivo mostra ao menos um toco
        if (altura > 0)
            DesenharRetArredondado(p, Ret(x, b - altura, x + lb, b), EscalaDpi(6),
                                   i == n - 1 ? CorPrimaria : CorPrimariaClara, CorNenhuma);
        if (v > 0) {
            AplicarFonte(p, 8, CorTexto, true);
            DesenharTexto(p, Ret(i * s, b - altura - EscalaDpi(20), (i + 1) * s, b - altura - EscalaDpi(2)),
                          TextoValor(v), dtLinhaUnica | dtCentroH | dtBase);
        }
        // Values beyond the last label get a bar without a category; labels beyond the last value
        // are ignored.
        if (i < FRotulos.size()) {
            AplicarFonte(p, 8, CorTextoSuave, false);
            DesenharTexto(p, Ret(i * s, b + EscalaDpi(4), (i + 1) * s, h), FRotulos.at(i),
                          dtLinhaUnica | dtCentroH | dtTopo);
        }
    }
}
