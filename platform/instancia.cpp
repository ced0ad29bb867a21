#include "platform/instancia.h"

#include "platform/pastas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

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

// A trava fica ao lado do canal (o Qt põe um nome sem pasta na pasta temporária).
QString CaminhoTrava(const QString& canal) {
    const QString arquivo = canal + QStringLiteral(".trava");
    return QDir::isAbsolutePath(canal) ? arquivo : QDir(QDir::tempPath()).filePath(arquivo);
}

// A primeira cópia pode estar entre pegar a trava e abrir o canal: tenta por alguns segundos.
void PedirAtivacao(const QString& canal) {
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 3000) {
        QLocalSocket outra;
        outra.connectToServer(canal);
        if (outra.waitForConnected(200)) {
            outra.write(kAtivar);
            outra.waitForBytesWritten(500);
            outra.disconnectFromServer();
            return;
        }
        QThread::msleep(50);
    }
}

} // namespace

QString NomeCanalInstancia() {
    const QString nome = QStringLiteral("Filavanto.Instancia-") + IdUsuario();
#if defined(Q_OS_UNIX)
    // Na pasta de execução da sessão (só do usuário), quando existe; senão na pasta de cache do
    // programa, também só do usuário. Na pasta temporária, que todos veem, outro usuário poderia criar
    // antes a trava com este nome e impedir o programa de abrir.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) return QDir(runtime).filePath(nome);
    return QDir(PastaCache()).filePath(nome);
#endif
    return nome;
}

TInstanciaUnica::TInstanciaUnica(const QString& nome) : FNome(nome.isEmpty() ? NomeCanalInstancia() : nome) {}

TInstanciaUnica::~TInstanciaUnica() = default;

bool TInstanciaUnica::Primeira() {
    // A trava decide quem é a primeira, numa operação só: testar o canal e depois escutar deixava
    // duas cópias abertas ao mesmo tempo passarem juntas. Ela vale enquanto o processo que a tem
    // vive; a de uma cópia que caiu é retomada.
    FTrava = std::make_unique<QLockFile>(CaminhoTrava(FNome));
    FTrava->setStaleLockTime(0);
    if (!FTrava->tryLock(0)) {
        FTrava.reset();
        PedirAtivacao(FNome);
        return false;
    }
    // Só quem tem a trava mexe no canal: o que sobrou de uma cópia que caiu é removido.
    QLocalServer::removeServer(FNome);
    FServidor = new QLocalServer(this);
    FServidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServidor->listen(FNome)) return true; // sem o canal o programa segue; a trava ainda vale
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
