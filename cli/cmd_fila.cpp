/*
 * Shows the production queue: the jobs of each printer with their times, and for each order the
 * possible delivery against the promised one. ComandoFila settles the starting time, has
 * MontarFila work out the whole schedule, and passes the resulting TFila to Json or Texto, which
 * only format it. Printer lanes do not hold jobs but positions in the shared job list, so both
 * formatters look them up there. When the schedule reports a problem the output is still written,
 * and the exit code becomes 1.
 */
#include "cli/comandos.h"
#include "core/fila.h"
#include "core/formatacao.h"
#include "core/status_documento.h"
#include "platform/relogio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Used both to read --agora and to write the times in JSON, so the "agora" of one output can be
// given back as the argument of another run. Seconds are not part of it.
const QString kFormatoAgora = QStringLiteral("yyyy-MM-ddTHH:mm");

QString Iso(const QDateTime& t) {
    // A time that is not set becomes empty text, not null, so these JSON fields are always
    // strings.
    return t.isValid() ? t.toString(kFormatoAgora) : QString();
}

QString Curta(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("dd/MM HH:mm")) : QStringLiteral("—");
}

double Horas(double h) {
    // Rounds to hundredths for JSON: 2.3456 becomes 234.56, then 235, then 2.35.
    return std::round(h * 100) / 100;
}

QJsonObject Json(const TFila& f) {
    QJsonArray faixas;
    for (const TFaixaFila& x : f.Faixas) {
        QJsonArray trabalhos;
        // Each i is a position in f.Trabalhos, not an id, so the lanes are only meaningful
        // together with the TFila they came from.
        for (int i : x.Trabalhos) {
            const TTrabalhoFila& t = f.Trabalhos[static_cast<size_t>(i)];
            // Item positions count from 0 inside and from 1 for people, so position 0 goes out as
            // item 1. The times are written even for a finished job, next to the flag that says it
            // is finished.
            trabalhos.append(QJsonObject{{QStringLiteral("pedido"), FormatarCodigo(TipoPedido, t.Numero)},
                                         {QStringLiteral("documento_id"), t.T.DocumentoId},
                                         {QStringLiteral("item"), t.T.Item + 1},
                                         {QStringLiteral("descricao"), t.Descricao},
                                         {QStringLiteral("cliente"), t.Cliente},
                                         {QStringLiteral("horas"), Horas(t.T.Horas)},
                                         {QStringLiteral("inicio"), Iso(t.H.Inicio)},
                                         {QStringLiteral("fim"), Iso(t.H.Fim)},
                                         {QStringLiteral("dividido"), t.H.Dividido},
                                         {QStringLiteral("concluido"), t.T.Concluido}});
        }
        faixas.append(QJsonObject{{QStringLiteral("impressora_id"), x.Impressora.Id},
                                  {QStringLiteral("impressora"), x.Impressora.Nome},
                                  {QStringLiteral("sozinha"), x.Impressora.Sozinha},
                                  {QStringLiteral("trabalhos"), trabalhos}});
    }
    // The orders form a list of their own beside the lanes, tied to the jobs by documento_id,
    // since the items of one order can be on different printers.
    QJsonArray pedidos;
    for (const TPedidoFila& p : f.Pedidos)
        pedidos.append(QJsonObject{{QStringLiteral("pedido"), FormatarCodigo(TipoPedido, p.Numero)},
                                   {QStringLiteral("documento_id"), p.DocumentoId},
                                   {QStringLiteral("cliente"), p.Cliente},
                                   {QStringLiteral("fim_producao"), Iso(p.FimProducao)},
                                   {QStringLiteral("entrega_possivel"), DataISO(p.Possivel)},
                                   {QStringLiteral("entrega_prometida"), DataISO(p.Prometida)},
                                   {QStringLiteral("atrasado"), p.Atrasado},
                                   {QStringLiteral("sem_impressora"), p.SemImpressora},
                                   {QStringLiteral("dividido"), p.Dividido}});
    // The problem field is always present and is empty text when the schedule worked out, so a
    // script can test it without looking at the exit code.
    return {{QStringLiteral("agora"), Iso(f.Agora)},
            {QStringLiteral("problema"), f.Problema},
            {QStringLiteral("impressoras"), faixas},
            {QStringLiteral("pedidos"), pedidos}};
}

