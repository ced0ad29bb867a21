/*
 * Routes messages, questions, file opening, clipboard, cursor and sound requests to one installed
 * interface, or to the console one when none is installed. The free functions look the interface
 * up again on each call, so a replacement takes effect from the next request. The installed
 * pointer is not owned: its object has to stay alive until another one, or nullptr, is installed
 * in its place.
 */
#include "platform/sistema.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <atomic>
#include <cstdio>

namespace {

// Applied separately to the start and to the finish, so one copier can hold the caller for about
// 10 seconds before the next is tried.
constexpr int kEsperaCopiaMs = 5000;

// Sem janela, a área de transferência é a da sessão gráfica, por um programa dela: wl-copy no
// Wayland, xclip no X. Os dois leem o texto da entrada e deixam um processo servindo a cópia; a
// saída dele vai para o nulo, para não segurar a nossa.
bool CopiarPelaSessao(const QString& texto) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    (void)texto;
    return false;
#else
    struct TCopiador {
        const char* Sessao; // a variável que diz que a sessão existe
        QString Programa;
        QStringList Argumentos;
    };
    const TCopiador copiadores[] = {
        {"WAYLAND_DISPLAY", QStringLiteral("wl-copy"), {}},
        {"DISPLAY", QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")}},
    };
    // The order matters when both variables are set: xclip gets its turn only if wl-copy is
    // missing, does not start, times out or exits with an error.
    for (const TCopiador& c : copiadores) {
        if (qEnvironmentVariableIsEmpty(c.Sessao)) continue;
        const QString programa = QStandardPaths::findExecutable(c.Programa);
        if (programa.isEmpty()) continue;
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(programa, c.Argumentos);
        if (!p.waitForStarted(kEsperaCopiaMs)) continue;
        p.write(texto.toUtf8());
        // The copier reads until end of input; with the channel left open it would keep waiting
        // and the wait below would run to its limit.
        p.closeWriteChannel();
        if (!p.waitForFinished(kEsperaCopiaMs)) {
            p.kill();
            // Waits for the killed process to end, so that p is not destroyed with it still
            // running.
            p.waitForFinished();
            continue;
        }
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    }
    return false;
#endif
}

class TInterfaceConsole final : public TInterfaceSistema {
public:
    void Mensagem(TTipoMensagem, const QString& texto) override {
        QTextStream err(stderr);
        err << texto << Qt::endl;
    }
    bool Perguntar(const QString& texto) override {
        QTextStream err(stderr);
        err << texto << QStringLiteral(" [não]") << Qt::endl;
        // No input is read: the answer is fixed, and the text printed above shows it.
        return false;
    }
    void Abrir(const QString& caminho) override {
        // Lista de argumentos, nunca uma linha de shell: o caminho não vira comando.
#if defined(Q_OS_WIN)
        QProcess::startDetached(QStringLiteral("explorer.exe"), {caminho});
#elif defined(Q_OS_MACOS)
        QProcess::startDetached(QStringLiteral("open"), {caminho});
#else
        QProcess::startDetached(QStringLiteral("xdg-open"), {caminho});
#endif
    }
    bool CopiarTexto(const QString& texto) override {
        return CopiarPelaSessao(texto);
    }
    void CursorOcupado(bool) override {}
    void Bipe() override {}
};

std::atomic<TInterfaceSistema*> g_interface{nullptr};

} // namespace

TInterfaceSistema& InterfaceConsole() {
    // Built on first use and kept until the program ends, so the reference returned stays valid
    // while others hold it.
    static TInterfaceConsole console;
    return console;
}

void InstalarInterfaceSistema(TInterfaceSistema* interface) {
    g_interface.store(interface);
}

TInterfaceSistema& InterfaceSistema() {
    TInterfaceSistema* atual = g_interface.load();
    // The pointer is loaded once, so the null test and the dereference see the same value even if
    // another thread installs an interface in between.
    return atual ? *atual : InterfaceConsole();
}

void MostrarInfo(const QString& texto) {
    InterfaceSistema().Mensagem(TTipoMensagem::tmInfo, texto);
}
void MostrarAviso(const QString& texto) {
    InterfaceSistema().Mensagem(TTipoMensagem::tmAviso, texto);
}
void MostrarErro(const QString& texto) {
    InterfaceSistema().Mensagem(TTipoMensagem::tmErro, texto);
}
bool Perguntar(const QString& texto) {
    return InterfaceSistema().Perguntar(texto);
}
void AbrirNoSistema(const QString& caminho) {
    InterfaceSistema().Abrir(caminho);
}
bool CopiarParaAreaTransferencia(const QString& texto) {
    return InterfaceSistema().CopiarTexto(texto);
}
void TocarAviso() {
    InterfaceSistema().Bipe();
}
QString EscolherArquivo(const TEscolhaArquivo& escolha) {
    return InterfaceSistema().EscolherArquivo(escolha);
}

// Calls are not merged: two nested objects send true, true, false, false, and an interface has to
// count them to keep the cursor until the outer one ends.
TCursorOcupado::TCursorOcupado() {
    InterfaceSistema().CursorOcupado(true);
}
// The interface is looked up again here, so if it was replaced during the object's life, the new
// one receives this false without the matching true.
TCursorOcupado::~TCursorOcupado() {
    InterfaceSistema().CursorOcupado(false);
}
