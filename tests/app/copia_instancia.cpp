// Uma cópia mínima do programa para a corrida da cópia única: diz se foi a primeira ou a segunda.
// A primeira espera o pedido de ativação da outra (ou 5 s) e sai; a segunda sai logo depois de pedir.
#include "platform/instancia.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    TInstanciaUnica instancia(QString::fromLocal8Bit(argv[1]));
    if (!instancia.Primeira()) {
        std::puts("segunda");
        return 0;
    }
    std::puts("primeira");
    std::fflush(stdout);
    instancia.AoAtivar([] { QCoreApplication::quit(); });
    QTimer::singleShot(5000, &app, &QCoreApplication::quit);
    return app.exec();
}
