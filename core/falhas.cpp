/*
 * Records a failed print of an order item and spreads its effects: the failure row, the filament
 * leaving the stock, the hours on the printer and the order's failure total. RegistrarFalha runs
 * it all in one transaction, checking first through ConferirFalha, which itself starts with the
 * number checks of ValidarFalha. The cost is worked out from the figures the item was quoted with,
 * and FalhasDoDocumento reads the rows back.
 */
#include "core/falhas.h"

#include "core/custo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/fila.h"
#include "core/formatacao.h"
#include "core/horas.h"
#include "data/banco.h"

#include <cmath>

namespace {

// Used both to write and to parse the date; changing it would make the dates already stored come
// back invalid.
const QString kFormatoMomento = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// O item do pedido e a posição dele (a fila conhece o item pela posição); -1 sem o item.
int PosicaoDoItem(const TDocumento& d, int itemId) {
    // The queue numbers items from 0 in id order, so this index points at the right queue entry
    // only while d.Itens keeps that same order.
    for (size_t i = 0; i < d.Itens.size(); ++i)
        if (d.Itens[i].Id == itemId) return static_cast<int>(i);
    return -1;
}

// A impressora onde as horas entram: a que a fila escolheu para o trabalho, ou a do item.
int ImpressoraDoTrabalho(TBanco& banco, const TDocumento& d, int posicao) {
    // Expects a valid position, since the item is indexed without a check. A printer chosen in the
    // queue counts only when its id is above zero.
    const std::map<int, TTrabalhoMarcado> marcados = TrabalhosMarcados(banco, d.Id);
    const auto m = marcados.find(posicao);
    const int id = m != marcados.end() && m->second.ImpressoraId > 0
                       ? m->second.ImpressoraId
                       : d.Itens[static_cast<size_t>(posicao)].ImpressoraId;
    if (id <= 0) return 0;
    // An id can outlive its printer, so it is looked up, and a deleted one counts as no printer.
    return banco.Escalar(QStringLiteral("SELECT id FROM impressora WHERE id = :i"), {id}).EhNulo() ? 0 : id;
}

} // namespace

const QStringList& MotivosDeFalha() {
    static const QStringList motivos = {
        QStringLiteral("Descolou da mesa"),
        QStringLiteral("Bico entupido"),
        QStringLiteral("Camadas deslocadas"),
        QStringLiteral("Filamento acabou ou enroscou"),
        QStringLiteral("Falta de energia"),
        QStringLiteral("Peça fora da medida"),
        QStringLiteral("Outro"),
    };
    return motivos;
}

double TCustoFalha::Total() const {
    return ArredondarCentavos(Material + Energia + Maquina);
}

// Copies the item's parameters and swaps in the loss as a single piece, because the weight and
// time given are totals. For an item of 5 pieces of 40 g that failed at 25 g, the calculation sees
// 1 × 25 g, not 5 × 40 g.
TCustoFalha CustoDaFalha(const TItemDoc& item, double gramas, double horas) {
    TParamsCusto p = item.P;
    p.Quantidade = 1;
    p.PesoG = gramas;
    p.TempoH = horas;
    const TResultadoCusto r = Calcular(p);
    return {ArredondarCentavos(r.Material), ArredondarCentavos(r.Energia),
            ArredondarCentavos(CustoMaquina(r))};
}

TProblemaCadastro ValidarFalha(const TFalha& f) {
    // isfinite also turns away NaN and infinity, which would otherwise reach the stock and the
    // cost sums.
    if (!(std::isfinite(f.Gramas) && f.Gramas >= 0))
        return {QStringLiteral("Os gramas perdidos não podem ser negativos."), QStringLiteral("gramas")};
    if (!(std::isfinite(f.Horas) && f.Horas >= 0))
        return {QStringLiteral("As horas perdidas não podem ser negativas."), QStringLiteral("horas")};
    // Compared after rounding, as the stored values are: 0.004 g with 0 h becomes zero on both
    // sides and is refused.
    if (ArredondarCentavos(f.Gramas) == 0 && ArredondarCentavos(f.Horas) == 0)
        return {QStringLiteral("Informe o filamento ou as horas que a impressão perdeu."),
                QStringLiteral("gramas")};
    return {};
}

// Stops at the first problem, going from the plain numbers to the database, so the order is loaded
// only once the id is known to belong to one.
TProblemaCadastro ConferirFalha(TBanco& banco, const TFalha& f) {
    if (const TProblemaCadastro p = ValidarFalha(f); !p.Ok()) return p;
    if (TipoDoDocumento(banco, f.DocumentoId) != TipoPedido)
        return {QStringLiteral("A falha de impressão é registrada num pedido gravado."),
                QStringLiteral("documento")};
    const TDocumento d = CarregarDocumento(banco, f.DocumentoId);
    const int posicao = PosicaoDoItem(d, f.ItemId);
    if (posicao < 0)
        return {QStringLiteral("O pedido %1 não tem esse item.").arg(CodigoDocumento(d)),
                QStringLiteral("item")};
    const TItemDoc& item = d.Itens[static_cast<size_t>(posicao)];
    // Material is demanded only when grams were lost, and a printer only when hours were; a
    // failure with just hours passes on an item without material.
    if (ArredondarCentavos(f.Gramas) > 0 && !MaterialExiste(banco, item.MaterialId))
        return {QStringLiteral("O item \"%1\" não tem material: o filamento perdido não tem de onde sair.")
                    .arg(item.Descricao),
                QStringLiteral("gramas")};
    if (ArredondarCentavos(f.Horas) > 0 && ImpressoraDoTrabalho(banco, d, posicao) == 0)
        return {QStringLiteral("O item \"%1\" não tem impressora: as horas perdidas não têm onde entrar.")
                    .arg(item.Descricao),
                QStringLiteral("horas")};
    return {};
}

