/*
 * Prices quotes and orders and keeps them in the documento and documento_item tables. Each item
 * starts from the Calcular result; a manual or channel price and the channel fee are then laid
 * over it, and the document's total, cost and profit are built from those item results. The
 * channel functions fill the price and fee fields the calculations read, so they have to run
 * before totals are shown or saved. Saving stores both inputs and computed totals, rewrites the
 * items, matches the received amount with the payment ledger and applies the status effects in one
 * transaction. Conversion, duplication and edited saves all go through that same save.
 */
#include "core/documento.h"

#include "core/catalogo.h"
#include "core/cobrancas.h"
#include "core/formatacao.h"
#include "core/pagamentos.h"
#include "core/producao.h"
#include "data/banco.h"
#include "platform/ao_sair.h"
#include "platform/relogio.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

const QString kNaoEncontrado = QStringLiteral("Documento não encontrado.");

// Restores the inputs of the calculation, not its results: custo_unit and total are stored too but
// are not read back, because CalcularItem works them out again from these fields.
TItemDoc LerItem(const TConsulta& q) {
    auto n = [&q](const char* coluna) { return q.Numero(QLatin1String(coluna)); };
    TItemDoc i;
    i.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
    i.ProdutoId = static_cast<int>(q.Inteiro(QStringLiteral("produto_id")));
    i.MaterialId = static_cast<int>(q.Inteiro(QStringLiteral("material_id")));
    i.ImpressoraId = static_cast<int>(q.Inteiro(QStringLiteral("impressora_id")));
    i.Descricao = q.Texto(QStringLiteral("descricao"));
    i.MaterialNome = q.Texto(QStringLiteral("material_nome"));
    i.P.Quantidade = n("quantidade");
    i.P.PesoG = n("peso_g");
    i.P.TempoH = n("tempo_h");
    i.P.MaoObraMin = n("mao_obra_min");
    i.P.Extras = n("extras");
    i.P.PrecoKg = n("preco_kg");
    i.P.PotenciaW = n("potencia_w");
    i.P.CustoKwh = n("custo_kwh");
    i.P.ValorImpressora = n("valor_impressora");
    i.P.VidaUtilH = n("vida_util_h");
    i.P.ManutencaoH = n("manutencao_h");
    i.P.ValorHoraMaoObra = n("valor_hora_mao_obra");
    i.P.TaxaFalhaPct = n("taxa_falha");
    i.P.MargemPct = n("margem");
    i.P.ImpostosPct = n("impostos");
    i.P.Arredondar = q.Inteiro(QStringLiteral("arredondar")) == 1;
    i.PrecoManual = q.Inteiro(QStringLiteral("preco_manual")) == 1;
    // SalvarDocumento stores the final unit price in preco_unit for automatic items as well, so
    // this field can be filled without being a manual price. It only counts when PrecoManual is
    // true.
    i.PrecoUnitManual = n("preco_unit");
    i.TarifaUnit = n("tarifa_unit");
    i.PrecoCanalUnit = n("preco_canal");
    i.TipoReceita = NormalizarReceita(q.Texto(QStringLiteral("tipo_receita")));
    // A stored quantity of zero or less is read as 1, so the totals that multiply by quantity
    // still count the item.
    if (i.P.Quantidade <= 0) i.P.Quantidade = 1;
    return i;
}

// Year first and zero-padded, so these texts sort in time order. DefinirUltimaMudanca writes the
// same column and has to keep the same format.
QString AgoraTexto() {
    return Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// O valor recebido corrente passa a ser a soma do livro; dentro da transação de quem lançou.
void AtualizarValorPago(TBanco& banco, int id) {
    banco.Exec(QStringLiteral("UPDATE documento SET valor_pago = :v WHERE id = :id"),
               {SomaDosPagamentos(banco, id), id});
}

const QString kSoEstornoDiminui =
    QStringLiteral("O valor recebido só diminui com um estorno: use \"Estornar\" e diga o motivo.");

} // namespace

// Returns the first problem found, together with the field it belongs to; an empty result means
// the item is accepted.
TProblemaCadastro ValidarItem(const TItemDoc& item) {
    const TParamsCusto& p = item.P;
    if (item.Descricao.trimmed().isEmpty())
        return {QStringLiteral("Informe a descrição do item."), QStringLiteral("descricao")};
    // One positive value among weight, time, extras and labour is enough, and a manual price can
    // stand in for all of them.
    if (!(p.PesoG > 0 || p.TempoH > 0 || p.Extras > 0 || p.MaoObraMin > 0 || item.PrecoManual))
        return {QStringLiteral("Informe peso, tempo ou um preço manual para o item."),
                QStringLiteral("peso_g")};
    // Having the manual flag on is not enough: the price must be above zero. Written as !(x > 0),
    // the test also refuses a NaN.
    if (item.PrecoManual && !(item.PrecoUnitManual > 0))
        return {QStringLiteral("Informe o preço unitário."), QStringLiteral("preco_unit")};
    return {};
}

