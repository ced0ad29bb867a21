#include "platform/pastas.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString ComSeparador(QString caminho) {
    if (!caminho.isEmpty() && !caminho.endsWith(QLatin1Char('/')) && !caminho.endsWith(QLatin1Char('\\')))
        caminho += QLatin1Char('/');
    return caminho;
}

QString Criada(const QString& caminho) {
    QDir().mkpath(caminho);
    return QDir::cleanPath(caminho);
}

} // namespace

QString PastaDados() {
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return Criada(ComSeparador(base) + QStringLiteral("DBFilavanto"));
}

QString PastaDocumentos() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty()) base = qEnvironmentVariable("USERPROFILE");
    if (base.isEmpty()) base = qEnvironmentVariable("HOME");
    return Criada(ComSeparador(base) + QStringLiteral("Filavanto"));
}
