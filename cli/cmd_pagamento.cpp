/*
 * Records money received, or a refund, in the payment ledger of a document. The arguments are
 * parsed into a TNovoPagamento first, then the document is looked up, the entry is validated
 * against its total and what was already received, and only then does LancarPagamento write. A
 * refusal therefore leaves the ledger untouched. The totals are read again after the write to
 * report the new balance. A refund keeps the typed value in Valor with the Estorno flag set; the
 * minus sign appears only in the value reported.
 */
#include "cli/comandos.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "core/pagamentos.h"
#include "data/conversao.h"
#include "platform/relogio.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// A forma como o livro a grava, pelo nome dela ou por um apelido sem acento ("cartao", "pix-mp").
QString FormaDigitada(const QString& texto) {
    const QString t = texto.trimmed();
    // Returns the ledger's own spelling, not the typed one, so "PIX" is recorded as "Pix". Full
    // names are tried before the aliases below.
    for (const QString& f : FormasDoLivro())
        if (t.compare(f, Qt::CaseInsensitive) == 0) return f;
    const QString a = t.toLower();
    if (a == QLatin1String("pix-mp") || a == QLatin1String("mercadopago")) return FormaPixMercadoPago;
    if (a == QLatin1String("transferencia")) return FormaTransferencia;
    if (a == QLatin1String("cartao")) return FormaCartao;
    // The message builds its choices from FormasDoLivro, so a form added there shows up here by
    // itself.
    throw EUsoInvalido(QStringLiteral("Forma de pagamento desconhecida: %1 (use %2)")
                           .arg(t, FormasDoLivro().join(QStringLiteral(", "))));
}

