/*
 * Turns payments received or orders issued into the revenue lines of the MEI form, then measures
 * the year's total against the legal limit. One query yields a value and item weights per
 * document; Receitas splits each value by revenue type into six integer centavo buckets, and the
 * monthly report, the yearly summary and the CSV read their figures from those buckets. Amounts
 * are doubles in reais at the edges and int64 centavos when added, split or compared with the
 * limit. The stored configuration decides the counting base and, through the opening date, how
 * many months of limit a year has.
 */
#include "core/mei.h"

#include "core/empresa.h"
#include "core/formatacao.h"
#include "core/receita.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/relogio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

// Rounds to the nearest centavo instead of truncating: 0.29 * 100 is 28.999999999999996 in binary,
// which a plain cast would turn into 28. Halves go away from zero, so a refund rounds like the
// payment it mirrors. The value must be finite, since llround has no defined result for NaN or
// infinity.
int64_t Centavos(double valor) {
    return std::llround(valor * 100);
}

double Reais(int64_t centavos) {
    return static_cast<double>(centavos) / 100.0;
}

// O que cada documento traz ao período, com os pesos dos itens por tipo de receita. Na base de
// recebimento, a soma do livro nas datas (o estorno entra negativo, no dia dele); na de emissão, o
// total dos pedidos emitidos, fora os cancelados.
const QString kBaseRecebimento =
    QStringLiteral("SELECT p.documento_id AS id, ROUND(SUM(p.valor), 2) AS valor FROM pagamento p "
                   "WHERE p.data >= :de AND p.data <= :ate GROUP BY p.documento_id");
// Takes the whole order total on its issue date, both ends of the range included. It exposes the
// same two columns, id and valor, as the receipts query, so either can fill the base CTE that the
// weights query reads.
const QString kBaseEmissao = QStringLiteral(
    "SELECT d.id AS id, d.total AS valor FROM documento d WHERE d.tipo = :tp AND d.status <> :cancelado "
    "AND d.data_emissao >= :de AND d.data_emissao <= :ate");
// Opens with the parenthesis that closes the "WITH base AS (" added in Receitas, so it is not
// valid SQL alone. A document returns one row per revenue type among its items, each repeating the
// same valor. The LEFT JOIN keeps documents without items, which come back with a null receita and
// weight 0; an inner join would drop their money from the report.
const QString kPesos =
    QStringLiteral(") SELECT b.id, b.valor, COALESCE(d.nota_fiscal, 0) AS nota, i.tipo_receita AS receita, "
                   "COALESCE(SUM(i.total), 0) AS peso FROM base b JOIN documento d ON d.id = b.id "
                   "LEFT JOIN documento_item i ON i.documento_id = b.id GROUP BY b.id, i.tipo_receita");

// The index is the position in the weights and parts arrays: 0 manufactured, 1 resale, 2 service.
// Whatever is neither resale nor service after normalisation counts as manufactured.
int IndiceReceita(const QString& tipo) {
    const QString t = NormalizarReceita(tipo);
    if (t == ReceitaRevenda) return 1;
    if (t == ReceitaServico) return 2;
    return 0;
}

// Gathers the several rows of one document: Valor and Nota are the same in each row, while Pesos
// fills up one revenue type at a time.
struct TParcelaDocumento {
    int64_t Valor = 0;
    bool Nota = false;
    std::array<double, 3> Pesos{};
};

} // namespace

QString RotuloBaseMei(const QString& base) {
    return base == BaseEmissao ? QStringLiteral("Pedidos emitidos no mês")
                               : QStringLiteral("Pagamentos recebidos no mês");
}

// Without the row of id 1 the struct defaults stand: not a MEI, no opening date, receipts base.
TConfigMei CarregarConfigMei(TBanco& banco) {
    TConfigMei c;
    const TConsulta q = banco.Abrir(QStringLiteral("SELECT ativo, abertura, base FROM mei WHERE id = 1"));
    if (q.Fim()) return c;
    c.Ativo = q.Inteiro(QStringLiteral("ativo")) != 0;
    c.Abertura = ValorParaData(q.Valor(QStringLiteral("abertura")));
    // An unknown stored text is read as the receipts base, so code using this configuration only
    // meets the two known values.
    c.Base = q.Texto(QStringLiteral("base")) == BaseEmissao ? BaseEmissao : BaseRecebimento;
    return c;
}

