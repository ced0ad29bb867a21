#include "platform/tarefas.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QThread>

namespace {

QMutex g_trava;
QSet<QThread*> g_threads;
bool g_encerramentoRegistrado = false;

// Ao fechar o QCoreApplication: as tarefas que ainda rodam são interrompidas (o laço de rede delas
// termina e o download apaga o arquivo pela metade) e aguardadas, para que nenhuma thread fique
// solta depois do fim do programa.
void EncerrarTarefas() {
    QSet<QThread*> threads;
    {
        QMutexLocker bloqueio(&g_trava);
        threads.swap(g_threads);
        g_encerramentoRegistrado = false;
    }
    for (QThread* t : threads) {
        t->requestInterruption();
        t->exit();
    }
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
}

} // namespace

void IniciarTarefa(std::function<void()> trabalho, const char* nome) {
    QThread* t = QThread::create(std::move(trabalho));
    t->setObjectName(QString::fromLatin1(nome));
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    QObject::connect(t, &QObject::destroyed, [t] {
        QMutexLocker bloqueio(&g_trava);
        g_threads.remove(t);
    });
    {
        QMutexLocker bloqueio(&g_trava);
        g_threads.insert(t);
        if (!g_encerramentoRegistrado) {
            qAddPostRoutine(EncerrarTarefas);
            g_encerramentoRegistrado = true;
        }
    }
    t->start();
}

void AguardarTarefas() {
    // Uma tarefa só é liberada pelo laço de eventos desta thread, que não roda aqui dentro.
    QSet<QThread*> threads;
    {
        QMutexLocker bloqueio(&g_trava);
        threads = g_threads;
    }
    for (QThread* t : std::as_const(threads))
        t->wait();
}

void PostarNaInterface(std::function<void()> chamada) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(chamada), Qt::QueuedConnection);
}

bool TarefaInterrompida() {
    return QThread::currentThread()->isInterruptionRequested();
}
