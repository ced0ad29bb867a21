#pragma once

#include <QDate>
#include <QString>

#include <vector>

class TBanco;

// Os resultados de um período: os pedidos emitidos nele (menos os cancelados) com o custo orçado (o dos
// itens como foram precificados) ao lado do real (mais as falhas e as tarifas dos canais) e o lucro de
// cada um; e a taxa de falha medida, os gramas perdidos em impressões que falharam sobre os gramas das
// peças que entraram em produção no período, ao lado da configurada em "Perdas / falhas". Só lê.

struct TResultadoPeriodo {
    QDate De, Ate;
    int Pedidos = 0;
    double Faturamento = 0;
    double CustoOrcado = 0;
    double Falhas = 0;      // o custo das impressões que falharam nos pedidos do período
    double Tarifas = 0;     // dos canais de venda
    double LucroOrcado = 0; // total − frete − custo orçado − impostos − tarifas
    double GramasPerdidos = 0;
    double GramasImpressos = 0;
    double TaxaConfigurada = 0; // "Perdas / falhas", em %

    double CustoReal() const;
    double LucroReal() const;
    // Em %, com uma casa; −1 sem nada impresso no período.
    double TaxaMedida() const;
};
TResultadoPeriodo ResultadosDoPeriodo(TBanco& banco, const QDate& de, const QDate& ate);

struct TPedidoResultado {
    int Id = 0;
    int Numero = 0;
    QString Cliente;
    double Total = 0;
    double CustoOrcado = 0;
    double CustoReal = 0;
    double LucroReal = 0;
};
// Os pedidos do período em que o custo real mais passou do orçado primeiro; no máximo `limite`.
std::vector<TPedidoResultado> PedidosDoPeriodo(TBanco& banco, const QDate& de, const QDate& ate, int limite);

// A taxa medida nos últimos 12 meses (−1 sem nada impresso), para as configurações.
double TaxaDeFalhaMedida(TBanco& banco, const QDate& hoje);
