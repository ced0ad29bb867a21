/*
 * Answers HTTP requests on the loopback address with responses scripted by the test, so that
 * network code can be exercised against a real socket. A worker thread owns the listener and hands
 * each accepted socket to a TConexao, which reads one request, gets its response from the shared
 * TEstadoServidorHttp and sends it as the socket drains. The test thread adds routes and reads the
 * recorded requests through that same state, under its mutex. Two promises carry the port at the
 * start and the end of the thread's work at destruction.
 */
#include "tests/suporte/servidor_http.h"

#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// Shared by TServidorHttp, the worker thread and each connection through shared_ptr, so it lives
// as long as the last of them. Trava guards both containers.
struct TEstadoServidorHttp {
    mutable QMutex Trava;
    QHash<QByteArray, TServidorHttp::TManipulador> Rotas;
    QList<TRequisicaoHttp> Requisicoes;

    TRespostaHttp Atender(const TRequisicaoHttp& req) {
        TServidorHttp::TManipulador manipulador;
        {
            // The lock covers only the recording and the copy of the handler. The handler runs
            // after it is released, so it may call Responder or Requisicoes without blocking on
            // the same mutex, and a slow one does not stop the test thread. The request is
            // recorded even when no route matches and the answer is 404.
            QMutexLocker bloqueio(&Trava);
            Requisicoes.append(req);
            manipulador = Rotas.value(req.Metodo + ' ' + req.Caminho);
        }
        if (!manipulador) return TRespostaHttp::Texto(404, QByteArrayLiteral("não encontrado"));
        return manipulador(req);
    }
};

