/*
 * Turns an order's stored status into filament withdrawals and printer hours. Both sides rebuild
 * the full list of what the order should have taken or counted and hand it to AcertarRetiradas or
 * AcertarHorasContadas; an empty list gives everything back. The columns producao_em and horas_em
 * remember that the filament was taken or that all the hours were counted, which keeps a repeated
 * status from counting as a new arrival. The new status must be written before
 * AplicarEfeitosDoStatus runs, because it reads the status back from the database.
 */
#include "core/producao.h"

#include "core/estoque.h"
#include "core/fila.h"
#include "core/formatacao.h"
#include "core/horas.h"
#include "core/status_documento.h"
#include "data/banco.h"

namespace {

// O que cada item do documento tira do estoque, com o código do pedido e a descrição.
std::vector<TRetirada> RetiradasDosItens(TBanco& banco, int documentoId, const QString& codigo) {
    std::vector<TRetirada> alvo;
    // Items without a material are filtered out here, so they never touch the stock.
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT id, descricao, material_id, peso_g, quantidade, "
                                        "taxa_falha FROM documento_item WHERE documento_id = :d AND "
                                        "material_id IS NOT NULL ORDER BY id"),
                         {documentoId});
         !q.Fim(); q.Proximo())
        alvo.push_back(
            {static_cast<int>(q.Inteiro(QStringLiteral("id"))),
             static_cast<int>(q.Inteiro(QStringLiteral("material_id"))),
             GramasDoItem(q.Numero(QStringLiteral("peso_g")), q.Numero(QStringLiteral("quantidade")),
                          q.Numero(QStringLiteral("taxa_falha"))),
             codigo + QStringLiteral(" \u00B7 ") + q.Texto(QStringLiteral("descricao"))});
    return alvo;
}

// As horas que cada item conta (todas, com `contou`; senão, só as dos trabalhos concluídos na fila), na
// impressora do item ou na que a fila escolheu. A fila conhece o item pela posição dele no pedido.
std::vector<TContagemHoras> HorasDosItens(TBanco& banco, int documentoId, const QString& codigo,
                                          bool contou) {
    const std::map<int, TTrabalhoMarcado> marcados = TrabalhosMarcados(banco, documentoId);
    std::vector<TContagemHoras> alvo;
    // Counts every row, including the ones skipped by continue, because the increment sits in the
    // loop header. The query must therefore keep all items in id order: a filter on it would shift
    // the positions and pair items with the wrong queue jobs.
    int posicao = 0;
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT id, descricao, impressora_id, tempo_h, quantidade FROM "
                                        "documento_item WHERE documento_id = :d ORDER BY id"),
                         {documentoId});
         !q.Fim(); q.Proximo(), ++posicao) {
        const auto m = marcados.find(posicao);
        const bool concluido = m != marcados.end() && m->second.Concluido;
        if (!contou && !concluido) continue;
        // The queue's printer wins only when its id is above zero; otherwise the item's own
        // printer gets the hours.
        const int impressora = m != marcados.end() && m->second.ImpressoraId > 0
                                   ? m->second.ImpressoraId
                                   : static_cast<int>(q.Inteiro(QStringLiteral("impressora_id")));
        // Hours are time per piece times quantity: 2.5 h and 4 pieces count 10 h. Negative values
        // are raised to zero, so an item can't take hours off a printer.
        alvo.push_back({static_cast<int>(q.Inteiro(QStringLiteral("id"))), impressora,
                        std::max(0.0, q.Numero(QStringLiteral("tempo_h"))) *
                            std::max(0.0, q.Numero(QStringLiteral("quantidade"))),
                        codigo + QStringLiteral(" \u00B7 ") + q.Texto(QStringLiteral("descricao"))});
    }
    return alvo;
}

