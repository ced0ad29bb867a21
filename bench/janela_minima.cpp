// A referência da partida: o menor programa Qt que abre uma janela do tamanho da principal, a mostra,
// a pinta e a grava, sem nada do Filavanto. Uso: janela_minima ARQUIVO.bmp
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(1360, 860);
    w.show();
    QApplication::processEvents();
    return argc > 1 && w.grab().save(QString::fromLocal8Bit(argv[1]), "BMP") ? 0 : 1;
}
