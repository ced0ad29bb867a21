#pragma once

#include "core/cobrar.h"
#include "core/estoque.h"
#include "core/manutencao.h"
#include "core/mei.h"
#include "data/consulta.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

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

// Uma linha das próximas entregas: id e (código, cliente, prazo, situação, total). A situação é
// "Atrasado" no pedido que a fila de produção não entrega até a data combinada.
struct TEntregaPainel {
    int Id = 0;
    std::array<TValor, 5> Valores;
};
// Basta o começo da fila: o que vem antes dos pedidos da lista que estão nela (sem nenhum deles,
// nem isso; com algum sem data, que vai para o fim, a fila inteira).
std::vector<TEntregaPainel> CarregarEntregasPainel(TBanco& banco, const QDateTime& agora);

// Tudo o que a página inicial mostra, lido de uma vez: a página só exibe. Na partida é lido junto com a
// abertura do banco, fora da linha da interface.
struct TDadosPainel {
    TResumoPainel Resumo;
    std::vector<TEntregaPainel> Entregas;
    TConsulta Orcamentos;          // os mais novos (OrcamentosRecentes)
    std::vector<TACobrar> ACobrar; // as kLinhasCobrarPainel esperas mais longas
    TTotaisACobrar TotaisACobrar;  // da lista inteira
    std::optional<TAnoMei> Mei;    // só com o MEI ativo
    std::vector<TEstoqueMaterial> Acabando;
    std::vector<TTarefaDaImpressora> Manutencao; // só as vencendo ou vencidas
};
constexpr int kLinhasCobrarPainel = 3;
TDadosPainel CarregarDadosPainel(TBanco& banco, const QDate& hoje, const QDateTime& agora);

// Os números do menu e o nome da loja no rodapé, com a marca (banco e dia) da contagem.
struct TContadoresMenu {
    QString Marca;
    TContadoresDocumentos Documentos;
    int ACobrar = 0;
    QString Empresa;
};
// A marca sozinha: quando é a da última contagem, os números são os mesmos.
QString MarcaDosContadores(TBanco& banco, const QDate& hoje);
TContadoresMenu CarregarContadoresMenu(TBanco& banco, const QDate& hoje);

// O que a janela principal mostra ao abrir: os contadores do menu e, quando abre no painel, a página
// inicial. Na partida é lido logo depois de o banco abrir, na mesma linha de execução.
struct TDadosIniciais {
    TContadoresMenu Contadores;
    std::optional<TDadosPainel> Painel;
};
TDadosIniciais CarregarDadosIniciais(TBanco& banco, bool comPainel, const QDate& hoje,
                                     const QDateTime& agora);

// "Jan" ... "Dez".
const QStringList& MesesAbreviados();

// Detalhe do faturamento: "+10,0% vs mês anterior  ·  lucro R$ 200,00", ou "Lucro estimado R$ 0,00"
// quando o mês anterior não faturou.
QString DetalheFaturamento(const TResumoPainel& r);
