#include "payments/chamada_http.h"

#include "core/espera_rede.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

namespace {

TRetornoHttp ExecutarAqui(const TChamadaHttp& req) {
    QNetworkAccessManager rede;
    QNetworkRequest pedido(req.Url);
    for (const auto& [nome, valor] : req.Cabecalhos)
        pedido.setRawHeader(nome, valor);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // get()/post() avisam requestSent; sendCustomRequest com corpo não avisa.
    QNetworkReply* resposta = req.Metodo == "GET"    ? rede.get(pedido)
                              : req.Metodo == "POST" ? rede.post(pedido, req.Corpo)
                                                     : rede.sendCustomRequest(pedido, req.Metodo, req.Corpo);

    const TFimEspera fim =
        EsperarResposta(*resposta, req.TempoConexaoMs, req.TempoRespostaMs, req.TempoTotalMs);

    TRetornoHttp r;
    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (fim == TFimEspera::feTerminou && status.isValid()) {
        r.Respondeu = true;
        r.Status = status.toInt();
        r.Corpo = resposta->readAll();
    } else {
        r.Erro = fim != TFimEspera::feTerminou ? MensagemEspera(fim) : resposta->errorString();
    }
    delete resposta;
    return r;
}

} // namespace

TRetornoHttp ExecutarHttp(const TChamadaHttp& req) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return ExecutarAqui(req);
    TRetornoHttp r;
    QThread* trabalhador = QThread::create([&] { r = ExecutarAqui(req); });
    trabalhador->start();
    trabalhador->wait();
    delete trabalhador;
    return r;
}
