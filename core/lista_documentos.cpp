#include "core/lista_documentos.h"

#include "core/documento.h"
#include "core/formatacao.h"
#include "data/banco.h"

QStringList OpcoesFiltroStatus(const QString& tipo) {
    const bool pedido = tipo == TipoPedido;
    QStringList itens{QStringLiteral("Todos os status"),
                      pedido ? QStringLiteral("Em andamento") : QStringLiteral("Em aberto")};
    itens << StatusDoTipo(tipo);
    return itens;
}

QString SqlListaDocumentos(const TFiltroDocumentos& f) {
    const bool pedido = f.Tipo == TipoPedido;
    QString status;
    if (f.IndiceStatus == 1)
        status = pedido ? QStringLiteral(" AND d.status NOT IN ") + SqlStatus(StatusPedidoEncerrado())
                        : QStringLiteral(" AND d.status IN ") + SqlStatus(StatusOrcamentoEmAberto());
    else if (f.IndiceStatus > 1)
        status = QStringLiteral(" AND d.status = :s");
    return QStringLiteral("SELECT d.id, d.numero, d.data_emissao, ") +
           (pedido ? QStringLiteral("d.data_entrega") : QStringLiteral("d.data_validade")) +
           QStringLiteral(" AS prazo, d.status, d.total, d.valor_pago, "
                          "c.nome AS cliente, (SELECT COUNT(*) FROM documento_item i WHERE i.documento_id = "
                          "d.id) AS itens "
                          "FROM documento d JOIN cliente c ON c.id = d.cliente_id "
                          "WHERE d.tipo = :t AND (c.nome LIKE :b OR d.numero = :n)") +
           status + QStringLiteral(" ORDER BY d.numero DESC");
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
