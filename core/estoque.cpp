/*
 * Keeps the filament stock as a ledger of movements plus a balance on each material. Purchases,
 * weighings, adjustments, failed prints and order withdrawals go through Lancar, which changes
 * ledger and balance together inside the caller's transaction. What is left in a spool is not
 * stored: BobinasEmUso estimates it from the balance, and a weighing books the gap between that
 * estimate and the scale. Withdrawals for an order are compared with what the ledger already holds
 * for it, so only differences are booked. The readings at the end derive reservations, use,
 * coverage and statements.
 */
#include "core/estoque.h"

#include "core/acerto.h"
#include "core/custo.h"
#include "core/formatacao.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "platform/relogio.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

const QString kNaoEncontrado = QStringLiteral("Material não encontrado.");
// Lancar writes with this format and ExtratoDoMaterial reads with it, so the two must stay equal.
// Year first and fixed width make text order the same as time order, which the date filter in
// UsoPorMaterial relies on.
const QString kFormatoMomento = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// One value per thread, so a date set by TDataDosMovimentos does not reach movements booked by
// another thread.
thread_local QDateTime tMomento; // inválido: Agora()

bool Finito(double x) {
    return std::isfinite(x);
}

// Uma linha do livro e o estoque do material juntos; quem chama já abriu a transação. Zero não é
// movimento: nada é gravado.
void Lancar(TBanco& banco, int material, const QString& tipo, double gramas, const QString& observacao,
            int documento = 0, int item = 0, int bobina = 0) {
    // Rounded before the zero test, so 0.004 g is dropped too instead of leaving an empty line in
    // the ledger.
    const double g = ArredondarCentavos(gramas);
    if (g == 0) return;
    // The balance goes first because the number of changed rows tells whether the material exists;
    // if not, it throws before the ledger line is inserted. A null balance counts as zero, and
    // ROUND keeps repeated sums from gathering binary residue.
    if (banco.Exec(QStringLiteral(
                       "UPDATE material SET estoque_g = ROUND(COALESCE(estoque_g, 0) + :g, 2) WHERE id = :m"),
                   {g, material}) == 0)
        throw EFilavanto(kNaoEncontrado);
    // An id of 0 means no document, item or spool and is stored as NULL.
    banco.Exec(QStringLiteral("INSERT INTO estoque_movimento (material_id, data, tipo, gramas, documento_id, "
                              "item_id, bobina_id, observacao) VALUES (:m, :d, :t, :g, NULLIF(:doc, 0), "
                              "NULLIF(:item, 0), NULLIF(:bob, 0), :o)"),
               {material, MomentoDosMovimentos().toString(kFormatoMomento), tipo, g, documento, item, bobina,
                observacao});
}

// The remaining weight is not read here: BobinasEmUso works it out from the material's balance.
TBobina LerBobina(const TConsulta& q) {
    TBobina b;
    b.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
    b.MaterialId = static_cast<int>(q.Inteiro(QStringLiteral("material_id")));
    b.PesoInicialG = q.Numero(QStringLiteral("peso_inicial_g"));
    b.TaraG = q.Numero(QStringLiteral("tara_g"));
    b.Preco = q.Numero(QStringLiteral("preco"));
    b.CompradaEm = ValorParaData(q.Valor(QStringLiteral("comprada_em")));
    b.Fornecedor = q.Texto(QStringLiteral("fornecedor"));
    b.CorLote = q.Texto(QStringLiteral("cor_lote"));
    b.Acabada = q.Inteiro(QStringLiteral("acabada")) == 1;
    return b;
}

QString NumeroBobina(int id) {
    return QStringLiteral("Bobina nº %1").arg(id);
}

} // namespace

QString NomeDoMovimento(const QString& tipo) {
    static const std::pair<QString, QString> nomes[] = {
        {MovAbertura, QStringLiteral("Saldo inicial")}, {MovCompra, QStringLiteral("Compra")},
        {MovProducao, QStringLiteral("Produção")},      {MovEstorno, QStringLiteral("Estorno")},
        {MovPesagem, QStringLiteral("Pesagem")},        {MovFalha, QStringLiteral("Impressão com falha")},
        {MovAjuste, QStringLiteral("Ajuste manual")},
    };
    for (const auto& [codigo, nome] : nomes)
        if (codigo == tipo) return nome;
    // An unknown code is shown as it is, so the movement still has a label.
    return tipo;
}

