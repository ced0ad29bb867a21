/*
 * Works out the user's folders for data, cache and documents, creating them on request from a base
 * location that has fallbacks for when it comes back empty. The data and cache folders also have
 * their permissions narrowed to the owner on each call; the documents folder is only created.
 */
#include "platform/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString ComSeparador(QString caminho) {
    // An empty base stays empty: adding "/" would turn the name appended next into a folder at the
    // root.
    if (!caminho.isEmpty() && !caminho.endsWith(QLatin1Char('/')) && !caminho.endsWith(QLatin1Char('\\')))
        caminho += QLatin1Char('/');
    return caminho;
}

QString Criada(const QString& caminho) {
    QDir().mkpath(caminho);
    return QDir::cleanPath(caminho);
}

// Criada e só do dono; uma pasta de antes (0755) é fechada também.
QString CriadaPrivada(const QString& caminho) {
    const QString pasta = Criada(caminho);
    TornarPrivado(pasta);
    return pasta;
}

} // namespace

QString PastaDados() {
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return CriadaPrivada(ComSeparador(base) + QStringLiteral("DBFilavanto"));
}

QString PastaCache() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // The fallback nests the cache inside the data folder: DBFilavanto/Filavanto.
    if (base.isEmpty()) base = PastaDados();
    return CriadaPrivada(ComSeparador(base) + QStringLiteral("Filavanto"));
}

bool TornarPrivado(const QString& caminho) {
    const QFileInfo info(caminho);
    // Um atalho não é seguido: a permissão seria a do arquivo apontado, que não é nosso.
    if (info.isSymLink() || !info.exists()) return false;
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Without the execute bit the owner could not enter the folder.
    if (info.isDir()) p |= QFileDevice::ExeOwner;
    return QFile::setPermissions(caminho, p);
}

void CriarArquivoPrivado(const QString& caminho) {
    QFile f(caminho);
    // NewOnly makes the existence test and the creation a single step, and the permissions go in
    // with the creation, not after it.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        f.close();
}

QString PastaDocumentos() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty()) base = qEnvironmentVariable("USERPROFILE");
    if (base.isEmpty()) base = qEnvironmentVariable("HOME");
    return Criada(ComSeparador(base) + QStringLiteral("Filavanto"));
}
