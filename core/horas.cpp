/*
 * Keeps a printer's hour counter in step with its ledger rows and reads both back as totals, texts
 * and a statement. LancarHoras does the writing here: manual changes reach it through
 * AjustarHoras, which validates and opens its own transaction, and order hours through
 * AcertarHorasContadas, which posts differences inside the caller's. ExtratoDeHoras rebuilds past
 * balances backwards from the current counter, so it needs counter and rows to agree. The SQL
 * filters spell out the movement codes literally, so changing a code constant means changing those
 * queries too.
 */
#include "core/horas.h"

#include "core/acerto.h"
#include "core/custo.h"
#include "core/estoque.h"
#include "core/formatacao.h"
#include "data/banco.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

const QString kNaoEncontrada = QStringLiteral("Impressora não encontrada.");
// Written by LancarHoras and parsed back by ExtratoDeHoras. With year first and fixed widths, text
// order is time order, which the date filter in HorasImpressasDesde relies on.
const QString kFormatoMomento = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

QString NomeDoMovimentoDeHoras(const QString& tipo) {
    static const std::pair<QString, QString> nomes[] = {
        {HoraInicial, QStringLiteral("Horas iniciais")}, {HoraProducao, QStringLiteral("Produção")},
        {HoraEstorno, QStringLiteral("Estorno")},        {HoraFalha, QStringLiteral("Impressão com falha")},
        {HoraAjuste, QStringLiteral("Ajuste manual")},
    };
    for (const auto& [codigo, nome] : nomes)
        if (codigo == tipo) return nome;
    return tipo;
}

// The counter is updated before the row is inserted: an update that touches no line means the
// printer is gone, and the exception leaves before a ledger row without an owner is written. A
// caller without an open transaction could end up with one half of the pair.
void LancarHoras(TBanco& banco, int impressoraId, const QString& tipo, double horas,
                 const QString& observacao, int documentoId, int itemId, int falhaId) {
    // The same rounded value goes to the counter and to the row, otherwise the two would drift
    // apart. 0.004 h becomes 0 and returns here, even for a printer that does not exist.
    const double h = ArredondarCentavos(horas);
    if (h == 0) return;
    if (banco.Exec(
            QStringLiteral("UPDATE impressora SET horas = ROUND(COALESCE(horas, 0) + :h, 2) WHERE id = :i"),
            {h, impressoraId}) == 0)
        throw EFilavanto(kNaoEncontrada);
    // Ids left at 0 are stored as NULL, meaning the movement has no document, item or failure
    // behind it.
    banco.Exec(QStringLiteral("INSERT INTO impressora_hora (impressora_id, data, tipo, horas, documento_id, "
                              "item_id, falha_id, observacao) VALUES (:i, :d, :t, :h, NULLIF(:doc, 0), "
                              "NULLIF(:item, 0), NULLIF(:falha, 0), :o)"),
               {impressoraId, MomentoDosMovimentos().toString(kFormatoMomento), tipo, h, documentoId, itemId,
                falhaId, observacao});
}

TProblemaCadastro ValidarAjusteHoras(const TAjusteHoras& a) {
    if (a.Inicial) {
        // Written as a negated condition together with isfinite, so NaN and infinity are refused
        // as well. Zero is accepted: it takes back initial hours entered earlier.
        if (!(std::isfinite(a.Horas) && a.Horas >= 0))
            return {QStringLiteral("As horas que a impressora já tinha não podem ser negativas."),
                    QStringLiteral("horas")};
        return {};
    }
    // Tested after rounding because LancarHoras drops what rounds to zero: an adjustment of 0.004
    // h would otherwise seem accepted and record nothing.
    if (!(std::isfinite(a.Horas) && ArredondarCentavos(a.Horas) != 0))
        return {QStringLiteral("Informe quantas horas ajustar: positivo entra no contador, negativo sai."),
                QStringLiteral("horas")};
    if (a.Motivo.trimmed().isEmpty())
        return {QStringLiteral("Informe o motivo do ajuste."), QStringLiteral("motivo")};
    return {};
}