// Weight times quantity plus the loss percentage: 50 g × 3 pieces with 10 % gives 165 g. A weight
// or loss that is negative or not finite counts as 0, while a bad or zero quantity counts as 1, so
// the item still weighs one piece.
double GramasDoItem(double pesoG, double quantidade, double perdasPct) {
    const double peso = pesoG > 0 && Finito(pesoG) ? pesoG : 0;
    const double qtd = quantidade > 0 && Finito(quantidade) ? quantidade : 1;
    const double perdas = perdasPct > 0 && Finito(perdasPct) ? perdasPct : 0;
    return ArredondarCentavos(peso * qtd * (1 + perdas / 100));
}

QDateTime MomentoDosMovimentos() {
    return tMomento.isValid() ? tMomento : Agora();
}

// The date holds while this object lives. The previous one is saved in the initializer list,
// before the body overwrites it.
TDataDosMovimentos::TDataDosMovimentos(const QDateTime& quando) : FAnterior(tMomento) {
    tMomento = quando;
}

// Puts back the previous date rather than clearing it, so an inner object can end without losing
// the date of an outer one.
TDataDosMovimentos::~TDataDosMovimentos() {
    tMomento = FAnterior;
}

// ---- Entrada

TProblemaCadastro ValidarEntrada(const TEntradaFilamento& e) {
    // The rounded weight is tested because that is what gets stored, and PrecoKgDaCompra divides
    // by it. Something like 0.004 g would become zero there.
    if (!(Finito(e.Gramas) && ArredondarCentavos(e.Gramas) > 0))
        return {QStringLiteral("Informe o peso do filamento da bobina, em gramas (mais que zero)."),
                QStringLiteral("gramas")};
    // Zero is accepted: RegistrarEntrada then books the spool and leaves the price per kg alone.
    if (!(Finito(e.Preco) && e.Preco >= 0))
        return {QStringLiteral("O preço pago pela bobina não pode ser negativo."), QStringLiteral("preco")};
    if (!(Finito(e.TaraG) && e.TaraG >= 0))
        return {QStringLiteral("O peso do carretel vazio não pode ser negativo."), QStringLiteral("tara")};
    return {};
}

// Needs gramas above zero. With 500 g in stock at 100 per kg and a 1000 g spool bought for 70, the
// average is (500 × 100 + 1000 × 70) / 1500 = 80; without the average, the result is the
// purchase's own 70.
double PrecoKgDaCompra(double estoqueAntes, double precoKgAntes, double gramas, double preco, bool media) {
    const double daCompra = preco / gramas * 1000;
    if (!media) return ArredondarCentavos(daCompra);
    // Estoque negativo não tem preço: a média é só da compra.
    const double havia = estoqueAntes > 0 ? estoqueAntes : 0;
    return ArredondarCentavos((havia * precoKgAntes + gramas * daCompra) / (havia + gramas));
}