namespace {

constexpr qint64 kTrecho = 64 * 1024;
// Checked before each piece, so the buffer can pass it by less than one kTrecho. With a 200-byte
// header, four 64 KB pieces bring it to 262344 bytes, above 262144, and sending pauses until
// bytesWritten.
constexpr qint64 kMaximoPendente = 256 * 1024; // o que fica no buffer do socket antes de esperar o envio

// Codes outside the list get the generic word "Status": a 402 goes out as "402 Status".
QByteArray TextoStatus(int status) {
    switch (status) {
    case 200:
        return QByteArrayLiteral("OK");
    case 201:
        return QByteArrayLiteral("Created");
    case 204:
        return QByteArrayLiteral("No Content");
    case 301:
        return QByteArrayLiteral("Moved Permanently");
    case 302:
        return QByteArrayLiteral("Found");
    case 307:
        return QByteArrayLiteral("Temporary Redirect");
    case 400:
        return QByteArrayLiteral("Bad Request");
    case 401:
        return QByteArrayLiteral("Unauthorized");
    case 404:
        return QByteArrayLiteral("Not Found");
    case 500:
        return QByteArrayLiteral("Internal Server Error");
    default:
        return QByteArrayLiteral("Status");
    }
}

// Uma conexão aceita: lê um pedido, responde conforme o roteiro e fecha. Filha do socket.
class TConexao : public QObject {
public:
    TConexao(QTcpSocket* socket, std::shared_ptr<TEstadoServidorHttp> estado)
        : QObject(socket), FSocket(socket), FEstado(std::move(estado)) {
        // Ler may run many times for one request, since the bytes can arrive split. bytesWritten
        // resumes a body that paused on a full buffer. Deleting the socket on disconnection also
        // deletes this object, its child, along with its timers.
        connect(socket, &QTcpSocket::readyRead, this, [this] { Ler(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { Continuar(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void Ler() {
        FEntrada += FSocket->readAll();
        // One request per connection: once a response is under way, further bytes are stored but
        // not parsed.
        if (FRespondendo) return;
        const qsizetype fimCabecalho = FEntrada.indexOf("\r\n\r\n");
        if (fimCabecalho < 0) return;
        TRequisicaoHttp req;
        const QList<QByteArray> linhas = FEntrada.left(fimCabecalho).split('\n');
        // value() yields an empty array for a missing part, so a short request line leaves empty
        // fields and simply finds no route.
        const QList<QByteArray> partes = linhas.value(0).trimmed().split(' ');
        req.Metodo = partes.value(0);
        req.Alvo = partes.value(1);
        const qsizetype interrogacao = req.Alvo.indexOf('?');
        req.Caminho = interrogacao < 0 ? req.Alvo : req.Alvo.left(interrogacao);
        req.Consulta = interrogacao < 0 ? QByteArray() : req.Alvo.mid(interrogacao + 1);
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            const qsizetype dois = linhas.at(i).indexOf(':');
            if (dois > 0)
                req.Cabecalhos.append(
                    {linhas.at(i).left(dois).trimmed(), linhas.at(i).mid(dois + 1).trimmed()});
        }
        // Without the header this is 0 and the request is complete at the blank line. If the blank
        // line's marker starts at 60 and the length is 10, the body starts at 64 and parsing waits
        // until 74 bytes are in.
        const qsizetype tamanho = req.Cabecalho(QByteArrayLiteral("Content-Length")).toLongLong();
        const qsizetype inicioCorpo = fimCabecalho + 4;
        if (FEntrada.size() < inicioCorpo + tamanho) return;
        req.Corpo = FEntrada.mid(inicioCorpo, tamanho);
        FEntrada.clear();
        FRespondendo = true;
        FResposta = FEstado->Atender(req);
        // The condition is tried once at once; the polling timer exists only when it is not yet
        // true. Stopping that timer before Agendar keeps the response from being started twice.
        if (FResposta.Esperar && !FResposta.Esperar()) {
            auto* vigia = new QTimer(this);
            connect(vigia, &QTimer::timeout, this, [this, vigia] {
                if (!FResposta.Esperar()) return;
                vigia->stop();
                Agendar();
            });
            vigia->start(2);
            return;
        }
        Agendar();
    }

    void Agendar() {
        // The timer is tied to this object, so a client that leaves during the delay cancels the
        // send.
        if (FResposta.AtrasoMs > 0)
            QTimer::singleShot(FResposta.AtrasoMs, this, [this] { Comecar(); });
        else
            Comecar();
    }

    bool Pedacos() const { return FResposta.Envio == TRespostaHttp::TEnvio::evPedacos; }

    void Comecar() {
        const bool gerado = bool(FResposta.Gerador);
        FTotal = gerado ? FResposta.TamanhoGerado : FResposta.Corpo.size();
        // A negative CortarApos means no cut, and one beyond the body is reduced to the total.
        // With a 1000-byte body and CortarApos 300, the header still announces 1000 but only 300
        // are sent before the connection drops.
        FLimite = FResposta.CortarApos >= 0 ? qMin(FResposta.CortarApos, FTotal) : FTotal;
        QByteArray cabeca =
            "HTTP/1.1 " + QByteArray::number(FResposta.Status) + ' ' + TextoStatus(FResposta.Status) + "\r\n";
        for (const auto& [nome, valor] : FResposta.Cabecalhos)
            cabeca += nome + ": " + valor + "\r\n";
        if (FResposta.Envio == TRespostaHttp::TEnvio::evTamanho)
            cabeca += "Content-Length: " + QByteArray::number(FTotal) + "\r\n";
        else if (Pedacos())
            cabeca += "Transfer-Encoding: chunked\r\n";
        cabeca += "Connection: close\r\n\r\n";
        FSocket->write(cabeca);
        FComecou = true;
        if (FResposta.PedacoRitmo > 0 && FResposta.IntervaloRitmoMs > 0) {
            // o primeiro pedaço sai junto com o cabeçalho; os outros, um por intervalo
            const auto passo = [this] {
                // With a 10-byte body and a pace of 4, the ticks send 4, 4 and 2 bytes. Later
                // ticks only reach Continuar, which returns once FTerminou is set.
                if (FEnviado < FLimite) EnviarTrecho(qMin(FResposta.PedacoRitmo, FLimite - FEnviado));
                Continuar();
            };
            auto* ritmo = new QTimer(this);
            connect(ritmo, &QTimer::timeout, this, passo);
            ritmo->start(FResposta.IntervaloRitmoMs);
            passo();
            return;
        }
        Continuar();
    }

    void EnviarTrecho(qint64 n) {
        const QByteArray dados =
            FResposta.Gerador ? FResposta.Gerador(FEnviado, n) : FResposta.Corpo.mid(FEnviado, n);
        if (Pedacos())
            FSocket->write(QByteArray::number(dados.size(), 16) + "\r\n" + dados + "\r\n");
        else
            FSocket->write(dados);
        FEnviado += dados.size();
    }

    void Continuar() {
        // Called from several places, including every bytesWritten, so it must be harmless before
        // the header is written and after the close has been requested.
        if (!FComecou || FTerminou || FSocket->state() != QAbstractSocket::ConnectedState) return;
        const bool comRitmo = FResposta.PedacoRitmo > 0 && FResposta.IntervaloRitmoMs > 0;
        // A paced response skips this loop, because otherwise a bytesWritten would send the rest
        // of the body at once.
        while (!comRitmo && FEnviado < FLimite && FSocket->bytesToWrite() < kMaximoPendente)
            EnviarTrecho(qMin(kTrecho, FLimite - FEnviado));
        const bool cortar = FLimite < FTotal;
        if (FEnviado >= FLimite && !FFimEnviado) {
            // The zero-size chunk marks a complete body, so a cut response leaves it out and the
            // client sees the transfer as broken.
            if (Pedacos() && !cortar) FSocket->write(QByteArrayLiteral("0\r\n\r\n"));
            FFimEnviado = true;
        }
        // Closing waits for an empty buffer because abort() discards what is still queued, and the
        // client would then get less than CortarApos asks for.
        if (FFimEnviado && FSocket->bytesToWrite() == 0) {
            FTerminou = true;
            if (cortar)
                FSocket->abort();
            else
                FSocket->disconnectFromHost();
        }
    }

    QTcpSocket* FSocket;
    std::shared_ptr<TEstadoServidorHttp> FEstado;
    QByteArray FEntrada;
    // Kept for the life of the connection, since Esperar and Gerador are called again from later
    // events.
    TRespostaHttp FResposta;
    bool FRespondendo = false;
    bool FComecou = false;
    bool FFimEnviado = false;
    bool FTerminou = false;
    qint64 FTotal = 0;
    qint64 FLimite = 0;
    qint64 FEnviado = 0;
};

} // namespace

// When a header is repeated, the first one received wins.
QByteArray TRequisicaoHttp::Cabecalho(const QByteArray& nome) const {
    for (const auto& [n, v] : Cabecalhos) {
        if (n.compare(nome, Qt::CaseInsensitive) == 0) return v;
    }
    return QByteArray();
}

TRespostaHttp TRespostaHttp::Texto(int status, const QByteArray& corpo, const QByteArray& tipo) {
    TRespostaHttp r;
    r.Status = status;
    r.Corpo = corpo;
    r.Cabecalhos.append({QByteArrayLiteral("Content-Type"), tipo});
    return r;
}

TRespostaHttp TRespostaHttp::Json(const QByteArray& corpo, int status) {
    return Texto(status, corpo, QByteArrayLiteral("application/json; charset=utf-8"));
}

// There is no body, and the default Envio makes it go out with Content-Length: 0.
TRespostaHttp TRespostaHttp::Redirecionar(const QByteArray& destino, int status) {
    TRespostaHttp r;
    r.Status = status;
    r.Cabecalhos.append({QByteArrayLiteral("Location"), destino});
    return r;
}

TServidorHttp::TServidorHttp() : FEstado(std::make_shared<TEstadoServidorHttp>()) {
    // O servidor nasce, atende e morre na própria thread. A porta e o fim chegam por std::promise,
    // que o ThreadSanitizer enxerga (a fila de eventos do Qt do sistema não é instrumentada).
    std::promise<std::pair<quint16, QString>> porta; // a porta, ou 0 e a razão
    // The future must be taken here, before the promise is moved into the thread's function.
    std::future<std::pair<quint16, QString>> portaPronta = porta.get_future();
    auto fim = std::make_shared<std::promise<void>>();
    FFim = fim->get_future();
    FThread.reset(QThread::create([estado = FEstado, porta = std::move(porta), fim]() mutable {
        {
            QEventLoop laco;
            QTcpServer servidor;
            QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [&servidor, estado] {
                while (QTcpSocket* s = servidor.nextPendingConnection())
                    new TConexao(s, estado);
            });
            // Port 0 lets the system choose a free one, so test programs running at the same time
            // do not collide.
            const bool escutando = servidor.listen(QHostAddress::LocalHost, 0);
            porta.set_value({escutando ? servidor.serverPort() : quint16(0), servidor.errorString()});
            // um quit() pedido antes de chegar aqui também vale: exec() volta na hora
            laco.exec();
        } // o servidor e as conexões (filhas dele) morrem aqui, na própria thread
        fim->set_value();
    }));
    FThread->setObjectName(QStringLiteral("ServidorHttp"));
    FThread->start();
    // Blocks until the thread has tried to listen, so Porta and Endereco are valid as soon as the
    // constructor returns.
    const auto [numero, erro] = portaPronta.get();
    // Sem porta, todo pedido do teste falharia como se o programa tivesse errado: o teste para aqui.
    if (numero == 0) qFatal("TServidorHttp: não foi possível escutar em 127.0.0.1: %s", qUtf8Printable(erro));
    FPorta = numero;
}

TServidorHttp::~TServidorHttp() {
    // Ends the event loop, then waits for the promise set after the listener and sockets are gone,
    // and last for the thread itself.
    FThread->quit();
    FFim.wait();
    FThread->wait();
}

QString TServidorHttp::Endereco(const QString& caminho) const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(FPorta) + caminho;
}

void TServidorHttp::Responder(const QByteArray& metodo, const QByteArray& caminho,
                              const TRespostaHttp& resposta) {
    // Each request gets its own copy of the fixed response.
    Responder(metodo, caminho, [resposta](const TRequisicaoHttp&) { return resposta; });
}

void TServidorHttp::Responder(const QByteArray& metodo, const QByteArray& caminho, TManipulador manipulador) {
    QMutexLocker bloqueio(&FEstado->Trava);
    // The key must be built as in Atender: method, space, path without the query. Replacing a
    // route does not affect requests that already took their handler.
    FEstado->Rotas.insert(metodo + ' ' + caminho, std::move(manipulador));
}

QList<TRequisicaoHttp> TServidorHttp::Requisicoes() const {
    QMutexLocker bloqueio(&FEstado->Trava);
    return FEstado->Requisicoes;
}
