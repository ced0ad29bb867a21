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

// De onde a lista lê e o que ela deixa passar: o tipo, a busca e o filtro de status. Os parâmetros
// são os de ParametrosListaDocumentos, na ordem :t, :b, :n e, com um status escolhido, :s; quem
// acrescenta condições põe os seus depois.
QString SqlDeOndeDaLista(const TFiltroDocumentos& f) {
    const bool pedido = f.Tipo == TipoPedido;
    QString status;
    if (f.IndiceStatus == 1)
        status = pedido ? QStringLiteral(" AND d.status NOT IN ") + SqlStatus(StatusPedidoEncerrado())
                        : QStringLiteral(" AND d.status IN ") + SqlStatus(StatusOrcamentoEmAberto());
    else if (f.IndiceStatus > 1)
        status = QStringLiteral(" AND d.status = :s");
    return QStringLiteral(" FROM documento d JOIN cliente c ON c.id = d.cliente_id "
                          "WHERE d.tipo = :t AND (c.nome LIKE :b OR d.numero = :n)") +
           status;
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
    return SqlColunasDaLista(f) + SqlDeOndeDaLista(f) + QStringLiteral(" ORDER BY d.numero DESC");
}

TParametros ParametrosListaDocumentos(const TFiltroDocumentos& f) {
    const QString digitos = SomenteDigitos(f.Busca);
    bool ok = false;
    // Dígitos demais para um número: nenhum documento tem esse número.
    const qlonglong n = digitos.toLongLong(&ok);
    const qlonglong numero = digitos.isEmpty() || !ok ? -1 : n;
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
    return QStringLiteral("COUNT(*), COALESCE(SUM(d.total), 0), COALESCE(MIN(d.total), 0), COALESCE(MAX(d.total), 0)");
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

TListaPaginada ListaPaginadaDocumentos(const TFiltroDocumentos& f) {
    TListaPaginada l;
    l.Colunas = SqlColunasDaLista(f);
    l.DeOnde = SqlDeOndeDaLista(f);
    l.Chave = QStringLiteral("d.numero");
    l.Decrescente = true;
    l.Id = QStringLiteral("d.id");
    l.Parametros = ParametrosListaDocumentos(f);
    l.Resumo = SqlResumoDaLista();
    return l;
}

TResumoDocumentos ResumirDocumentos(TBanco& banco, const TFiltroDocumentos& f) {
    std::vector<TValor> v;
    banco.Percorrer(QStringLiteral("SELECT ") + SqlResumoDaLista() + SqlDeOndeDaLista(f), ParametrosListaDocumentos(f),
                    [&v](const TConsulta& q) {
                        for (int i = 0; i < q.Colunas().size(); ++i)
                            v.push_back(q.Celula(i));
                    });
    return ResumoDosValores(v);
}

TPaginasDocumentos::TPaginasDocumentos(TBanco& banco, TFiltroDocumentos filtro)
    : FFiltro(std::move(filtro)), FPaginas(banco, ListaPaginadaDocumentos(FFiltro)) {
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
            cId = campo("id"), cNumero = campo("numero"), cEmissao = campo("data_emissao"), cPrazo = campo("prazo"),
            cStatus = campo("status"), cTotal = campo("total"), cPago = campo("valor_pago"),
            cCliente = campo("cliente"), cItens = campo("itens");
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

QString SqlExpirarOrcamentos() {
    return QStringLiteral("UPDATE documento SET status = '") + StatusExpirado +
           QStringLiteral("' WHERE tipo = 'O' AND status IN ") + SqlStatus(StatusOrcamentoExpiravel()) +
           QStringLiteral(" AND data_validade IS NOT NULL AND data_validade <> '' AND data_validade < :hoje");
}

int ExpirarOrcamentos(TBanco& banco, const QDate& hoje) {
    return static_cast<int>(banco.Exec(SqlExpirarOrcamentos(), {DataISO(hoje)}));
}

QString EstadoPagamento(double total, double pago) {
    if (pago >= total - 0.005) return QStringLiteral("Pago");
    return pago > 0 ? QStringLiteral("Parcial") : QStringLiteral("Pendente");
}