void Texto(TContextoCli& ctx, const TFila& f) {
    ctx.Out << QStringLiteral("Fila de produção a partir de %1")
                   .arg(f.Agora.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
            << Qt::endl;
    // The problem is shown under the title and the listing goes on, so the lanes and orders are
    // still printed.
    if (!f.Problema.isEmpty()) ctx.Out << f.Problema << Qt::endl;
    for (const TFaixaFila& x : f.Faixas) {
        ctx.Out << Qt::endl
                << x.Impressora.Nome
                << (x.Impressora.Sozinha ? QStringLiteral(" (imprime sem ninguém por perto)") : QString())
                << Qt::endl;
        // A printer with nothing to do keeps its heading and says so, which tells it apart from
        // one left out of the queue.
        if (x.Trabalhos.empty()) ctx.Out << QStringLiteral("  nenhum trabalho") << Qt::endl;
        for (int i : x.Trabalhos) {
            const TTrabalhoFila& t = f.Trabalhos[static_cast<size_t>(i)];
            // A finished job shows a fixed phrase instead of its times. Otherwise the start and
            // end are joined by an arrow, with a note added when the job is split, and %3 is
            // filled with empty text when it is not.
            const QString quando =
                t.T.Concluido
                    ? QStringLiteral("impressão concluída")
                    : QStringLiteral("%1 → %2%3")
                          .arg(Curta(t.H.Inicio), Curta(t.H.Fim),
                               t.H.Dividido ? QStringLiteral(" (para no fim do expediente)") : QString());
            // The first two calls fill %1 and %2, and the last one fills %3 to %6 together.
            ctx.Out << QStringLiteral("  %1 item %2  %3  %4  %5  %6")
                           .arg(FormatarCodigo(TipoPedido, t.Numero))
                           .arg(t.T.Item + 1)
                           .arg(t.Descricao, t.Cliente, FormatarHoras(t.T.Horas), quando)
                    << Qt::endl;
        }
    }
    ctx.Out << Qt::endl << QStringLiteral("Pedidos") << Qt::endl;
    // %5 and %6 have no space before them in the template; the two marks bring their own leading
    // spaces, so an order with neither ends right after the promised date.
    for (const TPedidoFila& p : f.Pedidos)
        ctx.Out << QStringLiteral("  %1  %2  entrega possível %3, combinada %4%5%6")
                       .arg(FormatarCodigo(TipoPedido, p.Numero), p.Cliente, FormatarData(p.Possivel),
                            FormatarData(p.Prometida), p.Atrasado ? QStringLiteral("  ATRASADO") : QString(),
                            p.SemImpressora ? QStringLiteral("  (item sem impressora)") : QString())
                << Qt::endl;
}

int ComandoFila(TContextoCli& ctx) {
    const std::optional<QString> agoraTexto = ctx.Args.Opcao(QStringLiteral("--agora"));
    const bool json = ctx.Args.Chave(QStringLiteral("--json"));
    ctx.Args.Terminar();
    // The clock is read once and the value is handed to MontarFila, so the schedule starts from
    // the same time that the output shows.
    QDateTime agora = Agora();
    if (agoraTexto) {
        // The text has to match the whole format: a date with no time gives an invalid value and
        // is refused, before the database is opened.
        agora = QDateTime::fromString(*agoraTexto, kFormatoAgora);
        if (!agora.isValid())
            throw EUsoInvalido(
                QStringLiteral("Data e hora inválidas: %1 (use AAAA-MM-DDTHH:MM)").arg(*agoraTexto));
    }
    // The only place that touches the database; from here on both forms work from this one
    // structure.
    const TFila f = MontarFila(ctx.Banco(), agora);
    if (json)
        ctx.Out << QString::fromUtf8(QJsonDocument(Json(f)).toJson(QJsonDocument::Compact)) << Qt::endl;
    else
        Texto(ctx, f);
    // Decided after the output, so a caller gets the listing and the problem text along with the
    // 1. Usage errors do not come through here, as they leave by exception.
    return f.Problema.isEmpty() ? 0 : 1;
}

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] fila [--agora AAAA-MM-DDTHH:MM] [--json]

A fila de produção: cada item dos pedidos "Aguardando" e "Em produção" é um trabalho (as horas de
impressão vezes a quantidade) na impressora do item, um atrás do outro, pela entrega combinada e pelo
número (ou pela ordem mudada na página Produção), agendado pelo expediente da loja. Por impressora,
cada trabalho com o pedido, o item, as horas, o início e o fim; por pedido, a data possível de entrega
(o fim da produção mais os dias de pós-processamento) e se passa da combinada. Sai com 1 quando o
expediente não deixa agendar (a frase vai junto).

opções:
  --agora  a hora de partida da agenda (o padrão é agora), para uma saída que se repete
  --json   em JSON, numa linha: {"agora", "problema", "impressoras": [{"impressora_id",
           "impressora", "sozinha", "trabalhos": [{"pedido", "documento_id", "item", "descricao",
           "cliente", "horas", "inicio", "fim", "dividido", "concluido"}]}], "pedidos": [{"pedido",
           "documento_id", "cliente", "fim_producao", "entrega_possivel", "entrega_prometida",
           "atrasado", "sem_impressora", "dividido"}]}; as horas como AAAA-MM-DDTHH:MM
)";

// Ties the word fila to ComandoFila. The unnamed namespace lets each command source have its own
// kAjuda and registro without a clash at link time.
const TRegistroComando registro("fila",
                                "fila [--agora AAAA-MM-DDTHH:MM]: a agenda das impressoras e as entregas",
                                kAjuda, ComandoFila);

} // namespace
