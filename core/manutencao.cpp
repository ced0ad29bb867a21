/*
 * Tracks recurring printer maintenance by hours printed, not by calendar. A task stores its
 * interval and the counter reading when it was last done; comparing that with the printer's
 * current counter gives what remains and its situation, which the lists, totals and texts here are
 * built from. RegistrarManutencaoFeita closes the cycle: it adds a history row and moves the
 * task's reference point forward. That history, divided by the hours printed according to
 * core/horas, gives the measured cost per hour. A separate table of suggestions supplies the plan
 * copied to a printer.
 */
#include "core/manutencao.h"

#include "core/custo.h"
#include "core/formatacao.h"
#include "core/horas.h"
#include "data/banco.h"
#include "platform/relogio.h"

#include <algorithm>
#include <cmath>

namespace {

// Quanto antes do intervalo a tarefa passa a "vencendo": um décimo dele (a lubrificação de 100 h avisa
// nas 90 h, a troca do PTFE de 500 h nas 450 h).
constexpr double kAntecedencia = 0.10;

const QString kNaoEncontrada = QStringLiteral("Tarefa de manutenção não encontrada.");

// Serves both the plain SELECT and the join in LerPlano, so it depends on the task columns keeping
// their own names in both.
TTarefaManutencao LerTarefa(const TConsulta& q) {
    TTarefaManutencao t;
    t.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
    t.ImpressoraId = static_cast<int>(q.Inteiro(QStringLiteral("impressora_id")));
    t.Descricao = q.Texto(QStringLiteral("descricao"));
    t.IntervaloH = q.Numero(QStringLiteral("intervalo_h"));
    t.Custo = q.Numero(QStringLiteral("custo"));
    t.FeitaHoras = q.Numero(QStringLiteral("feita_horas"));
    t.FeitaEm = ValorParaData(q.Valor(QStringLiteral("feita_em")));
    return t;
}

// As tarefas com o nome e o contador da impressora, pela consulta dada.
std::vector<TTarefaDaImpressora> LerPlano(TBanco& banco, const QString& filtro, const TParametros& params) {
    std::vector<TTarefaDaImpressora> lista;
    // The filter becomes part of the command text, so values belong in `params`. The printer's
    // name and counter get aliases that do not clash with the columns of t.*, and the inner join
    // leaves out tasks whose printer no longer exists.
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT t.*, i.nome AS impressora, COALESCE(i.horas, 0) AS "
                                        "contador FROM manutencao_tarefa t JOIN impressora i ON i.id "
                                        "= t.impressora_id WHERE ") +
                             filtro + QStringLiteral(" ORDER BY i.nome, t.id"),
                         params);
         !q.Fim(); q.Proximo()) {
        TTarefaDaImpressora t;
        t.Tarefa = LerTarefa(q);
        t.Impressora = q.Texto(QStringLiteral("impressora"));
        t.HorasAtuais = q.Numero(QStringLiteral("contador"));
        lista.push_back(std::move(t));
    }
    return lista;
}

// Overdue tasks have negative remaining hours; the sign is dropped because the sentence around the
// number already says "há" or "em".
QString Horas(double h) {
    return TextoHoras(std::abs(h));
}

} // namespace

// With an interval of 100 h done at 250, a counter of 340 leaves 10 and the task is due soon; at
// 350 it leaves 0 and is still due soon; only at 350.01 does it become overdue. Both sides are
// rounded to hundredths so that floating-point residue does not move a task across a limit.
TSituacaoTarefa SituacaoDaTarefa(double intervaloH, double feitaHoras, double horasAtuais) {
    const double faltam = ArredondarCentavos(intervaloH - (horasAtuais - feitaHoras));
    if (faltam < 0) return TSituacaoTarefa::stVencida;
    if (faltam <= ArredondarCentavos(intervaloH * kAntecedencia)) return TSituacaoTarefa::stVencendo;
    return TSituacaoTarefa::stEmDia;
}

// Must remain the same formula as in SituacaoDaTarefa, or TextoSituacao would pair a situation
// with hours that contradict it. The result can exceed the interval when the counter was adjusted
// to below the last reading: interval 100, done at 250, counter 240 gives 110.
double TTarefaDaImpressora::Faltam() const {
    return ArredondarCentavos(Tarefa.IntervaloH - (HorasAtuais - Tarefa.FeitaHoras));
}