TResultadoEntrada RegistrarEntrada(TBanco& banco, const TEntradaFilamento& e) {
    ValidarEntrada(e).Exigir();
    TTransacao t(banco);
    TMaterialInfo m;
    // This copy holds the stock and price from before the purchase. The average further down needs
    // that earlier stock, because by then Lancar has already added the new grams to the table.
    if (!CarregarMaterial(banco, e.MaterialId, m)) throw EFilavanto(kNaoEncontrado);
    // Without a purchase date, the spool takes the day of the movements, which follows a
    // TDataDosMovimentos in force.
    const QDate comprada = e.CompradaEm.isValid() ? e.CompradaEm : MomentoDosMovimentos().date();
    banco.Exec(QStringLiteral("INSERT INTO bobina (material_id, peso_inicial_g, tara_g, preco, comprada_em, "
                              "fornecedor, cor_lote) VALUES (:m, :g, :t, :p, :d, :f, :l)"),
               {m.Id, ArredondarCentavos(e.Gramas), e.TaraG, ArredondarCentavos(e.Preco), DataISO(comprada),
                e.Fornecedor.trimmed(), e.CorLote.trimmed()});
    TResultadoEntrada r;
    // Must be read right after the spool is inserted, since Lancar inserts a row of its own.
    r.BobinaId = static_cast<int>(banco.UltimoId());
    Lancar(banco, m.Id, MovCompra, e.Gramas,
           JuntarTextos({NumeroBobina(r.BobinaId), e.Fornecedor, e.CorLote}, QStringLiteral(" · ")), 0, 0,
           r.BobinaId);
    // Both prices start at the current one, so a spool without a price reports no change.
    r.PrecoKgAntes = m.PrecoKg;
    r.PrecoKg = m.PrecoKg;
    // Bobina sem preço (brinde, amostra) não mexe no preço do kg.
    if (ArredondarCentavos(e.Preco) > 0) {
        r.PrecoKg = PrecoKgDaCompra(m.EstoqueG, m.PrecoKg, ArredondarCentavos(e.Gramas),
                                    ArredondarCentavos(e.Preco), banco.Config().PrecoMedioEstoque);
        DefinirPrecoKgDoMaterial(banco, m.Id, r.PrecoKg);
    }
    // Read back from the table, so the caller gets the balance as stored, after rounding.
    r.Estoque = EstoqueDoMaterial(banco, m.Id);
    t.Confirmar();
    return r;
}

// ---- Bobinas e pesagem

std::vector<TBobina> BobinasEmUso(TBanco& banco, int materialId) {
    // Assumes the oldest spools are used up first, so the stock sits in the newest ones. With 1300
    // g and three spools of 1000 g, the newest gets 1000 g, the one before it 300 g, and the
    // oldest is left out.
    double estoque = EstoqueDoMaterial(banco, materialId);
    std::vector<TBobina> lista;
    // Da mais nova para trás, até o estoque acabar; as de antes já foram gastas (um banco de anos tem
    // milhares delas, e a leitura para logo).
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT * FROM bobina WHERE material_id = :m AND acabada = 0 "
                                        "ORDER BY comprada_em DESC, id DESC LIMIT 500"),
                         {materialId});
         !q.Fim(); q.Proximo()) {
        TBobina b = LerBobina(q);
        if (estoque <= 0) {
            if (lista.empty()) lista.push_back(std::move(b)); // a mais nova, vazia
            break;
        }
        b.RestanteG = ArredondarCentavos(std::min(b.PesoInicialG, estoque));
        // Takes off the full initial weight, not just the remainder. Reaching zero or less means
        // the stock is fully placed, and the next row ends the loop.
        estoque -= b.PesoInicialG;
        lista.push_back(std::move(b));
    }
    // Oldest first from here on: PreverPesagem relies on it to take the first spool when none is
    // chosen.
    std::reverse(lista.begin(), lista.end());
    return lista;
}

// Only reads and computes; PesarBobina calls it and then books the result.
TResultadoPesagem PreverPesagem(TBanco& banco, const TPesagem& p) {
    TMaterialInfo m;
    if (!CarregarMaterial(banco, p.MaterialId, m)) throw EFilavanto(kNaoEncontrado);
    const std::vector<TBobina> bobinas = BobinasEmUso(banco, m.Id);
    TResultadoPesagem r;
    double esperado = m.EstoqueG;
    // Without a spool in use, the scale is compared with the material's whole stock and the typed
    // tare is used. BobinaId stays 0, which ValidarPesagem and PesarBobina take as no spool.
    if (bobinas.empty()) {
        if (p.BobinaId > 0) throw EFilavanto(QStringLiteral("O material não tem essa bobina em uso."));
        r.TaraG = p.TaraG;
    } else {
        // The list is not empty here, so without a chosen spool its first entry, the oldest in
        // use, is the one weighed.
        const auto pesada = p.BobinaId > 0
                                ? std::find_if(bobinas.begin(), bobinas.end(),
                                               [&p](const TBobina& b) { return b.Id == p.BobinaId; })
                                : bobinas.begin();
        // The search covers only spools in use, so one marked as finished or already considered
        // spent is refused.
        if (pesada == bobinas.end())
            throw EFilavanto(QStringLiteral("O material não tem essa bobina em uso."));
        r.BobinaId = pesada->Id;
        // The spool's own tare wins; the typed one is ignored in this branch.
        r.TaraG = pesada->TaraG;
        // O estoque solto positivo não está nesta bobina; o negativo (gasto sem compra lançada), sim.
        double nasBobinas = 0;
        for (const TBobina& b : bobinas)
            nasBobinas += b.RestanteG;
        // With 1200 g in stock and one 1000 g spool, the extra 200 g is left out and 1000 g is
        // expected. With a stock of -50 g and an empty spool, -50 g is expected: finding 300 g of
        // filament then books +350 g and the stock ends at 300 g.
        esperado = pesada->RestanteG + std::min(0.0, m.EstoqueG - nasBobinas);
    }
    r.LiquidoG = ArredondarCentavos(p.NaBalancaG - r.TaraG);
    r.EsperadoG = ArredondarCentavos(esperado);
    // Positive when the scale shows more than the books. The sign is the one Lancar expects, so
    // the value is booked as it is.
    r.DiferencaG = ArredondarCentavos(r.LiquidoG - r.EsperadoG);
    // Under 1 g of filament the spool counts as finished. This applies only when a spool was
    // identified, since there is no row to mark otherwise.
    r.Acabou = r.BobinaId > 0 && r.LiquidoG < 1;
    return r;
}

