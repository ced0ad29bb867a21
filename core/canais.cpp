/*
 * Reads and writes the sales channels and their dated fee rules, and builds the fee table in force
 * on a given date. Rows become structs through LerCanal and LerRegra, and RegrasNaData then picks
 * the rules that count on the date asked for. Writes go the other way: validation first, then SQL,
 * with the rules of one table written inside one transaction by way of InserirRegra. Nothing is
 * cached here, so each call reads the database passed in by the caller.
 */
#include "core/canais.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "data/conversao.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps NULL apart from zero: a NULL preco_ate is a range with no upper end, while 0 would be a
// range that ends at price 0.
std::optional<double> Opcional(const TConsulta& q, const QString& coluna) {
    if (q.Nulo(coluna)) return std::nullopt;
    return q.Numero(coluna);
}

// The inverse of Opcional: an absent value goes back to the database as NULL, so a rule that is
// read and rewritten keeps its open limits.
TValor ValorOpcional(const std::optional<double>& v) {
    return v ? TValor(*v) : TValor::Nulo();
}

// The columns read through Opcional are limits a rule may lack; the others are plain numbers used
// as they are.
TRegraTarifa LerRegra(const TConsulta& q) {
    TRegraTarifa r;
    r.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
    r.CanalId = static_cast<int>(q.Inteiro(QStringLiteral("canal_id")));
    r.Componente = q.Texto(QStringLiteral("componente"));
    r.Vigencia = ValorParaData(q.Valor(QStringLiteral("vigencia")));
    r.PrecoDe = q.Numero(QStringLiteral("preco_de"));
    r.PrecoAte = Opcional(q, QStringLiteral("preco_ate"));
    r.PesoAteG = Opcional(q, QStringLiteral("peso_ate_g"));
    r.Percentual = q.Numero(QStringLiteral("percentual"));
    r.Fixo = q.Numero(QStringLiteral("fixo"));
    r.TetoPercentual = Opcional(q, QStringLiteral("teto_percentual"));
    r.Minimo = Opcional(q, QStringLiteral("minimo"));
    r.MetadeAbaixoDe = Opcional(q, QStringLiteral("metade_abaixo_de"));
    return r;
}

TCanal LerCanal(const TConsulta& q) {
    return {static_cast<int>(q.Inteiro(QStringLiteral("id"))), q.Texto(QStringLiteral("nome")),
            q.Inteiro(QStringLiteral("ativo")) == 1, q.Texto(QStringLiteral("observacao"))};
}

// Channel and date come from the arguments, and r.Id, r.CanalId and r.Vigencia are ignored. That
// lets CopiarTabela pass rules read under older dates and have them stored under the new one. The
// values follow the order of the placeholders, and the caller holds the transaction.
void InserirRegra(TBanco& banco, int canalId, const QDate& vigencia, const TRegraTarifa& r) {
    banco.Exec(
        QStringLiteral("INSERT INTO canal_regra (canal_id, componente, vigencia, preco_de, preco_ate, "
                       "peso_ate_g, percentual, fixo, teto_percentual, minimo, metade_abaixo_de) VALUES "
                       "(:c, :comp, :v, :de, :ate, :peso, :pct, :fixo, :teto, :min, :metade)"),
        {canalId, r.Componente.trimmed(), DataISO(vigencia), r.PrecoDe, ValorOpcional(r.PrecoAte),
         ValorOpcional(r.PesoAteG), r.Percentual, r.Fixo, ValorOpcional(r.TetoPercentual),
         ValorOpcional(r.Minimo), ValorOpcional(r.MetadeAbaixoDe)});
}

// An absent value passes. Infinity and NaN count as negative; NaN needs the isfinite test because
// NaN < 0 is false.
bool Negativo(const std::optional<double>& v) {
    return v && (*v < 0 || !std::isfinite(*v));
}

} // namespace

