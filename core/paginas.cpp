/*
 * Reads slices of a long ordered list by starting from a remembered key near the wanted position.
 * Reler takes the change mark, reads the summary, settles which FROM the rows use and resets the
 * position-to-key map. Ler starts from the closest entry at or before the requested row and adds
 * entries as it goes, calling LerAncoras when the gap is too wide. Posicao goes the other way,
 * from a record id to its position, with queries of its own. The map describes the data as of the
 * last Reler, so callers need Mudou to know when its positions are stale.
 */
#include "core/paginas.h"

#include "data/banco.h"
#include "data/conversao.h"

#include <iterator>

namespace {

// A comparação de NOCASE do SQLite: só as letras A–Z sem diferença de caixa.
QString DobrarAscii(const QString& s) {
    // QString::toLower would also fold "É" into "é", which NOCASE keeps apart, and ties would then
    // be counted differently from the way SQLite orders them.
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    return r;
}

} // namespace

TPaginas::TPaginas(TBanco& banco, TListaPaginada lista) : FBanco(banco), FLista(std::move(lista)) {
    Reler();
}

// LerAncoras, SqlTrecho and Posicao all take their order from here; tie counts stored by one
// reading are only usable in another if both list equal keys in the same sequence. Desempate is
// appended as is, so it must bring its own leading comma.
QString TPaginas::Ordem() const {
    return QStringLiteral(" ORDER BY ") + FLista.Chave +
           (FLista.Decrescente ? QStringLiteral(" DESC") : QString()) + FLista.Desempate;
}

// The extras go last because their placeholders come after those of the list's own condition in
// the SQL text.
TParametros TPaginas::Mais(std::initializer_list<TValor> extras) const {
    TParametros p = FLista.Parametros;
    p.insert(p.end(), extras.begin(), extras.end());
    return p;
}

// Must agree with SQLite on which keys are equal. If "Ana" and "ANA" counted as different under
// NOCASE, the tie count would restart at 0 although the seek by key returns both rows, and slices
// would start at the wrong row.
bool TPaginas::MesmaChave(const TValor& a, const TValor& b) const {
    if (a.Tipo() == TTipoValor::tvTexto || b.Tipo() == TTipoValor::tvTexto) {
        const QString x = ValorParaTexto(a), y = ValorParaTexto(b);
        return FLista.Chave.contains(QLatin1String("NOCASE")) ? DobrarAscii(x) == DobrarAscii(y) : x == y;
    }
    if (a.EhNulo() || b.EhNulo()) return a.EhNulo() && b.EhNulo();
    return ValorParaNumero(a) == ValorParaNumero(b);
}

void TPaginas::Reler() {
    // A marca antes do resumo: uma gravação entre os dois aparece como mudança na próxima pergunta.
    FMarca = FBanco.MarcaDeMudanca();
    FResumo.clear();
    // Both paths run with the same FLista.Parametros, so an alternative one has to use the same
    // placeholders.
    const QString& deOnde = FLista.DeOndeDoResumo.isEmpty() ? FLista.DeOnde : FLista.DeOndeDoResumo;
    FBanco.Percorrer(QStringLiteral("SELECT ") + FLista.Resumo + deOnde, FLista.Parametros,
                     [this](const TConsulta& q) {
                         for (int i = 0; i < q.Colunas().size(); ++i)
                             FResumo.push_back(q.Celula(i));
                     });
    // Has to follow the summary, which is its input, and come before any row is read, since it
    // replaces the DeOnde used by all later queries.
    if (FLista.EscolherDeOnde) FLista.DeOnde = FLista.EscolherDeOnde(FResumo);
    FChaves.clear();
    // This entry guarantees that a search for any position from 0 up finds something at or before
    // it. The null key means reading from the top with no key condition.
    FChaves[0] = {TValor::Nulo(), 0};
    FAncorasLidas = false;
}

bool TPaginas::Mudou() {
    return FBanco.MarcaDeMudanca() != FMarca;
}

int TPaginas::Quantidade() const {
    return FResumo.empty() ? 0 : static_cast<int>(ValorParaInteiro(FResumo.front()));
}

void TPaginas::LerAncoras() {
    // Só as chaves, do índice: cem mil linhas sem ler os registros por inteiro.
    int posicao = 0, empate = 0;
    TValor anterior;
    FBanco.Percorrer(QStringLiteral("SELECT ") + FLista.Chave + FLista.DeOnde + Ordem(), FLista.Parametros,
                     [&](const TConsulta& q) {
                         const TValor& chave = q.Celula(0);
                         // For the keys A, B, B, B the tie counts are 0, 0, 1, 2. The first row is
                         // never compared, as there is no previous key yet.
                         empate = posicao > 0 && MesmaChave(chave, anterior) ? empate + 1 : 0;
                         anterior = chave;
                         if (posicao % kPassoAncoras == 0) FChaves[posicao] = {chave, empate};
                         ++posicao;
                     });
    FAncorasLidas = true;
}