// The current day is a parameter, so the result depends only on the arguments. A missing opening
// date passes, as does one equal to today.
TProblemaCadastro ValidarConfigMei(const TConfigMei& c, const QDate& hoje) {
    if (c.Abertura.isValid() && c.Abertura > hoje)
        return {QStringLiteral("A abertura do CNPJ não pode estar no futuro."), QStringLiteral("abertura")};
    if (c.Base != BaseRecebimento && c.Base != BaseEmissao)
        return {QStringLiteral("Escolha a base da contagem."), QStringLiteral("base")};
    return {};
}

// The table holds a single configuration, fixed at id 1: the first save inserts it and later ones
// update it. Values are bound by position, so their order must follow :a, :ab, :b.
void SalvarConfigMei(TBanco& banco, const TConfigMei& c) {
    ValidarConfigMei(c, Hoje()).Exigir();
    banco.Exec(
        QStringLiteral("INSERT INTO mei (id, ativo, abertura, base) VALUES (1, :a, NULLIF(:ab, ''), :b) "
                       "ON CONFLICT(id) DO UPDATE SET ativo = excluded.ativo, abertura = "
                       "excluded.abertura, base = excluded.base"),
        {c.Ativo ? 1 : 0, DataISO(c.Abertura), c.Base});
}

std::vector<TLimiteMei> ListarLimitesMei(TBanco& banco) {
    std::vector<TLimiteMei> lista;
    // The descending order is relied on by LimiteMeiDoAno, which takes the first match as the
    // newest and the last item as the oldest.
    for (TConsulta q = banco.Abrir(QStringLiteral("SELECT * FROM mei_limite ORDER BY vigencia DESC"));
         !q.Fim(); q.Proximo()) {
        TLimiteMei l;
        l.Id = static_cast<int>(q.Inteiro(QStringLiteral("id")));
        l.Vigencia = ValorParaData(q.Valor(QStringLiteral("vigencia")));
        l.Anual = q.Numero(QStringLiteral("anual"));
        l.Mensal = q.Numero(QStringLiteral("mensal"));
        l.Observacao = q.Texto(QStringLiteral("observacao"));
        lista.push_back(l);
    }
    return lista;
}

// With limits effective 2024-01-01 and 2025-06-01, the year 2025 gets the first one, because only
// dates up to January 1st count; the second applies from 2026. An empty table gives a zeroed
// limit.
TLimiteMei LimiteMeiDoAno(TBanco& banco, int ano) {
    const std::vector<TLimiteMei> lista = ListarLimitesMei(banco);
    if (lista.empty()) return {};
    const QDate inicio(ano, 1, 1);
    for (const TLimiteMei& l : lista)
        if (l.Vigencia <= inicio) return l;
    return lista.back();
}

TProblemaCadastro ValidarLimiteMei(const TLimiteMei& l) {
    if (!l.Vigencia.isValid())
        return {QStringLiteral("Informe a partir de quando o limite vale."), QStringLiteral("vigencia")};
    // Finiteness is tested before the conversion, which needs a finite number. Comparing in
    // centavos also rejects amounts such as 0.004, which would be stored as zero.
    if (!std::isfinite(l.Anual) || Centavos(l.Anual) <= 0)
        return {QStringLiteral("Informe o limite anual (maior que zero)."), QStringLiteral("anual")};
    if (!std::isfinite(l.Mensal) || Centavos(l.Mensal) <= 0)
        return {QStringLiteral("Informe o limite por mês do ano da abertura (maior que zero)."),
                QStringLiteral("mensal")};
    return {};
}

// The effective date is the key, and l.Id plays no part: saving with a different date adds another
// limit and leaves the earlier one in place. Amounts are rounded to whole centavos before being
// written.
void SalvarLimiteMei(TBanco& banco, const TLimiteMei& l) {
    ValidarLimiteMei(l).Exigir();
    banco.Exec(
        QStringLiteral("INSERT INTO mei_limite (vigencia, anual, mensal, observacao) VALUES (:v, :a, "
                       ":m, NULLIF(:o, '')) ON CONFLICT(vigencia) DO UPDATE SET anual = excluded.anual, "
                       "mensal = excluded.mensal, observacao = excluded.observacao"),
        {DataISO(l.Vigencia), Reais(Centavos(l.Anual)), Reais(Centavos(l.Mensal)), l.Observacao.trimmed()});
}