TSituacaoTarefa TTarefaDaImpressora::Situacao() const {
    return SituacaoDaTarefa(Tarefa.IntervaloH, Tarefa.FeitaHoras, HorasAtuais);
}

QString TextoSituacao(const TTarefaDaImpressora& t) {
    const double faltam = t.Faltam();
    switch (t.Situacao()) {
    case TSituacaoTarefa::stVencida:
        return QStringLiteral("Vencida há ") + Horas(faltam);
    case TSituacaoTarefa::stVencendo:
        // Exactly zero lands here, not in the overdue case, which requires a negative remainder.
        return faltam == 0 ? QStringLiteral("Vence agora") : QStringLiteral("Vence em ") + Horas(faltam);
    case TSituacaoTarefa::stEmDia:
        break;
    }
    return QStringLiteral("Em dia \u00B7 faltam ") + Horas(faltam);
}

// Returns the first problem found, in the order of the tests. The negated conditions with isfinite
// turn away NaN and infinity along with the values out of range.
TProblemaCadastro ValidarTarefa(const TTarefaManutencao& t) {
    if (t.Descricao.trimmed().isEmpty())
        return {QStringLiteral("Informe o que a tarefa faz."), QStringLiteral("descricao")};
    // A zero interval would leave nothing remaining right after the task was done, so it would be
    // due again at once.
    if (!(std::isfinite(t.IntervaloH) && t.IntervaloH > 0))
        return {
            QStringLiteral("Informe a cada quantas horas de impressão a tarefa se repete (mais que zero)."),
            QStringLiteral("intervalo")};
    if (!(std::isfinite(t.Custo) && t.Custo >= 0))
        return {QStringLiteral("O custo da tarefa não pode ser negativo."), QStringLiteral("custo")};
    if (!(std::isfinite(t.FeitaHoras) && t.FeitaHoras >= 0))
        return {QStringLiteral("O contador da última vez não pode ser negativo."),
                QStringLiteral("feita_horas")};
    return {};
}

// Id 0 means a new task, and the id generated by the database is written back into `t`; any other
// id must match an existing line. The printer is checked first so that a task is not saved for one
// that is gone.
void SalvarTarefa(TBanco& banco, TTarefaManutencao& t) {
    ValidarTarefa(t).Exigir();
    TTransacao tr(banco);
    if (banco.Escalar(QStringLiteral("SELECT id FROM impressora WHERE id = :i"), {t.ImpressoraId}).EhNulo())
        throw EFilavanto(QStringLiteral("Impressora não encontrada."));
    // The order follows the placeholders of both commands below; the update only appends the id at
    // the end. A new field has to go in the same position in all three places.
    const TParametros p = {t.ImpressoraId,
                           t.Descricao.trimmed(),
                           t.IntervaloH,
                           ArredondarCentavos(t.Custo),
                           ArredondarCentavos(t.FeitaHoras),
                           DataISO(t.FeitaEm)};
    if (t.Id == 0) {
        // A task never done has no date, and its empty text is stored as NULL.
        // RegistrarManutencaoFeita tests for that NULL to accept the first date.
        banco.Exec(
            QStringLiteral("INSERT INTO manutencao_tarefa (impressora_id, descricao, intervalo_h, custo, "
                           "feita_horas, feita_em) VALUES (:i, :d, :h, :c, :f, NULLIF(:em, ''))"),
            p);
        t.Id = static_cast<int>(banco.UltimoId());
    } else {
        TParametros q = p;
        q.push_back(t.Id);
        if (banco.Exec(
                QStringLiteral("UPDATE manutencao_tarefa SET impressora_id = :i, descricao = :d, "
                               "intervalo_h = :h, custo = :c, feita_horas = :f, feita_em = NULLIF(:em, "
                               "'') WHERE id = :id"),
                q) == 0)
            throw EFilavanto(kNaoEncontrada);
    }
    tr.Confirmar();
}

