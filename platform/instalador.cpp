/*
 * Chooses at compile time how a downloaded installer is launched: on Windows it runs directly,
 * elsewhere it goes to a helper located relative to the program's folder. Both routes end in a
 * detached start, so true means only that a process was launched, not that the installation
 * succeeded.
 */
#include "platform/instalador.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString ExtensaoInstalador() {
#if defined(Q_OS_WIN)
    return QStringLiteral(".exe");
#else
    return QStringLiteral(".deb");
#endif
}

bool EntregarInstalador(const QString& arquivo, const TInstaladorEsperado& esperado,
                        const QStringList& argumentosWindows) {
#if defined(Q_OS_WIN)
    (void)esperado;
    return IniciarExecutavel(arquivo, argumentosWindows);
#else
    (void)argumentosWindows;
    // Needs a live QCoreApplication, since the helper's location derives from the running
    // executable's folder.
    return IniciarAjudanteInstalacao(AjudanteInstalacao(QCoreApplication::applicationDirPath()), arquivo,
                                     esperado);
#endif
}

bool IniciarExecutavel(const QString& arquivo, const QStringList& argumentos) {
    const QFileInfo info(arquivo);
    if (!info.isFile()) return false;
#if !defined(Q_OS_WIN)
    // O download cria o arquivo só para o dono e sem execução; o bit vem aqui, também só para o dono.
    QFile f(info.absoluteFilePath());
    // setPermissions replaces the whole set, so the current bits are merged in to keep them.
    if (!f.setPermissions(f.permissions() | QFileDevice::ReadOwner | QFileDevice::ExeOwner)) return false;
#endif
    // Caminho absoluto: nada de procurar o programa no PATH.
    return QProcess::startDetached(info.absoluteFilePath(), argumentos);
}

QString AjudanteInstalacao(const QString& pastaPrograma) {
    // cleanPath resolves ".." textually, without touching the disk: "/opt/x/bin" gives
    // "/opt/x/lib/filavanto/filavanto-atualizar", whether or not it exists.
    return QDir::cleanPath(pastaPrograma + QStringLiteral("/../lib/filavanto/filavanto-atualizar"));
}

bool IniciarAjudanteInstalacao(const QString& ajudante, const QString& arquivo,
                               const TInstaladorEsperado& esperado) {
    const QFileInfo pacote(arquivo);
    if (!pacote.isFile() || !QFileInfo(ajudante).isExecutable()) return false;
    // Each option is followed by its value; the package comes last, without an option name.
    const QStringList argumentos = {
        QStringLiteral("--pid"),      QString::number(QCoreApplication::applicationPid()),
        QStringLiteral("--programa"), QCoreApplication::applicationFilePath(),
        QStringLiteral("--sha256"),   esperado.Sha256,
        QStringLiteral("--versao"),   esperado.Versao,
        pacote.absoluteFilePath()};
    return QProcess::startDetached(ajudante, argumentos);
}
