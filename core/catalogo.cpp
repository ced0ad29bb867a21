/*
 * Keeps the catalogue of materials, printers and products, and turns a product into its cost. Rows
 * pass through the Ler functions, so lists, searches and single loads fill each struct the same
 * way. The Salvar functions validate, trim the text, then insert when Id is 0 or update otherwise,
 * writing the new id back to the caller. For a cost, ParamsDoProduto layers shop settings,
 * product, material and printer into a TParamsCusto, and CalcularProduto hands the result to
 * Calcular. Deleting a material or printer first detaches the products that use it.
 */
#include "core/catalogo.h"

#include "core/formatacao.h"
#include "core/manutencao.h"
#include "data/banco.h"

namespace {

// The items are null-terminated UTF-16 literals, so accented names do not depend on the source
// file's encoding.
QStringList Lista(std::initializer_list<const char16_t*> itens) {
    QStringList l;
    for (const char16_t* s : itens)
        l << QString::fromUtf16(s);
    return l;
}

// An empty filter gives "%%", which matches every non-NULL text; that is how a search with nothing
// typed lists the rows.
QString PadraoBusca(const QString& filtro) {
    return QLatin1Char('%') + filtro + QLatin1Char('%');
}

// Expects all of these columns, so the queries that feed it select the whole row. The same holds
// for LerImpressora and LerProduto.
TMaterialInfo LerMaterial(const TConsulta& q) {
    TMaterialInfo m;
    m.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
    m.Nome = q.Texto(QStringLiteral("nome"));
    m.Tipo = q.Texto(QStringLiteral("tipo"));
    m.PrecoKg = q.Numero(QStringLiteral("preco_kg"));
    m.Marca = q.Texto(QStringLiteral("marca"));
    m.Cor = q.Texto(QStringLiteral("cor"));
    m.EstoqueG = q.Numero(QStringLiteral("estoque_g"));
    m.Ativo = q.Inteiro(QStringLiteral("ativo")) == 1;
    m.EstoqueMinimoG = q.Numero(QStringLiteral("estoque_minimo_g"));
    return m;
}

TImpressoraInfo LerImpressora(const TConsulta& q) {
    TImpressoraInfo i;
    i.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
    i.Nome = q.Texto(QStringLiteral("nome"));
    i.PotenciaW = q.Numero(QStringLiteral("potencia_w"));
    i.Valor = q.Numero(QStringLiteral("valor"));
    i.VidaUtilH = q.Numero(QStringLiteral("vida_util_h"));
    i.ManutencaoH = q.Numero(QStringLiteral("manutencao_h"));
    i.Modelo = q.Texto(QStringLiteral("modelo"));
    i.Ativo = q.Inteiro(QStringLiteral("ativo")) == 1;
    i.Horas = q.Numero(QStringLiteral("horas"));
    return i;
}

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
    // NULL means the product has no margin of its own, which differs from a margin of 0. Margem
    // only has meaning when TemMargem is true.
    p.TemMargem = !q.Nulo(QStringLiteral("margem"));
    p.Margem = q.Numero(QStringLiteral("margem"));
    p.Ativo = q.Inteiro(QStringLiteral("ativo")) == 1;
    p.TipoReceita = NormalizarReceita(q.Texto(QStringLiteral("tipo_receita")));
    return p;
}