int ComandoPagamento(TContextoCli& ctx) {
    const QString idTexto = ctx.Args.Posicional(QStringLiteral("o número interno (id) do documento"));
    const QString valorTexto = ctx.Args.Posicional(QStringLiteral("o valor recebido"));
    const std::optional<QDate> data = ctx.Args.Data(QStringLiteral("--data"));
    const std::optional<QString> forma = ctx.Args.Opcao(QStringLiteral("--forma"));
    const std::optional<QString> estorno = ctx.Args.Opcao(QStringLiteral("--estorno"));
    const bool json = ctx.Args.Chave(QStringLiteral("--json"));
    ctx.Args.Terminar();
    bool ok = false;
    const int id = idTexto.toInt(&ok);
    if (!ok || id <= 0) throw EUsoInvalido(QStringLiteral("Id de documento inválido: %1").arg(idTexto));
    // NaN marks text that isn't a number, because 0 is a value someone can type: "abc" stops here,
    // while "0" goes on and is refused by ValidarPagamento. NaN never equals itself, hence isnan.
    const double valor = TextoParaNumero(valorTexto, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(valor)) throw EUsoInvalido(QStringLiteral("Valor inválido: %1").arg(valorTexto));
    TNovoPagamento p;
    p.DocumentoId = id;
    p.Valor = valor;
    p.Data = data.value_or(Hoje());
    if (forma) p.Forma = FormaDigitada(*forma);
    // The presence of the option makes it a refund, whatever its text; a missing reason is left
    // for ValidarPagamento to refuse.
    if (estorno) {
        p.Estorno = true;
        p.Motivo = *estorno;
    }

    TBanco& banco = ctx.Banco();
    // An empty type means there is no such document. This has to come before CarregarDocumento and
    // the totals, which are asked for with the same id.
    if (TipoDoDocumento(banco, id).isEmpty())
        throw EUsoInvalido(QStringLiteral("Documento não encontrado: %1").arg(id));
    // The document is loaded only when --forma is absent, since its payment form is all that is
    // needed from it.
    if (!forma) p.Forma = FormaDoDocumento(CarregarDocumento(banco, id).FormaPagamento);
    // A recusa (valor, data no futuro, recebido acima do total, estorno sem motivo) é entrada inválida:
    // as mesmas regras que o serviço confere de novo ao lançar.
    const TProblemaCadastro problema =
        ValidarPagamento(p, TotalDoDocumento(banco, id), ValorPagoDoDocumento(banco, id), Hoje());
    if (!problema.Ok()) throw EUsoInvalido(problema.Mensagem);
    const int linha = LancarPagamento(banco, p);

    // Read after the write, so the new entry counts: with a total of 100 and 40 already received,
    // a payment of 50 gives 90 received and a balance of 10.
    const double total = TotalDoDocumento(banco, id);
    const double recebido = ValorPagoDoDocumento(banco, id);
    // Received may pass the total by up to one cent, as kAjuda says: 100.01 against 100.00 gives
    // -0.01, shown as 0.
    const double saldo = std::max(0.0, ArredondarCentavos(total - recebido));
    const double lancado = p.Estorno ? -ArredondarCentavos(p.Valor) : ArredondarCentavos(p.Valor);
    if (json) {
        const QJsonObject o{{QStringLiteral("pagamento_id"), linha},
                            {QStringLiteral("documento_id"), id},
                            {QStringLiteral("documento"), CodigoDoDocumento(banco, id)},
                            {QStringLiteral("data"), DataISO(p.Data)},
                            {QStringLiteral("valor"), lancado},
                            {QStringLiteral("forma"), p.Forma},
                            {QStringLiteral("motivo"), p.Motivo},
                            {QStringLiteral("recebido"), recebido},
                            {QStringLiteral("total"), total},
                            {QStringLiteral("saldo"), saldo}};
        ctx.Out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << Qt::endl;
        return 0;
    }
    // The sentence already says "Estorno", so abs drops the minus sign that the JSON keeps: a
    // refund of 20 is -20 there and 20 here.
    ctx.Out << (p.Estorno ? QStringLiteral("Estorno de %1 lançado em %2 (%3, %4).")
                          : QStringLiteral("Pagamento de %1 lançado em %2 (%3, %4)."))
                   .arg(FormatarMoeda(std::abs(lancado)), CodigoDoDocumento(banco, id), FormatarData(p.Data),
                        p.Forma)
            << Qt::endl;
    ctx.Out << QStringLiteral("Recebido: %1 de %2; saldo %3.")
                   .arg(FormatarMoeda(recebido), FormatarMoeda(total), FormatarMoeda(saldo))
            << Qt::endl;
    return 0;
}

// The JSON keys and the refusals described here follow the code above and ValidarPagamento; a
// change in either has to be repeated in this text.
const char* const kAjuda =
    R"(uso: filavanto-cli [--banco ARQUIVO] pagamento ID VALOR [--data AAAA-MM-DD] [--forma F]
                                               [--estorno MOTIVO] [--json]

Lança no livro de pagamentos do orçamento ou pedido ID (o número interno) um valor recebido, e o
valor recebido do documento passa a ser a soma do livro. VALOR em reais, com vírgula ou ponto.
São recusados (saída 2, com o motivo): valor zero ou negativo, data no futuro e um pagamento que
faria o recebido passar do total do documento em mais de um centavo.

opções:
  --data AAAA-MM-DD  o dia em que o dinheiro entrou (hoje, sem ela)
  --forma F          Pix, "Pix Mercado Pago", Transferência, Cartão, Boleto ou Dinheiro (também
                     pix-mp, transferencia, cartao); sem ela, a forma de pagamento do documento
  --estorno MOTIVO   devolve VALOR ao cliente: uma linha negativa com o motivo, até o recebido
  --json             o lançamento em JSON, numa linha: {"pagamento_id", "documento_id",
                     "documento", "data", "valor" (negativo no estorno), "forma", "motivo",
                     "recebido", "total", "saldo"}
)";

const TRegistroComando registro("pagamento",
                                "pagamento ID VALOR: lança um valor recebido (ou estorno) no livro", kAjuda,
                                ComandoPagamento);

} // namespace
