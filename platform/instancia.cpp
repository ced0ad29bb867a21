#include "platform/instancia.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

const QByteArray kAtivar = QByteArrayLiteral("ativar\n");

QString IdUsuario() {
#if defined(Q_OS_UNIX)
    return QString::number(::getuid());
#else
    QString nome = qEnvironmentVariable("USERNAME");
    return nome.isEmpty() ? QStringLiteral("usuario") : nome;
#endif
}

} // namespace

QString NomeCanalInstancia() {
    const QString nome = QStringLiteral("Filavanto.Instancia-") + IdUsuario();
#if defined(Q_OS_UNIX)
    // Na pasta de execução da sessão (só do usuário), quando existe; senão o padrão do Qt (/tmp).
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) return QDir(runtime).filePath(nome);
#endif
    return nome;
}

TInstanciaUnica::TInstanciaUnica(const QString& nome) : FNome(nome.isEmpty() ? NomeCanalInstancia() : nome) {}

TInstanciaUnica::~TInstanciaUnica() = default;

bool TInstanciaUnica::Primeira() {
    {
        QLocalSocket outra;
        outra.connectToServer(FNome);
        if (outra.waitForConnected(500)) {
            outra.write(kAtivar);
            outra.waitForBytesWritten(500);
            outra.disconnectFromServer();
            return false;
        }
    }
    // Ninguém respondeu: um canal que sobrou de uma cópia que caiu é removido antes de escutar.
    FServidor = new QLocalServer(this);
    FServidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServidor->listen(FNome)) {
        QLocalServer::removeServer(FNome);
        if (!FServidor->listen(FNome))
            return true; // sem o canal o programa segue como se fosse a única cópia
    }
    QObject::connect(FServidor, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = FServidor->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains("ativar") && FAoAtivar) FAoAtivar();
            });
        }
    });
    return true;
}
