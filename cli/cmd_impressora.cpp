/*
 * Prints the print-hour counters kept in the database: one row per printer or, when an ID is
 * given, a single printer with the lines of its hour ledger. ComandoImpressora reads the arguments
 * and hands over to Todas or Uma, which fetch the data from core and write it to ctx.Out as text
 * or JSON. Both JSON forms build on Resumo, so a printer has the same basic keys in the list and
 * alone. Bad arguments and unknown IDs leave as EUsoInvalido before anything is printed.
 */
#include "cli/comandos.h"
#include "core/catalogo.h"
#include "core/custo.h"
#include "core/formatacao.h"
#include "core/horas.h"
#include "core/manutencao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Horas para máquina: com ponto, sem zeros à direita ("1218", "6.5").
QString Numero(double v) {
    // The two fixed decimals guarantee a point, so the pattern can only eat zeros after it: 1200
    // becomes "1200.00" and then "1200", 6.5 becomes "6.50" and then "6.5". Without the decimals,
    // 1200 would shrink to "12".
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Hours and percentages are rounded like money, so that a sum such as 0.1 + 0.2 doesn't reach the
// JSON as 0.30000000000000004.
QJsonValue Centesimos(double v) {
    return ArredondarCentavos(v);
}

// Needs the database because the due tasks are counted by a separate call for each printer. The
// keys are documented in kAjuda and must change together with it.
QJsonObject Resumo(TBanco& banco, const TImpressoraInfo& i) {
    return {{QStringLiteral("id"), i.Id},
            {QStringLiteral("impressora"), i.Nome},
            {QStringLiteral("ativa"), i.Ativo},
            {QStringLiteral("horas"), Centesimos(i.Horas)},
            {QStringLiteral("vida_util_h"), Centesimos(i.VidaUtilH)},
            {QStringLiteral("vida_usada_pct"), Centesimos(VidaUsadaPct(i.Horas, i.VidaUtilH))},
            {QStringLiteral("tarefas_devidas"), TarefasDevidas(banco, i.Id)}};
}

// An empty list is not an error: JSON gives [], text gives the header alone, and both return 0.
int Todas(TContextoCli& ctx, bool json) {
    TBanco& banco = ctx.Banco();
    const std::vector<TImpressoraInfo> lista = ListarImpressoras(banco, false);
    if (json) {
        QJsonArray a;
        for (const TImpressoraInfo& i : lista)
            a.append(Resumo(banco, i));
        ctx.Out << QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)) << Qt::endl;
        return 0;
    }
    // The spacing is typed by hand to match the widths in the loop: id 2 plus 2 spaces, name 24,
    // hours 11, life 12, used 8, then 2 spaces.
    ctx.Out << QStringLiteral("id  impressora                    horas   vida útil   usada  manutenção")
            << Qt::endl;
    for (const TImpressoraInfo& i : lista) {
        const int devidas = TarefasDevidas(banco, i.Id);
        // left(24) cuts a long name before padding, because the justify calls pad but don't cut.
        // An id of three digits therefore pushes its row one column to the right.
        ctx.Out << QString::number(i.Id).rightJustified(2) << QStringLiteral("  ")
                << i.Nome.left(24).leftJustified(24)
                << QString(FormatarNumero(i.Horas, 1) + QStringLiteral(" h")).rightJustified(11)
                << QString(FormatarNumero(i.VidaUtilH, 0) + QStringLiteral(" h")).rightJustified(12)
                << FormatarPercentual(VidaUsadaPct(i.Horas, i.VidaUtilH)).rightJustified(8)
                << QStringLiteral("  ")
                << (devidas > 0 ? QStringLiteral("%1 a fazer").arg(devidas) : QStringLiteral("em dia"))
                << Qt::endl;
    }
    return 0;
}

