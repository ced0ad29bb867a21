#include "core/lista_documentos.h"

#include "core/documento.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "data/conversao.h"

#include <iterator>
#include <limits>

QStringList OpcoesFiltroStatus(const QString& tipo) {
    const bool pedido = tipo == TipoPedido;
    QStringList itens{QStringLiteral("Todos os status"),
                      pedido ? QStringLiteral("Em andamento") : QStringLiteral("Em aberto")};
    itens << StatusDoTipo(tipo);
    return itens;
}

namespace {

QString SqlFiltroStatus(const TFiltroDocumentos& f) {
    if (f.IndiceStatus == 1)
        return f.Tipo == TipoPedido
                   ? QStringLiteral(" AND d.status NOT IN ") + SqlStatus(StatusPedidoEncerrado())
                   : QStringLiteral(" AND d.status IN ") + SqlStatus(StatusOrcamentoEmAberto());
    return f.IndiceStatus > 1 ? QStringLiteral(" AND d.status = :s") : QString();
}

// Os caminhos das mesmas linhas (o tipo, a busca e o filtro de status). Sem busca, só o índice da
// lista, e o nome do cliente de cada linha lida pelo LEFT JOIN.
// Com busca, pelo documento (o índice da lista, do mais novo, o cliente de cada um conferido: bom
// quando muitos batem, o trecho se enche logo) ou pelo cliente (os clientes que batem e os
// documentos de cada um pelo índice do cliente: bom quando poucos batem, e o resumo de sempre).
enum class TCaminho { cmSemBusca, cmPeloDocumento, cmPeloCliente };

// A busca tem dígitos que podem ser o número de um documento.
bool BuscaTemNumero(const TFiltroDocumentos& f) {
    return ValorParaInteiro(ParametrosListaDocumentos(f)[2]) >= 0;
}

QString SqlDeOnde(const TFiltroDocumentos& f, TCaminho c) {
    const bool numero = BuscaTemNumero(f);
    switch (c) {
    case TCaminho::cmSemBusca:
        return QStringLiteral(
                   " FROM documento d LEFT JOIN cliente c ON c.id = d.cliente_id WHERE d.tipo = :t") +
               SqlFiltroStatus(f);
    case TCaminho::cmPeloDocumento:
        return QStringLiteral(
                   " FROM documento d JOIN cliente c ON c.id = d.cliente_id WHERE d.tipo = :t AND ") +
               (numero ? QStringLiteral("(c.nome LIKE :b OR d.numero = :n)")
                       : QStringLiteral("c.nome LIKE :b")) +
               SqlFiltroStatus(f);
    case TCaminho::cmPeloCliente:
        // Pelo índice de cada cliente (o SQLite, sem estatísticas, escolheria o da lista por ser
        // completo, e leria todos os documentos para cada cliente). O número procurado pode ser de
        // um cliente de outro nome: os donos dele entram também, só com esse documento.
        return QStringLiteral(" FROM cliente c CROSS JOIN documento d INDEXED BY ix_documento_por_cliente ON "
                              "d.cliente_id = c.id AND d.tipo = :t WHERE ") +
               (numero
                    ? QStringLiteral("(c.nome LIKE :b OR c.id IN (SELECT x.cliente_id FROM documento x WHERE "
                                     "x.tipo = :t AND x.numero = :n)) AND (c.nome LIKE :b OR d.numero = :n)")
                    : QStringLiteral("c.nome LIKE :b")) +
               SqlFiltroStatus(f);
    }
    return {};
}

// O resumo sem busca vem de documento_resumo (quantos e quantos centavos por tipo e situação,
// mantido pelos gatilhos de cada gravação): umas poucas linhas, em vez dos documentos de anos. A
// situação nula (char(0) ali) sai onde o filtro a tiraria. O menor e o maior total são os do tipo
// inteiro, pelo índice do total (a coluna fica larga o bastante para qualquer filtro).
QString SqlDeOndeDoResumoSemBusca(const TFiltroDocumentos& f) {
    return QStringLiteral(" FROM documento_resumo d WHERE d.tipo = :t") + SqlFiltroStatus(f) +
           (f.IndiceStatus > 0 ? QStringLiteral(" AND d.status <> char(0)") : QString());
}

QString SqlResumoSemBusca() {
    return QStringLiteral("COALESCE(SUM(d.quantidade), 0), COALESCE(SUM(d.centavos), 0) / 100.0, "
                          "COALESCE((SELECT MIN(x.total) FROM documento x WHERE x.tipo = :t), 0), "
                          "COALESCE((SELECT MAX(x.total) FROM documento x WHERE x.tipo = :t), 0)");
}

// Os parâmetros de SqlDeOnde, na ordem :t, :b (só com busca), :n (só com dígitos na busca) e :s
// (só com um status escolhido).
TParametros ParametrosDoCaminho(const TFiltroDocumentos& f) {
    TParametros p = ParametrosListaDocumentos(f);
    if (f.Busca.isEmpty())
        p.erase(p.begin() + 1, p.begin() + 3);
    else if (!BuscaTemNumero(f))
        p.erase(p.begin() + 2);
    return p;
}

QString SqlColunasDaLista(const TFiltroDocumentos& f) {
    const bool pedido = f.Tipo == TipoPedido;
    return QStringLiteral("SELECT d.id, d.numero, d.data_emissao, ") +
           (pedido ? QStringLiteral("d.data_entrega") : QStringLiteral("d.data_validade")) +
           QStringLiteral(" AS prazo, d.status, d.total, d.valor_pago, "
                          "c.nome AS cliente, (SELECT COUNT(*) FROM documento_item i WHERE i.documento_id = "
                          "d.id) AS itens");
}

} // namespace