// O filamento pela regra da produção.
void AplicarEstoque(TBanco& banco, int documentoId, const QString& codigo, const QString& status,
                    const QString& statusAntes, bool tirou) {
    // Clearing the mark lets an order that leaves "Cancelado" for a produced status take its
    // filament again, since it then looks like a first arrival.
    if (status == StatusCancelado) {
        if (tirou)
            banco.Exec(QStringLiteral("UPDATE documento SET producao_em = NULL WHERE id = :id"),
                       {documentoId});
        AcertarRetiradas(banco, documentoId, {}, codigo + QStringLiteral(" cancelado"));
        return;
    }
    // With no mark, "Aguardando" to "Pronto" is an arrival and takes the filament, while "Pronto"
    // to "Entregue" returns without touching anything.
    if (!tirou) {
        // Só a chegada à produção tira; quem já estava produzido antes (um banco de antes do estoque)
        // não tem o que acertar.
        if (!StatusJaProduzido(status) || StatusJaProduzido(statusAntes)) return;
        banco.Exec(QStringLiteral("UPDATE documento SET producao_em = :q WHERE id = :id"),
                   {MomentoDosMovimentos().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), documentoId});
    }
    // Also runs for an order that took its filament earlier, whatever its status now, so edited
    // items are settled from their current weight and quantity.
    AcertarRetiradas(banco, documentoId, RetiradasDosItens(banco, documentoId, codigo),
                     codigo + QStringLiteral(" \u00B7 item retirado do pedido"));
}

// As horas pela mesma regra, marcadas em documento.horas_em na chegada a "Pronto" ou "Entregue". Um
// pedido que já estava impresso antes do contador não conta; os trabalhos concluídos na fila contam
// sempre (menos no cancelado).
void AplicarHoras(TBanco& banco, int documentoId, const QString& codigo, const QString& status,
                  const QString& statusAntes, bool contou) {
    if (status == StatusCancelado) {
        if (contou)
            banco.Exec(QStringLiteral("UPDATE documento SET horas_em = NULL WHERE id = :id"), {documentoId});
        // Runs even when horas_em is empty, because jobs finished in the queue can have counted
        // hours without that mark.
        AcertarHorasContadas(banco, documentoId, {}, codigo + QStringLiteral(" cancelado"));
        return;
    }
    if (!contou && StatusJaImpresso(status) && !StatusJaImpresso(statusAntes)) {
        banco.Exec(QStringLiteral("UPDATE documento SET horas_em = :q WHERE id = :id"),
                   {MomentoDosMovimentos().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), documentoId});
        // HorasDosItens below must already see the order as counted, or this arrival would include
        // only the jobs finished in the queue.
        contou = true;
    }
    // Unlike the filament, there is no early return for an order without the mark: the list then
    // holds just the finished jobs, so undoing one in the queue drops its hours.
    AcertarHorasContadas(banco, documentoId, HorasDosItens(banco, documentoId, codigo, contou),
                         codigo + QStringLiteral(" \u00B7 item retirado do pedido"));
}

// The query doesn't filter by type, so callers must check both Fim and tipo before using the row.
TConsulta LerPedido(TBanco& banco, int documentoId) {
    return banco.Abrir(
        QStringLiteral("SELECT tipo, numero, status, producao_em, horas_em FROM documento WHERE id = :id"),
        {documentoId});
}

} // namespace

bool StatusJaImpresso(const QString& status) {
    return status == StatusPronto || status == StatusEntregue;
}

// An unknown or empty status gives false, so moving from it to a produced status counts as an
// arrival.
bool StatusJaProduzido(const QString& status) {
    return status == StatusEmProducao || status == StatusPosProcessamento || status == StatusPronto ||
           status == StatusEntregue;
}