// The number of deleted lines is not checked, so an id that no longer exists is not an error.
void ExcluirTarefa(TBanco& banco, int id) {
    banco.Exec(QStringLiteral("DELETE FROM manutencao_tarefa WHERE id = :id"), {id});
}

// When the task is not found, `t` is reset to a default one instead of keeping what the caller had
// in it.
bool CarregarTarefa(TBanco& banco, int id, TTarefaManutencao& t) {
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM manutencao_tarefa WHERE id = :id"), {id});
    t = q.Fim() ? TTarefaManutencao{} : LerTarefa(q);
    return !q.Fim();
}

// Filters by printer alone, so a deactivated printer still shows its plan, unlike in
// TarefasDeManutencao.
std::vector<TTarefaDaImpressora> PlanoDaImpressora(TBanco& banco, int impressoraId) {
    return LerPlano(banco, QStringLiteral("t.impressora_id = :i"), {impressoraId});
}

std::map<int, TSituacaoTarefa> PiorSituacaoPorImpressora(TBanco& banco) {
    std::map<int, TSituacaoTarefa> pior;
    for (const TTarefaDaImpressora& t : LerPlano(banco, QStringLiteral("1 = 1"), {})) {
        // try_emplace inserts "em dia" the first time a printer appears and afterwards returns the
        // entry already there. A printer without tasks therefore has no entry in the map.
        TSituacaoTarefa& s = pior.try_emplace(t.Tarefa.ImpressoraId, TSituacaoTarefa::stEmDia).first->second;
        // std::max compares the enumerators by value, so the result is the worst one only while
        // they are declared in rising severity: em dia, vencendo, vencida.
        s = std::max(s, t.Situacao());
    }
    return pior;
}

std::vector<TTarefaDaImpressora> TarefasDeManutencao(TBanco& banco, bool soDevidas) {
    std::vector<TTarefaDaImpressora> lista = LerPlano(banco, QStringLiteral("i.ativo = 1"), {});
    if (soDevidas)
        std::erase_if(lista,
                      [](const TTarefaDaImpressora& t) { return t.Situacao() == TSituacaoTarefa::stEmDia; });
    // Most overdue first, since their remaining hours are negative: -20, then 5, then 80. The
    // stable sort keeps ties in the order of the query, by printer name and then by task.
    std::stable_sort(
        lista.begin(), lista.end(),
        [](const TTarefaDaImpressora& a, const TTarefaDaImpressora& b) { return a.Faltam() < b.Faltam(); });
    return lista;
}

// Counts tasks due soon as well as overdue ones; each comparison adds 0 or 1.
int TarefasDevidas(TBanco& banco, int impressoraId) {
    int n = 0;
    for (const TTarefaDaImpressora& t : PlanoDaImpressora(banco, impressoraId))
        n += t.Situacao() != TSituacaoTarefa::stEmDia;
    return n;
}

// Adds to whatever the printer already has, without looking for duplicates: a second call would
// repeat the suggested tasks.
void CriarPlanoDaImpressora(TBanco& banco, int impressoraId) {
    // A impressora nasce com o contador em zero: as tarefas contam de agora.
    banco.Exec(
        QStringLiteral("INSERT INTO manutencao_tarefa (impressora_id, descricao, intervalo_h, custo, "
                       "feita_horas) SELECT :i, descricao, intervalo_h, custo, 0 FROM manutencao_sugestao "
                       "ORDER BY id"),
        {impressoraId});
}

// Replaces the whole list of suggestions; a printer without tasks leaves it empty. The transaction
// keeps the delete from standing alone if the insert fails. Plans already copied to other printers
// are not touched, and inserting by id keeps the plan's order for CriarPlanoDaImpressora.
void DefinirSugestoesPeloPlano(TBanco& banco, int impressoraId) {
    TTransacao t(banco);
    banco.Exec(QStringLiteral("DELETE FROM manutencao_sugestao"));
    banco.Exec(
        QStringLiteral("INSERT INTO manutencao_sugestao (descricao, intervalo_h, custo) SELECT descricao, "
                       "intervalo_h, custo FROM manutencao_tarefa WHERE impressora_id = :i ORDER BY id"),
        {impressoraId});
    t.Confirmar();
}