// Unit result of the item as it will be sold. All the item and document totals go through here, so
// a change to this order of steps changes every price, cost and profit.
TResultadoCusto CalcularItem(const TItemDoc& item) {
    TResultadoCusto r = Calcular(item.P);
    // A manual price wins over the channel price, and with neither one the engine's price stays. A
    // PrecoCanalUnit of 0 means there is no channel price, not a free item.
    if (item.PrecoManual)
        r = AplicarPrecoManual(r, item.PrecoUnitManual, item.P.ImpostosPct);
    else if (item.PrecoCanalUnit > 0)
        r = AplicarPrecoManual(r, item.PrecoCanalUnit, item.P.ImpostosPct);
    // Taken off after the price is settled: a fee of 5.00 lowers Lucro by 5.00 and leaves
    // PrecoUnit as it was, because the customer still pays the full price.
    if (item.TarifaUnit > 0) {
        r.Tarifa = item.TarifaUnit;
        r.Lucro -= item.TarifaUnit;
    }
    return r;
}

double TotalItem(const TItemDoc& item) {
    return PrecoTotal(CalcularItem(item));
}
double CustoItem(const TItemDoc& item) {
    return CustoTotal(CalcularItem(item));
}

double SubtotalDocumento(const TDocumento& doc) {
    double s = 0;
    for (const TItemDoc& i : doc.Itens)
        s += TotalItem(i);
    return s;
}

// With no preparation charge the result is 0, even if an old PreparacaoPreco is still in the
// record. Otherwise the price resolved for the channel is used, and the plain charge serves when
// none has been resolved.
double PreparacaoDocumento(const TDocumento& doc) {
    if (!(doc.TaxaPreparacao > 0)) return 0;
    return doc.PreparacaoPreco > 0 ? doc.PreparacaoPreco : doc.TaxaPreparacao;
}

double TarifasDocumento(const TDocumento& doc) {
    double t = doc.TaxaPreparacao > 0 ? doc.PreparacaoTarifa : 0;
    for (const TItemDoc& i : doc.Itens)
        t += i.TarifaUnit * i.P.Quantidade;
    return ArredondarCentavos(t);
}

// A subtotal of 100, discount 10, freight 20, packaging 5 and preparation 15 give 130. A discount
// larger than everything else stops at 0: 50 - 80 + 10 would be -20 and becomes 0.
double TotalDocumento(const TDocumento& doc) {
    const double x =
        SubtotalDocumento(doc) - doc.Desconto + doc.Frete + doc.Embalagem + PreparacaoDocumento(doc);
    return ArredondarCentavos(x > 0 ? x : 0);
}

// What remains of the customer's total once the channel has kept its fees.
double RecebeDocumento(const TDocumento& doc) {
    return ArredondarCentavos(TotalDocumento(doc) - TarifasDocumento(doc));
}

// Packaging is counted once per document, whatever the number of items or units. Channel fees are
// left out here; CustoRealDocumento adds them.
double CustoDocumento(const TDocumento& doc) {
    double c = doc.Embalagem;
    for (const TItemDoc& i : doc.Itens)
        c += CustoItem(i);
    return c;
}

double LucroDocumento(const TDocumento& doc) {
    // Frete é repassado e a embalagem entra no custo: nenhum dos dois dá lucro.
    double impostos = 0;
    // Impostos is per unit, hence the multiplication. It comes from the item prices, so the
    // document's discount does not reduce it.
    for (const TItemDoc& i : doc.Itens)
        impostos += CalcularItem(i).Impostos * i.P.Quantidade;
    // With total 130, freight 20, cost 65 (packaging included), taxes 8 and fees 12, the profit is
    // 25. The result is not rounded here; LucroRealDocumento rounds it.
    return TotalDocumento(doc) - doc.Frete - CustoDocumento(doc) - impostos - TarifasDocumento(doc);
}

// Adds the recorded failures and the channel fees to the calculated cost.
double CustoRealDocumento(const TDocumento& doc) {
    return ArredondarCentavos(CustoDocumento(doc) + doc.CustoFalhas + TarifasDocumento(doc));
}

double LucroRealDocumento(const TDocumento& doc) {
    // Only the failures are subtracted, because LucroDocumento has already taken off the fees.
    // Subtracting CustoRealDocumento's extras as a whole would count the fees twice.
    return ArredondarCentavos(LucroDocumento(doc) - doc.CustoFalhas);
}

// A number is only assigned by the first save, so a document still being created shows "Novo".
QString CodigoDocumento(const TDocumento& doc) {
    return doc.Numero <= 0 ? QStringLiteral("Novo") : FormatarCodigo(doc.Tipo, doc.Numero);
}