int MesesDoLimite(const QDate& abertura, int ano) {
    if (!abertura.isValid() || abertura.year() < ano) return 12;
    if (abertura.year() > ano) return 0;
    // October gives 13 - 10 = 3 months (October, November, December); January gives the full 12.
    return 13 - abertura.month();
}

// In the opening year the monthly amount rules, even for a January opening: with 1,000.00 a month
// and an October opening, 100000 centavos * 3 gives 3,000.00. Years after it, or with no opening
// date, use the annual amount; years before it get 0.
double LimiteDoAno(const TLimiteMei& l, const QDate& abertura, int ano) {
    if (abertura.isValid() && abertura.year() == ano)
        return Reais(Centavos(l.Mensal) * MesesDoLimite(abertura, ano));
    return MesesDoLimite(abertura, ano) == 0 ? 0 : l.Anual;
}

// Subtotals are added in centavos and converted once at the end, so III, VI, IX and X match their
// parts exactly. A number outside 1 to 10 gives 0.
double TReceitasMei::Linha(int numero) const {
    switch (numero) {
    case 1:
        return Reais(RevendaSemNota);
    case 2:
        return Reais(RevendaComNota);
    case 3:
        return Reais(RevendaSemNota + RevendaComNota);
    case 4:
        return Reais(FabricadoSemNota);
    case 5:
        return Reais(FabricadoComNota);
    case 6:
        return Reais(FabricadoSemNota + FabricadoComNota);
    case 7:
        return Reais(ServicoSemNota);
    case 8:
        return Reais(ServicoComNota);
    case 9:
        return Reais(ServicoSemNota + ServicoComNota);
    case 10:
        return Reais(RevendaSemNota + RevendaComNota + FabricadoSemNota + FabricadoComNota + ServicoSemNota +
                     ServicoComNota);
    default:
        return 0;
    }
}

double TReceitasMei::ComercioIndustria() const {
    return Reais(RevendaSemNota + RevendaComNota + FabricadoSemNota + FabricadoComNota);
}

double TReceitasMei::Servicos() const {
    return Linha(9);
}

double TReceitasMei::Total() const {
    return Linha(10);
}

// Adding field by field in integers lets the year accumulate twelve months without rounding drift.
// A new bucket must be added here and in Linha, or it would vanish from the totals.
TReceitasMei& TReceitasMei::operator+=(const TReceitasMei& o) {
    RevendaSemNota += o.RevendaSemNota;
    RevendaComNota += o.RevendaComNota;
    FabricadoSemNota += o.FabricadoSemNota;
    FabricadoComNota += o.FabricadoComNota;
    ServicoSemNota += o.ServicoSemNota;
    ServicoComNota += o.ServicoComNota;
    return *this;
}

