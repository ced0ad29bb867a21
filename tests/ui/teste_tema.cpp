/*
 * Checks the drawing layer in two ways: pure functions (DPI scaling, colour mixing, status
 * colours) run over data tables, and painting functions draw into small in-memory images whose
 * pixels are then read back. Imagem supplies a canvas of known background and Pixel returns one
 * point in the same colour type the drawing code takes, so a test can tell painted, border and
 * untouched areas apart. Painters live in inner blocks, or are ended by hand, before the pixels
 * are read. The icon test also depends on the fonts installed on the machine.
 */
#include "ui/desenho.h"
#include "ui/icones.h"
#include "ui/tema.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The default background has three different channel values and is neither white nor black, so a
// pixel the drawing left alone can't be mistaken for fill or stroke. The format has no alpha, so
// blended edges are stored as final colours.
QImage Imagem(int w, int h, TCor fundo = 0x123456) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(ParaQColor(fundo));
    return img;
}

TCor Pixel(const QImage& img, int x, int y) {
    return DeQColor(img.pixelColor(x, y));
}

} // namespace

class TesteTema : public QObject {
    Q_OBJECT

private slots:
    void escalaDpi_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("esperado");
        QTest::newRow("38 a 96") << 38 << 96 << 38;
        QTest::newRow("38 a 144") << 38 << 144 << 57;
        // 3 × 120 / 96 = 3.75, which goes up to 4. The next rows fix the ties: 2.5 becomes 3 and
        // -2.5 becomes -3, so halves move away from zero on both sides.
        QTest::newRow("3 a 120 (3,75)") << 3 << 120 << 4;
        QTest::newRow("2 a 120 (2,5 sobe)") << 2 << 120 << 3;
        QTest::newRow("-2 a 120 (meio longe do zero)") << -2 << 120 << -3;
        QTest::newRow("1 a 120 (1,25 desce)") << 1 << 120 << 1;
        // 100000000 × 144 is 14400000000, beyond a 32-bit int, while the result after dividing by
        // 96 fits again. The multiplication therefore has to be done in a wider type.
        QTest::newRow("produto passa de 32 bits") << 100000000 << 144 << 150000000;
    }
    void escalaDpi() {
        QFETCH(int, n);
        QFETCH(int, dpi);
        QFETCH(int, esperado);
        QCOMPARE(EscalaDpi(n, dpi), esperado);
    }

    void misturarCor_data() {
        QTest::addColumn<uint>("a");
        QTest::addColumn<uint>("b");
        QTest::addColumn<double>("t");
        QTest::addColumn<uint>("esperado");
        // Worked per channel with 88% of the colour kept: 3 gives 2.64 → 3, 154 gives 135.52 → 136
        // (0x88), 78 gives 68.64 → 69 (0x45).
        QTest::newRow("sucesso 12% para o preto") << 0x039A4Eu << 0x000000u << 0.12 << 0x038845u;
        // Ties here go to the even neighbour, unlike in EscalaDpi: 2.5 becomes 2 in this row and
        // 3.5 becomes 4 in the next. Sharing one rounding routine between the two functions would
        // break one of the tables.
        QTest::newRow("meio para o par, desce") << 0x000000u << 0x050505u << 0.5 << 0x020202u;
        QTest::newRow("meio para o par, sobe") << 0x000000u << 0x070707u << 0.5 << 0x040404u;
        QTest::newRow("canais independentes") << 0xFF0000u << 0x0000FFu << 0.25 << 0xBF0040u;
        QTest::newRow("t = 0") << 0x4F46E5u << 0xFFFFFFu << 0.0 << 0x4F46E5u;
        QTest::newRow("t = 1") << 0x4F46E5u << 0xFFFFFFu << 1.0 << 0xFFFFFFu;
    }
    void misturarCor() {
        QFETCH(uint, a);
        QFETCH(uint, b);
        QFETCH(double, t);
        QFETCH(uint, esperado);
        QCOMPARE(MisturarCor(a, b, t), TCor(esperado));
    }

    void corArgb() {
        QCOMPARE(CorArgb(0x4F46E5, 0x80), 0x804F46E5u);
        QCOMPARE(CorArgb(0xFFFFFF, 255), 0xFFFFFFFFu);
        // White is the highest plain colour, so it is the one tested against the "no colour"
        // marker: asking for white must still paint.
        QVERIFY(EhNenhuma(CorNenhuma));
        QVERIFY(!EhNenhuma(0xFFFFFF));
    }

    void coresStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<uint>("fundo");
        QTest::addColumn<uint>("texto");
        QTest::newRow("pago") << QStringLiteral("pago") << 0xECFDF3u << 0x039A4Eu;
        QTest::newRow("PaGo") << QStringLiteral("PaGo") << 0xECFDF3u << 0x039A4Eu;
        // The whole text has to match, not just its start. An unknown status falls back to the
        // same grey pair that Rascunho gets, and so does "pago " with a trailing space, because
        // nothing is trimmed.
        QTest::newRow("pago e outra palavra") << QStringLiteral("pago parcial") << 0xF2F4F7u << 0x4F5B68u;
        QTest::newRow("EM PRODUÇÃO") << QStringLiteral("EM PRODUÇÃO") << 0xEFF8FFu << 0x176FD4u;
        // Same pair as the accented upper-case row above: case and accents don't count in the
        // comparison.
        QTest::newRow("em producao") << QStringLiteral("em producao") << 0xEFF8FFu << 0x176FD4u;
        QTest::newRow("Pronto") << QStringLiteral("Pronto") << 0xF0FDFAu << 0x0D8D88u;
        QTest::newRow("Atrasado") << QStringLiteral("Atrasado") << 0xFEF3F2u << 0xD92D2Du;
        QTest::newRow("Vence hoje") << QStringLiteral("Vence hoje") << 0xFFFAEBu << 0xDC6C0Cu;
        QTest::newRow("PÓS-PROCESSAMENTO") << QStringLiteral("PÓS-PROCESSAMENTO") << 0xF4F3FFu << 0x6B41D9u;
        QTest::newRow("Rascunho") << QStringLiteral("Rascunho") << 0xF2F4F7u << 0x4F5B68u;
        QTest::newRow("espaço a mais") << QStringLiteral("pago ") << 0xF2F4F7u << 0x4F5B68u;
    }
    void coresStatus() {
        QFETCH(QString, status);
        QFETCH(uint, fundo);
        QFETCH(uint, texto);
        const TCoresStatus c = CoresStatus(status);
        QCOMPARE(c.Fundo, TCor(fundo));
        QCOMPARE(c.Texto, TCor(texto));
    }

    // Sem borda o preenchimento chega às bordas; com borda de 1 o traço fica todo dentro.
    void retArredondadoBordas() {
        QImage img = Imagem(40, 20);
        {
            // The block destroys the painter before the image is read, and before img receives a
            // new image further down; a QImage must not be replaced while a painter is active on
            // it.
            QPainter p(&img);
            DesenharRetArredondado(p, QRect(5, 5, 30, 10), 0, 0xFFFFFF, CorNenhuma);
        }
        QCOMPARE(Pixel(img, 5, 5), TCor(0xFFFFFF)); // canto quadrado com raio 0
        // A QRect at 5 with width 30 and height 10 covers x 5 to 34 and y 5 to 14, so this is its
        // last pixel and x = 35 is already outside.
        QCOMPARE(Pixel(img, 34, 14), TCor(0xFFFFFF));
        QCOMPARE(Pixel(img, 4, 10), TCor(0x123456)); // nada fora
        QCOMPARE(Pixel(img, 35, 10), TCor(0x123456));

        img = Imagem(40, 20);
        {
            QPainter p(&img);
            DesenharRetArredondado(p, QRect(5, 5, 30, 10), 0, 0xFFFFFF, 0x000000);
        }
        QCOMPARE(Pixel(img, 5, 10), TCor(0x000000)); // traço exatamente na primeira coluna
        QCOMPARE(Pixel(img, 34, 10), TCor(0x000000));
        QCOMPARE(Pixel(img, 20, 5), TCor(0x000000));
        QCOMPARE(Pixel(img, 6, 10), TCor(0xFFFFFF)); // fundo por dentro
        QCOMPARE(Pixel(img, 4, 10), TCor(0x123456)); // nada vaza
        QCOMPARE(Pixel(img, 20, 15), TCor(0x123456));
    }

    // Raio maior que meia altura vira cápsula: os cantos ficam de fora, as pontas no meio dentro.
    void retArredondadoCapsula() {
        QImage img = Imagem(60, 20);
        {
            QPainter p(&img);
            // The radius asked for is 40, but half the height is 10. The effective radius has to
            // be limited to 10, otherwise the end arcs would not meet the straight sides.
            DesenharRetArredondado(p, QRect(0, 0, 60, 20), 40, 0xFFFFFF, CorNenhuma);
        }
        QCOMPARE(Pixel(img, 1, 1), TCor(0x123456));
        QCOMPARE(Pixel(img, 58, 18), TCor(0x123456));
        QCOMPARE(Pixel(img, 2, 10), TCor(0xFFFFFF));
        QCOMPARE(Pixel(img, 57, 9), TCor(0xFFFFFF));
        QCOMPARE(Pixel(img, 30, 0), TCor(0xFFFFFF));
        // raio 10: o pixel (1, 2) fica todo fora do quarto de círculo de centro (10, 10)
        QCOMPARE(Pixel(img, 1, 2), TCor(0x123456));
    }

    void textoComEComercial() {
        QImage img = Imagem(60, 30, 0xFFFFFF);
        {
            QPainter p(&img);
            AplicarFonte(p, 14, 0x000000, false);
            // Text drawing routines commonly take & as a shortcut-key prefix and swallow it. A
            // lone & shows the difference, since the image would then stay blank.
            DesenharTexto(p, img.rect(), QStringLiteral("&"), dtLinhaUnica | dtCentroH | dtCentroV);
        }
        int escuros = 0;
        // Counts pixels darker than mid-grey instead of comparing a shape, so the test does not
        // depend on how the font rasterises the character.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                escuros += qGray(img.pixel(x, y)) < 128;
        QVERIFY2(escuros > 10, "o & sozinho precisa aparecer");
    }

    void iconeVazioNaoMexeNaFonte() {
        QImage img = Imagem(40, 40, 0xFFFFFF);
        QPainter p(&img);
        AplicarFonte(p, 9, 0x101828, true);
        // The painter stays active through both calls because its state is what gets compared. The
        // empty glyph must leave the font as it was, and the real one must put back both font and
        // pen after drawing in red.
        const QFont antes = p.font();
        DesenharIcone(p, img.rect(), QString(), 0xFF0000, 20);
        QCOMPARE(p.font(), antes);
        DesenharIcone(p, img.rect(), Glifo(0xE721), 0xFF0000, 20);
        QCOMPARE(p.font(), antes);
        QCOMPARE(DeQColor(p.pen().color()), TCor(0x101828));
        p.end();
        // a lupa aparece em vermelho, perto do centro
        bool vermelho = false;
        // A size-20 icon centred in 40 × 40 occupies 10 to 29. One pixel of pure red is enough, as
        // antialiased edges blend with the white.
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x)
                vermelho |= Pixel(img, x, y) == 0xFF0000;
        QVERIFY(vermelho);
    }

    // Todo código que as telas usam tem glifo, e o glifo existe na fonte instalada.
    void tabelaDeIcones() {
        // Qt silently substitutes another font when a family is missing, so the families are
        // checked first, and the raw font's own family name is compared afterwards.
        QVERIFY2(QFontDatabase::hasFamily(FonteIcones()), "fonte de ícones não instalada");
        QVERIFY2(QFontDatabase::hasFamily(FonteTexto()), "fonte de texto não instalada");
        const QRawFont bruta = QRawFont::fromFont(QFont(FonteIcones()));
        QVERIFY(bruta.isValid());
        QCOMPARE(bruta.familyName(), FonteIcones());
        const char16_t usados[] = {0xE70F, 0xE710, 0xE711, 0xE713, 0xE716, 0xE721, 0xE724, 0xE72A, 0xE72C,
                                   0xE73E, 0xE749, 0xE74D, 0xE74E, 0xE77B, 0xE790, 0xE7B8, 0xE7BF, 0xE80F,
                                   0xE823, 0xE825, 0xE896, 0xE8A5, 0xE8B7, 0xE8BD, 0xE8C7, 0xE8C8, 0xE8E5,
                                   0xE8EF, 0xE90F, 0xE946, 0xED14, 0xE7A7, 0xE7ED, 0xE9D2, 0xEA8F};
        for (char16_t c : usados) {
            const QString g = GlifoNaFonte(Glifo(c));
            // Getting the same character back means the code has no entry in the table; the line
            // after it asks whether the font really holds the translated character.
            QVERIFY2(g != Glifo(c), qPrintable(QString::number(c, 16)));
            QVERIFY2(bruta.supportsCharacter(g.at(0)), qPrintable(QString::number(c, 16)));
        }
        // O nome anotado de cada glifo confere com a lista de nomes da própria fonte, quando instalada.
        QFile nomes(QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
        // The skip comes after the glyph checks, so those still run on machines without the name
        // list.
        if (!nomes.open(QIODevice::ReadOnly)) QSKIP("lista de nomes da Material Icons ausente");
        const QString texto = QString::fromUtf8(nomes.readAll());
        for (const TIconeMapeado& m : TabelaIcones()) {
            // Builds a pattern for one line of the list, a quoted name followed by its code in
            // hexadecimal, which is why the capture is converted in base 16.
            const QRegularExpression re(QStringLiteral("\"%1\": ([0-9a-f]+)").arg(QLatin1String(m.Nome)));
            const auto achado = re.match(texto);
            QVERIFY2(achado.hasMatch(), m.Nome);
            QCOMPARE(achado.captured(1).toUInt(nullptr, 16), uint(m.Material));
        }
    }

    void pilulaDeStatus() {
        QImage img = Imagem(200, 40, 0xFFFFFF);
        {
            QPainter p(&img);
            DesenharStatus(p, 10, QRect(0, 0, 200, 40), QString(), false);
        }
        QCOMPARE(img, Imagem(200, 40, 0xFFFFFF)); // texto vazio: nada, nem pílula vazia

        {
            QPainter p(&img);
            DesenharStatus(p, 10, QRect(0, 0, 200, 40), QStringLiteral("Pago"), false);
        }
        // pílula de 22 centrada na altura: topo em 9; ponto de 6 em x 18..24, y 17..23
        QCOMPARE(Pixel(img, 21, 20), TCor(0x039A4E));
        QCOMPARE(Pixel(img, 15, 20), TCor(0xECFDF3));
        QCOMPARE(Pixel(img, 40, 9), TCor(0xECFDF3)); // borda de cima, trecho reto
        // (40 - 22) / 2 puts the top at 9, so row 8 is the first one above the pill and must stay
        // white.
        QCOMPARE(Pixel(img, 40, 8), TCor(0xFFFFFF));
        QCOMPARE(Pixel(img, 10, 9), TCor(0xFFFFFF)); // canto redondo
        QCOMPARE(Pixel(img, 9, 20), TCor(0xFFFFFF));
    }

    void pilulaCentralizada() {
        QImage img = Imagem(300, 40, 0xFFFFFF);
        {
            QPainter p(&img);
            DesenharStatus(p, 0, QRect(0, 0, 300, 40), QStringLiteral("Cancelado"), true);
        }
        int esq = -1, dir = -1;
        // Row 20 crosses the pill at mid-height, away from the rounded corners, so the first and
        // last non-white pixels are its true left and right ends.
        for (int x = 0; x < 300; ++x)
            if (Pixel(img, x, 20) != 0xFFFFFF) {
                if (esq < 0) esq = x;
                dir = x;
            }
        // Fails as well when nothing was drawn, because esq then stays at -1.
        QVERIFY(esq > 0);
        // The left margin is esq and the right one 299 - dir. They may differ by one: a pill 101
        // wide leaves 199 pixels, split 99 and 100.
        QVERIFY(qAbs(esq - (299 - dir)) <= 1);
    }

    void logo() {
        QImage img = Imagem(80, 80, 0xFFFFFF);
        {
            QPainter p(&img);
            DesenharLogo(p, 10, 10, 60);
        }
        // One sample well inside each face of the cube, so antialiased edges don't matter; the
        // last one is in the corner of the 60 × 60 square, which the cube does not reach.
        QCOMPARE(Pixel(img, 40, 25), TCor(0xA5B4FC)); // topo
        QCOMPARE(Pixel(img, 25, 50), TCor(0x6366F1)); // esquerda
        QCOMPARE(Pixel(img, 55, 50), TCor(0x4338CA)); // direita
        QCOMPARE(Pixel(img, 12, 12), TCor(0xFFFFFF)); // fora do cubo
    }
};

// Creates the GUI application object that fonts and text drawing need. The .moc include goes with
// it because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TesteTema)
#include "teste_tema.moc"