int Uma(TContextoCli& ctx, const QString& idTexto, bool json, int limite) {
    bool ok = false;
    // toInt leaves ok false for "abc" or "12x"; "-3" does convert and is stopped by the id <= 0
    // test.
    const int id = idTexto.toInt(&ok);
    if (!ok || id <= 0) throw EUsoInvalido(QStringLiteral("Id de impressora inválido: %1").arg(idTexto));
    TBanco& banco = ctx.Banco();
    TImpressoraInfo i;
    if (!CarregarImpressora(banco, id, i))
        throw EUsoInvalido(QStringLiteral("Impressora não encontrada: %1").arg(id));
    const std::vector<TMovimentoHoras> linhas = ExtratoDeHoras(banco, id, limite);
    // An origin id of zero or below becomes null, so the three keys are present in every movement:
    // 0 gives null, 7 gives 7.
    const auto id0 = [](int v) { return v > 0 ? QJsonValue(v) : QJsonValue(); };
    if (json) {
        QJsonArray l;
        for (const TMovimentoHoras& m : linhas)
            l.append(
                QJsonObject{{QStringLiteral("id"), m.Id},
                            {QStringLiteral("data"), m.Data.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                            {QStringLiteral("tipo"), m.Tipo},
                            {QStringLiteral("horas"), Centesimos(m.Horas)},
                            {QStringLiteral("saldo_h"), Centesimos(m.Saldo)},
                            {QStringLiteral("documento_id"), id0(m.DocumentoId)},
                            {QStringLiteral("item_id"), id0(m.ItemId)},
                            {QStringLiteral("falha_id"), id0(m.FalhaId)},
                            {QStringLiteral("observacao"), m.Observacao}});
        QJsonObject o = Resumo(banco, i);
        o.insert(QStringLiteral("movimentos"), l);
        ctx.Out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << Qt::endl;
        return 0;
    }
    ctx.Out << QStringLiteral("impressora: ") << i.Nome << Qt::endl
            << QStringLiteral("horas: ") << Numero(i.Horas) << Qt::endl
            << QStringLiteral("vida_util_h: ") << Numero(i.VidaUtilH) << Qt::endl
            << QStringLiteral("vida_usada_pct: ") << Numero(VidaUsadaPct(i.Horas, i.VidaUtilH)) << Qt::endl;
    // Uma linha por movimento, separada por tabulação: data, tipo, horas, saldo e a origem.
    for (const TMovimentoHoras& m : linhas)
        ctx.Out << m.Data.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << QLatin1Char('\t') << m.Tipo
                << QLatin1Char('\t') << Numero(m.Horas) << QLatin1Char('\t') << Numero(m.Saldo)
                << QLatin1Char('\t') << m.Observacao << Qt::endl;
    return 0;
}

int ComandoImpressora(TContextoCli& ctx) {
    const QString sub = ctx.Args.Posicional(QStringLiteral("o subcomando (horas)"));
    if (sub != QLatin1String("horas"))
        throw EUsoInvalido(QStringLiteral("Subcomando desconhecido: %1").arg(sub));
    const bool json = ctx.Args.Chave(QStringLiteral("--json"));
    const int limite = ctx.Args.Inteiro(QStringLiteral("--limite")).value_or(0);
    if (limite < 0) throw EUsoInvalido(QStringLiteral("--limite: use um número a partir de 1."));
    const std::optional<QString> id = ctx.Args.PosicionalOpcional();
    ctx.Args.Terminar();
    // Tests whether an ID was typed, not its value: "0" still goes to Uma and is refused there.
    return id ? Uma(ctx, *id, json, limite) : Todas(ctx, json);
}

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] impressora horas [--json]
     filavanto-cli [--banco ARQUIVO] impressora horas ID [--limite N] [--json]

O contador de horas de impressão das impressoras. Cada hora que entra ou sai é uma linha do livro da
impressora; o contador é a soma dele. Os trabalhos dos pedidos contam quando a impressão é marcada como
concluída na fila ou o pedido chega a "Pronto" ou "Entregue" (uma vez; "Cancelado" e a exclusão
devolvem), as impressões que falharam contam também, e as horas de antes do programa e os ajustes
entram à mão.

(sem ID)  cada impressora: as horas, a vida útil, a parte dela já usada e quantas tarefas de
          manutenção vencem ou venceram ("em dia" sem nenhuma). --json: [{"id", "impressora",
          "ativa", "horas", "vida_util_h", "vida_usada_pct", "tarefas_devidas"}]
ID        "impressora:", "horas:", "vida_util_h:" e "vida_usada_pct:", e as linhas do livro, da mais
          antiga à mais nova: data, tipo, horas, saldo e origem, separados por tabulação; --limite N,
          só as N últimas. --json: o mesmo objeto da lista com "movimentos": [{"id", "data", "tipo",
          "horas", "saldo_h", "documento_id", "item_id", "falha_id", "observacao"}]

Tipos de movimento: inicial (as horas de antes do programa), producao, estorno, falha e ajuste.

Uma impressora que não existe sai com 2.
)";

// Built during static initialization, before main. This object is what ties the command name to
// its handler, since ComandoImpressora has internal linkage and can't be called by name from
// another file.
const TRegistroComando registro("impressora", "impressora horas [ID]: o contador de horas de cada impressora",
                                kAjuda, ComandoImpressora);

} // namespace
