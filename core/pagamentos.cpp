/*
 * Checks a payment or refund entered for a document and runs the statements that store, sum, list
 * and move the rows of `pagamento`. ValidarPagamento touches no database: the caller passes in the
 * document total and the amount received so far, and an empty result means no problem was found.
 * InserirPagamento does not call it, so a caller that wants the rules applied must validate first.
 * Amounts are compared as whole cents and stored with a sign, which lets SomaDosPagamentos get the
 * net amount from a plain SUM.
 */
#include "core/pagamentos.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "data/conversao.h"

#include <cmath>

namespace {

// Rounds instead of truncating: 0.29 * 100 is 28.999... in binary floating point, and a cast would
// lose a cent where llround gives 29.
int64_t Centavos(double valor) {
    return std::llround(valor * 100);
}

// ListarPagamentos parses `registrado_em` with this same pattern, so the two must change together.
QString DataHora(const QDateTime& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

const QStringList& FormasDoLivro() {
    static const QStringList formas = {FormaPix,    FormaPixMercadoPago, FormaTransferencia,
                                       FormaCartao, FormaBoleto,         FormaDinheiro};
    return formas;
}

QString FormaDoDocumento(const QString& formaPagamento) {
    // The whole text has to match, so "pix" becomes FormaPix here while "Pix Mercado Pago" goes on
    // to the loop and keeps its own form. The later tests are case-sensitive: "boleto" in lower
    // case ends up as FormaDinheiro.
    if (formaPagamento.compare(QLatin1String("PIX"), Qt::CaseInsensitive) == 0) return FormaPix;
    if (formaPagamento.startsWith(QStringLiteral("Cartão"))) return FormaCartao;
    for (const QString& f : FormasDoLivro())
        if (formaPagamento == f) return f;
    return FormaDinheiro;
}

QString RotuloOrigem(const QString& origem) {
    if (origem == OrigemConferencia) return QStringLiteral("conferência do Pix");
    if (origem == OrigemMigracao) return QStringLiteral("migrado");
    // Any origin other than the two above gets this label, an empty one included.
    return QStringLiteral("digitado");
}

TProblemaCadastro ValidarPagamento(const TNovoPagamento& p, double totalDocumento, double recebido,
                                   const QDate& hoje) {
    const int64_t valor = Centavos(p.Valor);
    // Testing the cents also refuses 0.004, which is positive but rounds to 0. The isfinite test
    // is needed because NaN and infinity have no meaningful value in cents.
    if (!std::isfinite(p.Valor) || valor <= 0)
        return {p.Estorno ? QStringLiteral("Informe o valor devolvido ao cliente (maior que zero).")
                          : QStringLiteral("Informe o valor recebido (maior que zero)."),
                QStringLiteral("valor")};
    if (!p.Data.isValid()) return {QStringLiteral("Informe a data do pagamento."), QStringLiteral("data")};
    // A payment dated today passes; only later days are refused.
    if (p.Data > hoje)
        return {QStringLiteral("A data do pagamento não pode estar no futuro (hoje é %1).")
                    .arg(FormatarData(hoje)),
                QStringLiteral("data")};
    if (!FormasDoLivro().contains(p.Forma))
        return {QStringLiteral("Escolha a forma do pagamento."), QStringLiteral("forma")};
    if (p.Estorno) {
        if (p.Motivo.trimmed().isEmpty())
            return {QStringLiteral("Diga o motivo do estorno."), QStringLiteral("motivo")};
        // No leeway here, unlike the ceiling below: with 50.00 received, a refund of 50.00 passes
        // and 50.01 is refused (5001 > 5000).
        if (valor > Centavos(recebido))
            return {QStringLiteral("O estorno (%1) passa do que foi recebido (%2).")
                        .arg(FormatarMoeda(p.Valor), FormatarMoeda(recebido)),
                    QStringLiteral("valor")};
        return {};
    }
    // Um centavo de folga: o arredondamento de um sinal de 50 % não vira recusa.
    if (Centavos(recebido) + valor > Centavos(totalDocumento) + 1)
        return {QStringLiteral("Com este pagamento o recebido (%1) passaria do total do documento (%2); o "
                               "saldo é %3.")
                    .arg(FormatarMoeda((Centavos(recebido) + valor) / 100.0), FormatarMoeda(totalDocumento),
                         FormatarMoeda(std::max<int64_t>(0, Centavos(totalDocumento) - Centavos(recebido)) /
                                       100.0)),
                QStringLiteral("valor")};
    return {};
}

int InserirPagamento(TBanco& banco, const TNovoPagamento& p, const QDateTime& agora) {
    // The sign comes from Estorno alone, since abs drops whatever sign p.Valor had: 30 with
    // Estorno set is stored as -30.00. Going through cents also keeps fractions of a cent out of
    // the table (10.456 becomes 10.46).
    const double valor = (p.Estorno ? -1 : 1) * Centavos(std::abs(p.Valor)) / 100.0;
    // NULLIF stores a CobrancaId of 0 and a blank reason as NULL. The values are listed in the
    // order the placeholders appear, so a new column must take the same place in both.
    banco.Exec(QStringLiteral("INSERT INTO pagamento (documento_id, data, valor, forma, origem, cobranca_id, "
                              "motivo, registrado_em) VALUES (:d, :dt, :v, :f, :o, NULLIF(:c, 0), "
                              "NULLIF(:m, ''), :r)"),
               {p.DocumentoId, DataISO(p.Data), valor, p.Forma, p.Origem, p.CobrancaId, p.Motivo.trimmed(),
                DataHora(agora)});
    return static_cast<int>(banco.UltimoId());
}

double SomaDosPagamentos(TBanco& banco, int documentoId) {
    // COALESCE turns the NULL sum of a document with no rows into 0, and ROUND removes binary
    // residue such as 0.1 + 0.2 = 0.30000000000000004.
    return ValorParaNumero(banco.Escalar(
        QStringLiteral("SELECT ROUND(COALESCE(SUM(valor), 0), 2) FROM pagamento WHERE documento_id = :d"),
        {documentoId}));
}

std::vector<TPagamento> ListarPagamentos(TBanco& banco, int documentoId) {
    std::vector<TPagamento> lista;
    for (TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM pagamento WHERE documento_id = :d ORDER BY "
                                                  "data, id"),
                                   {documentoId});
         !q.Fim(); q.Proximo()) {
        TPagamento p;
        p.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
        p.DocumentoId = documentoId;
        p.Data = ValorParaData(q.Valor(QStringLiteral("data")));
        p.Valor = q.Numero(QStringLiteral("valor"));
        p.Forma = q.Texto(QStringLiteral("forma"));
        p.Origem = q.Texto(QStringLiteral("origem"));
        p.CobrancaId = static_cast<int>(q.Inteiro(QStringLiteral("cobranca_id")));
        p.Motivo = q.Texto(QStringLiteral("motivo"));
        // Text that does not fit the pattern gives an invalid QDateTime, not an error.
        p.RegistradoEm = QDateTime::fromString(q.Texto(QStringLiteral("registrado_em")),
                                               QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        lista.push_back(p);
    }
    return lista;
}

// Changes only the owner of the rows, which keep their ids, dates and origins. Amounts received
// that are kept on the two documents are not updated here.
void TransferirPagamentos(TBanco& banco, int deDocumento, int paraDocumento) {
    banco.Exec(QStringLiteral("UPDATE pagamento SET documento_id = :p WHERE documento_id = :o"),
               {paraDocumento, deDocumento});
}
