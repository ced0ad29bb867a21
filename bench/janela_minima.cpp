// A referência da partida: o menor programa Qt que abre uma janela do tamanho da principal, a mostra,
// a pinta e a grava, sem nada do Filavanto. Uso: janela_minima ARQUIVO.bmp
// Grava como as capturas do programa: na plataforma offscreen, os pixels já pintados da janela.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(1360, 860);
    w.show();
    QApplication::processEvents();
    const QPixmap imagem =
        QGuiApplication::platformName() == QLatin1String("offscreen") && w.devicePixelRatioF() == 1.0
            ? w.screen()->grabWindow(w.winId())
            : w.grab();
    return argc > 1 && imagem.save(QString::fromLocal8Bit(argv[1]), "BMP") ? 0 : 1;
}
