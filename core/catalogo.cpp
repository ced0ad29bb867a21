/*
 * Reads the catalogue tables and customers from the database and turns a product into the inputs
 * of the cost engine. Rows reach the structs through LerImpressora and LerProduto, which look
 * columns up by name, so the queries feeding them select whole rows. Cost figures are built in
 * layers: store defaults first, then the product's own numbers, then the material price and the
 * printer, each layer overwriting the one before. The fixed lists are built once and handed out by
 * reference. Everything goes through the shared Banco object, which must be open before a query
 * runs.
 */
#include "core/catalogo.h"

#include "core/cpf_cnpj.h"
#include "core/formatacao.h"
#include "data/banco.h"

namespace {

// Each item must end in a zero character, because fromUtf16 without a length reads up to it;
// u"..." literals meet this.
QStringList Lista(std::initializer_list<const char16_t*> itens) {
    QStringList l;
    for (const char16_t* s : itens)
        l << QString::fromUtf16(s);
    return l;
}

TImpressoraInfo LerImpressora(const TConsulta& q) {
    TImpressoraInfo i;
    i.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
    i.Nome = q.Texto(QStringLiteral("nome"));
    i.PotenciaW = q.Numero(QStringLiteral("potencia_w"));
    i.Valor = q.Numero(QStringLiteral("valor"));
    i.VidaUtilH = q.Numero(QStringLiteral("vida_util_h"));
    i.ManutencaoH = q.Numero(QStringLiteral("manutencao_h"));
    return i;
}

} // namespace

TProdutoInfo LerProduto(const TConsulta& q) {
    TProdutoInfo p;
    p.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
    p.Nome = q.Texto(QStringLiteral("nome"));
    p.Descricao = q.Texto(QStringLiteral("descricao"));
    p.MaterialId = static_cast<int>(q.Inteiro(QStringLiteral("material_id")));
    p.ImpressoraId = static_cast<int>(q.Inteiro(QStringLiteral("impressora_id")));
    p.PesoG = q.Numero(QStringLiteral("peso_g"));
    p.TempoH = q.Numero(QStringLiteral("tempo_h"));
    p.MaoObraMin = q.Numero(QStringLiteral("mao_obra_min"));
    p.Extras = q.Numero(QStringLiteral("extras"));
    // NULL in margem means the product has no margin of its own. The flag keeps that apart from a
    // stored 0, which is a real margin of 0% and replaces the store default in ParamsDoProduto.
    p.TemMargem = !q.Nulo(QStringLiteral("margem"));
    p.Margem = q.Numero(QStringLiteral("margem"));
    return p;
}

// The list is a function static, built on the first call, so the returned reference stays valid
// and callers need no copy.
const QStringList& StatusOrcamento() {
    static const QStringList l =
        Lista({u"Rascunho", u"Enviado", u"Aprovado", u"Recusado", u"Expirado", u"Convertido"});
    return l;
}

const QStringList& StatusPedido() {
    // Positions and texts both matter: the demonstration data takes index 4 as delivered and 5 as
    // cancelled, and the SQL in ListarClientes compares with the literal 'Cancelado'. Renaming or
    // moving an entry means changing those places too.
    static const QStringList l =
        Lista({u"Aguardando", u"Em produção", u"Pós-processamento", u"Pronto", u"Entregue", u"Cancelado"});
    return l;
}

const QStringList& FormasPagamento() {
    // The demonstration data draws positions 0 to 6, so with fewer than seven entries its at()
    // calls would go out of range.
    static const QStringList l = Lista({u"PIX", u"Dinheiro", u"Cartão de crédito", u"Cartão de débito",
                                        u"Boleto", u"Transferência", u"A combinar"});
    return l;
}

const QStringList& TiposMaterial() {
    static const QStringList l =
        Lista({u"PLA", u"PLA+", u"PETG", u"ABS", u"ASA", u"TPU", u"Nylon", u"Resina", u"Outro"});
    return l;
}

const QStringList& UFs() {
    static const QStringList l = Lista({u"AC", u"AL", u"AP", u"AM", u"BA", u"CE", u"DF", u"ES", u"GO",
                                        u"MA", u"MT", u"MS", u"MG", u"PA", u"PB", u"PR", u"PE", u"PI",
                                        u"RJ", u"RN", u"RS", u"RO", u"RR", u"SC", u"SP", u"SE", u"TO"});
    return l;
}

