#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QThread>

#include <functional>
#include <future>
#include <memory>

struct TEstadoServidorHttp;

using TCabecalhosHttp = QList<QPair<QByteArray, QByteArray>>;

// Um pedido recebido pelo servidor falso, como chegou.
struct TRequisicaoHttp {
    QByteArray Metodo;
    QByteArray Alvo;     // como veio na linha do pedido: "/versao.json?t=12"
    QByteArray Caminho;  // o alvo sem a consulta
    QByteArray Consulta; // o que vem depois do "?", sem ele
    TCabecalhosHttp Cabecalhos;
    QByteArray Corpo;

    // Valor do cabeçalho, sem diferença de maiúsculas no nome; vazio quando ele não veio.
    QByteArray Cabecalho(const QByteArray& nome) const;
};

// A resposta que o teste roteiriza.
struct TRespostaHttp {
    // Como o fim do corpo é marcado: Content-Length, "Transfer-Encoding: chunked" ou só fechando a conexão.
    enum class TEnvio { evTamanho, evPedacos, evAteFechar };

    int Status = 200;
    TCabecalhosHttp Cabecalhos;
    QByteArray Corpo;
    // Corpo grande gerado aos poucos, sem ficar inteiro na memória: TamanhoGerado bytes, cada trecho pedido
    // a Gerador(posição, tamanho), chamado na thread do servidor. Com gerador, Corpo é ignorado.
    qint64 TamanhoGerado = 0;
    std::function<QByteArray(qint64, qint64)> Gerador;
    TEnvio Envio = TEnvio::evTamanho;
    int AtrasoMs = 0; // espera antes de mandar qualquer coisa
    // Com Esperar, a resposta fica segura até Esperar() dar verdadeiro (conferido a cada 2 ms na thread do
    // servidor, sem parar as outras conexões); o AtrasoMs conta daí. Segura pedidos de clientes diferentes
    // até que todos tenham chegado.
    std::function<bool()> Esperar;
    qint64 CortarApos = -1; // derruba a conexão depois de mandar esse tanto do corpo
    qint64 PedacoRitmo = 0; // com IntervaloRitmoMs: manda o corpo nesse passo, o primeiro pedaço na hora e
                            // depois um por intervalo
    int IntervaloRitmoMs = 0;

    static TRespostaHttp Texto(int status, const QByteArray& corpo,
                               const QByteArray& tipo = QByteArrayLiteral("text/plain; charset=utf-8"));
    static TRespostaHttp Json(const QByteArray& corpo, int status = 200);
    static TRespostaHttp Redirecionar(const QByteArray& destino, int status = 302);
};

// Servidor HTTP/1.1 falso para os testes, em 127.0.0.1 numa porta livre. Roda na sua própria thread, para
// atender também quando a thread do teste está bloqueada (um processo filho esperado, uma chamada que
// bloqueia enquanto a rede trabalha). Cada resposta fecha a conexão. Pedidos sem rota recebem 404.
// Sem conseguir escutar, o programa de teste para na hora, com a razão (qFatal).
class TServidorHttp {
public:
    using TManipulador = std::function<TRespostaHttp(const TRequisicaoHttp&)>; // roda na thread do servidor

    TServidorHttp();
    ~TServidorHttp();
    TServidorHttp(const TServidorHttp&) = delete;
    TServidorHttp& operator=(const TServidorHttp&) = delete;

    quint16 Porta() const { return FPorta; }
    QString Endereco(const QString& caminho = QString()) const; // "http://127.0.0.1:porta" + caminho

    // Rota por método e caminho (sem a consulta); a última definida para o par vale.
    void Responder(const QByteArray& metodo, const QByteArray& caminho, const TRespostaHttp& resposta);
    void Responder(const QByteArray& metodo, const QByteArray& caminho, TManipulador manipulador);

    // Pedidos recebidos até agora, na ordem de chegada, com cabeçalhos e corpo.
    QList<TRequisicaoHttp> Requisicoes() const;

private:
    std::shared_ptr<TEstadoServidorHttp> FEstado;
    std::unique_ptr<QThread> FThread;
    std::future<void> FFim; // pronto quando a thread do servidor desfez tudo o que criou
    quint16 FPorta = 0;
};
