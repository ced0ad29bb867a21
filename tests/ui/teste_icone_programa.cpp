// O ícone do programa: o SVG escalável do pacote é o mesmo desenho dos PNG e da janela. Um leitor de
// SVG independente (rsvg-convert) desenha o SVG, e a imagem tem de bater com a do QPainter.
#include "tests/suporte/ambiente.h"
#include "ui/icone_programa.h"
#include "ui/tema.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fração dos pixels em que algum canal (com a transparência) difere mais que `tolerancia`.
double FracaoDiferente(const QImage& a, const QImage& b, int tolerancia) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 diferentes = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (d > tolerancia) ++diferentes;
        }
    return double(diferentes) / (double(x.width()) * x.height());
}

} // namespace

class TesteIconePrograma : public QObject {
    Q_OBJECT

private slots:
    void svg_igual_ao_png_data() {
        QTest::addColumn<int>("lado");
        for (int lado : {16, 48, 256, 512})
            QTest::newRow(qPrintable(QString::number(lado))) << lado;
    }
    void svg_igual_ao_png() {
        QFETCH(int, lado);
        QTemporaryDir pasta;
        const QString svg = pasta.filePath(QStringLiteral("icone.svg"));
        const QString png = pasta.filePath(QStringLiteral("icone.png"));
        QFile f(svg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(IconeProgramaSvg(lado).toUtf8());
        f.close();
        QProcess rsvg;
        rsvg.start(QStringLiteral("rsvg-convert"),
                   {QStringLiteral("-w"), QString::number(lado), QStringLiteral("-h"), QString::number(lado),
                    QStringLiteral("-o"), png, svg});
        QVERIFY2(rsvg.waitForFinished(30000) && rsvg.exitCode() == 0,
                 rsvg.readAllStandardError().constData());

        const QImage desenhado = DesenharIconePrograma(lado);
        const QImage lido(png);
        QCOMPARE(lido.size(), desenhado.size());
        // Só a suavização das bordas pode diferir de um desenhista para o outro.
        const double fracao = FracaoDiferente(desenhado, lido, 48);
        QVERIFY2(fracao < 0.01, qPrintable(QString::number(fracao * 100) + QStringLiteral("%")));
        // E o desenho não é vazio: o centro é do cubo, não do fundo, e o canto do quadrado é arredondado.
        QVERIFY(QColor(desenhado.pixel(lado / 2, lado / 2)) != ParaQColor(CorMenu));
        QVERIFY(qAlpha(desenhado.pixel(0, 0)) < 128);
    }
};

QTEST_MAIN(TesteIconePrograma)
#include "teste_icone_programa.moc"
