#pragma once

#include "core/paginas.h"
#include "data/consulta.h"
#include "data/valor.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TBanco;

// As listas de orçamentos e de pedidos: a consulta com busca e filtro de status, a expiração dos
// orçamentos vencidos e o estado do pagamento de cada linha.

// O filtro de status como a lista o oferece: 0 todos; 1 os em aberto (orçamentos: "Rascunho",
// "Enviado", "Aprovado") ou em andamento (pedidos: tudo menos "Entregue" e "Cancelado"); a partir
// de 2, exatamente o status escrito em Status.
struct TFiltroDocumentos {
    QString Tipo; // "O" ou "P"
    int IndiceStatus = 0;
    QString Status;
    QString Busca; // nome do cliente (parte dele) ou número (0007, ORC-0007 e 7 acham o 7)
};

// Os itens do filtro de status da lista, na ordem dos índices acima.
QStringList OpcoesFiltroStatus(const QString& tipo);

// O comando da lista e os seus parâmetros (o status escolhido vai como parâmetro, nunca no texto).
QString SqlListaDocumentos(const TFiltroDocumentos& f);
TParametros ParametrosListaDocumentos(const TFiltroDocumentos& f);
// Cada documento da lista, na ordem dela, para `aoLer`; a linha só vale durante a chamada.
void PercorrerDocumentos(TBanco& banco, const TFiltroDocumentos& f,
                         const std::function<void(const TConsulta& linha)>& aoLer);

// O rodapé da lista, de um comando só sobre o mesmo filtro: quantos documentos, a soma dos totais e
// o menor e o maior total (a largura da coluna do total vale para a lista inteira, não só para o
// trecho lido). Sem busca, o menor e o maior são os do tipo inteiro: nunca mais estreitos.
struct TResumoDocumentos {
    int Quantidade = 0;
    double Total = 0;
    double MenorTotal = 0;
    double MaiorTotal = 0;
};
TResumoDocumentos ResumirDocumentos(TBanco& banco, const TFiltroDocumentos& f);
// A lista como TPaginas a lê: a ordem pelo número, do mais novo. Com busca, o resumo vai pelos
// clientes que batem; as linhas também, até `achadosPeloDocumento` achadas (ordenar poucas custa
// menos que procurá-las entre todas); acima, pelo índice da lista, do mais novo, que enche um trecho
// lendo poucas.
inline constexpr int kAchadosPeloDocumento = 2000;
TListaPaginada ListaPaginadaDocumentos(const TFiltroDocumentos& f,
                                       int achadosPeloDocumento = kAchadosPeloDocumento);

// Uma linha da lista como a tela a mostra.
struct TLinhaDocumento {
    int Id = 0;
    qlonglong Numero = 0;
    TValor Emissao, Prazo; // "aaaa-mm-dd" ou nulo
    QString Cliente;
    QString Status;
    double Total = 0;
    double ValorPago = 0;
    int Itens = 0;
};

// A lista lida aos trechos (TPaginas), com as linhas como a tela as mostra e o resumo do rodapé.
class TPaginasDocumentos {
public:
    TPaginasDocumentos(TBanco& banco, TFiltroDocumentos filtro,
                       int achadosPeloDocumento = kAchadosPeloDocumento);

    const TFiltroDocumentos& Filtro() const { return FFiltro; }
    void Reler();
    const TResumoDocumentos& Resumo() const { return FResumo; }
    bool Mudou() { return FPaginas.Mudou(); }
    // As linhas [inicio, inicio + quantidade) na ordem da lista; menos no fim dela.
    std::vector<TLinhaDocumento> Ler(int inicio, int quantidade);
    int Posicao(int id) { return FPaginas.Posicao(id); }

private:
    void LerResumo();
    TFiltroDocumentos FFiltro;
    TPaginas FPaginas;
    TResumoDocumentos FResumo;
};

// Marca "Expirado" os orçamentos em "Rascunho" ou "Enviado" cuja validade ficou antes de hoje;
// devolve quantos mudaram. Um orçamento válido até hoje não expira.
// O comando tem o parâmetro :hoje ("aaaa-mm-dd").
QString SqlExpirarOrcamentos();
int ExpirarOrcamentos(TBanco& banco, const QDate& hoje);

// "Pago" (o recebido cobre o total a meio centavo), "Parcial" ou "Pendente".
QString EstadoPagamento(double total, double pago);