QString SqlListaDocumentos(const TFiltroDocumentos& f) {
    return SqlColunasDaLista(f) +
           QStringLiteral(" FROM documento d JOIN cliente c ON c.id = d.cliente_id "
                          "WHERE d.tipo = :t AND (c.nome LIKE :b OR d.numero = :n)") +
           SqlFiltroStatus(f) + QStringLiteral(" ORDER BY d.numero DESC");
}

TParametros ParametrosListaDocumentos(const TFiltroDocumentos& f) {
    const QString digitos = SomenteDigitos(f.Busca);
    bool ok = false;
    // Dígitos demais para um número: nenhum documento tem esse número.
    const qlonglong n = digitos.toLongLong(&ok);
    const qlonglong numero = digitos.isEmpty() || !ok ? -1 : n;
    // Values bind by first appearance in the SQL: :t, :b, :n, then :s, present only when
    // IndiceStatus > 1. An empty search gives "%%", which matches any name.
    TParametros p{f.Tipo, QString(QLatin1Char('%') + f.Busca + QLatin1Char('%')), numero};
    if (f.IndiceStatus > 1) p.push_back(f.Status);
    return p;
}

void PercorrerDocumentos(TBanco& banco, const TFiltroDocumentos& f,
                         const std::function<void(const TConsulta& linha)>& aoLer) {
    banco.Percorrer(SqlListaDocumentos(f), ParametrosListaDocumentos(f), aoLer);
}

namespace {

QString SqlResumoDaLista() {
    return QStringLiteral(
        "COUNT(*), COALESCE(SUM(d.total), 0), COALESCE(MIN(d.total), 0), COALESCE(MAX(d.total), 0)");
}

TResumoDocumentos ResumoDosValores(const std::vector<TValor>& v) {
    TResumoDocumentos r;
    if (v.size() < 4) return r;
    r.Quantidade = static_cast<int>(ValorParaInteiro(v[0]));
    r.Total = ValorParaNumero(v[1]);
    r.MenorTotal = ValorParaNumero(v[2]);
    r.MaiorTotal = ValorParaNumero(v[3]);
    return r;
}

} // namespace

TListaPaginada ListaPaginadaDocumentos(const TFiltroDocumentos& f, int achadosPeloDocumento) {
    TListaPaginada l;
    l.Colunas = SqlColunasDaLista(f);
    l.Chave = QStringLiteral("d.numero");
    l.Decrescente = true;
    l.Id = QStringLiteral("d.id");
    l.Parametros = ParametrosDoCaminho(f);
    l.Resumo = SqlResumoDaLista();
    if (f.Busca.isEmpty()) {
        l.DeOnde = SqlDeOnde(f, TCaminho::cmSemBusca);
        l.DeOndeDoResumo = SqlDeOndeDoResumoSemBusca(f);
        l.Resumo = SqlResumoSemBusca();
        return l;
    }
    l.DeOndeDoResumo = SqlDeOnde(f, TCaminho::cmPeloCliente);
    l.EscolherDeOnde = [f, achadosPeloDocumento](const std::vector<TValor>& resumo) {
        const bool muitos = !resumo.empty() && ValorParaInteiro(resumo.front()) >= achadosPeloDocumento;
        return SqlDeOnde(f, muitos ? TCaminho::cmPeloDocumento : TCaminho::cmPeloCliente);
    };
    // O caminho do cliente ordena à parte: os de número igual, pelo id (no índice da lista, pela ordem dele).
    l.Desempate = QStringLiteral(", d.id DESC");
    return l;
}