QString NumeroRomano(int linha) {
    static const char* const romanos[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    return linha >= 1 && linha <= 10 ? QString::fromLatin1(romanos[linha - 1]) : QString();
}

QString DescricaoLinhaMei(int linha) {
    switch (linha) {
    case 1:
        return QStringLiteral("Revenda de mercadorias com dispensa de emissão de documento fiscal");
    case 2:
        return QStringLiteral("Revenda de mercadorias com documento fiscal emitido");
    case 3:
        return QStringLiteral("Total das receitas com revenda de mercadorias (I + II)");
    case 4:
        return QStringLiteral(
            "Venda de produtos industrializados com dispensa de emissão de documento fiscal");
    case 5:
        return QStringLiteral("Venda de produtos industrializados com documento fiscal emitido");
    case 6:
        return QStringLiteral("Total das receitas com venda de produtos industrializados (IV + V)");
    case 7:
        return QStringLiteral(
            "Receita com prestação de serviços com dispensa de emissão de documento fiscal");
    case 8:
        return QStringLiteral("Receita com prestação de serviços com documento fiscal emitido");
    case 9:
        return QStringLiteral("Total das receitas com prestação de serviços (VII + VIII)");
    case 10:
        return QStringLiteral("Total geral das receitas brutas no mês (III + VI + IX)");
    default:
        return QString();
    }
}

// The labels sit in form order and the bounds check is fixed at 10, so the array must keep exactly
// ten entries. They contain accents, hence fromUtf8 where the Roman numerals can use fromLatin1.
QString RotuloCurtoLinhaMei(int linha) {
    static const char* const rotulos[] = {
        "Revenda sem nota fiscal",           "Revenda com nota fiscal",    "Total da revenda (I + II)",
        "Fabricados sem nota fiscal",        "Fabricados com nota fiscal", "Total dos fabricados (IV + V)",
        "Serviços sem nota fiscal",          "Serviços com nota fiscal",   "Total dos serviços (VII + VIII)",
        "Total geral do mês (III + VI + IX)"};
    return linha >= 1 && linha <= 10 ? QString::fromUtf8(rotulos[linha - 1]) : QString();
}

// Splitting 100 centavos by weights 1, 1, 1 gives 33.33 each: the floors add up to 99, and the
// missing centavo goes to the first part, so the result is 34, 33, 33. Negative weights count as
// zero.
std::array<int64_t, 3> RepartirPorReceita(int64_t centavos, const std::array<double, 3>& pesos) {
    std::array<int64_t, 3> partes{};
    double soma = 0;
    for (double p : pesos)
        soma += std::max(0.0, p);
    // No positive weight means no proportion to follow, and dividing by soma would fail; the whole
    // value goes to manufactured, sign included.
    if (soma <= 0) {
        partes[0] = centavos;
        return partes;
    }
    // O maior resto leva o centavo que sobra: a soma das partes é sempre o valor. O sinal fica de fora
    // (um estorno reparte como o pagamento que desfaz).
    const int64_t absoluto = centavos < 0 ? -centavos : centavos;
    std::array<double, 3> restos{};
    int64_t distribuido = 0;
    for (size_t i = 0; i < 3; ++i) {
        const double exato = static_cast<double>(absoluto) * std::max(0.0, pesos[i]) / soma;
        partes[i] = static_cast<int64_t>(std::floor(exato));
        restos[i] = exato - static_cast<double>(partes[i]);
        distribuido += partes[i];
    }
    std::array<size_t, 3> ordem = {0, 1, 2};
    // The stable sort settles equal remainders by index, so the same input always splits the same
    // way.
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return restos[a] > restos[b]; });
    for (size_t k = 0; distribuido < absoluto; k = (k + 1) % 3, ++distribuido)
        ++partes[ordem[k]];
    // A refund of -100 with weights 1, 1, 1 becomes -34, -33, -33, cancelling the matching payment
    // in each bucket.
    if (centavos < 0)
        for (int64_t& p : partes)
            p = -p;
    return partes;
}

// A month outside 1 to 12 yields an invalid date, which RelatorioMensal uses as its check.
QDate TRelatorioMensal::Inicio() const {
    return QDate(Ano, Mes, 1);
}

// Stepping back from the first of the next month handles month length and leap years: for February
// 2024, March 1st minus one day is the 29th.
QDate TRelatorioMensal::Fim() const {
    return Inicio().addMonths(1).addDays(-1);
}

