// As fontes do processo: com a regra aplicada antes da primeira fonte, o Qt desenha os ícones com a
// Material Icons em TTF, não com a cópia em WOFF2 que o pacote também instala.
#include "ui/desenho.h"
#include "ui/fontes.h"
#include "ui/icones.h"
#include "ui/tema.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Os arquivos de fonte que o FreeType abriu ficam mapeados na memória do processo.
QStringList FontesMapeadas() {
    QFile mapas(QStringLiteral("/proc/self/maps"));
    QStringList arquivos;
    if (!mapas.open(QIODevice::ReadOnly)) return arquivos;
    for (const QByteArray& linha : mapas.readAll().split('\n')) {
        const qsizetype i = linha.indexOf("/usr/share/fonts/");
        if (i < 0) continue;
        const QString arquivo = QString::fromUtf8(linha.mid(i));
        if (!arquivos.contains(arquivo)) arquivos << arquivo;
    }
    return arquivos;
}

} // namespace

class TesteFontes : public QObject {
    Q_OBJECT
private slots:
    // Um ícone e um texto desenhados: as fontes continuam as mesmas famílias, e o que foi aberto
    // para desenhá-las não é fonte web.
    void iconesSemFonteWeb() {
        QVERIFY2(QFontDatabase::hasFamily(FonteIcones()), "fonte de ícones não instalada");
        QVERIFY2(QFontDatabase::hasFamily(FonteTexto()), "fonte de texto não instalada");
        QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            DesenharIcone(p, QRect(0, 0, 32, 32), Glifo(0xE721), CorTexto, 16);
            AplicarFonte(p, 10, CorTexto, false);
            p.drawText(QRect(0, 32, 64, 32), QStringLiteral("Pedidos"));
        }
        bool desenhou = false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                desenhou |= img.pixel(x, y) != QColor(Qt::white).rgb();
        QVERIFY2(desenhou, "o ícone não apareceu");
        const QStringList abertas = FontesMapeadas();
        bool icones = false;
        for (const QString& arquivo : abertas) {
            QVERIFY2(!arquivo.endsWith(QLatin1String(".woff")) && !arquivo.endsWith(QLatin1String(".woff2")),
                     qPrintable(arquivo));
            icones |= arquivo.contains(QLatin1String("MaterialIcons"));
        }
        QVERIFY2(icones, qPrintable(abertas.join(QLatin1Char(' '))));
    }
};

// Como o programa: a leitura corre enquanto o QApplication é criado e vale antes da primeira fonte.
int main(int argc, char** argv) {
    TFontesDoProcesso fontes;
    QApplication app(argc, argv);
    fontes.Aplicar();
    TesteFontes teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "teste_fontes.moc"
