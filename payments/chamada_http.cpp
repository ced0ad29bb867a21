/*
 * Performs one HTTP request synchronously and returns the outcome as a value. ExecutarHttp passes
 * the work to ExecutarForaDaInterface, which moves it off the application's main thread when
 * needed, and ExecutarAqui does the exchange there.
 */
#include "payments/chamada_http.h"

#include "core/espera_rede.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

#include <exception>

namespace {

TRetornoHttp ExecutarAqui(const TChamadaHttp& req) {
    if (req.AtrasoMs > 0) QThread::msleep(static_cast<unsigned long>(req.AtrasoMs));
    // Created per call because a network manager must be used in the thread it belongs to.
    QNetworkAccessManager rede;
    QNetworkRequest pedido(req.Url);
    for (const auto& [nome, valor] : req.Cabecalhos)
        pedido.setRawHeader(nome, valor);
    // Um redirecionamento para outra máquina ou porta levaria o token junto: só a mesma origem.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // get()/post() avisam requestSent; sendCustomRequest com corpo não avisa.
    QNetworkReply* resposta = req.Metodo == "GET"    ? rede.get(pedido)
                              : req.Metodo == "POST" ? rede.post(pedido, req.Corpo)
                                                     : rede.sendCustomRequest(pedido, req.Metodo, req.Corpo);

    const TFimEspera fim =
        EsperarResposta(*resposta, req.TempoConexaoMs, req.TempoRespostaMs, req.TempoTotalMs);

    TRetornoHttp r;
    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Any received status counts as an answer, so a 404 or 500 arrives with Respondeu true and an
    // empty Erro; callers must check Status.
    if (fim == TFimEspera::feTerminou && status.isValid()) {
        r.Respondeu = true;
        r.Status = status.toInt();
        r.Corpo = resposta->readAll();
        for (const auto& [nome, valor] : resposta->rawHeaderPairs())
            r.Cabecalhos.append({nome, valor});
    } else {
        r.Erro = fim != TFimEspera::feTerminou ? MensagemEspera(fim) : resposta->errorString();
    }
    delete resposta;
    return r;
}

} // namespace

// Ignores case, returns the first match, and gives an empty value when the header is absent.
QByteArray TRetornoHttp::Cabecalho(const QByteArray& nome) const {
    for (const auto& [n, v] : Cabecalhos)
        if (n.compare(nome, Qt::CaseInsensitive) == 0) return v;
    return {};
}

void ExecutarForaDaInterface(const std::function<void()>& trabalho) {
    QCoreApplication* app = QCoreApplication::instance();
    // Already off the main thread, or with no application object, the work runs in place.
    if (!app || QThread::currentThread() != app->thread()) {
        trabalho();
        return;
    }
    // Uma exceção não atravessa a linha de execução: é levada de volta e relançada aqui.
    std::exception_ptr erro;
    QThread* trabalhador = QThread::create([&] {
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
    });
    trabalhador->start();
    // Blocks the caller until the work ends, which is why the lambdas can capture locals by
    // reference and erro can be read without a lock.
    trabalhador->wait();
    delete trabalhador;
    if (erro) std::rethrow_exception(erro);
}

TRetornoHttp ExecutarHttp(const TChamadaHttp& req) {
    TRetornoHttp r;
    ExecutarForaDaInterface([&] { r = ExecutarAqui(req); });
    return r;
}
