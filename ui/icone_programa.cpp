/*
 * Produces the program icon in two forms, a raster image and SVG text. Both take the corner radius
 * and the margin from Moldura and give the logo the same square, so a change to the frame reaches
 * both.
 */
#include "ui/icone_programa.h"

#include "ui/desenho.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// A moldura nas medidas inteiras de cada tamanho: nos ícones pequenos as bordas do cubo caem no
// pixel e não borram.
struct TMoldura {
    qreal Raio; // dos cantos do quadrado
    int Margem; // do quadrado ao cubo
};

// The divisions by 4 and 7 are integer ones, and only the radius may end in a half: 16 gives
// radius 2 and margin 2, 22 gives 2.5 and 3.
TMoldura Moldura(int lado) {
    return {std::max(lado / 4, 4) / 2.0, lado / 7};
}

// QString::number ignores the locale and writes a decimal point, which SVG needs because the comma
// separates coordinates.
QString Numero(qreal v) {
    return QString::number(v, 'g', 8);
}

// Padding to six digits keeps leading zeros: 0x1A2B becomes #001A2B.
QString Cor(TCor cor) {
    return QStringLiteral("#%1").arg(cor, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QImage DesenharIconePrograma(int lado) {
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the area outside the rounded corners must be cleared
    // first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const TMoldura m = Moldura(lado);
    QPainterPath fundo;
    fundo.addRoundedRect(QRectF(0, 0, lado, lado), m.Raio, m.Raio);
    p.fillPath(fundo, ParaQColor(CorMenu));
    DesenharLogo(p, m.Margem, m.Margem, lado - 2 * m.Margem);
    return img;
}

QString IconeProgramaSvg(int lado) {
    const TMoldura m = Moldura(lado);
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                                 "viewBox=\"0 0 %1 %1\">\n")
                      .arg(lado);
    svg += QStringLiteral("  <rect width=\"%1\" height=\"%1\" rx=\"%2\" fill=\"%3\"/>\n")
               .arg(lado)
               .arg(Numero(m.Raio))
               .arg(Cor(CorMenu));
    for (const TFaceLogo& face : FacesLogo(m.Margem, m.Margem, lado - 2 * m.Margem)) {
        QStringList pontos;
        for (const QPointF& c : face.Cantos)
            pontos << Numero(c.x()) + QLatin1Char(',') + Numero(c.y());
        svg += QStringLiteral("  <polygon points=\"%1\" fill=\"%2\"/>\n")
                   .arg(pontos.join(QLatin1Char(' ')), Cor(face.Cor));
    }
    return svg + QStringLiteral("</svg>\n");
}
