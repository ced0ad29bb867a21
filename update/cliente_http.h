#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;
class QNetworkReply;

// Limites de tempo da conversa com o servidor de atualizações. Os padrões são os do produto; os testes
// os encurtam.
struct TLimitesTempo {
    int ConexaoMs = 10000;  // para conectar e enviar o pedido
    int RespostaMs = 20000; // sem receber nada do servidor
    int DownloadMs = 60000; // o mesmo, durante o download do instalador
};

// "Filavanto/2.3.2 (Linux)": a versão em execução e o sistema.
QString AgenteUsuario();

// Cliente HTTP(S) de uma só operação, com o agente de usuário, os limites de tempo e redirecionamentos
// seguidos (nunca de https para http). Vive e é usado numa só thread, com seu próprio laço de eventos
// enquanto espera; as falhas de rede viram EAtualizacao com a mensagem da plataforma.
class TClienteHttp {
public:
    struct TResposta {
        int Status = 0;
        QByteArray Corpo;
    };

    TClienteHttp(int conexaoMs, int respostaMs);
    TClienteHttp(const TClienteHttp&) = delete;
    TClienteHttp& operator=(const TClienteHttp&) = delete;

    void DefinirTempoResposta(int ms) { FRespostaMs = ms; }
    // Acima de `bytes` no corpo a resposta é interrompida e vira EAtualizacao; -1, sem limite.
    void DefinirTamanhoMaximo(qint64 bytes) { FMaximo = bytes; }

    // GET com o corpo inteiro na memória (respostas pequenas).
    TResposta Obter(const QUrl& url);

    // GET que grava o corpo em `destino` à medida que ele chega, sem guardá-lo na memória. Só o corpo de
    // uma resposta 200 é gravado; cada bloco gravado é avisado a `aoReceber(recebidos, total)`, com o total
    // do Content-Length (-1 sem ele). Devolve o status.
    int Baixar(const QUrl& url, QIODevice& destino, const std::function<void(qint64, qint64)>& aoReceber);

private:
    QNetworkRequest Requisicao(const QUrl& url) const;
    void Esperar(QNetworkReply& resposta);
    static int Status(QNetworkReply& resposta);

    QNetworkAccessManager FRede;
    int FConexaoMs;
    int FRespostaMs;
    qint64 FMaximo = -1;
};

std::unique_ptr<TClienteHttp> CriarClienteHttp(const TLimitesTempo& limites = {});
