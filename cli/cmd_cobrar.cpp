/*
 * Lists what is waiting for a payment or an answer, each entry with the reminder text it would
 * get. ComandoCobrar loads the reminder and payment settings, asks for the list as of today and
 * builds one message per entry with MensagemLembrete. The message then takes one of two forms: a
 * field of a JSON object, gathered for a single final line, or an indented block under a summary
 * line. Messages come with CR LF between lines, and both forms convert it for the terminal.
 */
#include "cli/comandos.h"
#include "core/cobrar.h"
#include "core/formatacao.h"
#include "output/lembrete.h"
#include "payments/recebimento.h"
#include "platform/relogio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

int ComandoCobrar(TContextoCli& ctx) {
    const bool json = ctx.Args.Chave(QStringLiteral("--json"));
    ctx.Args.Terminar();
    TBanco& banco = ctx.Banco();
    // Both settings are read once, before the loop, so the whole list shares them; DiasOrcamento
    // also takes part in choosing the entries.
    const TConfigLembrete config = CarregarConfigLembrete(banco);
    const TRecebimento recebimento = CarregarRecebimento(banco);
    QJsonArray lista;
    for (const TACobrar& a : ListarACobrar(banco, Hoje(), config.DiasOrcamento)) {
        const QString mensagem = MensagemLembrete(banco, a, config, recebimento);
        if (json) {
            // Dates that are not valid go out as null, not as empty text. The message is copied
            // before replace because replace changes the string in place and mensagem is const.
            lista.append(QJsonObject{
                {QStringLiteral("documento_id"), a.DocumentoId},
                {QStringLiteral("documento"), a.Codigo},
                {QStringLiteral("tipo"),
                 a.EhOrcamento() ? QStringLiteral("orcamento") : QStringLiteral("saldo")},
                {QStringLiteral("status"), a.Status},
                {QStringLiteral("cliente"), a.Cliente},
                {QStringLiteral("telefone"), a.Telefone},
                {QStringLiteral("valor"), a.Valor},
                {QStringLiteral("vencimento"),
                 a.Vencimento.isValid() ? QJsonValue(DataISO(a.Vencimento)) : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("dias"), a.Dias},
                {QStringLiteral("ultimo_lembrete"),
                 a.UltimoLembrete.isValid()
                     ? QJsonValue(a.UltimoLembrete.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
                     : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("lembretes"), a.Lembretes},
                {QStringLiteral("mensagem"),
                 QString(mensagem).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))}});
            continue;
        }
        // The first arg call fills %1 to %3, the next one %4 and the last one %5. The reminder
        // count has its own small template, resolved before it is put in: two reminders add " (2)"
        // after the date.
        ctx.Out << QStringLiteral("%1  %2  %3  %4 esperando  último lembrete: %5")
                       .arg(a.Codigo, a.Cliente, FormatarMoeda(a.Valor))
                       .arg(a.Dias)
                       .arg(a.UltimoLembrete.isValid()
                                ? a.UltimoLembrete.toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
                                      QStringLiteral(" (%1)").arg(a.Lembretes)
                                : QStringLiteral("nunca"))
                << Qt::endl;
        // Splitting at the full CR LF leaves no stray CR at the end of a line, and blank lines of
        // the message are kept, indented too.
        for (const QString& linha : QString(mensagem).split(QStringLiteral("\r\n")))
            ctx.Out << QStringLiteral("    ") << linha << Qt::endl;
    }
    // An empty list still gives [], while the text form prints nothing.
    if (json) ctx.Out << QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)) << Qt::endl;
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] cobrar [--json]

"A receber e a responder": os pedidos com saldo prontos, entregues ou com a entrega vencida e os
orçamentos enviados sem mudança há alguns dias (3, se as configurações não dizem outro número),
fora os marcados para não lembrar, a espera mais longa primeiro, cada um com a mensagem que o
lembrete mandaria (o modelo das configurações, com o Pix copia e cola do saldo quando a chave Pix
está pronta). Nada é mandado nem registrado.

opções:
  --json  a lista em JSON, numa linha: [{"documento_id", "documento", "tipo" (saldo ou orcamento),
          "status", "cliente", "telefone", "valor", "vencimento", "dias", "ultimo_lembrete",
          "lembretes", "mensagem"}]
)";

const TRegistroComando registro("cobrar",
                                "a lista de \"A receber e a responder\" com a mensagem de cada lembrete",
                                kAjuda, ComandoCobrar);

} // namespace