TProblemaCadastro ValidarManutencaoFeita(TBanco& banco, const TManutencaoFeita& f) {
    TTarefaManutencao t;
    if (!CarregarTarefa(banco, f.TarefaId, t)) return {kNaoEncontrada, QStringLiteral("tarefa")};
    const double contador = HorasDaImpressora(banco, t.ImpressoraId);
    if (f.Horas && !(std::isfinite(*f.Horas) && *f.Horas >= 0))
        return {QStringLiteral("O contador quando a manutenção foi feita não pode ser negativo."),
                QStringLiteral("horas")};
    // Both sides are rounded so that digits beyond the hundredths do not cause a refusal: with the
    // counter at 120.5, 120.504 passes and 120.51 does not.
    if (f.Horas && ArredondarCentavos(*f.Horas) > ArredondarCentavos(contador))
        return {QStringLiteral("O contador da impressora está em %1: a manutenção não pode ter sido feita "
                               "depois disso.")
                    .arg(FormatarHoras(contador)),
                QStringLiteral("horas")};
    if (!(std::isfinite(f.Custo) && f.Custo >= 0))
        return {QStringLiteral("O custo da manutenção não pode ser negativo."), QStringLiteral("custo")};
    return {};
}

// Validation runs inside the transaction, next to the writes that depend on the task and counter
// it reads. It has also established that the task exists, which is why the result of the load that
// follows is not tested. The history row gets its own copy of the description, so renaming the
// task later does not rewrite the past.
void RegistrarManutencaoFeita(TBanco& banco, const TManutencaoFeita& f) {
    TTransacao tr(banco);
    ValidarManutencaoFeita(banco, f).Exigir();
    TTarefaManutencao t;
    CarregarTarefa(banco, f.TarefaId, t);
    // Without a stated reading, the maintenance counts as done at the printer's current counter.
    const double horas = ArredondarCentavos(f.Horas ? *f.Horas : HorasDaImpressora(banco, t.ImpressoraId));
    const QDate data = f.Data.isValid() ? f.Data : Hoje();
    banco.Exec(
        QStringLiteral("INSERT INTO manutencao_feita (impressora_id, tarefa_id, descricao, data, horas, "
                       "custo) VALUES (:i, :t, :d, :data, :h, :c)"),
        {t.ImpressoraId, t.Id, t.Descricao, DataISO(data), horas, ArredondarCentavos(f.Custo)});
    // Uma manutenção antiga lançada agora fica no histórico sem tirar a tarefa da vez mais recente.
    banco.Exec(
        QStringLiteral("UPDATE manutencao_tarefa SET feita_horas = :h, feita_em = :data WHERE id = :id AND "
                       "(feita_em IS NULL OR feita_em <= :data)"),
        {horas, DataISO(data), t.Id});
    tr.Confirmar();
}

// 90 spent over 600 h gives 0.15 per hour; with no hours printed it returns 0 instead of dividing
// by zero.
double TManutencaoMedida::PorHora() const {
    return Horas > 0 ? ArredondarCentavos(Gasto / Horas) : 0;
}

// For 2024-06-15 the period starts on 2023-06-16, so the same day of last year is not counted
// twice over. Spending stops at `hoje`, while the hours run up to the newest movement, so both
// cover the same span when `hoje` is the current day.
TManutencaoMedida ManutencaoMedida(TBanco& banco, int impressoraId, const QDate& hoje) {
    // Os últimos 12 meses contam hoje.
    const QDate desde = hoje.addMonths(-12).addDays(1);
    TManutencaoMedida m;
    m.Gasto = ArredondarCentavos(ValorParaNumero(banco.Escalar(
        QStringLiteral("SELECT COALESCE(SUM(custo), 0) FROM manutencao_feita WHERE impressora_id = "
                       ":i AND data >= :desde AND data <= :hoje"),
        {impressoraId, DataISO(desde), DataISO(hoje)})));
    const std::map<int, double> horas = HorasImpressasDesde(banco, desde);
    // Printers with no net hours in the period are absent from the map, hence the lookup with
    // find.
    if (const auto h = horas.find(impressoraId); h != horas.end()) m.Horas = h->second;
    return m;
}
