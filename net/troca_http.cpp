#include "net/troca_http.h"

#include "platform/tarefas.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

// O que fica esperando leitura numa resposta gravada no destino é limitado: com o disco lento, a rede
// espera em vez de a memória crescer.
constexpr qint64 kBufferLeitura = 256 * 1024;
constexpr qsizetype kBloco = 64 * 1024;

const QString kTempoConexao = QStringLiteral("Tempo esgotado ao conectar ao servidor.");
const QString kTempoOcioso = QStringLiteral("O servidor parou de responder (tempo esgotado).");
const QString kTempoTotal = QStringLiteral("O servidor demorou demais para responder (tempo esgotado).");
const QString kInterrompida = QStringLiteral("Operação interrompida.");

QString GrandeDemais(qint64 maximo) {
    return QStringLiteral("O servidor mandou mais do que os %1 bytes esperados; nada foi aproveitado.")
        .arg(maximo);
}

bool TemAutorizacao(const TChamadaHttp& c) {
    for (const auto& [nome, valor] : c.Cabecalhos)
        if (nome.compare("Authorization", Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Uma troca, do pedido ao fim, na linha de execução que a criou.
class TTroca {
public:
    explicit TTroca(const TChamadaHttp& chamada) : FChamada(chamada) {}
    TRetornoHttp Executar();

private:
    void Enviar();
    void Esperar();
    void Drenar();
    // A primeira razão do corte é a que conta.
    void Cortar(const QString& motivo) {
        if (FCorte.isEmpty()) FCorte = motivo;
        FResposta->abort();
    }

    const TChamadaHttp& FChamada;
    QNetworkAccessManager FRede; // antes da resposta: ela é desfeita primeiro
    std::unique_ptr<QNetworkReply> FResposta;
    QString FCorte;
    QByteArray FBloco;
    qint64 FGravados = 0;
};

void TTroca::Enviar() {
    QNetworkRequest pedido(FChamada.Url);
    for (const auto& [nome, valor] : FChamada.Cabecalhos)
        pedido.setRawHeader(nome, valor);
    const bool soMesmaOrigem =
        FChamada.Redirecionamento == TRedirecionamento::rdMesmaOrigem || TemAutorizacao(FChamada);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        soMesmaOrigem ? QNetworkRequest::SameOriginRedirectPolicy
                                      : QNetworkRequest::NoLessSafeRedirectPolicy);
    // get()/post() avisam requestSent; sendCustomRequest com corpo não avisa.
    const QByteArray& m = FChamada.Metodo;
    FResposta.reset(m == "GET"    ? FRede.get(pedido)
                    : m == "POST" ? FRede.post(pedido, FChamada.Corpo)
                                  : FRede.sendCustomRequest(pedido, m, FChamada.Corpo));
}

// Dois prazos: o de conexão vale até o pedido sair; depois, o ocioso, recomeçado a cada sinal de vida
// do servidor. O teto vale para a troca inteira: um servidor que goteja um byte de vez em quando rearma
// o prazo ocioso para sempre, mas não passa dele.
void TTroca::Esperar() {
    QNetworkReply& r = *FResposta;
    const TLimitesRede& l = FChamada.Limites;
    QEventLoop laco;
    QTimer ocioso;
    ocioso.setSingleShot(true);
    QTimer teto;
    teto.setSingleShot(true);
    bool conectado = false;
    const auto rearmar = [&] { ocioso.start(conectado ? l.OciosoMs : l.ConexaoMs); };
    const auto sinalDeVida = [&] {
        conectado = true;
        rearmar();
    };
    QObject::connect(&r, &QNetworkReply::requestSent, &laco, sinalDeVida);
    QObject::connect(&r, &QNetworkReply::metaDataChanged, &laco, sinalDeVida);
    QObject::connect(&r, &QNetworkReply::readyRead, &laco, sinalDeVida);
    QObject::connect(&r, &QNetworkReply::downloadProgress, &laco, sinalDeVida);
    QObject::connect(&ocioso, &QTimer::timeout, &laco,
                     [&] { Cortar(conectado ? kTempoOcioso : kTempoConexao); });
    QObject::connect(&teto, &QTimer::timeout, &laco, [&] { Cortar(kTempoTotal); });
    QObject::connect(&r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    rearmar();
    if (l.TotalMs > 0) teto.start(l.TotalMs);
    if (!r.isFinished()) laco.exec();
    ocioso.stop();
    teto.stop();
    // O laço só acaba sem a resposta terminar quando o programa está saindo (a thread foi parada).
    if (!r.isFinished()) Cortar(kInterrompida);
}

// Tudo o que chega é lido na hora (para a rede não parar); só o corpo de um 200 vai para o destino e é
// avisado, bloco a bloco.
void TTroca::Drenar() {
    QNetworkReply& r = *FResposta;
    const bool aceita = r.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    const QVariant anunciado = r.header(QNetworkRequest::ContentLengthHeader);
    const qint64 maximo = FChamada.TamanhoMaximo;
    while (r.bytesAvailable() > 0) {
        const qint64 n = r.read(FBloco.data(), FBloco.size());
        if (n <= 0) break;
        if (!FCorte.isEmpty() || !aceita) continue;
        if (maximo >= 0 && FGravados + n > maximo) return Cortar(GrandeDemais(maximo));
        if (FChamada.Destino->write(FBloco.constData(), n) != n)
            return Cortar(FChamada.Destino->errorString());
        FGravados += n;
        if (FChamada.AoReceber)
            FChamada.AoReceber(FGravados, anunciado.isValid() ? anunciado.toLongLong() : -1);
    }
}

TRetornoHttp TTroca::Executar() {
    if (FChamada.AtrasoMs > 0) QThread::msleep(static_cast<unsigned long>(FChamada.AtrasoMs));
    Enviar();
    QNetworkReply* r = FResposta.get();
    const qint64 maximo = FChamada.TamanhoMaximo;
    if (FChamada.Destino) {
        r->setReadBufferSize(kBufferLeitura);
        FBloco.resize(kBloco);
        QObject::connect(r, &QNetworkReply::readyRead, r, [this] { Drenar(); });
    } else if (maximo >= 0) {
        QObject::connect(r, &QNetworkReply::downloadProgress, r,
                         [this, maximo](qint64 recebidos, qint64 total) {
                             if (recebidos > maximo || total > maximo) Cortar(GrandeDemais(maximo));
                         });
    }
    Esperar();
    if (FChamada.Destino) Drenar();

    TRetornoHttp retorno;
    const QNetworkReply::NetworkError erro = r->error();
    retorno.RedirecionamentoRecusado =
        erro == QNetworkReply::TooManyRedirectsError || erro == QNetworkReply::InsecureRedirectError;
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!FCorte.isEmpty()) {
        retorno.Erro = FCorte;
        return retorno;
    }
    if (erro != QNetworkReply::NoError || !status.isValid()) retorno.Erro = r->errorString();
    if (!status.isValid()) return retorno;
    retorno.Respondeu = true;
    retorno.Status = status.toInt();
    if (!FChamada.Destino) retorno.Corpo = r->readAll();
    for (const auto& [nome, valor] : r->rawHeaderPairs())
        retorno.Cabecalhos.append({nome, valor});
    return retorno;
}

// Roda `trabalho` fora da linha de execução da interface e espera o fim (ali mesmo, se já estiver
// fora); uma exceção do trabalho chega a quem chamou.
void ExecutarForaDaInterface(const std::function<void()>& trabalho) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        trabalho();
        return;
    }
    // Uma exceção não atravessa a linha de execução: é levada de volta e relançada aqui.
    std::exception_ptr falha;
    QThread* trabalhador = QThread::create([&] {
        try {
            trabalho();
        } catch (...) {
            falha = std::current_exception();
        }
    });
    trabalhador->start();
    trabalhador->wait();
    delete trabalhador;
    if (falha) std::rethrow_exception(falha);
}

} // namespace

QByteArray TRetornoHttp::Cabecalho(const QByteArray& nome) const {
    for (const auto& [n, v] : Cabecalhos)
        if (n.compare(nome, Qt::CaseInsensitive) == 0) return v;
    return {};
}

TRetornoHttp ExecutarHttp(const TChamadaHttp& chamada) {
    TRetornoHttp r;
    ExecutarForaDaInterface([&] { r = TTroca(chamada).Executar(); });
    return r;
}

void ExecutarHttpEmSegundoPlano(TChamadaHttp chamada, std::function<void(const TRetornoHttp&)> aoTerminar) {
    IniciarTarefa(
        [chamada = std::move(chamada), aoTerminar = std::move(aoTerminar)] {
            const TRetornoHttp r = ExecutarHttp(chamada);
            if (TarefaInterrompida()) return;
            PostarNaInterface([aoTerminar, r] {
                if (aoTerminar) aoTerminar(r);
            });
        },
        "Rede");
}