QString RotuloMaterial(const TMaterialInfo& m) {
    return m.Nome + QStringLiteral("  \u00B7  ") + FormatarMoeda(m.PrecoKg) + QStringLiteral("/kg");
}

std::vector<TMaterialInfo> ListarMateriais(bool somenteAtivos) {
    std::vector<TMaterialInfo> lista;
    // The braces in push_back fill TMaterialInfo by position, so their order must follow its
    // fields: Id, Nome, Tipo, PrecoKg.
    for (TConsulta q = Banco->Abrir(QStringLiteral("SELECT id, nome, tipo, preco_kg FROM material ") +
                                    (somenteAtivos ? QStringLiteral("WHERE ativo = 1 ") : QString()) +
                                    QStringLiteral("ORDER BY nome"));
         !q.Fim(); q.Proximo())
        lista.push_back({static_cast<int>(q.Inteiro(QStringLiteral("id"))), q.Texto(QStringLiteral("nome")),
                         q.Texto(QStringLiteral("tipo")), q.Numero(QStringLiteral("preco_kg"))});
    return lista;
}

std::vector<TImpressoraInfo> ListarImpressoras(bool somenteAtivas) {
    std::vector<TImpressoraInfo> lista;
    for (TConsulta q = Banco->Abrir(QStringLiteral("SELECT * FROM impressora ") +
                                    (somenteAtivas ? QStringLiteral("WHERE ativo = 1 ") : QString()) +
                                    QStringLiteral("ORDER BY nome"));
         !q.Fim(); q.Proximo())
        lista.push_back(LerImpressora(q));
    return lista;
}

std::vector<TProdutoInfo> ListarProdutos() {
    std::vector<TProdutoInfo> lista;
    for (TConsulta q = Banco->Abrir(QStringLiteral("SELECT * FROM produto WHERE ativo = 1 ORDER BY nome"));
         !q.Fim(); q.Proximo())
        lista.push_back(LerProduto(q));
    return lista;
}

bool BuscarProduto(int id, TProdutoInfo& p) {
    const TConsulta q = Banco->Abrir(QStringLiteral("SELECT * FROM produto WHERE id = :id"), {id});
    // p is overwritten even when the id does not exist; it then holds default values and the
    // result is false. The cursor is not advanced, so the second Fim() still tells whether a row
    // was found.
    p = q.Fim() ? TProdutoInfo{} : LerProduto(q);
    return !q.Fim();
}

TParamsCusto ParamsPadrao() {
    TParamsCusto p = NovoParams();
    const TConfig c = Banco->Config();
    p.CustoKwh = c.CustoKwh;
    p.ValorHoraMaoObra = c.ValorHoraMaoObra;
    p.TaxaFalhaPct = c.TaxaFalha;
    p.MargemPct = c.MargemPadrao;
    p.ImpostosPct = c.Impostos;
    p.Arredondar = c.Arredondar;
    return p;
}

// Copies the four machine figures only. The price of energy belongs to the store and stays as
// ParamsPadrao set it.
void AplicarImpressora(TParamsCusto& p, const TImpressoraInfo& imp) {
    p.PotenciaW = imp.PotenciaW;
    p.ValorImpressora = imp.Valor;
    p.VidaUtilH = imp.VidaUtilH;
    p.ManutencaoH = imp.ManutencaoH;
}

TParamsCusto ParamsDoProduto(const TProdutoInfo& prod) {
    TParamsCusto p = ParamsPadrao();
    p.PesoG = prod.PesoG;
    p.TempoH = prod.TempoH;
    p.MaoObraMin = prod.MaoObraMin;
    p.Extras = prod.Extras;
    if (prod.TemMargem) p.MargemPct = prod.Margem;
    // Preço de hoje do material e a impressora do produto, ativos ou não.
    if (prod.MaterialId > 0)
        p.PrecoKg = ValorParaNumero(Banco->Escalar(
            QStringLiteral("SELECT preco_kg FROM material WHERE id = :id"), {prod.MaterialId}));
    // If the printer row no longer exists, the machine figures keep the zeros from ParamsPadrao
    // and Calcular charges no energy, depreciation or maintenance.
    if (prod.ImpressoraId > 0) {
        const TConsulta q =
            Banco->Abrir(QStringLiteral("SELECT * FROM impressora WHERE id = :id"), {prod.ImpressoraId});
        if (!q.Fim()) AplicarImpressora(p, LerImpressora(q));
    }
    return p;
}

