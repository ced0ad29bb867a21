#include "platform/sistema.h"

#include <QProcess>
#include <QTextStream>
#include <QUrl>

#include <atomic>
#include <cstdio>

namespace {

class TInterfaceConsole final : public TInterfaceSistema {
public:
    void Mensagem(TTipoMensagem, const QString& texto) override {
        QTextStream err(stderr);
        err << texto << Qt::endl;
    }
    bool Perguntar(const QString& texto) override {
        QTextStream err(stderr);
        err << texto << QStringLiteral(" [não]") << Qt::endl;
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
    void CopiarTexto(const QString&) override {}
    void CursorOcupado(bool) override {}
    void Bipe() override {}
};

std::atomic<TInterfaceSistema*> g_interface{nullptr};

} // namespace

TInterfaceSistema& InterfaceConsole() {
    static TInterfaceConsole console;
    return console;
}

void InstalarInterfaceSistema(TInterfaceSistema* interface) {
    g_interface.store(interface);
}

TInterfaceSistema& InterfaceSistema() {
    TInterfaceSistema* atual = g_interface.load();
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
void CopiarParaAreaTransferencia(const QString& texto) {
    InterfaceSistema().CopiarTexto(texto);
}
void TocarAviso() {
    InterfaceSistema().Bipe();
}

TCursorOcupado::TCursorOcupado() {
    InterfaceSistema().CursorOcupado(true);
}
TCursorOcupado::~TCursorOcupado() {
    InterfaceSistema().CursorOcupado(false);
}