// Corrections to the initial hours are rows of the same type, so the sum is the figure in force:
// rows of +100 and -20 give 80.
double HorasIniciais(TBanco& banco, int impressoraId) {
    return ArredondarCentavos(ValorParaNumero(banco.Escalar(
        QStringLiteral(
            "SELECT COALESCE(SUM(horas), 0) FROM impressora_hora WHERE impressora_id = :i AND tipo = "
            "'inicial'"),
        {impressoraId})));
}

// For initial hours the amount given is the full figure and only the difference is posted: with
// 100 booked, stating 120 posts +20, stating 80 posts -20, and stating 100 again posts nothing.
// The printer is looked up first because that zero case leaves LancarHoras before its own check.
double AjustarHoras(TBanco& banco, const TAjusteHoras& a) {
    ValidarAjusteHoras(a).Exigir();
    TTransacao t(banco);
    if (banco.Escalar(QStringLiteral("SELECT id FROM impressora WHERE id = :i"), {a.ImpressoraId}).EhNulo())
        throw EFilavanto(kNaoEncontrada);
    if (a.Inicial)
        LancarHoras(
            banco, a.ImpressoraId, HoraInicial, a.Horas - HorasIniciais(banco, a.ImpressoraId),
            JuntarTextos(
                {QStringLiteral("Horas que a impressora já tinha: ") + FormatarHoras(a.Horas), a.Motivo},
                QStringLiteral(" \u00B7 ")));
    else
        LancarHoras(banco, a.ImpressoraId, HoraAjuste, a.Horas, a.Motivo.trimmed());
    // Read inside the transaction, after the posting, so the value returned already includes it.
    const double h = HorasDaImpressora(banco, a.ImpressoraId);
    t.Confirmar();
    return h;
}

void AcertarHorasContadas(TBanco& banco, int documentoId, const std::vector<TContagemHoras>& alvo,
                          const QString& origem) {
    TLancadoPorItem contado; // (item, impressora) -> horas
    // Refunds are stored as negative hours, so summing both types gives the net still booked: +5
    // and -2 leave 3. Failure rows are left out by the type filter, even when they carry the
    // document's id.
    for (TConsulta q = banco.Abrir(QStringLiteral("SELECT item_id, impressora_id, SUM(horas) AS h FROM "
                                                  "impressora_hora WHERE documento_id = :d AND tipo IN "
                                                  "('producao', 'estorno') GROUP BY item_id, impressora_id"),
                                   {documentoId});
         !q.Fim(); q.Proximo())
        contado[{static_cast<int>(q.Inteiro(QStringLiteral("item_id"))),
                 static_cast<int>(q.Inteiro(QStringLiteral("impressora_id")))}] =
            q.Numero(QStringLiteral("h"));

    // Um item pode apontar para uma impressora excluída: ela não tem contador.
    std::set<int> impressoras;
    std::vector<TLinhaDoAcerto> linhas;
    // With an empty target there is no printer to look up, so the query is skipped.
    if (!alvo.empty())
        for (TConsulta q = banco.Abrir(QStringLiteral("SELECT id FROM impressora")); !q.Fim(); q.Proximo())
            impressoras.insert(static_cast<int>(q.Inteiro(QStringLiteral("id"))));
    for (const TContagemHoras& c : alvo)
        linhas.push_back({c.ItemId, c.ImpressoraId, c.Horas, c.Observacao});
    // The sign picks the type: 3 h booked against a target of 5 posts +2 as production, and
    // against a target of 1 posts -2 as a refund.
    for (const TLinhaDoAcerto& d : DiferencasDoAcerto(contado, linhas, impressoras, origem))
        LancarHoras(banco, d.RecursoId, d.Quantidade > 0 ? HoraProducao : HoraEstorno, d.Quantidade,
                    d.Observacao, documentoId, d.ItemId);
}

std::map<int, double> HorasContadasPeloDocumento(TBanco& banco, int documentoId) {
    std::map<int, double> contado;
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT impressora_id, SUM(horas) AS h FROM impressora_hora WHERE "
                                        "documento_id = :d AND tipo IN ('producao', 'estorno') GROUP BY "
                                        "impressora_id"),
                         {documentoId});
         !q.Fim(); q.Proximo()) {
        const double h = ArredondarCentavos(q.Numero(QStringLiteral("h")));
        // A printer whose production was fully refunded nets to zero and gets no entry.
        if (h != 0) contado[static_cast<int>(q.Inteiro(QStringLiteral("impressora_id")))] = h;
    }
    return contado;
}

