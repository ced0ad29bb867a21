/*
 * Paints a calendar timeline: day columns run across from the date of the given moment, and the
 * rows hold coloured blocks. Definir stores the rows, the moment and the day count, then asks for
 * a new layout and a repaint. paintEvent derives its geometry again from that stored state and the
 * current width, so nothing is cached between paints. It paints from back to front: day columns,
 * rows with their blocks, then the current-time mark.
 */
#include "ui/linha_do_tempo.h"

#include "ui/desenho.h"

#include <QPainter>

#include <algorithm>

namespace {

const char16_t* const kDias[] = {u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb", u"dom"};

} // namespace

TLinhaDoTempo::TLinhaDoTempo(QWidget* pai) : QWidget(pai) {}

void TLinhaDoTempo::Definir(std::vector<TFaixaTempo> faixas, const QDateTime& agora, int dias) {
    FFaixas = std::move(faixas);
    FAgora = agora;
    // At least one day, because painting divides by FDias and by the seconds it spans.
    FDias = std::max(1, dias);
    updateGeometry();
    update();
}

int TLinhaDoTempo::AlturaIdeal() const {
    // An empty list still reserves one row. Three rows at 96 DPI give 28 + 34 * 3 + 2 = 132.
    return EscalaDpi(kAlturaCabecalho + kAlturaFaixa * static_cast<int>(std::max<size_t>(FFaixas.size(), 1)) +
                     2);
}

void TLinhaDoTempo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ParaQColor(CorSuperficie));
    const int nomes = EscalaDpi(kLarguraNomes), topo = EscalaDpi(kAlturaCabecalho);
    const int faixa = EscalaDpi(kAlturaFaixa);
    const int largura = std::max(1, width() - nomes - EscalaDpi(8));
    const QDate primeiro = FAgora.date();
    const QDateTime inicio(primeiro, QTime(0, 0));
    const double segundos = FDias * 86400.0;
    // Maps a time to a pixel, pinning times outside the window to its edges. With 7 days and 700
    // pixels, 3.5 days in is 302400 / 604800 * 700 = 350 pixels after the names column.
    const auto x = [&](const QDateTime& t) {
        const double s = std::clamp(static_cast<double>(inicio.secsTo(t)), 0.0, segundos);
        return nomes + static_cast<int>(s / segundos * largura);
    };

    // Os dias: o cabeçalho, o fim de semana em cinza e a divisa.
    for (int d = 0; d < FDias; ++d) {
        const QDate dia = primeiro.addDays(d);
        // Multiplying before dividing makes each column end where the next begins, spreading the
        // remainder: 100 pixels over 7 days give edges 0, 14, 28 and finally 100.
        const int x0 = nomes + d * largura / FDias, x1 = nomes + (d + 1) * largura / FDias;
        if (dia.dayOfWeek() >= 6)
            p.fillRect(QRect(x0, topo, x1 - x0, height() - topo), ParaQColor(CorNeutraSuave));
        p.fillRect(QRect(x0, 0, 1, height()), ParaQColor(CorLinha));
        AplicarFonte(p, 8, d == 0 ? CorTexto : CorTextoSuave, d == 0);
        DesenharTexto(p, QRect(x0 + EscalaDpi(6), 0, x1 - x0 - EscalaDpi(8), topo),
                      QStringLiteral("%1 %2").arg(QString::fromUtf16(kDias[dia.dayOfWeek() - 1]),
                                                  dia.toString(QStringLiteral("dd/MM"))),
                      dtLinhaUnica | dtCentroV | dtReticencias);
    }
    p.fillRect(QRect(0, topo - 1, width(), 1), ParaQColor(CorLinha));

    const QDateTime fim = inicio.addDays(FDias);
    const int altura = faixa - EscalaDpi(10);
    for (size_t i = 0; i < FFaixas.size(); ++i) {
        const TFaixaTempo& f = FFaixas[i];
        const int y = topo + static_cast<int>(i) * faixa;
        p.fillRect(QRect(0, y + faixa - 1, width(), 1), ParaQColor(CorLinha));
        AplicarFonte(p, 9, CorTexto, true);
        DesenharTexto(p, QRect(EscalaDpi(12), y, nomes - EscalaDpi(18), faixa), f.Nome,
                      dtLinhaUnica | dtCentroV | dtReticencias);
        for (const TBlocoTempo& b : f.Blocos) {
            // The window is half-open: a block ending exactly at its start or starting exactly at
            // its end is skipped.
            if (!b.Inicio.isValid() || b.Fim <= inicio || b.Inicio >= fim) continue;
            // The two-pixel minimum leaves very short jobs visible, since the rectangle below
            // gives up one pixel as a gap.
            const int x0 = x(b.Inicio), x1 = std::max(x(b.Fim), x0 + 2);
            const QRect r(x0 + 1, y + EscalaDpi(5), x1 - x0 - 1, altura);
            DesenharRetArredondado(p, r, EscalaDpi(4), b.Cor, CorSuperficie);
            if (r.width() > EscalaDpi(24)) {
                AplicarFonte(p, 8, CorBranco, true);
                const QRect dentro = r.adjusted(EscalaDpi(5), 0, -EscalaDpi(3), 0);
                // Sem lugar para o código inteiro ("PED-0065"), só o número ("0065").
                const QString texto = p.fontMetrics().horizontalAdvance(b.Texto) <= dentro.width()
                                          ? b.Texto
                                          : b.Texto.section(QLatin1Char('-'), -1);
                DesenharTexto(p, dentro, texto, dtLinhaUnica | dtCentroV | dtReticencias);
            }
        }
    }
    // Agora.
    if (FAgora.isValid()) {
        // The window starts at midnight of this same date, so the mark falls in the first column.
        const int xa = x(FAgora);
        p.fillRect(QRect(xa, topo, EscalaDpi(2), height() - topo), ParaQColor(CorDestaque));
    }
}