namespace {

// Does the work for both public entry points; documentos may be null when the caller does not want
// the count.
TReceitasMei Receitas(TBanco& banco, const QDate& de, const QDate& ate, const QString& base,
                      int* documentos) {
    std::map<int, TParcelaDocumento> parcelas;
    const bool emissao = base == BaseEmissao;
    const QString sql =
        QStringLiteral("WITH base AS (") + (emissao ? kBaseEmissao : kBaseRecebimento) + kPesos;
    // The values follow the order in which the placeholders appear in each query, so changing one
    // means changing the other.
    const TParametros params = emissao ? TParametros{TipoPedido, StatusCancelado, DataISO(de), DataISO(ate)}
                                       : TParametros{DataISO(de), DataISO(ate)};
    banco.Percorrer(sql, params, [&](const TConsulta& q) {
        TParcelaDocumento& p = parcelas[static_cast<int>(q.Inteiro(QStringLiteral("id")))];
        // Assigned, not added: a document with two revenue types comes in two rows carrying the
        // same valor, and summing them would count it twice.
        p.Valor = Centavos(q.Numero(QStringLiteral("valor")));
        p.Nota = q.Inteiro(QStringLiteral("nota")) != 0;
        // A null type leaves the weights untouched; if no other row brings one, RepartirPorReceita
        // sends the value to manufactured. Weights are added because different stored texts may
        // fall on the same index.
        if (!q.Nulo(QStringLiteral("receita")))
            p.Pesos[static_cast<size_t>(IndiceReceita(q.Texto(QStringLiteral("receita"))))] +=
                q.Numero(QStringLiteral("peso"));
    });
    TReceitasMei r;
    for (const auto& [id, p] : parcelas) {
        const std::array<int64_t, 3> partes = RepartirPorReceita(p.Valor, p.Pesos);
        (p.Nota ? r.FabricadoComNota : r.FabricadoSemNota) += partes[0];
        (p.Nota ? r.RevendaComNota : r.RevendaSemNota) += partes[1];
        (p.Nota ? r.ServicoComNota : r.ServicoSemNota) += partes[2];
    }
    // Counts documents, not rows, including one whose payment and refund cancel out to zero within
    // the period.
    if (documentos) *documentos = static_cast<int>(parcelas.size());
    return r;
}

} // namespace

TReceitasMei ReceitasDoPeriodo(TBanco& banco, const QDate& de, const QDate& ate, const QString& base) {
    return Receitas(banco, de, ate, base, nullptr);
}

TRelatorioMensal RelatorioMensal(TBanco& banco, int ano, int mes) {
    TRelatorioMensal r;
    r.Ano = ano;
    r.Mes = mes;
    // Needs Ano and Mes already set, and stops before any query runs with an invalid range.
    if (!r.Inicio().isValid()) throw EFilavanto(QStringLiteral("Mês inválido."));
    r.Base = CarregarConfigMei(banco).Base;
    const TDadosEmpresa e = CarregarDadosEmpresa(banco);
    r.Cnpj = e.Cnpj;
    r.Nome = e.RazaoSocial.trimmed().isEmpty() ? e.NomeFantasia : e.RazaoSocial;
    r.Receitas = Receitas(banco, r.Inicio(), r.Fim(), r.Base, &r.Documentos);
    return r;
}

// For a limit of 1,000.00, attention starts at 800.00 and still holds at 1,000.00; 1,000.01 to
// 1,200.00 is exceeded, and 1,200.01 is beyond the tolerance. With a zero limit, as in a year
// before the opening, any positive revenue is already beyond it.
TFaixaLimite FaixaDoLimite(double usado, double limite) {
    if (limite <= 0) return usado > 0 ? TFaixaLimite::flAlemDaTolerancia : TFaixaLimite::flFolga;
    const int64_t u = Centavos(usado), l = Centavos(limite);
    // Em centavos, sem a divisão: 80 % é 80 % mesmo.
    if (u * 100 > l * 120) return TFaixaLimite::flAlemDaTolerancia;
    if (u > l) return TFaixaLimite::flExcedido;
    if (u * 100 >= l * 80) return TFaixaLimite::flAtencao;
    return TFaixaLimite::flFolga;
}

QString ExplicarFaixa(TFaixaLimite faixa, double usado, double limite, bool anoDeAbertura) {
    // The integer division drops fractions of a centavo, which agrees with FaixaDoLimite: the
    // amount shown is the highest one still inside the tolerance.
    const QString tolerancia = FormatarMoeda(Reais(Centavos(limite) * 120 / 100));
    const QString inicio =
        anoDeAbertura ? QStringLiteral("desde a abertura") : QStringLiteral("desde janeiro");
    // The band comes from the caller and is not recalculated, so it should result from the same
    // usado and limite. The floor of zero keeps the remaining amount from showing as negative if
    // they differ.
    switch (faixa) {
    case TFaixaLimite::flFolga:
    case TFaixaLimite::flAtencao:
        return QStringLiteral("Faltam %1 para o limite. Passar dele em até 20 % (até %2) mantém o MEI neste "
                              "ano, com o DAS sobre o excesso, e o desenquadramento em 1º de janeiro do ano "
                              "seguinte; passar de 20 % desenquadra %3.")
            .arg(FormatarMoeda(Reais(std::max<int64_t>(0, Centavos(limite) - Centavos(usado)))), tolerancia,
                 inicio);
    case TFaixaLimite::flExcedido:
        return QStringLiteral(
                   "O limite passou em %1, dentro da tolerância de 20 % (até %2): o MEI fica até o "
                   "fim do ano, paga o DAS sobre o excesso e sai do MEI em 1º de janeiro. Fale com o "
                   "contador.")
            .arg(FormatarMoeda(Reais(Centavos(usado) - Centavos(limite))), tolerancia);
    case TFaixaLimite::flAlemDaTolerancia:
        return QStringLiteral(
                   "Passou da tolerância de 20 % (%1): o desenquadramento vale %2, com os tributos "
                   "de microempresa sobre o ano. Fale com o contador.")
            .arg(tolerancia, inicio);
    }
    return QString();
}