void AplicarEfeitosDoStatus(TBanco& banco, int documentoId, const QString& statusAntes) {
    const TConsulta d = LerPedido(banco, documentoId);
    if (d.Fim() || d.Texto(QStringLiteral("tipo")) != TipoPedido) return;
    const QString codigo = FormatarCodigo(TipoPedido, d.Inteiro(QStringLiteral("numero")));
    const QString status = d.Texto(QStringLiteral("status"));
    // AplicarEstoque writes only producao_em on the order, so the horas_em read beforehand still
    // holds for the next step.
    AplicarEstoque(banco, documentoId, codigo, status, statusAntes, !d.Nulo(QStringLiteral("producao_em")));
    AplicarHoras(banco, documentoId, codigo, status, statusAntes, !d.Nulo(QStringLiteral("horas_em")));
}

void AcertarHorasDoPedido(TBanco& banco, int documentoId) {
    const TConsulta d = LerPedido(banco, documentoId);
    if (d.Fim() || d.Texto(QStringLiteral("tipo")) != TipoPedido) return;
    const QString status = d.Texto(QStringLiteral("status"));
    // Passing the same status as old and new means no arrival can be detected, so this path never
    // sets horas_em; only finished jobs or an existing mark count.
    AplicarHoras(banco, documentoId, FormatarCodigo(TipoPedido, d.Inteiro(QStringLiteral("numero"))), status,
                 status, !d.Nulo(QStringLiteral("horas_em")));
}

void MarcarTrabalhoImpresso(TBanco& banco, int documentoId, int item, bool concluida) {
    TTransacao t(banco);
    // The queue mark goes first because the recount reads it back through TrabalhosMarcados.
    MarcarImpressaoConcluida(banco, documentoId, item, concluida);
    AcertarHorasDoPedido(banco, documentoId);
    t.Confirmar();
}

void PassarTrabalhoParaImpressora(TBanco& banco, int documentoId, int item, int impressoraId) {
    TTransacao t(banco);
    // The printer must change before the recount, which then books the hours on the new one.
    TrocarImpressoraTrabalho(banco, documentoId, item, impressoraId);
    AcertarHorasDoPedido(banco, documentoId);
    t.Confirmar();
}

// Works for any document type and opens no transaction of its own. It must run while the row still
// exists, since the code used in the descriptions is read from it.
void DesfazerEfeitosDoDocumento(TBanco& banco, int documentoId) {
    const TConsulta d =
        banco.Abrir(QStringLiteral("SELECT tipo, numero FROM documento WHERE id = :id"), {documentoId});
    if (d.Fim()) return;
    const QString codigo =
        FormatarCodigo(d.Texto(QStringLiteral("tipo")), d.Inteiro(QStringLiteral("numero")));
    AcertarRetiradas(banco, documentoId, {}, codigo + QStringLiteral(" excluído"));
    AcertarHorasContadas(banco, documentoId, {}, codigo + QStringLiteral(" excluído"));
}

void MudarStatusDocumento(TBanco& banco, int id, const QString& status) {
    TTransacao t(banco);
    const TConsulta d =
        banco.Abrir(QStringLiteral("SELECT tipo, status FROM documento WHERE id = :id"), {id});
    if (d.Fim()) throw EStatusInvalido(QStringLiteral("Documento não encontrado: %1.").arg(id));
    const QString tipo = d.Texto(QStringLiteral("tipo"));
    // Kept from before the UPDATE, as the effects need it to tell an arrival from a status that
    // was already there.
    const QString antes = d.Texto(QStringLiteral("status"));
    const QStringList& validos = StatusDoTipo(tipo);
    if (!validos.contains(status))
        throw EStatusInvalido(
            QStringLiteral("Status \"%1\" não existe para %2. Use: %3.")
                .arg(status, tipo == TipoPedido ? QStringLiteral("pedido") : QStringLiteral("orçamento"),
                     validos.join(QStringLiteral(", "))));
    if (status != antes)
        banco.Exec(QStringLiteral("UPDATE documento SET status = :s WHERE id = :id"), {status, id});
    // Runs even when the status is unchanged, so choosing the same status again still settles the
    // items.
    AplicarEfeitosDoStatus(banco, id, antes);
    t.Confirmar();
}