double HorasDaImpressora(TBanco& banco, int impressoraId) {
    return ValorParaNumero(
        banco.Escalar(QStringLiteral("SELECT horas FROM impressora WHERE id = :i"), {impressoraId}));
}

// The stored moment carries a time and the limit is a bare date. As text, "2024-03-05 00:00:00"
// sorts after "2024-03-05", so the first day is included from midnight.
std::map<int, double> HorasImpressasDesde(TBanco& banco, const QDate& desde) {
    std::map<int, double> horas;
    for (TConsulta q = banco.Abrir(
             QStringLiteral("SELECT impressora_id, SUM(horas) AS h FROM impressora_hora WHERE data "
                            ">= :desde AND tipo IN ('producao', 'estorno', 'falha') GROUP BY "
                            "impressora_id"),
             {DataISO(desde)});
         !q.Fim(); q.Proximo()) {
        const double h = ArredondarCentavos(q.Numero(QStringLiteral("h")));
        // A refund counts on the day it was posted, not the day of the print. If 5 h from an
        // earlier period are refunded in this one, the net is -5 and the printer is left out.
        if (h > 0) horas[static_cast<int>(q.Inteiro(QStringLiteral("impressora_id")))] = h;
    }
    return horas;
}

// The limit is tested before rounding: 9.6 keeps its minutes as "9h 36min" instead of turning into
// "10h". The absolute value gives negative hours the same treatment.
QString TextoHoras(double horas) {
    if (std::abs(horas) < 10) return FormatarHoras(horas);
    return FormatarNumero(std::round(horas), 0) + QStringLiteral("h");
}

double VidaUsadaPct(double horas, double vidaUtilH) {
    // The negated comparisons also catch NaN. The result is not capped: 7500 h on a life of 6000 h
    // gives 125.
    if (!(vidaUtilH > 0) || !(horas > 0)) return 0;
    return horas / vidaUtilH * 100;
}

std::vector<TMovimentoHoras> ExtratoDeHoras(TBanco& banco, int impressoraId, int limite) {
    std::vector<TMovimentoHoras> linhas;
    // Do mais novo para trás, a partir do contador de agora: o saldo de cada linha sem somar o livro todo.
    double saldo = HorasDaImpressora(banco, impressoraId);
    // SQLite reads a negative LIMIT as no limit. A cut statement still has correct balances, since
    // the count starts at the newest row.
    banco.Percorrer(QStringLiteral("SELECT * FROM impressora_hora WHERE impressora_id = :i ORDER BY id DESC "
                                   "LIMIT :k"),
                    {impressoraId, limite > 0 ? limite : -1}, [&](const TConsulta& q) {
                        TMovimentoHoras m;
                        m.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
                        m.Data = QDateTime::fromString(q.Texto(QStringLiteral("data")), kFormatoMomento);
                        m.Tipo = q.Texto(QStringLiteral("tipo"));
                        m.Horas = q.Numero(QStringLiteral("horas"));
                        m.DocumentoId = static_cast<int>(q.Inteiro(QStringLiteral("documento_id")));
                        m.ItemId = static_cast<int>(q.Inteiro(QStringLiteral("item_id")));
                        m.FalhaId = static_cast<int>(q.Inteiro(QStringLiteral("falha_id")));
                        m.Observacao = q.Texto(QStringLiteral("observacao"));
                        // Rounded only for display in the row; it clears the noise that repeated
                        // subtraction leaves in the running value.
                        m.Saldo = ArredondarCentavos(saldo);
                        // Taken off after the balance is stored, so the next, older row gets the
                        // counter as it stood before this movement: counter 12 and a newest row of
                        // +2 give 12 here and 10 on the row before.
                        saldo -= m.Horas;
                        linhas.push_back(std::move(m));
                    });
    // Rows were collected newest first; callers get them in the order they entered.
    std::reverse(linhas.begin(), linhas.end());
    return linhas;
}