// Can go above 100. Zero here may also mean there is no limit, so the band has to be read from
// Faixa, which treats that case separately.
double TAnoMei::Percentual() const {
    return Limite > 0 ? Receitas.Total() / Limite * 100.0 : 0;
}

TFaixaLimite TAnoMei::Faixa() const {
    return FaixaDoLimite(Receitas.Total(), Limite);
}

TAnoMei ResumoAnoMei(TBanco& banco, int ano) {
    TAnoMei a;
    a.Ano = ano;
    const TConfigMei c = CarregarConfigMei(banco);
    // Loaded once and used for the twelve months, so the year cannot mix two counting bases.
    a.Base = c.Base;
    // Mês a mês, como os relatórios: a declaração do ano é a soma deles, centavo por centavo.
    for (int mes = 1; mes <= 12; ++mes) {
        const QDate inicio(ano, mes, 1);
        // A single query for the year could split differently: a document with equal weights paid
        // 1.00 in January and 1.00 in February gives manufactured 34 + 34 = 68 centavos by month,
        // but 67 if 2.00 were split at once.
        const TReceitasMei m = ReceitasDoPeriodo(banco, inicio, inicio.addMonths(1).addDays(-1), c.Base);
        a.PorMes[static_cast<size_t>(mes - 1)] = m.Total();
        a.Receitas += m;
    }
    a.Regra = LimiteMeiDoAno(banco, ano);
    a.Meses = MesesDoLimite(c.Abertura, ano);
    a.AnoDeAbertura = c.Abertura.isValid() && c.Abertura.year() == ano;
    // Depends on Regra, filled just above; Percentual and Faixa then work from this field and
    // Receitas.
    a.Limite = LimiteDoAno(a.Regra, c.Abertura, ano);
    return a;
}

QString CsvRelatorioMensal(const TRelatorioMensal& r) {
    // Aspas quando o texto traz o separador, aspas ou quebra de linha.
    const auto campo = [](QString t) -> QString {
        // Inner quotes are doubled before the outer ones go on: A;"B" becomes "A;""B""".
        if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))) {
            t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            return QLatin1Char('"') + t + QLatin1Char('"');
        }
        return t;
    };
    const QString periodo = QStringLiteral("%1 a %2").arg(FormatarData(r.Inicio()), FormatarData(r.Fim()));
    QString csv = QStringLiteral("cnpj;empresa;periodo;linha;descricao;valor\r\n");
    for (int linha = 1; linha <= 10; ++linha) {
        const int64_t c = Centavos(r.Receitas.Linha(linha));
        // The sign is written apart from the digits because -50 / 100 is 0 in integers: without
        // this, -0.50 would lose its minus. The remainder is padded to two digits, so 5 centavos
        // come out as 0,05.
        const int64_t a = c < 0 ? -c : c;
        const QString valor = QStringLiteral("%1%2,%3")
                                  .arg(c < 0 ? QStringLiteral("-") : QString())
                                  .arg(a / 100)
                                  .arg(a % 100, 2, 10, QLatin1Char('0'));
        csv +=
            QStringList{
                campo(r.Cnpj), campo(r.Nome), periodo, NumeroRomano(linha), campo(DescricaoLinhaMei(linha)),
                valor}
                .join(QLatin1Char(';')) +
            QStringLiteral("\r\n");
    }
    return csv;
}