TProblemaCadastro ValidarPesagem(const TPesagem& p, const TResultadoPesagem& previsao) {
    // The typed tare matters only without a spool; with one, PreverPesagem has already replaced
    // it.
    if (previsao.BobinaId == 0 && !(Finito(p.TaraG) && p.TaraG >= 0))
        return {QStringLiteral("O peso do carretel vazio não pode ser negativo."), QStringLiteral("tara")};
    if (!(Finito(p.NaBalancaG) && p.NaBalancaG >= 0))
        return {QStringLiteral("O peso na balança não pode ser negativo."), QStringLiteral("balanca")};
    // Compares with the tare the forecast really used. A lower reading would mean a negative
    // amount of filament.
    if (p.NaBalancaG < previsao.TaraG)
        return {QStringLiteral("O peso na balança (%1) é menor que o do carretel vazio (%2).")
                    .arg(FormatarPeso(p.NaBalancaG), FormatarPeso(previsao.TaraG)),
                QStringLiteral("balanca")};
    return {};
}

TResultadoPesagem PesarBobina(TBanco& banco, const TPesagem& p) {
    TTransacao t(banco);
    // Computed inside the transaction, so the difference refers to the same balance that Lancar is
    // about to change.
    const TResultadoPesagem r = PreverPesagem(banco, p);
    ValidarPesagem(p, r).Exigir();
    const QString balanca = FormatarPeso(p.NaBalancaG) + QStringLiteral(" na balança");
    Lancar(banco, p.MaterialId, MovPesagem, r.DiferencaG,
           r.BobinaId > 0 ? QStringLiteral("%1: %2, carretel de %3")
                                .arg(NumeroBobina(r.BobinaId), balanca, FormatarPeso(r.TaraG))
                          : balanca,
           0, 0, r.BobinaId);
    // Done even when the difference was zero and Lancar wrote nothing. From then on BobinasEmUso
    // skips the spool.
    if (r.Acabou) banco.Exec(QStringLiteral("UPDATE bobina SET acabada = 1 WHERE id = :b"), {r.BobinaId});
    t.Confirmar();
    return r;
}

// ---- Ajuste e falha

TProblemaCadastro ValidarAjuste(const TAjusteEstoque& a) {
    // For a failed print the grams are typed as a positive amount spent and the reason may be
    // empty. A manual adjustment takes either sign but must have a reason.
    if (a.Falha) {
        if (!(Finito(a.Gramas) && ArredondarCentavos(a.Gramas) > 0))
            return {QStringLiteral("Informe quantos gramas a impressão que falhou gastou (mais que zero)."),
                    QStringLiteral("gramas")};
        return {};
    }
    if (!(Finito(a.Gramas) && ArredondarCentavos(a.Gramas) != 0))
        return {QStringLiteral("Informe quantos gramas ajustar: positivo entra no estoque, negativo sai."),
                QStringLiteral("gramas")};
    if (a.Motivo.trimmed().isEmpty())
        return {QStringLiteral("Informe o motivo do ajuste."), QStringLiteral("motivo")};
    return {};
}