TResumoDocumentos ResumirDocumentos(TBanco& banco, const TFiltroDocumentos& f) {
    // O mesmo comando com que a lista aos trechos começa (e só ele: nenhuma linha é lida).
    return TPaginasDocumentos(banco, f).Resumo();
}

TPaginasDocumentos::TPaginasDocumentos(TBanco& banco, TFiltroDocumentos filtro, int achadosPeloDocumento)
    : FFiltro(std::move(filtro)), FPaginas(banco, ListaPaginadaDocumentos(FFiltro, achadosPeloDocumento)) {
    FResumo = ResumoDosValores(FPaginas.Resumo());
}

void TPaginasDocumentos::Reler() {
    FPaginas.Reler();
    FResumo = ResumoDosValores(FPaginas.Resumo());
}

std::vector<TLinhaDocumento> TPaginasDocumentos::Ler(int inicio, int quantidade) {
    std::vector<TLinhaDocumento> linhas;
    int cId = -1, cNumero = 0, cEmissao = 0, cPrazo = 0, cStatus = 0, cTotal = 0, cPago = 0, cCliente = 0,
        cItens = 0;
    FPaginas.Ler(inicio, quantidade, [&](const TConsulta& q) {
        if (cId < 0) {
            const auto campo = [&q](const char* nome) { return q.Campo(QString::fromLatin1(nome)); };
            cId = campo("id"), cNumero = campo("numero"), cEmissao = campo("data_emissao"),
            cPrazo = campo("prazo"), cStatus = campo("status"), cTotal = campo("total"),
            cPago = campo("valor_pago"), cCliente = campo("cliente"), cItens = campo("itens");
        }
        TLinhaDocumento l;
        l.Id = static_cast<int>(ValorParaInteiro(q.Celula(cId)));
        l.Numero = ValorParaInteiro(q.Celula(cNumero));
        l.Emissao = q.Celula(cEmissao);
        l.Prazo = q.Celula(cPrazo);
        l.Cliente = ValorParaTexto(q.Celula(cCliente));
        l.Status = ValorParaTexto(q.Celula(cStatus));
        l.Total = ValorParaNumero(q.Celula(cTotal));
        l.ValorPago = ValorParaNumero(q.Celula(cPago));
        l.Itens = static_cast<int>(ValorParaInteiro(q.Celula(cItens)));
        linhas.push_back(std::move(l));
    });
    return linhas;
}

namespace {

QString OndeExpiravel() {
    return QStringLiteral("tipo = 'O' AND status IN ") + SqlStatus(StatusOrcamentoExpiravel()) +
           QStringLiteral(" AND data_validade IS NOT NULL AND data_validade <> '' AND data_validade < :hoje");
}

} // namespace

QString SqlExpirarOrcamentos() {
    return QStringLiteral("UPDATE documento SET status = '") + StatusExpirado + QStringLiteral("' WHERE ") +
           OndeExpiravel();
}

int ExpirarOrcamentos(TBanco& banco, const QDate& hoje) {
    // Só grava quando há o que expirar: toda gravação espera a conferência de fundo de um arquivo grande,
    // e a lista de orçamentos aberta logo na partida esperava por ela sem ter nada a mudar.
    if (banco
            .Escalar(QStringLiteral("SELECT 1 FROM documento WHERE ") + OndeExpiravel() +
                         QStringLiteral(" LIMIT 1"),
                     {DataISO(hoje)})
            .EhNulo())
        return 0;
    return static_cast<int>(banco.Exec(SqlExpirarOrcamentos(), {DataISO(hoje)}));
}

QString EstadoPagamento(double total, double pago) {
    // The half-cent margin absorbs rounding: for 100.00, 99.996 is "Pago" and 99.99 "Parcial". A
    // zero total with nothing paid is also "Pago".
    if (pago >= total - 0.005) return QStringLiteral("Pago");
    return pago > 0 ? QStringLiteral("Parcial") : QStringLiteral("Pendente");
}
