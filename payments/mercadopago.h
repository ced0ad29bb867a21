#pragma once

#include "platform/erro.h"
#include "payments/chamada_http.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// Cliente REST do Mercado Pago: testa o token, cria o pedido Pix, lê o estado de um pedido ou
// pagamento e traduz as respostas de erro em mensagens que o dono da loja entende. Não guarda
// estado entre chamadas; cada chamada bloqueia quem chamou pelo tempo da troca HTTP.

class EMercadoPago : public EFilavanto {
public:
    using EFilavanto::EFilavanto;
};

struct TPagamentoMP {
    QString Id;            // "ORD..." para pedidos, número para pagamentos
    QString Status;        // pedidos: "approved", "pending", "cancelled", "refunded", "charged_back"
    QString StatusDetalhe; // pedidos: "status/status_detail"
    double Valor = 0;
    QString CopiaECola;
    QDateTime Expira;   // hora local; inválida quando desconhecida
    QDateTime Aprovado; // hora local; inválida quando não aprovado
};

// Tempos da troca HTTP; os testes encurtam.
struct TTemposMP {
    int ConexaoMs = 10000;
    int RespostaMs = 20000;
    // Teto da troca inteira: criar a cobrança bloqueia a janela, que nunca fica presa mais que isso.
    int TotalMs = 30000;
};

QString BaseApiMercadoPago();
TChamadaHttp CriarClienteMP(const QString& token, const TTemposMP& tempos = {});
void ValidarTokenMP(const QString& token);
QString TestarConexaoMP(const QString& token, const TTemposMP& tempos = {});
TPagamentoMP CriarPedidoPix(const QString& token, const QString& descricao, const QString& referencia,
                            const QString& emailPagador, double valor, const QDateTime& expira,
                            const TTemposMP& tempos = {});
TPagamentoMP ConsultarPagamentoMP(const QString& token, const QString& id, const TTemposMP& tempos = {});

// Auxiliares puros (expostos para teste).
QJsonObject LerRespostaMP(const TRetornoHttp& resposta);
QString MensagemErroMP(int status, const QByteArray& corpo);
TPagamentoMP LerPedidoMP(const QJsonObject& o);
TPagamentoMP LerPagamentoMP(const QJsonObject& o);
QString LimparReferenciaMP(const QString& referencia);
QString DuracaoExpiracaoMP(const QDateTime& expira, const QDateTime& agora);
QString ValorTextoMP(double valor); // "150.00"
QByteArray CorpoPedidoPix(const QString& descricao, const QString& referencia, const QString& emailPagador,
                          double valor, const QString& duracao);
QDateTime LerDataHoraMP(const QString& texto); // ISO-8601 -> hora local