namespace {

// O que a venda direta deixa de uma peça, depois dos impostos: (1 + margem) × custo, ou o que o preço
// mínimo deixaria, se for mais.
double LiquidoDaVendaDireta(const TItemDoc& item, const TResultadoCusto& r, double precoMinimo) {
    const double t = ImpostosLimitados(item.P.ImpostosPct);
    // A negative margin counts as 0, so the net target does not fall below the unit cost.
    const double margem = item.P.MargemPct > 0 ? item.P.MargemPct : 0;
    // With cost 20, margin 50, tax 10 and minimum price 40, the margin asks for 30 and the minimum
    // leaves 36 after tax, so the target is 36.
    return std::max((1 + margem / 100) * r.CustoUnit, precoMinimo * (1 - t / 100));
}

// Turns an item into the question ResolverPreco answers: which price leaves this net amount, given
// the taxes, the weight and the rounding choice. AplicarCanal and ItemSemPrecoNoCanal share it so
// that the warning and the applied price agree.
TPedidoPreco PedidoDoItem(const TItemDoc& item, const TResultadoCusto& r, double precoMinimo) {
    return {LiquidoDaVendaDireta(item, r, precoMinimo), ImpostosLimitados(item.P.ImpostosPct), item.P.PesoG,
            item.P.Arredondar};
}

} // namespace

// O mesmo que AplicarCanalItem, devolvendo o preço resolvido (quando houve) para quem mostra os avisos.
std::optional<TPrecoCanal> AplicarCanal(TItemDoc& item, const TTabelaCanal& tabela, double precoMinimo) {
    const TResultadoCusto r = Calcular(item.P);
    // Both fields are cleared first, so that switching channels leaves nothing from the previous
    // table. The engine result above depends only on item.P and is not affected by them.
    item.PrecoCanalUnit = 0;
    item.TarifaUnit = 0;
    // A price typed by the user is never changed by the channel; only the fee it will pay is
    // worked out.
    if (item.PrecoManual) {
        if (!tabela.SemTarifa())
            item.TarifaUnit = CalcularTarifa(tabela, item.PrecoUnitManual, item.P.PesoG).Total;
        return std::nullopt;
    }
    if (tabela.SemTarifa()) {
        // Sem tarifa, o preço é o do motor de sempre; só o mínimo mexe nele.
        if (precoMinimo > r.PrecoUnit) item.PrecoCanalUnit = ArredondarCentavos(precoMinimo);
        return std::nullopt;
    }
    const TPrecoCanal p = ResolverPreco(tabela, PedidoDoItem(item, r, precoMinimo));
    // Sem preço que guarde a margem, a peça fica com o preço do motor e a tarifa dele (a tela avisa).
    item.PrecoCanalUnit = p.Possivel ? p.Preco : std::max(r.PrecoUnit, precoMinimo);
    // Must come after the line above: in the fallback case the fee is calculated on the price just
    // stored there.
    item.TarifaUnit = p.Possivel ? p.Tarifa : CalcularTarifa(tabela, item.PrecoCanalUnit, item.P.PesoG).Total;
    return p;
}

void AplicarCanalItem(TItemDoc& item, const TTabelaCanal& tabela, double precoMinimo) {
    AplicarCanal(item, tabela, precoMinimo);
}

// Asks the same question as AplicarCanal without touching the item. Manual prices and tables
// without fees need no resolving, so they never raise the warning.
bool ItemSemPrecoNoCanal(const TItemDoc& item, const TTabelaCanal& tabela, double precoMinimo) {
    if (item.PrecoManual || tabela.SemTarifa()) return false;
    return !ResolverPreco(tabela, PedidoDoItem(item, Calcular(item.P), precoMinimo)).Possivel;
}

// Prices loose parameters through a temporary item, so the result matches what the same piece
// would get inside a document.
TPrecoNoCanal PrecoNoCanal(const TParamsCusto& p, const TTabelaCanal& tabela, double precoMinimo) {
    TItemDoc item;
    item.P = p;
    if (item.P.Quantidade <= 0) item.P.Quantidade = 1;
    const std::optional<TPrecoCanal> c = AplicarCanal(item, tabela, precoMinimo);
    TPrecoNoCanal r;
    r.Resultado = CalcularItem(item);
    r.Recebe = ArredondarCentavos(r.Resultado.PrecoUnit - r.Resultado.Tarifa);
    r.SemRegras = tabela.SemTarifa();
    // Empty when the table has no fees, and then the remaining fields keep their defaults. The
    // item here is never manual.
    if (c) {
        r.Possivel = c->Possivel;
        // Without a possible price, the weight warning has to come from the fee of the fallback
        // price, which is the one actually used.
        r.SemFaixaPeso = c->Possivel ? c->SemFaixaPeso
                                     : CalcularTarifa(tabela, r.Resultado.PrecoUnit, p.PesoG).SemFaixaPeso;
        r.DesviouZonaMorta = c->DesviouZonaMorta;
        r.PrecoNoPasso = c->PrecoNoPasso;
    }
    return r;
}

