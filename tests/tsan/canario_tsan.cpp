// Canário do make tsan: uma corrida de verdade, do jeito que o nosso código poderia errar — uma QThread
// e a thread principal (num slot do laço de eventos do Qt) mexendo no mesmo contador sem trava. Com a
// configuração do make tsan (tests/tsan.supp e ignore_noninstrumented_modules), o ThreadSanitizer tem de
// acusá-la: se uma opção ou supressão larga demais um dia deixar o TSan cego para o nosso código, este
// teste falha.
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {
int g_contador = 0;
// Relaxado de propósito: não cria ordem entre as threads para o TSan, só garante que a outra já
// começou quando a principal mexe no contador (senão o wait() da principal e a trava do início da
// outra podiam, numa execução, pôr tudo em ordem e esconder a corrida).
std::atomic<bool> g_comecou{false};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QThread* outra = QThread::create([] {
        g_comecou.store(true, std::memory_order_relaxed);
        for (int i = 0; i < 1000; ++i)
            ++g_contador;
    });
    QTimer::singleShot(0, &app, [&] {
        outra->start();
        while (!g_comecou.load(std::memory_order_relaxed))
            QThread::yieldCurrentThread();
        for (int i = 0; i < 1000; ++i)
            ++g_contador;
        outra->wait();
        app.quit();
    });
    app.exec();
    delete outra;
    std::printf("contador: %d\n", g_contador);
    return 0;
}
