/*
 * Lists the maintenance tasks of the printers, with the interval, the last time each was done and
 * how close it is to due. A single call to TarefasDeManutencao supplies the list, already filtered
 * when --devidas is present, and both output forms walk it in the order received. JSON carries the
 * fixed words of Codigo, while the text form takes its wording from TextoSituacao.
 */
#include "cli/comandos.h"
#include "core/custo.h"
#include "core/formatacao.h"
#include "core/manutencao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Como a máquina lê a situação.
QString Codigo(TSituacaoTarefa s) {
    // There is no default, so a compiler with switch warnings on can point out a new enumerator
    // that lacks its word. stEmDia leaves through the return below, which also covers a value
    // outside the enum.
    switch (s) {
    case TSituacaoTarefa::stVencida:
        return QStringLiteral("vencida");
    case TSituacaoTarefa::stVencendo:
        return QStringLiteral("vencendo");
    case TSituacaoTarefa::stEmDia:
        break;
    }
    return QStringLiteral("em dia");
}

// The return value is 0 even when tasks are overdue; a script has to look at "situacao" or at the
// lines printed.
int ComandoManutencao(TContextoCli& ctx) {
    const bool json = ctx.Args.Chave(QStringLiteral("--json"));
    const bool devidas = ctx.Args.Chave(QStringLiteral("--devidas"));
    ctx.Args.Terminar();
    TBanco& banco = ctx.Banco();
    const std::vector<TTarefaDaImpressora> lista = TarefasDeManutencao(banco, devidas);
    if (json) {
        // By the rule in kAjuda, a task of 200 h last done at 1000 h has 15 h left at 1185 h,
        // within a tenth of the interval, so it is "vencendo"; at 1212 h faltam_h is -12 and it is
        // "vencida". A task never registered keeps the feita_em key, with null.
        QJsonArray a;
        for (const TTarefaDaImpressora& t : lista)
            a.append(QJsonObject{{QStringLiteral("tarefa_id"), t.Tarefa.Id},
                                 {QStringLiteral("impressora_id"), t.Tarefa.ImpressoraId},
                                 {QStringLiteral("impressora"), t.Impressora},
                                 {QStringLiteral("tarefa"), t.Tarefa.Descricao},
                                 {QStringLiteral("intervalo_h"), ArredondarCentavos(t.Tarefa.IntervaloH)},
                                 {QStringLiteral("feita_horas"), ArredondarCentavos(t.Tarefa.FeitaHoras)},
                                 {QStringLiteral("feita_em"), t.Tarefa.FeitaEm.isValid()
                                                                  ? QJsonValue(DataISO(t.Tarefa.FeitaEm))
                                                                  : QJsonValue()},
                                 {QStringLiteral("horas_atuais"), ArredondarCentavos(t.HorasAtuais)},
                                 {QStringLiteral("faltam_h"), t.Faltam()},
                                 {QStringLiteral("custo"), ArredondarCentavos(t.Tarefa.Custo)},
                                 {QStringLiteral("situacao"), Codigo(t.Situacao())}});
        ctx.Out << QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)) << Qt::endl;
        return 0;
    }
    // Uma linha por tarefa, separada por tabulação: impressora, tarefa, a cada, a última vez e a situação.
    for (const TTarefaDaImpressora& t : lista)
        ctx.Out << t.Impressora << QLatin1Char('\t') << t.Tarefa.Descricao << QLatin1Char('\t')
                << QStringLiteral("a cada ") << FormatarHoras(t.Tarefa.IntervaloH) << QLatin1Char('\t')
                << (t.Tarefa.FeitaEm.isValid()
                        ? QStringLiteral("feita em %1 com %2")
                              .arg(DataISO(t.Tarefa.FeitaEm), FormatarHoras(t.Tarefa.FeitaHoras))
                        : QStringLiteral("nunca registrada"))
                << QLatin1Char('\t') << TextoSituacao(t) << Qt::endl;
    // With no task to show, the text form prints nothing at all, whereas JSON prints [].
    return 0;
}

// Scripts rely on the keys and situation words listed here, so they must change together with the
// JSON above and with Codigo.
const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] manutencao [--devidas] [--json]

As tarefas do plano de manutenção das impressoras ativas, as vencidas primeiro e depois pelo que falta.
Cada tarefa se repete a cada tantas horas de impressão, contadas do contador da última vez que foi
feita; vence quando falta um décimo do intervalo ou menos, e está vencida quando passou dele.

Uma linha por tarefa, separada por tabulação: impressora, tarefa, "a cada ...", a última vez ("feita
em AAAA-MM-DD com ...", ou "nunca registrada") e a situação ("Em dia · faltam 40h", "Vence em 8h", "Vence agora", "Vencida há 12h").
--devidas   só as que vencem ou venceram
--json      [{"tarefa_id", "impressora_id", "impressora", "tarefa", "intervalo_h", "feita_horas",
            "feita_em" (null: nunca registrada), "horas_atuais", "faltam_h" (negativo: vencida há
            tanto), "custo", "situacao" ("em dia", "vencendo" ou "vencida")}]
)";

const TRegistroComando registro("manutencao",
                                "manutencao [--devidas]: as tarefas de manutenção e o que vence", kAjuda,
                                ComandoManutencao);

} // namespace