// Applies the channel to every item and to the preparation charge. It changes only the record in
// memory; SalvarDocumento is what writes it.
void AplicarCanalDocumento(TDocumento& doc, const TTabelaCanal& tabela) {
    for (TItemDoc& i : doc.Itens)
        AplicarCanalItem(i, tabela, doc.PrecoMinimo);
    doc.PreparacaoPreco = 0;
    doc.PreparacaoTarifa = 0;
    if (doc.TaxaPreparacao > 0) {
        if (tabela.SemTarifa()) {
            doc.PreparacaoPreco = doc.TaxaPreparacao;
        } else {
            // The charge is treated as the net amount to keep, with no tax, no weight and no
            // rounding, so the customer's price rises to cover the channel fee. If no price does
            // that, the plain charge stays and its fee is recorded.
            const TPrecoCanal p = ResolverPreco(tabela, {doc.TaxaPreparacao, 0, 0, false});
            doc.PreparacaoPreco = p.Possivel ? p.Preco : doc.TaxaPreparacao;
            doc.PreparacaoTarifa =
                p.Possivel ? p.Tarifa : CalcularTarifa(tabela, doc.TaxaPreparacao, 0).Total;
        }
    }
    // A table with no channel id keeps the channel the document already had.
    doc.CanalId = tabela.CanalId > 0 ? tabela.CanalId : doc.CanalId;
    // Keeps the date of the table used, so the saved fees can be told apart from those of a later
    // table.
    doc.TarifasEm = tabela.Data;
}

// Quotes and orders are numbered separately, each starting at 1. The number comes from the highest
// one present, so deleting the last document lets its number be used again. Call it in the same
// transaction as the insert.
int ProximoNumero(TBanco& banco, const QString& tipo) {
    return static_cast<int>(ValorParaInteiro(banco.Escalar(
        QStringLiteral("SELECT COALESCE(MAX(numero), 0) + 1 FROM documento WHERE tipo = :t"), {tipo})));
}

// Builds the record in memory only. Packaging, minimum price and preparation charge are copied
// from the settings, so changing the settings later does not alter this document.
TDocumento NovoDocumento(TBanco& banco, const QString& tipo) {
    const TConfig c = banco.Config();
    TDocumento d;
    d.Tipo = tipo;
    d.DataEmissao = Hoje();
    d.FormaPagamento = c.FormaPagamento;
    d.Embalagem = c.CustoEmbalagem;
    d.PrecoMinimo = c.PrecoMinimo;
    d.TaxaPreparacao = c.TaxaPreparacao;
    // An order starts with a delivery date and a quote with a validity date; each is counted in
    // days from today.
    if (tipo == TipoPedido) {
        d.Status = StatusAguardando;
        d.DataEntrega = Hoje().addDays(c.PrazoDias);
    } else {
        d.Status = StatusRascunho;
        d.DataValidade = Hoje().addDays(c.ValidadeDias);
    }
    return d;
}

// Throws when the id does not exist, so callers never receive an empty record in place of a
// missing document.
TDocumento CarregarDocumento(TBanco& banco, int id) {
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM documento WHERE id = :id"), {id});
    if (q.Fim()) throw EFilavanto(kNaoEncontrado);
    TDocumento d;
    d.Id = id;
    d.Tipo = q.Texto(QStringLiteral("tipo"));
    d.Status = q.Texto(QStringLiteral("status"));
    d.FormaPagamento = q.Texto(QStringLiteral("forma_pagamento"));
    d.Observacao = q.Texto(QStringLiteral("observacao"));
    d.Numero = static_cast<int>(q.Inteiro(QStringLiteral("numero")));
    d.ClienteId = static_cast<int>(q.Inteiro(QStringLiteral("cliente_id")));
    d.OrigemId = static_cast<int>(q.Inteiro(QStringLiteral("origem_id")));
    d.DataEmissao = ValorParaData(q.Valor(QStringLiteral("data_emissao")));
    d.DataValidade = ValorParaData(q.Valor(QStringLiteral("data_validade")));
    d.DataEntrega = ValorParaData(q.Valor(QStringLiteral("data_entrega")));
    d.Desconto = q.Numero(QStringLiteral("desconto"));
    d.Frete = q.Numero(QStringLiteral("frete"));
    d.Embalagem = q.Numero(QStringLiteral("embalagem"));
    d.ValorPago = q.Numero(QStringLiteral("valor_pago"));
    // A null channel means direct sale. It is tested apart, before the value is converted to a
    // number.
    d.CanalId = q.Nulo(QStringLiteral("canal_id")) ? CanalVendaDireta
                                                   : static_cast<int>(q.Inteiro(QStringLiteral("canal_id")));
    d.PrecoMinimo = q.Numero(QStringLiteral("preco_minimo"));
    d.TaxaPreparacao = q.Numero(QStringLiteral("taxa_preparacao"));
    d.PreparacaoPreco = q.Numero(QStringLiteral("preparacao_preco"));
    d.PreparacaoTarifa = q.Numero(QStringLiteral("preparacao_tarifa"));
    d.TarifasEm = ValorParaData(q.Valor(QStringLiteral("tarifas_em")));
    d.NotaFiscal = q.Inteiro(QStringLiteral("nota_fiscal")) == 1;
    d.CustoFalhas = q.Numero(QStringLiteral("custo_falhas"));
    // Items come back in id order, which may differ from the order they had in memory.
    for (TConsulta i = banco.Abrir(
             QStringLiteral("SELECT * FROM documento_item WHERE documento_id = :id ORDER BY id"), {id});
         !i.Fim(); i.Proximo())
        d.Itens.push_back(LerItem(i));
    return d;
}

