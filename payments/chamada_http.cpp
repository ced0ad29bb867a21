#include "payments/chamada_http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

namespace {

TRetornoHttp ExecutarAqui(const TChamadaHttp& req) {
    QNetworkAccessManager rede;
    QNetworkRequest pedido(req.Url);
    for (const auto& [nome, valor] : req.Cabecalhos)
        pedido.setRawHeader(nome, valor);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // get()/post() avisam requestSent; sendCustomRequest com corpo não avisa, e o prazo de
    // conexão não passaria para o de resposta.
    QNetworkReply* resposta = req.Metodo == "GET"    ? rede.get(pedido)
                              : req.Metodo == "POST" ? rede.post(pedido, req.Corpo)
                                                     : rede.sendCustomRequest(pedido, req.Metodo, req.Corpo);

    QEventLoop laco;
    QTimer prazo;
    prazo.setSingleShot(true);
    bool estourou = false;
    bool enviada = false;
    QObject::connect(&prazo, &QTimer::timeout, &laco, [&] {
        estourou = true;
        resposta->abort();
    });
    const auto enviou = [&] {
        if (enviada)
            return;
        enviada = true;
        prazo.start(req.TempoRespostaMs);
    };
    QObject::connect(resposta, &QNetworkReply::requestSent, &laco, enviou);
    QObject::connect(resposta, &QNetworkReply::metaDataChanged, &laco, enviou);
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    prazo.start(req.TempoConexaoMs);
    if (!resposta->isFinished())
        laco.exec();

    TRetornoHttp r;
    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!estourou && status.isValid()) {
        r.Respondeu = true;
        r.Status = status.toInt();
        r.Corpo = resposta->readAll();
    } else if (estourou) {
        r.Erro = enviada ? QStringLiteral("O servidor não respondeu a tempo.")
                         : QStringLiteral("Não foi possível conectar ao servidor (tempo esgotado).");
    } else {
        r.Erro = resposta->errorString();
    }
    delete resposta;
    return r;
}

} // namespace

TRetornoHttp ExecutarHttp(const TChamadaHttp& req) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return ExecutarAqui(req);
    TRetornoHttp r;
    QThread* trabalhador = QThread::create([&] { r = ExecutarAqui(req); });
    trabalhador->start();
    trabalhador->wait();
    delete trabalhador;
    return r;
}
