#include "ui/desenho.h"

#include "ui/icones.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// Cada forma liga a suavização só para si e devolve o canvas como estava.
class TEstadoSalvo {
public:
    explicit TEstadoSalvo(QPainter& c) : FCanvas(c) { FCanvas.save(); }
    ~TEstadoSalvo() { FCanvas.restore(); }
    TEstadoSalvo(const TEstadoSalvo&) = delete;
    TEstadoSalvo& operator=(const TEstadoSalvo&) = delete;

private:
    QPainter& FCanvas;
};

int FlagsQt(unsigned flags) {
    int f = 0;
    if (flags & dtCentroH)
        f |= Qt::AlignHCenter;
    else if (flags & dtDireita)
        f |= Qt::AlignRight;
    else
        f |= Qt::AlignLeft;
    // centro e base verticais só valem para uma linha
    const bool umaLinha = flags & dtLinhaUnica;
    if (umaLinha && (flags & dtCentroV))
        f |= Qt::AlignVCenter;
    else if (umaLinha && (flags & dtBase))
        f |= Qt::AlignBottom;
    else
        f |= Qt::AlignTop;
    f |= umaLinha ? Qt::TextSingleLine : Qt::TextWordWrap;
    if (flags & dtAtalho) f |= Qt::TextShowMnemonic;
    return f;
}

} // namespace

void AdicionarRetArredondado(QPainterPath& caminho, float x, float y, float w, float h, float r) {
    if (r <= 0) {
        caminho.addRect(QRectF(x, y, w, h));
        return;
    }
    if (w < 2 * r) r = w / 2;
    if (h < 2 * r) r = h / 2;
    const qreal d = 2 * r;
    // Ângulos do Qt crescem no sentido anti-horário: -90 é um quarto de volta no sentido horário.
    caminho.arcMoveTo(QRectF(x, y, d, d), 180);
    caminho.arcTo(QRectF(x, y, d, d), 180, -90);
    caminho.arcTo(QRectF(x + w - d, y, d, d), 90, -90);
    caminho.arcTo(QRectF(x + w - d, y + h - d, d, d), 0, -90);
    caminho.arcTo(QRectF(x, y + h - d, d, d), 270, -90);
    caminho.closeSubpath();
}

QRectF RetNaGradeDePixels(const QPainter& canvas, const QRectF& ret) {
    // As coordenadas lógicas viram pixels do aparelho pela transformação do pintor (escala e posição
    // do controle na janela); a 150 % uma borda lógica inteira pode cair em meio pixel.
    const QTransform t = canvas.deviceTransform();
    if (t.isIdentity() || t.isRotating() || !t.isInvertible()) return ret;
    const QRectF d = t.mapRect(ret);
    const QRectF inteiro(QPointF(std::round(d.left()), std::round(d.top())),
                         QPointF(std::round(d.right()), std::round(d.bottom())));
    return t.inverted().mapRect(inteiro);
}

void DesenharRetArredondado(QPainter& canvas, const QRect& ret, int raio, TCor corFundo, TCor corBorda,
                            float espessura) {
    TEstadoSalvo estado(canvas);
    canvas.setRenderHint(QPainter::Antialiasing, true);
    // Bordas na grade de pixels e traço de um número inteiro de pixels do aparelho (nunca menos de um),
    // recuado meia espessura para ficar todo dentro do retângulo: nada de fileira meio misturada.
    const QRectF r = RetNaGradeDePixels(canvas, QRectF(ret));
    const qreal escala =
        std::abs(canvas.deviceTransform().m11()) > 0 ? std::abs(canvas.deviceTransform().m11()) : 1.0;
    const qreal traco = std::max<qreal>(1, std::floor(espessura * escala + 0.001)) / escala;
    const qreal recuo = EhNenhuma(corBorda) ? 0 : traco / 2;
    QPainterPath p;
    AdicionarRetArredondado(p, float(r.left() + recuo), float(r.top() + recuo), float(r.width() - 2 * recuo),
                            float(r.height() - 2 * recuo), float(raio));
    if (!EhNenhuma(corFundo)) canvas.fillPath(p, ParaQColor(corFundo));
    if (!EhNenhuma(corBorda)) {
        QPen caneta(ParaQColor(corBorda), traco);
        caneta.setJoinStyle(Qt::MiterJoin);
        canvas.strokePath(p, caneta);
    }
}