void AjustarEstoque(TBanco& banco, const TAjusteEstoque& a) {
    ValidarAjuste(a).Exigir();
    TTransacao t(banco);
    // A failure is typed positive and booked negative, with its document and item. Its own type
    // keeps it out of the production and return sums in AcertarRetiradas, so settling the order
    // again does not count that filament as part of its withdrawals.
    if (a.Falha)
        Lancar(banco, a.MaterialId, MovFalha, -a.Gramas, a.Motivo.trimmed(), a.DocumentoId, a.ItemId);
    else
        Lancar(banco, a.MaterialId, MovAjuste, a.Gramas, a.Motivo.trimmed());
    t.Confirmar();
}

// ---- Os pedidos

void AcertarRetiradas(TBanco& banco, int documentoId, const std::vector<TRetirada>& alvo,
                      const QString& origem) {
    // Opens no transaction of its own, so the caller must hold one, as Lancar requires. The key
    // includes the material because an item may have drawn from more than one over time.
    TLancadoPorItem tirado; // (item, material) -> gramas tiradas
    // Withdrawals are negative in the ledger, so the sum is negated: -120 g of production and +20
    // g returned give 100 g taken.
    for (TConsulta q = banco.Abrir(QStringLiteral("SELECT item_id, material_id, SUM(gramas) AS g FROM "
                                                  "estoque_movimento WHERE documento_id = :d AND tipo IN "
                                                  "('producao', 'estorno') GROUP BY item_id, material_id"),
                                   {documentoId});
         !q.Fim(); q.Proximo())
        tirado[{static_cast<int>(q.Inteiro(QStringLiteral("item_id"))),
                static_cast<int>(q.Inteiro(QStringLiteral("material_id")))}] = -q.Numero(QStringLiteral("g"));

    // Um item pode apontar para um material excluído: ele não tem estoque de onde tirar.
    std::set<int> materiais;
    std::vector<TLinhaDoAcerto> linhas;
    // An empty target asks for no withdrawal, so the list of existing materials is not needed.
    if (!alvo.empty())
        for (TConsulta q = banco.Abrir(QStringLiteral("SELECT id FROM material")); !q.Fim(); q.Proximo())
            materiais.insert(static_cast<int>(q.Inteiro(QStringLiteral("id"))));
    // The target goes to the comparison in its general form. Each positive difference that comes
    // back is booked as production with negative grams, the others as returns with positive grams.
    for (const TRetirada& r : alvo)
        linhas.push_back({r.ItemId, r.MaterialId, r.Gramas, r.Observacao});
    // Tirar é lançar gramas negativas no livro do estoque.
    for (const TLinhaDoAcerto& d : DiferencasDoAcerto(tirado, linhas, materiais, origem))
        Lancar(banco, d.RecursoId, d.Quantidade > 0 ? MovProducao : MovEstorno, -d.Quantidade, d.Observacao,
               documentoId, d.ItemId);
}

std::map<int, double> RetiradoPeloDocumento(TBanco& banco, int documentoId) {
    std::map<int, double> tirado;
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT material_id, SUM(gramas) AS g FROM estoque_movimento "
                                        "WHERE documento_id = :d AND tipo IN ('producao', 'estorno') "
                                        "GROUP BY material_id"),
                         {documentoId});
         !q.Fim(); q.Proximo()) {
        // Net grams taken, with the ledger's sign turned around. A material whose withdrawals were
        // fully returned sums to zero and gets no entry.
        const double g = ArredondarCentavos(-q.Numero(QStringLiteral("g")));
        if (g != 0) tirado[static_cast<int>(q.Inteiro(QStringLiteral("material_id")))] = g;
    }
    return tirado;
}

// ---- Leituras

double EstoqueDoMaterial(TBanco& banco, int materialId) {
    // Reads the stored balance instead of summing the ledger, which works because Lancar updates
    // both together.
    return ValorParaNumero(
        banco.Escalar(QStringLiteral("SELECT estoque_g FROM material WHERE id = :m"), {materialId}));
}