// Inserts or updates depending on whether Id is 0. On success the record comes back with its id,
// number, item ids and the received amount from the ledger.
void SalvarDocumento(TBanco& banco, TDocumento& doc) {
    // Se a gravação falhar, a linha inserida foi desfeita: o registro volta a ser novo, para que
    // uma nova tentativa insira de novo em vez de atualizar uma linha que não existe.
    TAoSair restaurar([&doc, idAntes = doc.Id, numeroAntes = doc.Numero] {
        doc.Id = idAntes;
        doc.Numero = numeroAntes;
    });
    {
        TTransacao t(banco);
        // O status de antes decide o que a gravação faz no estoque (core/producao).
        const QString statusAntes = doc.Id != 0 ? StatusDoDocumento(banco, doc.Id) : QString();
        // Only a minimal row is inserted, to obtain the id. The UPDATE below fills in the rest, so
        // new and existing documents share a single list of fields.
        if (doc.Id == 0) {
            doc.Numero = ProximoNumero(banco, doc.Tipo);
            banco.Exec(QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id) VALUES (:t, :n, :c)"),
                       {doc.Tipo, doc.Numero, doc.ClienteId});
            doc.Id = static_cast<int>(banco.UltimoId());
        }
        // Totals are recalculated from the record at this moment. LancarPagamento and the listings
        // read these columns instead of calculating again, so they must be written on every save.
        banco.Exec(
            QStringLiteral(
                "UPDATE documento SET cliente_id = :c, data_emissao = :de, data_validade = :dv, "
                "data_entrega = :den, status = :st, forma_pagamento = :fp, subtotal = :sub, desconto = :des, "
                "frete = :fre, embalagem = :emb, total = :tot, custo_total = :custo, "
                "observacao = :obs, origem_id = NULLIF(:orig, 0), canal_id = :canal, preco_minimo = :pmin, "
                "taxa_preparacao = :prep, preparacao_preco = :prepp, preparacao_tarifa = :prept, "
                "tarifa_total = :tarifas, tarifas_em = :tarem, nota_fiscal = :nf, alterado_em = :alt "
                "WHERE id = :id"),
            {doc.ClienteId,
             DataISO(doc.DataEmissao),
             DataISO(doc.DataValidade),
             DataISO(doc.DataEntrega),
             doc.Status,
             doc.FormaPagamento,
             SubtotalDocumento(doc),
             doc.Desconto,
             doc.Frete,
             doc.Embalagem,
             TotalDocumento(doc),
             CustoDocumento(doc),
             doc.Observacao,
             doc.OrigemId,
             doc.CanalId,
             doc.PrecoMinimo,
             doc.TaxaPreparacao,
             doc.PreparacaoPreco,
             doc.PreparacaoTarifa,
             TarifasDocumento(doc),
             DataISO(doc.TarifasEm),
             doc.NotaFiscal ? 1 : 0,
             AgoraTexto(),
             doc.Id});
        // Cada item guarda o id entre as gravações (o filamento tirado é por item); um id que não é
        // deste documento (o item copiado de outro), ou que já foi usado nesta gravação, vira item novo.
        QSet<int> seus;
        // The ids have to be collected before the DELETE below, or there would be nothing left to
        // tell which items belonged to this document.
        for (TConsulta q = banco.Abrir(
                 QStringLiteral("SELECT id FROM documento_item WHERE documento_id = :id"), {doc.Id});
             !q.Fim(); q.Proximo())
            seus.insert(static_cast<int>(q.Inteiro(QStringLiteral("id"))));
        banco.Exec(QStringLiteral("DELETE FROM documento_item WHERE documento_id = :id"), {doc.Id});
        for (TItemDoc& item : doc.Itens) {
            const TResultadoCusto r = CalcularItem(item);
            const TParamsCusto& p = item.P;
            // remove() succeeds only once per id. If the document had items 7 and 8 and the record
            // brings 7, 7 and 0, the first keeps id 7, while the others send 0, which NULLIF turns
            // into null, and they receive new ids.
            banco.Exec(QStringLiteral("INSERT INTO documento_item (id, documento_id, produto_id, descricao, "
                                      "material_id, material_nome, "
                                      "impressora_id, quantidade, peso_g, tempo_h, mao_obra_min, extras, "
                                      "preco_kg, potencia_w, custo_kwh, "
                                      "valor_impressora, vida_util_h, manutencao_h, valor_hora_mao_obra, "
                                      "taxa_falha, margem, impostos, "
                                      "arredondar, preco_manual, custo_unit, preco_unit, total, tarifa_unit, "
                                      "preco_canal, tipo_receita) VALUES "
                                      "(NULLIF(:item, 0), :doc, NULLIF(:prod, 0), :descr, "
                                      "NULLIF(:mat, 0), :matnome, NULLIF(:imp, 0), :qtd, :peso, :tempo, "
                                      ":mao, :extras, :precokg, :pot, "
                                      ":kwh, :valimp, :vida, :manut, :hora, :falha, :margem, :impostos, "
                                      ":arred, :manual, :custo, :preco, "
                                      ":total, :tarifa, :canal, :receita)"),
                       {seus.remove(item.Id) ? item.Id : 0,
                        doc.Id,
                        item.ProdutoId,
                        item.Descricao,
                        item.MaterialId,
                        item.MaterialNome,
                        item.ImpressoraId,
                        p.Quantidade,
                        p.PesoG,
                        p.TempoH,
                        p.MaoObraMin,
                        p.Extras,
                        p.PrecoKg,
                        p.PotenciaW,
                        p.CustoKwh,
                        p.ValorImpressora,
                        p.VidaUtilH,
                        p.ManutencaoH,
                        p.ValorHoraMaoObra,
                        p.TaxaFalhaPct,
                        p.MargemPct,
                        p.ImpostosPct,
                        p.Arredondar ? 1 : 0,
                        item.PrecoManual ? 1 : 0,
                        r.CustoUnit,
                        r.PrecoUnit,
                        PrecoTotal(r),
                        item.TarifaUnit,
                        item.PrecoCanalUnit,
                        NormalizarReceita(item.TipoReceita)});
            item.Id = static_cast<int>(banco.UltimoId());
        }
        // O recebido é o do livro: o que o registro traz a mais entra como pagamento de hoje.
        const double livro = SomaDosPagamentos(banco, doc.Id);
        // With 50 in the ledger and 80 in the record, a payment of 30 is entered. With 40 in the
        // record the difference is -10, and the exception undoes the whole save. Rounding keeps
        // fractions of a cent from becoming payments.
        const double diferenca = ArredondarCentavos(doc.ValorPago - livro);
        if (diferenca < 0) throw EFilavanto(kSoEstornoDiminui);
        if (diferenca > 0)
            InserirPagamento(banco, {doc.Id, diferenca, Hoje(), FormaDoDocumento(doc.FormaPagamento)},
                             Agora());
        AtualizarValorPago(banco, doc.Id);
        doc.ValorPago = SomaDosPagamentos(banco, doc.Id);
        // Comes after the items and the new status are written, because it works from the database
        // by document id, comparing with the earlier status.
        AplicarEfeitosDoStatus(banco, doc.Id, statusAntes);
        t.Confirmar();
    }
    // Reached only after the transaction is confirmed. An exception leaves before this point, and
    // the previous id and number are put back.
    restaurar.Cancelar();
}

