/*
 * Prints the sales channels with the tariff rules in force on one date, as text or as a JSON array
 * on one line. ComandoCanais reads its arguments first, then opens the database and asks, channel
 * by channel, for the tariff table on that date. In JSON mode the loop only gathers objects, with
 * RegraJson filling the rules, and the array goes out after the loop; in text mode the lines are
 * written as the loop runs.
 */
#include "cli/comandos.h"
#include "core/canais.h"
#include "core/formatacao.h"
#include "platform/relogio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An empty optional becomes JSON null, so a reader can tell a limit that is not set from one set
// to 0.
QJsonValue Opcional(const std::optional<double>& v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonObject RegraJson(const TRegraTarifa& r) {
    // QJsonObject keeps its keys sorted, so the order of the pairs here does not reach the output.
    return {{QStringLiteral("componente"), r.Componente},
            {QStringLiteral("vigencia"), DataISO(r.Vigencia)},
            {QStringLiteral("preco_de"), r.PrecoDe},
            {QStringLiteral("preco_ate"), Opcional(r.PrecoAte)},
            {QStringLiteral("peso_ate_g"), Opcional(r.PesoAteG)},
            {QStringLiteral("percentual"), r.Percentual},
            {QStringLiteral("fixo"), r.Fixo},
            {QStringLiteral("teto_percentual"), Opcional(r.TetoPercentual)},
            {QStringLiteral("minimo"), Opcional(r.Minimo)},
            {QStringLiteral("metade_abaixo_de"), Opcional(r.MetadeAbaixoDe)}};
}

int ComandoCanais(TContextoCli& ctx) {
    const bool json = ctx.Args.Chave(QStringLiteral("--json"));
    const QDate data = ctx.Args.Data(QStringLiteral("--data")).value_or(Hoje());
    ctx.Args.Terminar();
    TBanco& banco = ctx.Banco();
    QJsonArray lista;
    for (const TCanal& c : ListarCanais(banco, false)) {
        const TTabelaCanal t = TabelaDoCanal(banco, c.Id, data);
        // The date can be invalid: JSON then carries null, while the text branch formats it only
        // after the SemTarifa case has gone on to the next channel.
        const QDate vigencia = VigenciaEmVigor(t);
        if (json) {
            QJsonArray regras;
            for (const TRegraTarifa& r : t.Regras)
                regras.append(RegraJson(r));
            lista.append(
                QJsonObject{{QStringLiteral("id"), c.Id},
                            {QStringLiteral("canal"), c.Nome},
                            {QStringLiteral("ativo"), c.Ativo},
                            {QStringLiteral("vigencia"), vigencia.isValid() ? QJsonValue(DataISO(vigencia))
                                                                            : QJsonValue(QJsonValue::Null)},
                            {QStringLiteral("regras"), regras}});
            continue;
        }
        const QString inativo = c.Ativo ? QString() : QStringLiteral(" [inativo]");
        if (t.SemTarifa()) {
            ctx.Out << c.Nome << inativo << QStringLiteral(": sem tarifa") << Qt::endl;
            continue;
        }
        ctx.Out << c.Nome << inativo << QStringLiteral(" (tabela de ") << FormatarData(vigencia)
                << QLatin1Char(')') << Qt::endl;
        for (const TRegraTarifa& r : t.Regras)
            ctx.Out << QStringLiteral("  ") << DescreverRegra(r) << Qt::endl;
    }
    // Written even when there are no channels, as [], so the output stays valid JSON.
    if (json) ctx.Out << QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)) << Qt::endl;
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] canais [--data AAAA-MM-DD] [--json]

Lista cada canal de venda com as regras de tarifa que valem na data (hoje, sem --data): por
componente, a tabela de vigência mais recente até ela.

opções:
  --data AAAA-MM-DD   a data das regras
  --json              a lista em JSON, numa linha: [{"id", "canal", "ativo", "vigencia",
                      "regras": [{"componente", "vigencia", "preco_de", "preco_ate", "peso_ate_g",
                      "percentual", "fixo", "teto_percentual", "minimo", "metade_abaixo_de"}]}]
)";

// Built during static initialization with ComandoCanais as the handler; kAjuda is ready by then,
// being a pointer to a literal.
const TRegistroComando registro("canais", "os canais de venda e as tarifas que valem numa data", kAjuda,
                                ComandoCanais);

} // namespace