// The order by id is also the order of the tables returned by TabelasDosCanais.
std::vector<TCanal> ListarCanais(TBanco& banco, bool somenteAtivos) {
    std::vector<TCanal> lista;
    for (TConsulta q =
             banco.Abrir(somenteAtivos ? QStringLiteral("SELECT * FROM canal WHERE ativo = 1 ORDER BY id")
                                       : QStringLiteral("SELECT * FROM canal ORDER BY id"));
         !q.Fim(); q.Proximo())
        lista.push_back(LerCanal(q));
    return lista;
}

// Always overwrites c: an unknown id leaves a default TCanal with Id 0 and returns false, so no
// data from an earlier load remains.
bool CarregarCanal(TBanco& banco, int id, TCanal& c) {
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM canal WHERE id = :id"), {id});
    c = q.Fim() ? TCanal{} : LerCanal(q);
    return !q.Fim();
}

// Searches inactive channels too, so a deactivated channel still holds its name. Comparing through
// Qt also folds accented letters, which SQLite's NOCASE does not.
int CanalPorNome(TBanco& banco, const QString& nome) {
    for (const TCanal& c : ListarCanais(banco, false))
        if (c.Nome.trimmed().compare(nome.trimmed(), Qt::CaseInsensitive) == 0) return c.Id;
    return 0;
}

TProblemaCadastro ValidarCanal(TBanco& banco, const TCanal& c) {
    if (c.Nome.trimmed().isEmpty())
        return {QStringLiteral("Informe o nome do canal."), QStringLiteral("nome")};
    // A channel may keep its own name when edited, since the match is then its own id. A new
    // channel has Id 0, so whichever channel already holds the name blocks it.
    if (const int outro = CanalPorNome(banco, c.Nome); outro > 0 && outro != c.Id)
        return {QStringLiteral("Já existe um canal com este nome."), QStringLiteral("nome")};
    if (c.Id == CanalVendaDireta && !c.Ativo)
        return {QStringLiteral("A venda direta é o canal de todo documento novo e não pode ser desativada."),
                QStringLiteral("ativo")};
    return {};
}

// c is both input and output: the caller gets back the trimmed name and, for a new channel, the
// id. Id 0 means insert; another value means update.
void SalvarCanal(TBanco& banco, TCanal& c) {
    ValidarCanal(banco, c).Exigir();
    c.Nome = c.Nome.trimmed();
    if (c.Id == 0) {
        banco.Exec(QStringLiteral("INSERT INTO canal (nome, ativo, observacao) VALUES (:n, :a, :o)"),
                   {c.Nome, c.Ativo ? 1 : 0, c.Observacao});
        // Must be read right after the INSERT, before another insert changes the last id.
        c.Id = static_cast<int>(banco.UltimoId());
    } else {
        banco.Exec(QStringLiteral("UPDATE canal SET nome = :n, ativo = :a, observacao = :o WHERE id = :id"),
                   {c.Nome, c.Ativo ? 1 : 0, c.Observacao, c.Id});
    }
}

std::vector<TRegraTarifa> RegrasDoCanal(TBanco& banco, int canalId) {
    std::vector<TRegraTarifa> regras;
    for (TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM canal_regra WHERE canal_id = :c ORDER BY "
                                                  "vigencia, id"),
                                   {canalId});
         !q.Fim(); q.Proximo())
        regras.push_back(LerRegra(q));
    return regras;
}

std::vector<QDate> VigenciasDoCanal(TBanco& banco, int canalId) {
    std::vector<QDate> datas;
    for (TConsulta q =
             banco.Abrir(QStringLiteral("SELECT DISTINCT vigencia FROM canal_regra WHERE canal_id = :c "
                                        "ORDER BY vigencia DESC"),
                         {canalId});
         !q.Fim(); q.Proximo())
        datas.push_back(ValorParaData(q.Valor(QStringLiteral("vigencia"))));
    return datas;
}