// Computed on each call from the waiting orders that have no production date; nothing is stored.
// The document in exceto is left out, so an order can be checked without counting its own needs.
std::map<int, double> ReservasPorMaterial(TBanco& banco, int exceto) {
    // Poucos pedidos esperam a produção: o índice por tipo e situação vai direto a eles.
    static const QString sql =
        QStringLiteral("SELECT i.material_id, i.peso_g, i.quantidade, i.taxa_falha FROM documento d JOIN "
                       "documento_item i ON i.documento_id = d.id WHERE d.tipo = 'P' AND d.status = '") +
        StatusAguardando +
        QStringLiteral("' AND d.producao_em IS NULL AND d.id <> :exceto AND i.material_id IS NOT NULL");
    std::map<int, double> reservas;
    banco.Percorrer(sql, {exceto}, [&reservas](const TConsulta& q) {
        reservas[static_cast<int>(q.Inteiro(QStringLiteral("material_id")))] +=
            GramasDoItem(q.Numero(QStringLiteral("peso_g")), q.Numero(QStringLiteral("quantidade")),
                         q.Numero(QStringLiteral("taxa_falha")));
    });
    // Each item is already rounded, but adding them can leave binary residue, so the totals are
    // rounded once more.
    for (auto& [material, gramas] : reservas)
        gramas = ArredondarCentavos(gramas);
    return reservas;
}

std::map<int, double> UsoPorMaterial(TBanco& banco, const QDate& desde) {
    std::map<int, double> uso;
    // Só as linhas dos últimos dias, lidas do índice por data. O "+" tira o índice por material do
    // agrupamento: sem ele, o SQLite percorre o livro inteiro na ordem do material para não ordenar.
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT material_id, SUM(gramas) AS g FROM estoque_movimento "
                                        "WHERE data >= :desde AND tipo IN ('producao', 'estorno', "
                                        "'falha') GROUP BY +material_id"),
                         {DataISO(desde)});
         !q.Fim(); q.Proximo()) {
        // Returns offset production, so this is net use. A material that got back as much as it
        // spent, or more, is left out.
        const double g = ArredondarCentavos(-q.Numero(QStringLiteral("g")));
        if (g > 0) uso[static_cast<int>(q.Inteiro(QStringLiteral("material_id")))] = g;
    }
    return uso;
}

// Whole days the stock lasts at the average pace of the last 30: 600 g used is 20 g a day, so 450
// g covers 22 days. Returns -1 when there was no use to measure, which TextoCobertura shows as a
// dash, and 0 when there is use but no stock.
int TEstoqueMaterial::DiasDeCobertura() const {
    if (!(Uso30Dias > 0)) return -1;
    if (!(Material.EstoqueG > 0)) return 0;
    return static_cast<int>(std::floor(Material.EstoqueG / (Uso30Dias / 30)));
}

// A negative stock counts even without a minimum. With a minimum set, stock exactly equal to it
// does not count yet; a minimum of 0 turns that part of the warning off.
bool TEstoqueMaterial::Acabando() const {
    return Material.EstoqueG < 0 ||
           (Material.EstoqueMinimoG > 0 && Material.EstoqueG < Material.EstoqueMinimoG);
}

std::vector<TEstoqueMaterial> SituacaoDoEstoque(TBanco& banco, const std::vector<TMaterialInfo>& materiais,
                                                const QDate& hoje) {
    // Reservations and use are each read once for the whole list, instead of querying per
    // material. A material missing from either map keeps the struct's default value.
    const std::map<int, double> reservas = ReservasPorMaterial(banco);
    // Os últimos 30 dias contam hoje.
    const std::map<int, double> uso = UsoPorMaterial(banco, hoje.addDays(-29));
    std::vector<TEstoqueMaterial> lista;
    lista.reserve(materiais.size());
    for (const TMaterialInfo& m : materiais) {
        TEstoqueMaterial e;
        e.Material = m;
        if (const auto r = reservas.find(m.Id); r != reservas.end()) e.Reservado = r->second;
        if (const auto u = uso.find(m.Id); u != uso.end()) e.Uso30Dias = u->second;
        lista.push_back(std::move(e));
    }
    return lista;
}