// Takes the query already placed on its first row and runs it to the end; an empty result gives an
// empty vector. T must be named by the caller, while F is deduced, so a reader function or a
// lambda both fit.
template <class T, class F> std::vector<T> LerTodos(TConsulta q, F ler) {
    std::vector<T> lista;
    for (; !q.Fim(); q.Proximo())
        lista.push_back(ler(q));
    return lista;
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The other two fixed lists work the same way.
const QStringList& FormasPagamento() {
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

std::vector<TMaterialInfo> ListarMateriais(TBanco& banco, bool somenteAtivos) {
    return LerTodos<TMaterialInfo>(
        banco.Abrir(somenteAtivos ? QStringLiteral("SELECT * FROM material WHERE ativo = 1 ORDER BY nome")
                                  : QStringLiteral("SELECT * FROM material ORDER BY nome")),
        LerMaterial);
}

std::vector<TImpressoraInfo> ListarImpressoras(TBanco& banco, bool somenteAtivas) {
    return LerTodos<TImpressoraInfo>(
        banco.Abrir(somenteAtivas ? QStringLiteral("SELECT * FROM impressora WHERE ativo = 1 ORDER BY nome")
                                  : QStringLiteral("SELECT * FROM impressora ORDER BY nome")),
        LerImpressora);
}

// Only active products; BuscarProdutos also shows the inactive ones.
std::vector<TProdutoInfo> ListarProdutos(TBanco& banco) {
    return LerTodos<TProdutoInfo>(
        banco.Abrir(QStringLiteral("SELECT * FROM produto WHERE ativo = 1 ORDER BY nome")), LerProduto);
}

// The searches include inactive rows but sort them after the active ones. The placeholder :b
// appears several times and is bound once, so a single value serves all the columns.
std::vector<TMaterialInfo> BuscarMateriais(TBanco& banco, const QString& filtro) {
    return LerTodos<TMaterialInfo>(
        banco.Abrir(QStringLiteral("SELECT * FROM material WHERE nome LIKE :b OR tipo LIKE :b OR marca "
                                   "LIKE :b OR cor LIKE :b ORDER BY ativo DESC, nome COLLATE NOCASE"),
                    {PadraoBusca(filtro)}),
        LerMaterial);
}

std::vector<TImpressoraInfo> BuscarImpressoras(TBanco& banco, const QString& filtro) {
    return LerTodos<TImpressoraInfo>(
        banco.Abrir(QStringLiteral("SELECT * FROM impressora WHERE nome LIKE :b OR modelo LIKE :b ORDER "
                                   "BY ativo DESC, nome COLLATE NOCASE"),
                    {PadraoBusca(filtro)}),
        LerImpressora);
}

// The LEFT JOIN keeps products without a material, such as those detached by ExcluirMaterial. p.*
// gives LerProduto its usual columns, and the alias "material" avoids a clash with the product's
// own nome.
std::vector<TProdutoDaLista> BuscarProdutos(TBanco& banco, const QString& filtro) {
    return LerTodos<TProdutoDaLista>(
        banco.Abrir(QStringLiteral("SELECT p.*, m.nome AS material FROM produto p LEFT JOIN material m ON "
                                   "m.id = p.material_id WHERE p.nome LIKE :b OR p.descricao LIKE :b "
                                   "ORDER BY p.ativo DESC, p.nome COLLATE NOCASE"),
                    {PadraoBusca(filtro)}),
        [](const TConsulta& q) {
            return TProdutoDaLista{LerProduto(q), q.Texto(QStringLiteral("material"))};
        });
}

// m is always overwritten: an unknown id leaves a default struct and returns false.
// CarregarImpressora and BuscarProduto follow the same rule.
bool CarregarMaterial(TBanco& banco, int id, TMaterialInfo& m) {
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM material WHERE id = :id"), {id});
    m = q.Fim() ? TMaterialInfo{} : LerMaterial(q);
    return !q.Fim();
}

bool CarregarImpressora(TBanco& banco, int id, TImpressoraInfo& i) {
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM impressora WHERE id = :id"), {id});
    i = q.Fim() ? TImpressoraInfo{} : LerImpressora(q);
    return !q.Fim();
}

bool BuscarProduto(TBanco& banco, int id, TProdutoInfo& p) {
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM produto WHERE id = :id"), {id});
    p = q.Fim() ? TProdutoInfo{} : LerProduto(q);
    return !q.Fim();
}

QString NomeDoMaterial(TBanco& banco, int id) {
    return ValorParaTexto(banco.Escalar(QStringLiteral("SELECT nome FROM material WHERE id = :id"), {id}));
}

double PrecoKgDoMaterial(TBanco& banco, int id) {
    return ValorParaNumero(
        banco.Escalar(QStringLiteral("SELECT preco_kg FROM material WHERE id = :id"), {id}));
}

// Changes the price alone and does not go through ValidarMaterial, so the caller must bring a
// price above zero.
void DefinirPrecoKgDoMaterial(TBanco& banco, int id, double precoKg) {
    banco.Exec(QStringLiteral("UPDATE material SET preco_kg = :p WHERE id = :id"), {precoKg, id});
}

// Relies on Escalar giving a null value when no row matches; a row that exists has a non-null id.
bool MaterialExiste(TBanco& banco, int id) {
    return !banco.Escalar(QStringLiteral("SELECT id FROM material WHERE id = :id"), {id}).EhNulo();
}

// The tests are written as !(x > 0) so that NaN is refused too, since a comparison with NaN is
// false; x <= 0 would let it through. A minimum stock of 0 is accepted.
TProblemaCadastro ValidarMaterial(const TMaterialInfo& m) {
    if (m.Nome.trimmed().isEmpty())
        return {QStringLiteral("Informe o nome do material."), QStringLiteral("nome")};
    if (!(m.PrecoKg > 0)) return {QStringLiteral("Informe o preço pago por kg."), QStringLiteral("preco_kg")};
    if (!(m.EstoqueMinimoG >= 0))
        return {QStringLiteral("O estoque mínimo não pode ser negativo."),
                QStringLiteral("estoque_minimo_g")};
    return {};
}

TProblemaCadastro ValidarImpressora(const TImpressoraInfo& i) {
    if (i.Nome.trimmed().isEmpty())
        return {QStringLiteral("Informe o nome da impressora."), QStringLiteral("nome")};
    if (!(i.PotenciaW > 0))
        return {QStringLiteral("Informe a potência média (W). Ex.: 150 para FDM de mesa."),
                QStringLiteral("potencia_w")};
    return {};
}

// Either figure is enough: 0 g with 1.5 h passes, and only a product lacking both is refused.
TProblemaCadastro ValidarProduto(const TProdutoInfo& p) {
    if (p.Nome.trimmed().isEmpty())
        return {QStringLiteral("Informe o nome do produto."), QStringLiteral("nome")};
    if (!(p.PesoG > 0 || p.TempoH > 0))
        return {QStringLiteral("Informe ao menos o peso ou o tempo de impressão."), QStringLiteral("peso_g")};
    return {};
}

void SalvarMaterial(TBanco& banco, TMaterialInfo& m) {
    ValidarMaterial(m).Exigir();
    m.Nome = m.Nome.trimmed();
    m.Marca = m.Marca.trimmed();
    m.Cor = m.Cor.trimmed();
    // The order must match :a to :g in both statements below. Stock is left out, so editing a
    // material never changes EstoqueG in the database.
    TParametros p = {m.Nome, m.Tipo, m.Marca, m.Cor, m.PrecoKg, m.EstoqueMinimoG, m.Ativo ? 1 : 0};
    if (m.Id == 0) {
        // Começa sem estoque: o que entrar vem por uma linha do livro.
        banco.Exec(QStringLiteral("INSERT INTO material (nome, tipo, marca, cor, preco_kg, estoque_minimo_g, "
                                  "ativo, estoque_g) VALUES (:a, :b, :c, :d, :e, :f, :g, 0)"),
                   p);
        m.Id = static_cast<int>(banco.UltimoId());
        m.EstoqueG = 0;
    } else {
        // The id goes last because :id is the last placeholder of the UPDATE.
        p.push_back(m.Id);
        banco.Exec(QStringLiteral("UPDATE material SET nome = :a, tipo = :b, marca = :c, cor = :d, "
                                  "preco_kg = :e, estoque_minimo_g = :f, ativo = :g WHERE id = :id"),
                   p);
    }
}

void SalvarImpressora(TBanco& banco, TImpressoraInfo& i) {
    ValidarImpressora(i).Exigir();
    i.Nome = i.Nome.trimmed();
    i.Modelo = i.Modelo.trimmed();
    // Horas is not among the values, so saving a printer leaves its hour count in the database as
    // it was.
    TParametros p = {i.Nome, i.Modelo, i.PotenciaW, i.Valor, i.VidaUtilH, i.ManutencaoH, i.Ativo ? 1 : 0};
    if (i.Id == 0) {
        // A impressora e o plano de manutenção sugerido nascem juntos.
        TTransacao t(banco);
        banco.Exec(QStringLiteral("INSERT INTO impressora (nome, modelo, potencia_w, valor, vida_util_h, "
                                  "manutencao_h, ativo) VALUES (:a, :b, :c, :d, :e, :f, :g)"),
                   p);
        i.Id = static_cast<int>(banco.UltimoId());
        // Needs the id from the INSERT, so it runs after it, and before Confirmar so that both are
        // committed together.
        CriarPlanoDaImpressora(banco, i.Id);
        t.Confirmar();
    } else {
        p.push_back(i.Id);
        banco.Exec(
            QStringLiteral("UPDATE impressora SET nome = :a, modelo = :b, potencia_w = :c, valor = :d, "
                           "vida_util_h = :e, manutencao_h = :f, ativo = :g WHERE id = :id"),
            p);
    }
}

// Replaces the printer's hourly maintenance cost with the measured one and returns the stored
// value. It throws before writing when there is nothing measured or the printer does not exist.
double UsarManutencaoMedida(TBanco& banco, int impressoraId, const QDate& hoje) {
    const TManutencaoMedida m = ManutencaoMedida(banco, impressoraId, hoje);
    if (!m.Medida())
        throw EFilavanto(
            QStringLiteral("A impressora não imprimiu nos últimos 12 meses: não há o que medir."));
    TImpressoraInfo i;
    // The whole printer is loaded because SalvarImpressora rewrites all its editable columns; a
    // struct holding only the new cost would blank the rest. Saving that way also applies
    // ValidarImpressora.
    if (!CarregarImpressora(banco, impressoraId, i))
        throw EFilavanto(QStringLiteral("Impressora não encontrada."));
    i.ManutencaoH = m.PorHora();
    SalvarImpressora(banco, i);
    return i.ManutencaoH;
}

void SalvarProduto(TBanco& banco, TProdutoInfo& p) {
    ValidarProduto(p).Exigir();
    p.Nome = p.Nome.trimmed();
    p.Descricao = p.Descricao.trimmed();
    // A margem do produto é a que foi dada; o que o diálogo grava é sempre uma margem própria.
    TParametros v = {p.Nome,
                     p.Descricao,
                     p.MaterialId,
                     p.ImpressoraId,
                     p.PesoG,
                     p.TempoH,
                     p.MaoObraMin,
                     p.Extras,
                     p.TemMargem ? TValor(p.Margem) : TValor::Nulo(),
                     p.Ativo ? 1 : 0,
                     NormalizarReceita(p.TipoReceita)};
    if (p.Id == 0) {
        // NULLIF turns id 0, "none chosen", into NULL, the same state the Excluir functions leave
        // behind. An id of 0 would point to a material or printer that does not exist.
        banco.Exec(
            QStringLiteral("INSERT INTO produto (nome, descricao, material_id, impressora_id, peso_g, "
                           "tempo_h, mao_obra_min, extras, margem, ativo, tipo_receita) VALUES (:a, :b, "
                           "NULLIF(:c, 0), NULLIF(:d, 0), :e, :f, :g, :h, :i, :j, :k)"),
            v);
        p.Id = static_cast<int>(banco.UltimoId());
    } else {
        v.push_back(p.Id);
        banco.Exec(
            QStringLiteral("UPDATE produto SET nome = :a, descricao = :b, material_id = NULLIF(:c, 0), "
                           "impressora_id = NULLIF(:d, 0), peso_g = :e, tempo_h = :f, mao_obra_min = "
                           ":g, extras = :h, margem = :i, ativo = :j, tipo_receita = :k WHERE id = :id"),
            v);
    }
}

// Starts from NovoParams and replaces only what the shop settings define; weight, time, material
// price and printer figures are left for the later steps.
TParamsCusto ParamsPadrao(TBanco& banco) {
    TParamsCusto p = NovoParams();
    const TConfig c = banco.Config();
    p.CustoKwh = c.CustoKwh;
    p.ValorHoraMaoObra = c.ValorHoraMaoObra;
    p.TaxaFalhaPct = c.TaxaFalha;
    p.MargemPct = c.MargemPadrao;
    p.ImpostosPct = c.Impostos;
    p.Arredondar = c.Arredondar;
    return p;
}

void AplicarImpressora(TParamsCusto& p, const TImpressoraInfo& imp) {
    p.PotenciaW = imp.PotenciaW;
    p.ValorImpressora = imp.Valor;
    p.VidaUtilH = imp.VidaUtilH;
    p.ManutencaoH = imp.ManutencaoH;
}

// Each layer overrides the one before, so the order matters: settings first, then the product's
// own figures, then material and printer.
TParamsCusto ParamsDoProduto(TBanco& banco, const TProdutoInfo& prod) {
    TParamsCusto p = ParamsPadrao(banco);
    p.PesoG = prod.PesoG;
    p.TempoH = prod.TempoH;
    p.MaoObraMin = prod.MaoObraMin;
    p.Extras = prod.Extras;
    // A product margin of 0 still counts when TemMargem is set: with a shop default of 50, such a
    // product is priced with 0. Without its own margin it keeps the 50.
    if (prod.TemMargem) p.MargemPct = prod.Margem;
    // Preço de hoje do material e a impressora do produto, ativos ou não.
    if (prod.MaterialId > 0) p.PrecoKg = PrecoKgDoMaterial(banco, prod.MaterialId);
    // If the printer no longer exists the load fails, and p keeps the printer figures it already
    // had.
    if (TImpressoraInfo imp; prod.ImpressoraId > 0 && CarregarImpressora(banco, prod.ImpressoraId, imp))
        AplicarImpressora(p, imp);
    return p;
}

TResultadoCusto CalcularProduto(TBanco& banco, const TProdutoInfo& prod) {
    TParamsCusto p = ParamsDoProduto(banco, prod);
    // Sem impressora no produto, vale a primeira ativa.
    if (prod.ImpressoraId <= 0) {
        // The first is the lowest id, not the first by name as in ListarImpressoras, so renaming a
        // printer does not change the cost. With no active printer, p keeps its starting values.
        const TConsulta q =
            banco.Abrir(QStringLiteral("SELECT * FROM impressora WHERE ativo = 1 ORDER BY id LIMIT 1"));
        if (!q.Fim()) AplicarImpressora(p, LerImpressora(q));
    }
    return Calcular(p);
}

void ExcluirMaterial(TBanco& banco, int id) {
    // Os dois comandos juntos: uma queda no meio não deixa produto apontando para material apagado.
    TTransacao t(banco);
    // Products are detached before the row goes, so they survive the deletion and no reference to
    // a missing material exists at any point.
    banco.Exec(QStringLiteral("UPDATE produto SET material_id = NULL WHERE material_id = :id"), {id});
    banco.Exec(QStringLiteral("DELETE FROM material WHERE id = :id"), {id});
    t.Confirmar();
}

void ExcluirImpressora(TBanco& banco, int id) {
    TTransacao t(banco);
    // Same order as in ExcluirMaterial: the products stay and lose their printer, so
    // CalcularProduto then costs them with the first active one.
    banco.Exec(QStringLiteral("UPDATE produto SET impressora_id = NULL WHERE impressora_id = :id"), {id});
    banco.Exec(QStringLiteral("DELETE FROM impressora WHERE id = :id"), {id});
    t.Confirmar();
}

void ExcluirProduto(TBanco& banco, int id) {
    // One statement is atomic by itself, so no explicit transaction is opened here.
    banco.Exec(QStringLiteral("DELETE FROM produto WHERE id = :id"), {id});
}
