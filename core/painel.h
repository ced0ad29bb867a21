#pragma once

#include "data/consulta.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

class TBanco;

// Os números da página inicial: faturamento do mês (com o anterior e o lucro), pedidos em
// andamento e atrasados, orçamentos em aberto, o que falta receber e o faturamento de seis meses.
// Tudo dos totais gravados nos documentos; "hoje" vem de quem chama (o relógio do programa).

struct TMesPainel {
    QDate Inicio; // primeiro dia do mês
    double Faturamento = 0;
};

struct TResumoPainel {
    double FaturamentoMes = 0;
    double FaturamentoAnterior = 0;
    double LucroMes = 0; // total − frete − custo − tarifas dos canais: não desconta impostos
    int PedidosAndamento = 0;
    int PedidosAtrasados = 0;
    int OrcamentosAbertos = 0;
    double OrcamentosValor = 0;
    double AReceber = 0;
    std::array<TMesPainel, 6> Meses; // do mais antigo ao mês de hoje
};

TResumoPainel CarregarResumoPainel(TBanco& banco, const QDate& hoje);

// Os números do menu: pedidos em andamento e orçamentos em aberto.
struct TContadoresDocumentos {
    int PedidosAndamento = 0;
    int OrcamentosAbertos = 0;
};
TContadoresDocumentos ContarDocumentosAbertos(TBanco& banco);

// As listas da página inicial (id, codigo, cliente, [prazo,] status, total): os pedidos não encerrados
// por data de entrega (sem data por último) e os orçamentos mais novos.
TConsulta ProximasEntregas(TBanco& banco, int limite = 20);
TConsulta OrcamentosRecentes(TBanco& banco, int limite = 20);

// "Jan" ... "Dez".
const QStringList& MesesAbreviados();

// Detalhe do faturamento: "+10,0% vs mês anterior  ·  lucro R$ 200,00", ou "Lucro estimado R$ 0,00"
// quando o mês anterior não faturou.
QString DetalheFaturamento(const TResumoPainel& r);
