#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Uma troca HTTP bloqueante para quem precisa esperar a resposta. Na linha de execução da
// interface, a troca roda num trabalhador com o próprio QNetworkAccessManager e laço de eventos,
// e a interface só espera (sem laço aninhado: nenhum timer ou clique reentra no meio do trabalho).
// Numa linha de execução de fundo, roda ali mesmo.

struct TChamadaHttp {
    QByteArray Metodo = QByteArrayLiteral("GET");
    QUrl Url;
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    QByteArray Corpo;
    int TempoConexaoMs = 10000;  // até a requisição sair
    int TempoRespostaMs = 20000; // depois disso, sem nenhum sinal do servidor
    int TempoTotalMs = 0;        // > 0: teto da troca inteira, por mais que o servidor dê sinal de vida
};

struct TRetornoHttp {
    bool Respondeu = false; // houve resposta HTTP (qualquer código)
    int Status = 0;
    QByteArray Corpo;
    QString Erro; // falha de rede quando não respondeu
};

TRetornoHttp ExecutarHttp(const TChamadaHttp& req);
