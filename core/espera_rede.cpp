/*
 * Blocks the caller on a local event loop until the reply finishes or a timer aborts it, then
 * reports which of these ended the wait. MensagemEspera turns that outcome into text.
 */
#include "core/espera_rede.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

TFimEspera EsperarResposta(QNetworkReply& resposta, int conexaoMs, int respostaMs, int totalMs) {
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QTimer teto;
    teto.setSingleShot(true);
    bool conectado = false;
    // Stays feTerminou unless a timer fires. A reply that finished with a network error also
    // returns it, so the caller still has to check the reply's error.
    TFimEspera esgotou = TFimEspera::feTerminou;

    // Restarting the timer discards the time left. With limits of 5 s and 30 s, a first signal at
    // 2 s moves the deadline to 32 s.
    const auto rearmar = [&] { limite.start(conectado ? respostaMs : conexaoMs); };
    const auto sinalDeVida = [&] {
        conectado = true;
        rearmar();
    };
    // Using the loop as context drops these connections when the function returns, so no lambda
    // touches dead locals.
    QObject::connect(&resposta, &QNetworkReply::requestSent, &laco, sinalDeVida);
    QObject::connect(&resposta, &QNetworkReply::metaDataChanged, &laco, sinalDeVida);
    QObject::connect(&resposta, &QNetworkReply::readyRead, &laco, sinalDeVida);
    QObject::connect(&resposta, &QNetworkReply::downloadProgress, &laco, sinalDeVida);
    QObject::connect(&limite, &QTimer::timeout, &laco, [&] {
        // Set before abort, which emits finished and ends the loop.
        esgotou = conectado ? TFimEspera::feTempoResposta : TFimEspera::feTempoConexao;
        resposta.abort();
    });
    QObject::connect(&teto, &QTimer::timeout, &laco, [&] {
        esgotou = TFimEspera::feTempoTotal;
        resposta.abort();
    });
    QObject::connect(&resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    rearmar();
    if (totalMs > 0) teto.start(totalMs);
    // An already finished reply will not emit finished again, so the loop must not start.
    if (!resposta.isFinished()) laco.exec();
    limite.stop();
    teto.stop();
    // O laço só acaba sem a resposta terminar quando o programa está saindo (a thread foi parada).
    if (!resposta.isFinished()) {
        resposta.abort();
        return TFimEspera::feInterrompido;
    }
    return esgotou;
}

QString MensagemEspera(TFimEspera fim) {
    switch (fim) {
    case TFimEspera::feTempoConexao:
        return QStringLiteral("Tempo esgotado ao conectar ao servidor.");
    case TFimEspera::feTempoResposta:
        return QStringLiteral("O servidor parou de responder (tempo esgotado).");
    case TFimEspera::feTempoTotal:
        return QStringLiteral("O servidor demorou demais para responder (tempo esgotado).");
    case TFimEspera::feInterrompido:
        return QStringLiteral("Operação interrompida.");
    default:
        return {};
    }
}