// Loads the rules of all dates, because each component may have its current rule under a different
// date; RegrasNaData does the choosing.
TTabelaCanal TabelaDoCanal(TBanco& banco, int canalId, const QDate& data) {
    TCanal c;
    CarregarCanal(banco, canalId, c);
    return RegrasNaData(canalId, c.Nome, RegrasDoCanal(banco, canalId), data);
}

std::vector<TTabelaCanal> TabelasDosCanais(TBanco& banco, const QDate& data) {
    // Uma leitura só de todas as regras: a calculadora monta as tabelas dos canais a cada visita.
    std::vector<TRegraTarifa> todas;
    for (TConsulta q = banco.Abrir(QStringLiteral("SELECT r.* FROM canal_regra r JOIN canal c ON c.id = "
                                                  "r.canal_id WHERE c.ativo = 1 ORDER BY r.vigencia, r.id"));
         !q.Fim(); q.Proximo())
        todas.push_back(LerRegra(q));
    // Each channel gets the same full list plus its own id to pick by. An active channel without
    // rules still gets a table.
    std::vector<TTabelaCanal> tabelas;
    for (const TCanal& c : ListarCanais(banco, true))
        tabelas.push_back(RegrasNaData(c.Id, c.Nome, todas, data));
    return tabelas;
}

// Components can come from different dates: with commission from March and freight from June, the
// answer is June.
QDate VigenciaEmVigor(const TTabelaCanal& t) {
    QDate v;
    for (const TRegraTarifa& r : t.Regras)
        if (!v.isValid() || r.Vigencia > v) v = r.Vigencia;
    return v;
}

// Two passes, stopping at the first problem. The first checks each line alone; the second compares
// pairs and relies on the first having removed NaN and reversed ranges. An empty list is accepted.
TProblemaRegras ValidarRegras(const std::vector<TRegraTarifa>& linhas) {
    const auto problema = [](int linha, const QString& mensagem, const QString& campo) {
        return TProblemaRegras{{QStringLiteral("Linha %1: %2").arg(linha).arg(mensagem), campo}, linha};
    };
    for (size_t i = 0; i < linhas.size(); ++i) {
        const TRegraTarifa& r = linhas[i];
        const int n = static_cast<int>(i + 1);
        if (r.Componente.trimmed().isEmpty())
            return problema(n, QStringLiteral("informe o componente (comissão, frete...)."),
                            QStringLiteral("componente"));
        if (r.PrecoDe < 0 || !std::isfinite(r.PrecoDe))
            return problema(n, QStringLiteral("o preço inicial da faixa não pode ser negativo."),
                            QStringLiteral("preco_de"));
        if (Negativo(r.PrecoAte))
            return problema(n, QStringLiteral("o preço final da faixa não pode ser negativo."),
                            QStringLiteral("preco_ate"));
        // Equal ends are allowed: a range from 50 to 50 covers that single price.
        if (r.PrecoAte && *r.PrecoAte < r.PrecoDe)
            return problema(n,
                            QStringLiteral("a faixa começa em %1 e termina antes, em %2.")
                                .arg(FormatarMoeda(r.PrecoDe), FormatarMoeda(*r.PrecoAte)),
                            QStringLiteral("preco_ate"));
        if (Negativo(r.PesoAteG) || (r.PesoAteG && *r.PesoAteG == 0))
            return problema(n, QStringLiteral("o peso máximo da faixa precisa ser maior que zero."),
                            QStringLiteral("peso_ate_g"));
        // The isfinite test catches NaN, which slips through both comparisons. 99.9 passes and 100
        // does not.
        if (r.Percentual < 0 || r.Percentual >= 100 || !std::isfinite(r.Percentual))
            return problema(n, QStringLiteral("o percentual precisa ser de 0 a menos de 100%."),
                            QStringLiteral("percentual"));
        if (r.Fixo < 0 || !std::isfinite(r.Fixo))
            return problema(n, QStringLiteral("o valor fixo não pode ser negativo."), QStringLiteral("fixo"));
        if (Negativo(r.TetoPercentual))
            return problema(n, QStringLiteral("o teto não pode ser negativo."),
                            QStringLiteral("teto_percentual"));
        if (Negativo(r.Minimo))
            return problema(n, QStringLiteral("a tarifa mínima não pode ser negativa."),
                            QStringLiteral("minimo"));
        if (Negativo(r.MetadeAbaixoDe))
            return problema(n, QStringLiteral("o limite da metade do preço não pode ser negativo."),
                            QStringLiteral("metade_abaixo_de"));
    }
    // Faixas que se cruzam: no mesmo componente e na mesma faixa de peso, um preço caberia em duas.
    for (size_t i = 0; i < linhas.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const TRegraTarifa& a = linhas[j];
            const TRegraTarifa& b = linhas[i];
            // Only lines of the same component and weight limit can clash. Two absent weight
            // limits are equal, while absent and 500 differ, so the same price range may be
            // repeated for each weight.
            if (a.Componente.trimmed().compare(b.Componente.trimmed(), Qt::CaseInsensitive) != 0 ||
                a.PesoAteG != b.PesoAteG)
                continue;
            // A range without an end gets a huge number, so the overlap test needs no special
            // case.
            const auto ate = [](const TRegraTarifa& r) { return r.PrecoAte ? *r.PrecoAte : 1e18; };
            // Both ends belong to the range. 0 to 79.99 and 80 onwards pass, since 80 > 79.99; 0
            // to 80 and 80 onwards clash, as price 80 would fit both. The 1e-9 absorbs
            // floating-point rounding.
            if (b.PrecoDe <= ate(a) + 1e-9 && a.PrecoDe <= ate(b) + 1e-9)
                return problema(static_cast<int>(i + 1),
                                QStringLiteral("a faixa cruza a da linha %1 no mesmo componente.").arg(j + 1),
                                QStringLiteral("preco_de"));
        }
    return {};
}