TResultadoFalha RegistrarFalha(TBanco& banco, const TFalha& f) {
    // Opened before the check so that the check, the reads and the writes share one transaction. A
    // failed check throws before anything has been written.
    TTransacao t(banco);
    ConferirFalha(banco, f).Exigir();
    const TDocumento d = CarregarDocumento(banco, f.DocumentoId);
    const int posicao = PosicaoDoItem(d, f.ItemId);
    // The position is not tested again because ConferirFalha has already refused an item that is
    // not in the order; without that check −1 would be used as an index.
    const TItemDoc& item = d.Itens[static_cast<size_t>(posicao)];
    TResultadoFalha r;
    r.Custo = CustoDaFalha(item, f.Gramas, f.Horas);
    const double gramas = ArredondarCentavos(f.Gramas);
    const double horas = ArredondarCentavos(f.Horas);
    // Zero means that side is untouched: it skips the stock or hours step below and is stored as
    // NULL through NULLIF.
    r.MaterialId = gramas > 0 ? item.MaterialId : 0;
    r.ImpressoraId = horas > 0 ? ImpressoraDoTrabalho(banco, d, posicao) : 0;
    // The date comes from MomentoDosMovimentos, so a failure entered under a TDataDosMovimentos
    // carries the same fixed date as its stock movement.
    banco.Exec(
        QStringLiteral("INSERT INTO falha_impressao (documento_id, item_id, impressora_id, material_id, "
                       "data, gramas, horas, motivo, detalhe, custo_material, custo_energia, "
                       "custo_maquina, custo) VALUES (:d, :item, NULLIF(:imp, 0), NULLIF(:mat, 0), "
                       ":data, :g, :h, :m, :det, :cm, :ce, :cq, :c)"),
        {d.Id, item.Id, r.ImpressoraId, r.MaterialId, MomentoDosMovimentos().toString(kFormatoMomento),
         gramas, horas, f.Motivo.trimmed(), f.Detalhe.trimmed(), r.Custo.Material, r.Custo.Energia,
         r.Custo.Maquina, r.Custo.Total()});
    // Must be read right after the insert, since the stock step below adds rows of its own and
    // would change the last id.
    r.Id = static_cast<int>(banco.UltimoId());
    const QString origem =
        JuntarTextos({CodigoDocumento(d), item.Descricao, f.Motivo}, QStringLiteral(" \u00B7 "));
    if (r.MaterialId > 0) {
        TAjusteEstoque a;
        a.MaterialId = r.MaterialId;
        // With this flag the positive grams are taken out of the stock instead of added.
        a.Falha = true;
        a.Gramas = gramas;
        a.Motivo = origem;
        a.DocumentoId = d.Id;
        a.ItemId = item.Id;
        AjustarEstoque(banco, a);
    }
    // Passing r.Id ties the hours to this failure, so the row has to exist first.
    if (r.ImpressoraId > 0) LancarHoras(banco, r.ImpressoraId, HoraFalha, horas, origem, d.Id, item.Id, r.Id);
    // O custo das falhas do pedido é a soma delas, na mesma transação.
    banco.Exec(
        QStringLiteral("UPDATE documento SET custo_falhas = (SELECT ROUND(COALESCE(SUM(custo), 0), 2) FROM "
                       "falha_impressao WHERE documento_id = :d) WHERE id = :d"),
        {d.Id});
    // Read back so the caller gets the stored total, which is summed again from all the rows
    // rather than increased by this cost.
    r.CustoFalhas = ValorParaNumero(
        banco.Escalar(QStringLiteral("SELECT custo_falhas FROM documento WHERE id = :d"), {d.Id}));
    t.Confirmar();
    return r;
}

// Ordered by id, which is the order of entry; the dates may not follow it when a failure was
// recorded with a fixed past date.
std::vector<TFalhaRegistrada> FalhasDoDocumento(TBanco& banco, int documentoId) {
    std::vector<TFalhaRegistrada> lista;
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT * FROM falha_impressao WHERE documento_id = :d ORDER BY id"),
                         {documentoId});
         !q.Fim(); q.Proximo()) {
        TFalhaRegistrada f;
        f.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
        f.ItemId = static_cast<int>(q.Inteiro(QStringLiteral("item_id")));
        f.Data = QDateTime::fromString(q.Texto(QStringLiteral("data")), kFormatoMomento);
        f.Gramas = q.Numero(QStringLiteral("gramas"));
        f.Horas = q.Numero(QStringLiteral("horas"));
        f.Motivo = q.Texto(QStringLiteral("motivo"));
        f.Detalhe = q.Texto(QStringLiteral("detalhe"));
        f.Custo = q.Numero(QStringLiteral("custo"));
        lista.push_back(std::move(f));
    }
    return lista;
}
