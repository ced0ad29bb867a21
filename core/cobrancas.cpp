/*
 * Stores the charges of documents and moves them through their statuses. A pending charge can
 * become paid, expired or closed, and those updates test the pending status in their own WHERE, so
 * a charge already settled is left as it is. CobrancasParaConferir picks the charges to check, and
 * the marking and refund functions record the result, which in turn decides what the next
 * selection returns. Dates are kept as text and compared as text.
 */
#include "core/cobrancas.h"

#include "data/banco.h"
#include "data/conversao.h"

QString DataHoraTexto(const QDateTime& d) {
    // Fixed width with the largest unit first makes text order equal time order: "2025-01-09
    // 23:59:59" sorts before "2025-01-10 00:00:00". No time zone is written, so dates to be
    // compared must use the same one.
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int InserirCobranca(TBanco& banco, const TNovaCobranca& c) {
    banco.Exec(
        QStringLiteral("INSERT INTO cobranca (documento_id, provedor, externo_id, valor, status, qr_code, "
                       "criado_em, expira_em, motivo, teste) VALUES (:d, :p, :e, :v, :s, :q, :c, :x, :m, "
                       ":t)"),
        {c.DocumentoId, ProvedorMercadoPago, c.ExternoId, c.Valor, c.Status, c.QrCode,
         DataHoraTexto(c.CriadaEm), DataHoraTexto(c.ExpiraEm), c.Motivo, c.Teste ? 1 : 0});
    return static_cast<int>(banco.UltimoId());
}

void DefinirCodigoCobranca(TBanco& banco, int id, const QString& qrCode, const QDateTime& expira) {
    banco.Exec(QStringLiteral("UPDATE cobranca SET qr_code = :q, expira_em = :x WHERE id = :id"),
               {qrCode, DataHoraTexto(expira), id});
}

TCobrancaReaproveitavel CobrancaReaproveitavel(TBanco& banco, int documentoId, double valor,
                                               const QDateTime& validaAte, bool teste) {
    // The amount matches within half a cent, because doubles are not exact: 49.90 accepts
    // 49.9000001 but not 49.91. The charge must expire strictly after `validaAte`, a null `teste`
    // counts as not a test, and the highest id wins when several fit. With no match the result is
    // a default one.
    const TConsulta q = banco.Abrir(
        QStringLiteral("SELECT id, qr_code FROM cobranca WHERE documento_id = :d AND status = :s AND "
                       "ABS(valor - :v) < 0.005 AND expira_em > :lim AND COALESCE(teste, 0) = :t "
                       "ORDER BY id DESC LIMIT 1"),
        {documentoId, CobrancaPendente, valor, DataHoraTexto(validaAte), teste ? 1 : 0});
    if (q.Fim()) return {};
    return {static_cast<int>(q.Inteiro(QStringLiteral("id"))), q.Texto(QStringLiteral("qr_code"))};
}

QString StatusDaCobranca(TBanco& banco, int id) {
    return ValorParaTexto(banco.Escalar(QStringLiteral("SELECT status FROM cobranca WHERE id = :id"), {id}));
}

void ExpirarCobrancas(TBanco& banco, const QDateTime& limite) {
    // The comparison is strict, so a charge that expires exactly at `limite` stays pending.
    banco.Exec(QStringLiteral("UPDATE cobranca SET status = :x WHERE status = :p AND expira_em < :agora"),
               {CobrancaExpirada, CobrancaPendente, DataHoraTexto(limite)});
}

std::vector<TCobrancaAConferir> CobrancasParaConferir(TBanco& banco, int cobrancaId,
                                                      const QDateTime& pagasDesde,
                                                      const QDateTime& olhadasAte) {
    const QString colunas = QStringLiteral(
        "SELECT id, externo_id, valor, status, COALESCE(valor_pago, 0) AS valor_pago FROM cobranca ");
    // With id 0 this is a sweep: all pending charges of the provider, plus those paid since
    // `pagasDesde` and last rechecked no later than `olhadasAte`. One never rechecked counts as
    // '', which sorts before any date, so it is due. The expression status = :pago is 0 or 1,
    // which puts pending charges first. With an id, only that charge is returned, and only while
    // pending.
    const TConsulta q =
        cobrancaId == 0
            ? banco.Abrir(
                  colunas +
                      QStringLiteral("WHERE provedor = :p AND (status = :s OR (status = :pago AND pago_em >= "
                                     ":mes AND COALESCE(reconferido_em, '') <= :ontem)) ORDER BY status = "
                                     ":pago, id"),
                  {ProvedorMercadoPago, CobrancaPendente, CobrancaPaga, DataHoraTexto(pagasDesde),
                   DataHoraTexto(olhadasAte)})
            : banco.Abrir(colunas + QStringLiteral("WHERE status = :s AND id = :id"),
                          {CobrancaPendente, cobrancaId});
    std::vector<TCobrancaAConferir> lista;
    for (TConsulta c = q; !c.Fim(); c.Proximo())
        lista.push_back({static_cast<int>(c.Inteiro(QStringLiteral("id"))),
                         c.Texto(QStringLiteral("externo_id")), c.Numero(QStringLiteral("valor")),
                         c.Texto(QStringLiteral("status")) == CobrancaPaga,
                         c.Numero(QStringLiteral("valor_pago"))});
    return lista;
}

void GravarFalhaCobranca(TBanco& banco, int id, const QString& falha) {
    // The status is left alone, so a pending charge with a failure is still selected for checking.
    banco.Exec(QStringLiteral("UPDATE cobranca SET falha = :f WHERE id = :id"), {falha, id});
}

void LimparFalhaCobranca(TBanco& banco, int id) {
    // The last condition avoids rewriting a row that has no failure to clear.
    banco.Exec(QStringLiteral("UPDATE cobranca SET falha = NULL WHERE id = :id AND falha IS NOT NULL"), {id});
}

void EncerrarCobranca(TBanco& banco, int id, const QString& status, const QString& motivo) {
    // If the charge was paid in the meantime, the status test makes this update do nothing, and
    // the payment stands.
    banco.Exec(QStringLiteral("UPDATE cobranca SET status = :s, motivo = :m, falha = NULL WHERE id = :id AND "
                              "status = :p"),
               {status, motivo, id, CobrancaPendente});
}

void MarcarCobrancaReconferida(TBanco& banco, int id, const QDateTime& quando) {
    // The new time keeps a paid charge out of the sweep until `olhadasAte` reaches it.
    banco.Exec(QStringLiteral("UPDATE cobranca SET reconferido_em = :r WHERE id = :id"),
               {DataHoraTexto(quando), id});
}

// Only the call that makes the change gets the document id. A repeated call, or one for a charge
// that is not pending, updates no row and returns 0, which callers must take as nothing to post.
int MarcarCobrancaPaga(TBanco& banco, int id, double valor, const QDateTime& pagoEm, const QDateTime& agora) {
    // A atualização condicional torna o lançamento idempotente: a cobrança vira "pago" uma vez só. A
    // reconferência atrás de estornos começa um dia depois.
    if (banco.Exec(
            QStringLiteral("UPDATE cobranca SET status = :s, pago_em = :p, valor_pago = :v, falha = NULL, "
                           "reconferido_em = :r WHERE id = :id AND status = :pend"),
            {CobrancaPaga, DataHoraTexto(pagoEm), valor, DataHoraTexto(agora), id, CobrancaPendente}) != 1)
        return 0;
    return static_cast<int>(ValorParaInteiro(
        banco.Escalar(QStringLiteral("SELECT documento_id FROM cobranca WHERE id = :id"), {id})));
}

bool LerCobrancaPaga(TBanco& banco, int id, TCobrancaPaga& c) {
    const TConsulta q = banco.Abrir(
        QStringLiteral("SELECT documento_id, COALESCE(valor_pago, 0) AS pago, COALESCE(valor_estornado, 0) "
                       "AS visto FROM cobranca WHERE id = :id AND status = :p"),
        {id, CobrancaPaga});
    // A fully refunded charge no longer has the paid status, so it ends here too, with `c`
    // unchanged.
    if (q.Fim()) return false;
    c = {static_cast<int>(q.Inteiro(QStringLiteral("documento_id"))), q.Numero(QStringLiteral("pago")),
         q.Numero(QStringLiteral("visto"))};
    return true;
}

void GravarEstornoCobranca(TBanco& banco, int id, double estornado, const QString& motivo, bool inteiro) {
    // The refunded amount replaces the earlier one and is not added to it: 30 followed by 50
    // leaves 50. A partial refund keeps the charge paid, so LerCobrancaPaga still finds it. The
    // status is written in both cases, so call this only for a charge already paid.
    banco.Exec(
        QStringLiteral("UPDATE cobranca SET valor_estornado = :e, motivo = :m, status = :s WHERE id = :id"),
        {estornado, motivo, inteiro ? CobrancaEstornada : CobrancaPaga, id});
}

void TransferirCobrancas(TBanco& banco, int deDocumento, int paraDocumento) {
    // Moves every charge of the document, whatever its status. The destination comes first in the
    // values because :p comes first in the statement.
    banco.Exec(QStringLiteral("UPDATE cobranca SET documento_id = :p WHERE documento_id = :o"),
               {paraDocumento, deDocumento});
}
