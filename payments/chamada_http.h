#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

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
    int AtrasoMs = 0;            // pausa antes de mandar (no trabalhador, nunca na interface)
};

struct TRetornoHttp {
    bool Respondeu = false; // houve resposta HTTP (qualquer código)
    int Status = 0;
    QByteArray Corpo;
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    QString Erro; // falha de rede quando não respondeu

    // Valor do cabeçalho da resposta, sem diferença de maiúsculas no nome; vazio quando não veio.
    QByteArray Cabecalho(const QByteArray& nome) const;
};

// Redirecionamentos só são seguidos para a mesma origem (esquema, máquina e porta): o cabeçalho
// Authorization de quem chama nunca vai para outro servidor. Fora disso, volta a resposta 3xx.
TRetornoHttp ExecutarHttp(const TChamadaHttp& req);

// Roda `trabalho` fora da linha de execução da interface e espera o fim (ali mesmo, se já estiver
// fora); uma exceção do trabalho chega a quem chamou.
void ExecutarForaDaInterface(const std::function<void()>& trabalho);