// pagoLido is the received amount the user saw when opening the document. If it was 50, the user
// typed 80 and the ledger has meanwhile reached 70, the typed payment is 30 and the final amount
// is 100.
void SalvarDocumentoEditado(TBanco& banco, TDocumento& doc, double pagoLido) {
    TAoSair restaurar([&doc, idAntes = doc.Id, numeroAntes = doc.Numero, pagoAntes = doc.ValorPago] {
        doc.Id = idAntes;
        doc.Numero = numeroAntes;
        doc.ValorPago = pagoAntes;
    });
    TTransacao t(banco);
    // O que o usuário mudou no campo é um pagamento de hoje; o que chegou ao banco nesse meio tempo fica.
    const double digitado = ArredondarCentavos(doc.ValorPago - pagoLido);
    const double noBanco = doc.Id != 0 ? SomaDosPagamentos(banco, doc.Id) : 0;
    if (digitado < 0) throw EFilavanto(kSoEstornoDiminui);
    const TNovoPagamento pagamento{doc.Id, digitado, Hoje(), FormaDoDocumento(doc.FormaPagamento)};
    // Conferido antes de gravar qualquer coisa, contra o total que vai ser gravado.
    if (digitado > 0) ValidarPagamento(pagamento, TotalDocumento(doc), noBanco, Hoje()).Exigir();
    // Equal to the ledger, so SalvarDocumento finds no difference and enters no payment of its
    // own. Leaving the typed amount here would record the money twice.
    doc.ValorPago = noBanco;
    SalvarDocumento(banco, doc);
    if (digitado > 0) {
        TNovoPagamento p = pagamento;
        // A new document had no id when the payment was checked; it only has one after the save.
        p.DocumentoId = doc.Id;
        LancarPagamento(banco, p);
        doc.ValorPago = ValorPagoDoDocumento(banco, doc.Id);
    }
    t.Confirmar();
    restaurar.Cancelar();
}

