#include "platform/instalador.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString ExtensaoExecutavel() {
#if defined(Q_OS_WIN)
    return QStringLiteral(".exe");
#else
    return QString();
#endif
}

bool IniciarExecutavel(const QString& arquivo, const QStringList& argumentos) {
    const QFileInfo info(arquivo);
    if (!info.isFile()) return false;
#if !defined(Q_OS_WIN)
    // O download cria o arquivo só para o dono e sem execução; o bit vem aqui, também só para o dono.
    QFile f(info.absoluteFilePath());
    if (!f.setPermissions(f.permissions() | QFileDevice::ReadOwner | QFileDevice::ExeOwner)) return false;
#endif
    // Caminho absoluto: nada de procurar o programa no PATH.
    return QProcess::startDetached(info.absoluteFilePath(), argumentos);
}