TResultadoCusto CalcularProduto(const TProdutoInfo& prod) {
    // ParamsDoProduto leaves the machine costs at zero for a product without a printer; the
    // fallback below belongs to this function alone, so the two can give different costs for the
    // same product.
    TParamsCusto p = ParamsDoProduto(prod);
    // Sem impressora no produto, vale a primeira ativa.
    if (prod.ImpressoraId <= 0) {
        // "First" means the lowest id, not the first name as in ListarImpressoras. With no active
        // printer the machine costs stay zero.
        const TConsulta q =
            Banco->Abrir(QStringLiteral("SELECT * FROM impressora WHERE ativo = 1 ORDER BY id LIMIT 1"));
        if (!q.Fim()) AplicarImpressora(p, LerImpressora(q));
    }
    return Calcular(p);
}

void ExcluirMaterial(int id) {
    // Os dois comandos juntos: uma queda no meio não deixa produto apontando para material apagado.
    TTransacao t(*Banco);
    // The references are cleared before the row is deleted, so at no step does a product point to
    // a missing material.
    Banco->Exec(QStringLiteral("UPDATE produto SET material_id = NULL WHERE material_id = :id"), {id});
    Banco->Exec(QStringLiteral("DELETE FROM material WHERE id = :id"), {id});
    t.Confirmar();
}

void ExcluirImpressora(int id) {
    // Same order as ExcluirMaterial: detach the products, delete the row, and confirm only after
    // both commands have returned.
    TTransacao t(*Banco);
    Banco->Exec(QStringLiteral("UPDATE produto SET impressora_id = NULL WHERE impressora_id = :id"), {id});
    Banco->Exec(QStringLiteral("DELETE FROM impressora WHERE id = :id"), {id});
    t.Confirmar();
}

namespace {

QString PadraoBusca(const QString& filtro) {
    return QLatin1Char('%') + filtro + QLatin1Char('%');
}

// Busca sem letra nem dígito não procura no documento (senão "%%" acharia todos).
TValor PadraoDocumento(const QString& filtro) {
    const QString n = NormalizarCpfCnpj(filtro);
    // "12.345" becomes "%12345%". A NULL pattern makes the LIKE yield NULL, which the OR treats as
    // no match, so the other columns alone decide.
    return n.isEmpty() ? TValor::Nulo() : TValor(PadraoBusca(n));
}

} // namespace

TConsulta ListarClientes(const QString& filtro) {
    // The two values go to :b and :d in order of first appearance; :b is used four times.
    // cidade_uf gives "Santos/SP", or just "Santos" when the state is empty. The sum is wrapped in
    // COALESCE because SUM over no rows is NULL, and a customer without orders must show 0.
    return Banco->Abrir(
        QStringLiteral(
            "SELECT c.id, c.nome, c.telefone, c.email, TRIM(COALESCE(c.cidade, '') || CASE WHEN "
            "COALESCE(c.uf, '') <> '' THEN '/' || c.uf ELSE '' END) AS cidade_uf, (SELECT COUNT(*) FROM "
            "documento d WHERE d.cliente_id = c.id AND d.tipo = 'P' AND d.status <> 'Cancelado') AS pedidos, "
            "(SELECT COALESCE(SUM(d.total), 0) FROM documento d WHERE d.cliente_id = c.id AND d.tipo = 'P' "
            "AND d.status <> 'Cancelado') AS total FROM cliente c WHERE c.nome LIKE :b OR c.telefone LIKE :b "
            "OR c.documento LIKE :b OR c.cidade LIKE :b OR REPLACE(REPLACE(REPLACE(c.documento, '.', ''), "
            "'/', ''), '-', '') LIKE :d ORDER BY c.nome COLLATE NOCASE"),
        {PadraoBusca(filtro), PadraoDocumento(filtro)});
}

int64_t DocumentosDoCliente(int id) {
    return ValorParaInteiro(
        Banco->Escalar(QStringLiteral("SELECT COUNT(*) FROM documento WHERE cliente_id = :id"), {id}));
}

void ExcluirCliente(int id) {
    // Deletes without counting documents, so DocumentosDoCliente has to be asked before this call.
    Banco->Exec(QStringLiteral("DELETE FROM cliente WHERE id = :id"), {id});
}