// Enters a payment in the ledger and refreshes the document's received amount in the same
// transaction, so the two do not drift apart. Returns the id of the payment.
int LancarPagamento(TBanco& banco, const TNovoPagamento& p) {
    TTransacao t(banco);
    const TConsulta q =
        banco.Abrir(QStringLiteral("SELECT total FROM documento WHERE id = :id"), {p.DocumentoId});
    if (q.Fim()) throw EFilavanto(kNaoEncontrado);
    // Manual payments are checked against the stored total and what has already been received.
    // Other origins only need a value that is still above zero after rounding: 0.004 becomes 0.00
    // and is refused.
    if (p.Origem == OrigemManual)
        ValidarPagamento(p, q.Numero(QStringLiteral("total")), SomaDosPagamentos(banco, p.DocumentoId),
                         Hoje())
            .Exigir();
    else if (!(ArredondarCentavos(p.Valor) > 0))
        throw EFilavanto(QStringLiteral("Pagamento sem valor."));
    const int id = InserirPagamento(banco, p, Agora());
    AtualizarValorPago(banco, p.DocumentoId);
    t.Confirmar();
    return id;
}

void ExcluirDocumento(TBanco& banco, int id) {
    TTransacao t(banco);
    // Runs first, while the document and its items are still in the database to say what has to be
    // undone.
    DesfazerEfeitosDoDocumento(banco, id);
    // Documents created from this one remain and only lose the link to it. The items are deleted
    // before the document they point to.
    banco.Exec(QStringLiteral("UPDATE documento SET origem_id = NULL WHERE origem_id = :id"), {id});
    banco.Exec(QStringLiteral("DELETE FROM documento_item WHERE documento_id = :id"), {id});
    banco.Exec(QStringLiteral("DELETE FROM documento WHERE id = :id"), {id});
    t.Confirmar();
}

// An empty text means the quote can be converted; otherwise it is the message to show.
// ConverterEmPedido repeats the check itself, so a screen that skips it cannot convert twice.
QString MotivoParaNaoConverter(TBanco& banco, int id) {
    if (TipoDoDocumento(banco, id) != TipoOrcamento)
        return QStringLiteral("Somente orçamentos podem ser convertidos em pedido.");
    // O status diz; o pedido que aponta para ele também (um status mudado à mão não abre a porta).
    const bool temPedido =
        !banco
             .Escalar(QStringLiteral("SELECT id FROM documento WHERE origem_id = :id AND tipo = 'P' LIMIT 1"),
                      {id})
             .EhNulo();
    if (StatusDoDocumento(banco, id) == StatusConvertido || temPedido)
        return QStringLiteral("Este orçamento já foi convertido em pedido.");
    return {};
}

int ConverterEmPedido(TBanco& banco, int id) {
    // Tudo ou nada: o pedido, as cobranças passando a ele e o orçamento marcado. Uma queda no meio não
    // deixa um orçamento que pode ser convertido de novo.
    TTransacao t(banco);
    // Loaded before the check so that a missing id gives the not-found message rather than the one
    // about the type.
    const TDocumento q = CarregarDocumento(banco, id);
    if (const QString motivo = MotivoParaNaoConverter(banco, id); !motivo.isEmpty()) throw EFilavanto(motivo);
    const TConfig c = banco.Config();
    TDocumento o = q;
    // With Id 0, SalvarDocumento inserts a new row and takes the next number from the order
    // sequence. Prices and fees are those of the quote and are not recalculated with the current
    // channel table.
    o.Id = 0;
    o.Numero = 0;
    o.Tipo = TipoPedido;
    o.Status = StatusAguardando;
    o.DataEmissao = Hoje();
    o.DataValidade = QDate();
    o.DataEntrega = Hoje().addDays(c.PrazoDias);
    o.OrigemId = q.Id;
    o.ValorPago = 0; // o livro do orçamento passa inteiro ao pedido
    o.NotaFiscal = false;
    for (TItemDoc& i : o.Itens)
        i.Id = 0;
    // Has to come before the transfers, which need the new order's id.
    SalvarDocumento(banco, o);
    TransferirCobrancas(banco, q.Id, o.Id);
    TransferirPagamentos(banco, q.Id, o.Id);
    // Payments have changed owner, so both sides are summed again: a quote with 30 received goes
    // to 0 and the order shows 30.
    AtualizarValorPago(banco, o.Id);
    AtualizarValorPago(banco, q.Id);
    banco.Exec(QStringLiteral("UPDATE documento SET status = :s, alterado_em = :a WHERE id = :id"),
               {StatusConvertido, AgoraTexto(), q.Id});
    t.Confirmar();
    return o.Id;
}

