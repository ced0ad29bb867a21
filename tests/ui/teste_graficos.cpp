/*
 * Draws the chart and icon widgets into images and checks them pixel by pixel against the theme
 * colours. Each drawing test sizes the widget, gives it its data, captures it with grab() and only
 * then counts or samples colours, so no window has to be shown. Colours are compared exactly, so
 * the sampled points must stay clear of softened edges.
 */
#include "ui/barra_composicao.h"
#include "ui/card.h"
#include "ui/grafico_barras.h"
#include "ui/icone_circulo.h"
#include "ui/icones.h"

#include <QApplication>
#include <QtTest>

namespace {

// Altura de uma barra: pixels da cor na coluna dada.
int PixelsNaColuna(const QImage& img, int x, TCor cor) {
    // Counts matches over the whole height, contiguous or not. The count equals a bar's height
    // only while nothing else in that column uses the colour.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += DeQColor(img.pixelColor(x, y)) == cor;
    return n;
}

int PixelsNaLinha(const QImage& img, int y, TCor cor) {
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += DeQColor(img.pixelColor(x, y)) == cor;
    return n;
}

} // namespace

class TesteGraficos : public QObject {
    Q_OBJECT

private slots:
    void textoValor_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("1234") << 1234.0 << QStringLiteral("1,2k");
        QTest::newRow("15000") << 15000.0 << QStringLiteral("15,0k");
        // The suffix is chosen before rounding: 999.6 is below 1000, so it rounds to "1000"
        // without the k, while exactly 1000 becomes "1,0k".
        QTest::newRow("999,6 sem k") << 999.6 << QStringLiteral("1000");
        QTest::newRow("1000") << 1000.0 << QStringLiteral("1,0k");
        QTest::newRow("milhão sem milhar") << 1234567.0 << QStringLiteral("1234,6k");
        QTest::newRow("50") << 50.0 << QStringLiteral("50");
    }
    void textoValor() {
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        QCOMPARE(TGraficoBarras::TextoValor(valor), esperado);
    }

    // 50, 100 e 0,5 com A = 170: alturas 85, 170 e o toco de 4; a última barra em destaque.
    void alturasDasBarras() {
        TGraficoBarras g;
        g.resize(300, 220); // Mt 24, base 194: A = 170
        // The largest value takes the full 170, so 50 gives 50 / 100 * 170 = 85. The value 0.5
        // would give 0.85 of a pixel and is raised to the minimum of 4.
        g.Definir({QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar")}, {50, 100, 0.5});
        const QImage img = g.grab().toImage();
        // fenda de 100, barra de 46 centrada: colunas 27..72, 127..172, 227..272
        QCOMPARE(PixelsNaColuna(img, 50, CorPrimariaClara), 85);
        QCOMPARE(PixelsNaColuna(img, 150, CorPrimariaClara), 170);
        QCOMPARE(PixelsNaColuna(img, 250, CorPrimaria), 4);
        QCOMPARE(DeQColor(img.pixelColor(50, 193)), CorPrimariaClara); // apoiada na base
        // The dotted guide also runs along row 194, so column 50 has to fall in a gap between
        // dots.
        QCOMPARE(DeQColor(img.pixelColor(50, 194)), CorSuperficie);
        QCOMPARE(PixelsNaLinha(img, 100, CorPrimariaClara), 46); // só a do meio passa da linha 109
    }

    void seteValoresEmQuatrocentos() {
        TGraficoBarras g;
        g.resize(400, 220);
        // Labels are optional. The last value is also the largest, so its highlighted bar crosses
        // row 150 and is the only one painted in CorPrimaria.
        g.Definir({}, {1, 2, 3, 4, 5, 6, 7});
        const QImage img = g.grab().toImage();
        // fenda de 57, barra de min(46, 31) = 31, começando em (57 - 31) / 2 = 13
        QCOMPARE(PixelsNaLinha(img, 150, CorPrimaria), 31);
        QCOMPARE(DeQColor(img.pixelColor(6 * 57 + 13, 150)), CorPrimaria);
        QCOMPARE(DeQColor(img.pixelColor(6 * 57 + 12, 150)), CorSuperficie);
    }

    void todosZero() {
        TGraficoBarras g;
        g.resize(300, 220);
        // With no value above zero there is no scale to divide by, and neither zero nor -5 gets
        // the 4-pixel stub. There is one label fewer than values.
        g.Definir({QStringLiteral("a"), QStringLiteral("b")}, {0, 0, -5});
        const QImage img = g.grab().toImage();
        QCOMPARE(PixelsNaColuna(img, 50, CorPrimariaClara), 0);
        QCOMPARE(PixelsNaColuna(img, 250, CorPrimaria), 0);
        // as quatro linhas-guia pontilhadas: 24, 80, 137, 194
        for (int y : {24, 80, 137, 194})
            QVERIFY2(PixelsNaLinha(img, y, CorLinha) > 50, qPrintable(QString::number(y)));
        // The guides split 170 in three: 24, 80.67 and 137.33 cut to whole pixels, then 194. An
        // empty row 25 shows that the top one is a single pixel thick.
        QCOMPARE(PixelsNaLinha(img, 25, CorLinha), 0);
        // o rótulo da categoria aparece; o da terceira não existe
        int textoRotulo = 0;
        for (int y = 198; y < 220; ++y)
            for (int x = 0; x < 100; ++x)
                textoRotulo += DeQColor(img.pixelColor(x, y)) != CorSuperficie;
        QVERIFY(textoRotulo > 0);
    }

    void barraComposicao() {
        TCard card;
        card.resize(300, 60);
        // A colour different from CorSuperficie, so the corner checks prove that the bar takes its
        // surroundings from the card.
        card.DefinirCorFundo(0xF9FAFB);
        TBarraComposicao* b = new TBarraComposicao(&card);
        b->setGeometry(10, 10, 200, 12);
        b->Definir({{0, 0xFF0000}, {-3, 0x00FF00}});
        QImage img = b->grab().toImage();
        QCOMPARE(DeQColor(img.pixelColor(100, 6)), CorNeutraSuave); // só a trilha
        QCOMPARE(DeQColor(img.pixelColor(0, 0)), TCor(0xF9FAFB));   // fora da cápsula, o card

        b->Definir({{100, 0xFF0000}});
        img = b->grab().toImage();
        QCOMPARE(PixelsNaLinha(img, 6, CorNeutraSuave), 0); // cem por cento enche a cápsula toda
        QCOMPARE(DeQColor(img.pixelColor(2, 6)), TCor(0xFF0000));
        QCOMPARE(DeQColor(img.pixelColor(197, 6)), TCor(0xFF0000));
        QCOMPARE(DeQColor(img.pixelColor(0, 0)), TCor(0xF9FAFB));

        // The negative part counts as zero: the total is 4, red takes 200 * 1 / 4 = 50 pixels (0
        // to 49) and green starts at 50. Were -1 added, the total would be 3 and the boundary
        // would move to 66.
        b->Definir({{1, 0xFF0000}, {-1, 0x0000FF}, {3, 0x00FF00}});
        img = b->grab().toImage();
        QCOMPARE(DeQColor(img.pixelColor(49, 6)), TCor(0xFF0000));
        QCOMPARE(DeQColor(img.pixelColor(50, 6)), TCor(0x00FF00));
        QCOMPARE(PixelsNaLinha(img, 6, 0x0000FF), 0);
    }

    void iconeCirculo() {
        TCard card;
        card.resize(100, 100);
        TIconeCirculo* i = new TIconeCirculo(&card);
        i->move(10, 10);
        i->Glifo = Glifo(0xE8C7);
        QCOMPARE(i->size(), QSize(44, 44));
        const QImage img = i->grab().toImage();
        QCOMPARE(DeQColor(img.pixelColor(22, 3)), CorPrimariaSuave);
        QCOMPARE(DeQColor(img.pixelColor(0, 0)), CorSuperficie); // fora do canto, o card
        QVERIFY(PixelsNaLinha(img, 22, CorPrimaria) > 0);
        // Qt then delivers the mouse to the widget underneath, so the icon does not block clicks
        // on the card.
        QVERIFY(i->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

QTEST_MAIN(TesteGraficos)
#include "teste_graficos.moc"
