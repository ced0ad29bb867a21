#pragma once

#include "net/troca_http.h"
#include "platform/erro.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>

// Cliente REST do Mercado Pago: testa o token, cria o pedido Pix, lê o estado de um pedido ou
// pagamento e traduz as respostas de erro em mensagens que o dono da loja entende. Não guarda
// estado entre chamadas; cada chamada bloqueia quem chamou pelo tempo da troca HTTP.

class EMercadoPago : public EFilavanto {
public:
    using EFilavanto::EFilavanto;
};

// 429 ou 5xx: o Mercado Pago pediu para esperar. EsperaMs vem do Retry-After; -1 quando não veio.
class EMercadoPagoOcupado : public EMercadoPago {
public:
    EMercadoPagoOcupado(const QString& mensagem, int esperaMs)
        : EMercadoPago(mensagem), FEsperaMs(esperaMs) {}
    int EsperaMs() const { return FEsperaMs; }

private:
    int FEsperaMs;
};

// 402 na criação: o pedido foi criado lá, mas a transação falhou. Pedido vazio quando o corpo não o
// traz; Motivo é o que o Mercado Pago disse (o status_detail da transação, quando vem).
class EMercadoPagoRecusou : public EMercadoPago {
public:
    EMercadoPagoRecusou(const QString& pedido, const QString& motivo)
        : EMercadoPago(QStringLiteral("O Mercado Pago recusou a cobrança: %1.").arg(motivo)), FPedido(pedido),
          FMotivo(motivo) {}
    const QString& Pedido() const { return FPedido; }
    const QString& Motivo() const { return FMotivo; }

private:
    QString FPedido;
    QString FMotivo;
};

struct TPagamentoMP {
    QString Id; // "ORD..." para pedidos, número para pagamentos
    // "approved", "pending", "cancelled", "expired", "failed", "rejected", "refunded", "charged_back"
    QString Status;
    QString StatusDetalhe; // pedidos: "status/status_detail"
    double Valor = 0;      // o pago (ou o total, quando o pago não vem); 0 quando ilegível
    QString ValorTexto;    // como veio, para dizer por que foi recusado
    QString Moeda;         // vazio quando a resposta não diz
    double Estornado = 0;  // soma dos estornos processados
    QString Motivo;        // o detalhe de uma falha, recusa ou estorno
    QString CopiaECola;
    QDateTime Expira;   // hora local; inválida quando desconhecida
    QDateTime Aprovado; // hora local; inválida quando não aprovado
};

// Tempos das trocas com o Mercado Pago; os testes encurtam.
struct TTemposMP {
    // O teto de 30 s vale para a troca inteira: criar a cobrança bloqueia a janela, que nunca fica
    // presa mais que isso (a criação assíncrona, com as buscas do código Pix, cabe no mesmo teto).
    TLimitesRede Rede{10000, 20000, 30000};
    int IntervaloCodigoMs = 1000; // entre as buscas do código de um pedido criado sem ele
};

// Dados do modo de teste do Mercado Pago: o pagador que o Pix de teste aprova sozinho.
struct TPagadorMP {
    TPagadorMP(QString email = {}, QString primeiroNome = {}) // NOLINT: um e-mail sozinho é o pagador comum
        : Email(std::move(email)), PrimeiroNome(std::move(primeiroNome)) {}
    QString Email;
    QString PrimeiroNome; // vazio: não vai
};

QString BaseApiMercadoPago();
TChamadaHttp CriarClienteMP(const QString& token, const TTemposMP& tempos = {});
void ValidarTokenMP(const QString& token);
QString TestarConexaoMP(const QString& token, const TTemposMP& tempos = {});
// Cria o pedido. Se ele nasce sem o código (criação assíncrona), `aoCriar` recebe o pedido na hora
// (para ser guardado e conferido) e o pedido é buscado de novo, dentro do teto da troca, até o código
// aparecer; sem código até lá, EMercadoPago. 402: EMercadoPagoRecusou.
TPagamentoMP CriarPedidoPix(const QString& token, const QString& descricao, const QString& referencia,
                            const TPagadorMP& pagador, double valor, const QDateTime& expira,
                            const TTemposMP& tempos = {},
                            const std::function<void(const TPagamentoMP&)>& aoCriar = {});
TPagamentoMP ConsultarPagamentoMP(const QString& token, const QString& id, const TTemposMP& tempos = {});

// Auxiliares puros (expostos para teste).
QJsonObject LerRespostaMP(const TRetornoHttp& resposta);
QString MensagemErroMP(int status, const QByteArray& corpo);
int EsperaPedidaMP(const TRetornoHttp& resposta); // Retry-After em ms; -1 quando não veio ou ilegível
TPagamentoMP LerPedidoMP(const QJsonObject& o);
TPagamentoMP LerPagamentoMP(const QJsonObject& o);
EMercadoPagoRecusou LerRecusaMP(const QByteArray& corpo); // o corpo de um 402 da criação
QString LimparReferenciaMP(const QString& referencia);
QString DuracaoExpiracaoMP(const QDateTime& expira, const QDateTime& agora);
QString ValorTextoMP(double valor); // "150.00"
QByteArray CorpoPedidoPix(const QString& descricao, const QString& referencia, const TPagadorMP& pagador,
                          double valor, const QString& duracao);
QDateTime LerDataHoraMP(const QString& texto); // ISO-8601 -> hora local