void PreencherCirculo(QPainter& canvas, const QRect& ret, TCor cor) {
    TEstadoSalvo estado(canvas);
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(ParaQColor(cor));
    // Diâmetro largura − 1, centrado na caixa (pixels são áreas, não pontos).
    canvas.drawEllipse(QRectF(ret.left() + 0.5, ret.top() + 0.5, ret.width() - 1, ret.height() - 1));
}

int DesenharTexto(QPainter& canvas, const QRect& ret, const QString& texto, unsigned flags) {
    QString t = texto;
    const bool umaLinha = flags & dtLinhaUnica;
    if (umaLinha && (flags & dtReticencias))
        t = canvas.fontMetrics().elidedText(t, Qt::ElideRight, ret.width(),
                                            Qt::TextSingleLine | (FlagsQt(flags) & Qt::TextShowMnemonic));
    // Sem Qt::TextShowMnemonic (dtAtalho) o "&" é desenhado como qualquer outro caractere.
    QRect usado;
    canvas.drawText(ret, FlagsQt(flags), t, &usado);
    return usado.height();
}

QString TextoSemAtalho(const QString& texto) {
    QString s;
    s.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // "&x" vira "x" e "&&" vira "&"; um "&" no fim some
        if (texto.at(i) == QLatin1Char('&') && ++i >= texto.size()) break;
        s += texto.at(i);
    }
    return s;
}

void DesenharIcone(QPainter& canvas, const QRect& ret, const QString& glifo, TCor cor, double pontos) {
    if (glifo.isEmpty()) return;
    // save/restore devolve fonte e cor mesmo que o desenho falhe no meio.
    TEstadoSalvo estado(canvas);
    QFont f(FonteIcones());
    f.setPointSizeF(pontos);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    // sem misturar fontes: um código fora da Material Icons não vira letra de outra fonte
    f.setStyleStrategy(QFont::NoFontMerging);
    canvas.setFont(f);
    canvas.setPen(ParaQColor(cor));
    DesenharTexto(canvas, ret, GlifoNaFonte(glifo), dtLinhaUnica | dtCentroH | dtCentroV);
}

std::array<TFaceLogo, 3> FacesLogo(qreal x, qreal y, qreal tamanho) {
    const qreal X = x, Y = y, S = tamanho;
    return {{
        {0xA5B4FC,
         QPolygonF({{X + S / 2, Y}, {X + S, Y + 0.25 * S}, {X + S / 2, Y + 0.5 * S}, {X, Y + 0.25 * S}})},
        {0x6366F1,
         QPolygonF({{X, Y + 0.25 * S}, {X + S / 2, Y + 0.5 * S}, {X + S / 2, Y + S}, {X, Y + 0.75 * S}})},
        {0x4338CA,
         QPolygonF(
             {{X + S / 2, Y + 0.5 * S}, {X + S, Y + 0.25 * S}, {X + S, Y + 0.75 * S}, {X + S / 2, Y + S}})},
    }};
}

void DesenharLogo(QPainter& canvas, int x, int y, int tamanho) {
    TEstadoSalvo estado(canvas);
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setPen(Qt::NoPen);
    for (const TFaceLogo& face : FacesLogo(x, y, tamanho)) {
        canvas.setBrush(ParaQColor(face.Cor));
        canvas.drawPolygon(face.Cantos);
    }
}

void DesenharStatus(QPainter& canvas, int x, const QRect& ret, const QString& texto, bool centralizar) {
    if (texto.isEmpty()) return;
    TEstadoSalvo estado(canvas);
    const TCoresStatus cores = CoresStatus(texto);
    AplicarFonte(canvas, 8, cores.Texto, true);
    const int l = LarguraTexto(canvas.font(), texto) + EscalaDpi(30);
    const int a = EscalaDpi(22);
    if (centralizar) x = ret.left() + (ret.width() - l) / 2;
    const int t = ret.top() + (ret.height() - a) / 2;
    const QRect p = Ret(x, t, x + l, t + a);
    DesenharRetArredondado(canvas, p, a / 2, cores.Fundo, CorNenhuma);
    PreencherCirculo(canvas,
                     Ret(p.left() + EscalaDpi(8), p.top() + a / 2 - EscalaDpi(3), p.left() + EscalaDpi(14),
                         p.top() + a / 2 + EscalaDpi(3)),
                     cores.Texto);
    canvas.setPen(ParaQColor(cores.Texto));
    DesenharTexto(canvas, Ret(p.left() + EscalaDpi(20), p.top(), Direita(p), Base(p)), texto,
                  dtLinhaUnica | dtCentroV | dtEsquerda);
}