std::vector<TEstoqueMaterial> MateriaisAcabando(TBanco& banco, const QDate& hoje) {
    std::vector<TEstoqueMaterial> lista = SituacaoDoEstoque(banco, ListarMateriais(banco, true), hoje);
    // Besides filtering, this guarantees that what stays with a non-negative stock has a minimum
    // above zero, so the division below is valid.
    std::erase_if(lista, [](const TEstoqueMaterial& e) { return !e.Acabando(); });
    // Negativos primeiro (o mais negativo antes), depois o que está mais longe do mínimo.
    const auto criticidade = [](const TEstoqueMaterial& e) {
        // The ratio runs from 0 to just under 1: 50 g of a 200 g minimum gives 0.25 and comes
        // before 300 g of 400 g, at 0.75. The large offset puts negative stocks far below that
        // range while keeping their order.
        return e.Material.EstoqueG < 0 ? e.Material.EstoqueG - 1e12
                                       : e.Material.EstoqueG / e.Material.EstoqueMinimoG;
    };
    // Stable, so materials with equal urgency keep the order in which they were listed.
    std::stable_sort(lista.begin(), lista.end(),
                     [&criticidade](const TEstoqueMaterial& a, const TEstoqueMaterial& b) {
                         return criticidade(a) < criticidade(b);
                     });
    return lista;
}

// A fraction from 0 to 1, where full is twice the minimum, or 1000 g without one. Stock at the
// minimum therefore gives one half, and 150 g with a minimum of 100 g gives 0.75.
double NivelDoEstoque(double estoque, double minimo) {
    const double cheio = minimo > 0 ? 2 * minimo : 1000;
    if (!(estoque > 0)) return 0;
    return std::min(1.0, estoque / cheio);
}

QString TextoFalta(double gramas, const QString& material) {
    return QStringLiteral("Falta %1 de %2").arg(FormatarPeso(gramas), material);
}

QString TextoCobertura(int dias) {
    // Negative is the mark from DiasDeCobertura for no use in the period, not a number of days.
    if (dias < 0) return QStringLiteral("\u2014");
    return QStringLiteral("%1 %2").arg(dias).arg(dias == 1 ? QStringLiteral("dia") : QStringLiteral("dias"));
}

std::vector<TMovimento> ExtratoDoMaterial(TBanco& banco, int materialId, int limite) {
    std::vector<TMovimento> linhas;
    // Do mais novo para trás, a partir do estoque de agora: o saldo de cada linha sem somar o livro todo.
    // Na ordem em que as linhas entraram (a do número do estoque), mesmo com uma data lançada no passado.
    double saldo = EstoqueDoMaterial(banco, materialId);
    // In SQLite a LIMIT of -1 means no limit, so zero or a negative limite returns the whole
    // statement.
    banco.Percorrer(QStringLiteral("SELECT * FROM estoque_movimento WHERE material_id = :m ORDER BY id DESC "
                                   "LIMIT :k"),
                    {materialId, limite > 0 ? limite : -1}, [&](const TConsulta& q) {
                        TMovimento m;
                        m.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
                        m.MaterialId = materialId;
                        m.Data = QDateTime::fromString(q.Texto(QStringLiteral("data")), kFormatoMomento);
                        m.Tipo = q.Texto(QStringLiteral("tipo"));
                        m.Gramas = q.Numero(QStringLiteral("gramas"));
                        m.DocumentoId = static_cast<int>(q.Inteiro(QStringLiteral("documento_id")));
                        m.ItemId = static_cast<int>(q.Inteiro(QStringLiteral("item_id")));
                        m.BobinaId = static_cast<int>(q.Inteiro(QStringLiteral("bobina_id")));
                        m.Observacao = q.Texto(QStringLiteral("observacao"));
                        // The balance right after this movement; taking its grams off then gives
                        // the one before it. With 700 g now and a last movement of +500 g, that
                        // line shows 700 and the previous one 200.
                        m.Saldo = ArredondarCentavos(saldo);
                        saldo -= m.Gramas;
                        linhas.push_back(std::move(m));
                    });
    // Read newest first to work out the balances, but handed over oldest first.
    std::reverse(linhas.begin(), linhas.end());
    return linhas;
}