void TPaginas::Ler(int inicio, int quantidade, const std::function<void(const TConsulta& linha)>& aoLer) {
    if (inicio < 0 || quantidade <= 0) return;
    // upper_bound gives the first entry past the position, and the one before it is the closest at
    // or below. Stepping back is valid because position 0 is always in the map and negative starts
    // were refused above.
    auto antes = [this](int posicao) { return std::prev(FChaves.upper_bound(posicao)); };
    auto de = antes(inicio);
    // With only position 0 known, a read at 300 simply walks from the top, while one at 5000 loads
    // the anchors and then starts from 4608 (9 * 512). The flag stops a start far beyond the end
    // of the list from repeating the full pass on each call.
    if (inicio - de->first >= kPassoAncoras && !FAncorasLidas) {
        LerAncoras();
        de = antes(inicio);
    }
    const int desde = de->first;
    // A copy, because the callback below writes to FChaves, possibly at this very position.
    const TChave chave = de->second;
    // The query returns all rows with the starting key, so the ones before it must fit in the
    // limit too. From 4608 with 3 ties before it, 50 rows at 5000 need 3 + 392 + 50 = 445.
    const int limite = chave.Empate + (inicio - desde) + quantidade;
    const bool comChave = !chave.Valor.EhNulo();
    const TParametros parametros = comChave ? Mais({chave.Valor, limite}) : Mais({limite});
    int lidas = 0, empate = 0, cChave = -1;
    TValor anterior;
    FBanco.Percorrer(SqlTrecho(comChave), parametros, [&](const TConsulta& q) {
        if (cChave < 0) cChave = int(q.Colunas().size()) - 1;
        const TValor& valor = q.Celula(cChave);
        empate = lidas > 0 && MesmaChave(valor, anterior) ? empate + 1 : 0;
        anterior = valor;
        // With desde 4608 and 3 earlier ties, the first row read is position 4605, and three rows
        // are skipped.
        const int posicao = desde + lidas - chave.Empate;
        ++lidas;
        if (posicao < desde) return; // as da mesma chave que vêm antes da guardada
        // Reading from the top also replaces the null entry at 0 with the real first key.
        if (posicao % kPassoChaves == 0) FChaves[posicao] = {valor, empate};
        if (posicao >= inicio) aoLer(q);
    });
}

QString TPaginas::SqlTrecho(bool comChave) const {
    // The comparison includes the key itself; a strict one would drop the wanted row along with
    // its ties.
    const QString condicao =
        !comChave ? QString()
                  : QStringLiteral(" AND ") + FLista.Chave +
                        (FLista.Decrescente ? QStringLiteral(" <= :k") : QStringLiteral(" >= :k"));
    return FLista.Colunas + QStringLiteral(", ") + FLista.Chave + QStringLiteral(" AS chave_da_lista") +
           FLista.DeOnde + condicao + Ordem() + QStringLiteral(" LIMIT :lim");
}

// Adds the rows whose key comes strictly before the record's to its place among the equal keys.
// With 40 rows before it and the record second among three equals, the result is 40 + 1 = 41.
int TPaginas::Posicao(int id) {
    const QString cond = QStringLiteral(" AND ") + FLista.Id + QStringLiteral(" = :id");
    const TValor chave =
        FBanco.Escalar(QStringLiteral("SELECT ") + FLista.Chave + FLista.DeOnde + cond, Mais({id}));
    bool existe = false;
    FBanco.Percorrer(QStringLiteral("SELECT 1") + FLista.DeOnde + cond, Mais({id}),
                     [&existe](const TConsulta&) { existe = true; });
    if (!existe) return -1;
    // As que vêm antes pela chave, e entre as de chave igual a ordem em que a lista as lê: a mesma
    // leitura no índice, a partir da chave (com "= :k" o SQLite pode ler as iguais na ordem contrária).
    const QString antes = FLista.Decrescente ? QStringLiteral(" > :k") : QStringLiteral(" < :k");
    const QString desde = FLista.Decrescente ? QStringLiteral(" <= :k") : QStringLiteral(" >= :k");
    int posicao = static_cast<int>(ValorParaInteiro(FBanco.Escalar(
        QStringLiteral("SELECT COUNT(*)") + FLista.DeOnde + QStringLiteral(" AND ") + FLista.Chave + antes,
        Mais({chave}))));
    // Used as the LIMIT below, so the walk ends with the equal keys instead of running to the end
    // of the list.
    const TValor iguais = FBanco.Escalar(QStringLiteral("SELECT COUNT(*)") + FLista.DeOnde +
                                             QStringLiteral(" AND ") + FLista.Chave + QStringLiteral(" = :k"),
                                         Mais({chave}));
    bool achou = false;
    FBanco.Percorrer(QStringLiteral("SELECT ") + FLista.Id + FLista.DeOnde + QStringLiteral(" AND ") +
                         FLista.Chave + desde + Ordem() + QStringLiteral(" LIMIT :lim"),
                     Mais({chave, iguais}), [&](const TConsulta& q) {
                         // Further rows still arrive after the match, so they must not move the
                         // position.
                         if (achou) return;
                         if (ValorParaInteiro(q.Celula(0)) == id)
                             achou = true;
                         else
                             ++posicao;
                     });
    return achou ? posicao : -1;
}