// Number, status and dates start afresh from NovoDocumento, while the commercial terms come from
// the source. Received amount, origin, invoice mark and failure cost are deliberately not among
// the copied fields.
int DuplicarDocumento(TBanco& banco, int id) {
    const TDocumento s = CarregarDocumento(banco, id);
    TDocumento d = NovoDocumento(banco, s.Tipo);
    d.ClienteId = s.ClienteId;
    d.FormaPagamento = s.FormaPagamento;
    d.Desconto = s.Desconto;
    d.Frete = s.Frete;
    d.Embalagem = s.Embalagem;
    d.Observacao = s.Observacao;
    d.CanalId = s.CanalId;
    d.PrecoMinimo = s.PrecoMinimo;
    d.TaxaPreparacao = s.TaxaPreparacao;
    d.PreparacaoPreco = s.PreparacaoPreco;
    d.PreparacaoTarifa = s.PreparacaoTarifa;
    d.TarifasEm = s.TarifasEm;
    // The items still carry the source's ids. SalvarDocumento does not find them in the new
    // document and gives them new ones, leaving the source's items alone.
    d.Itens = s.Itens;
    SalvarDocumento(banco, d);
    return d.Id;
}

// Newest means the highest number within the type, not the latest issue date.
std::vector<TDocumentoResumo> DocumentosMaisNovos(TBanco& banco, const QString& tipo, int limite) {
    std::vector<TDocumentoResumo> lista;
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT id, numero, total FROM documento WHERE tipo = :t ORDER "
                                        "BY numero DESC LIMIT :k"),
                         {tipo, limite});
         !q.Fim(); q.Proximo())
        lista.push_back({static_cast<int>(q.Inteiro(QStringLiteral("id"))),
                         q.Inteiro(QStringLiteral("numero")), q.Numero(QStringLiteral("total"))});
    return lista;
}

int64_t ContarDocumentos(TBanco& banco) {
    return ValorParaInteiro(banco.Escalar(QStringLiteral("SELECT COUNT(*) FROM documento")));
}

QString TipoDoDocumento(TBanco& banco, int id) {
    return ValorParaTexto(banco.Escalar(QStringLiteral("SELECT tipo FROM documento WHERE id = :id"), {id}));
}

QString StatusDoDocumento(TBanco& banco, int id) {
    return ValorParaTexto(banco.Escalar(QStringLiteral("SELECT status FROM documento WHERE id = :id"), {id}));
}

int64_t NumeroDoDocumento(TBanco& banco, int id) {
    return ValorParaInteiro(
        banco.Escalar(QStringLiteral("SELECT numero FROM documento WHERE id = :id"), {id}));
}

// A document that does not exist still gives a text, the code formatted for an empty type and
// number 0, instead of an exception.
QString CodigoDoDocumento(TBanco& banco, int id) {
    const TConsulta q =
        banco.Abrir(QStringLiteral("SELECT tipo, numero FROM documento WHERE id = :id"), {id});
    return q.Fim() ? FormatarCodigo(QString(), 0)
                   : FormatarCodigo(q.Texto(QStringLiteral("tipo")), q.Inteiro(QStringLiteral("numero")));
}

// Reads the amount kept in the document, not the ledger, so it is only as current as the last
// AtualizarValorPago.
double ValorPagoDoDocumento(TBanco& banco, int id) {
    return ValorParaNumero(
        banco.Escalar(QStringLiteral("SELECT valor_pago FROM documento WHERE id = :id"), {id}));
}

// The total stored by the last save; changes still in memory are not in it.
double TotalDoDocumento(TBanco& banco, int id) {
    return ValorParaNumero(banco.Escalar(QStringLiteral("SELECT total FROM documento WHERE id = :id"), {id}));
}

void DefinirUltimaMudanca(TBanco& banco, int id, const QDateTime& quando) {
    banco.Exec(QStringLiteral("UPDATE documento SET alterado_em = :a WHERE id = :id"),
               {quando.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), id});
}

// The conditions are in the UPDATE itself, so only a draft quote becomes sent. Sending an order
// again, or a quote that has already moved on, changes neither status nor date. The returned
// status is the one in the database, for the caller to show.
QString RegistrarEnvio(TBanco& banco, int id) {
    banco.Exec(
        QStringLiteral("UPDATE documento SET status = :e, alterado_em = :a WHERE id = :id AND tipo = 'O' "
                       "AND status = :r"),
        {StatusEnviado, AgoraTexto(), id, StatusRascunho});
    return StatusDoDocumento(banco, id);
}