void SalvarTabela(TBanco& banco, int canalId, const QDate& vigencia, std::vector<TRegraTarifa> linhas) {
    if (!vigencia.isValid())
        throw EFilavanto(QStringLiteral("Informe a data em que a tabela passa a valer."));
    if (const TProblemaRegras p = ValidarRegras(linhas); !p.Ok()) p.Problema.Exigir();
    TTransacao t(banco);
    // Clears the old lines of this date before inserting, so lines dropped by the user do not
    // linger. With an empty list this removes the whole table for that date.
    banco.Exec(QStringLiteral("DELETE FROM canal_regra WHERE canal_id = :c AND vigencia = :v"),
               {canalId, DataISO(vigencia)});
    for (const TRegraTarifa& r : linhas)
        InserirRegra(banco, canalId, vigencia, r);
    t.Confirmar();
}

int CopiarTabela(TBanco& banco, int canalId, const QDate& novaVigencia) {
    if (!novaVigencia.isValid())
        throw EFilavanto(QStringLiteral("Informe a data em que a tabela passa a valer."));
    const std::vector<QDate> existentes = VigenciasDoCanal(banco, canalId);
    // SalvarTabela replaces a table with the same date; a copy refuses instead, so existing lines
    // are not doubled.
    if (std::find(existentes.begin(), existentes.end(), novaVigencia) != existentes.end())
        throw EFilavanto(QStringLiteral("Já existe uma tabela deste canal com a data %1.")
                             .arg(FormatarData(novaVigencia)));
    // Resolved before the inserts and at the new date. If commission dates from March and freight
    // from June, a copy for July gathers both under July. With no rules in force nothing is
    // inserted and the result is 0.
    const TTabelaCanal atual = TabelaDoCanal(banco, canalId, novaVigencia);
    TTransacao t(banco);
    for (const TRegraTarifa& r : atual.Regras)
        InserirRegra(banco, canalId, novaVigencia, r);
    t.Confirmar();
    return static_cast<int>(atual.Regras.size());
}
