#include "app/galeria.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const qsizetype i = args.indexOf(QStringLiteral("--galeria"));
    if (i >= 0) {
        if (i + 1 >= args.size()) {
            QTextStream(stderr) << QStringLiteral("uso: filavanto --galeria ARQUIVO.png\n");
            return 2;
        }
        return GerarGaleria(args.at(i + 1));
    }
    // A partida normal (instância única, abertura, janela principal) ainda não está aqui.
    QTextStream(stderr) << QStringLiteral("uso: filavanto --galeria ARQUIVO.png\n");
    return 2;
}
