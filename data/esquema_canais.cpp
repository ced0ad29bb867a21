// Esquema dos canais de venda: as tabelas, as colunas das tarifas no documento e as tarifas de
// referência da primeira vez. Cada passo pode rodar a cada partida sem efeito repetido.
#include "data/banco.h"
#include "data/conversao.h"

#include <optional>

namespace {

const char* const kCanal = R"(CREATE TABLE IF NOT EXISTS canal (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nome TEXT NOT NULL,
  ativo INTEGER DEFAULT 1,
  observacao TEXT))";

// Uma linha por faixa de preço (e de peso) de um componente da tarifa, com a data em que passa a
// valer. Sem "até" (preço ou peso), a faixa não tem limite; sem teto, mínimo ou limite da metade,
// eles não se aplicam.
const char* const kCanalRegra = R"(CREATE TABLE IF NOT EXISTS canal_regra (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  canal_id INTEGER NOT NULL REFERENCES canal(id) ON DELETE CASCADE,
  componente TEXT NOT NULL,
  vigencia DATE NOT NULL,
  preco_de REAL NOT NULL DEFAULT 0,
  preco_ate REAL,
  peso_ate_g REAL,
  percentual REAL NOT NULL DEFAULT 0,
  fixo REAL NOT NULL DEFAULT 0,
  teto_percentual REAL,
  minimo REAL,
  metade_abaixo_de REAL))";

// O faturamento e o lucro por mês do painel: uma faixa de datas de emissão, sem visitar as linhas
// (o lucro desconta as tarifas dos canais).
const char* const kIndiceEmissao =
    "CREATE INDEX IF NOT EXISTS ix_documento_emissao ON documento(tipo, data_emissao, "
    "status, total, frete, custo_total, tarifa_total)";

// O canal do documento (a venda direta nos antigos), o preço mínimo por peça e a taxa de preparação
// do documento com o preço e a tarifa que ela teve no canal, a soma das tarifas (para o painel ler do
// índice) e a data das regras usadas; por item, a tarifa e o preço pelo canal (0: o do motor).
const TColunaNova kColunas[] = {
    {"documento", "canal_id", "INTEGER DEFAULT 1"},
    {"documento", "preco_minimo", "REAL DEFAULT 0"},
    {"documento", "taxa_preparacao", "REAL DEFAULT 0"},
    {"documento", "preparacao_preco", "REAL DEFAULT 0"},
    {"documento", "preparacao_tarifa", "REAL DEFAULT 0"},
    {"documento", "tarifa_total", "REAL DEFAULT 0"},
    {"documento", "tarifas_em", "DATE"},
    {"documento_item", "tarifa_unit", "REAL DEFAULT 0"},
    {"documento_item", "preco_canal", "REAL DEFAULT 0"},
    {"configuracao", "preco_minimo", "REAL DEFAULT 0"},
    {"configuracao", "taxa_preparacao", "REAL DEFAULT 0"},
};

QString Sql(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

void TBanco::CriarCanais() {
    const bool novo = !TabelaExiste(QStringLiteral("canal"));
    Exec(Sql(kCanal));
    Exec(Sql(kCanalRegra));
    Exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS ix_canal_regra ON canal_regra(canal_id, componente, vigencia)"));
    AcrescentarColunas(kColunas);
    // O índice de antes não tinha as tarifas: refeito uma vez.
    const QString indice = ValorParaTexto(Escalar(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'ix_documento_emissao'")));
    if (!indice.isEmpty() && !indice.contains(QLatin1String("tarifa_total")))
        Exec(QStringLiteral("DROP INDEX ix_documento_emissao"));
    Exec(Sql(kIndiceEmissao));
    if (novo) SemearCanais();
}

void TBanco::SemearCanais() {
    struct TCanalSemente {
        const char16_t* Nome;
        const char16_t* Observacao;
    };
    // A venda direta primeiro: id 1, o canal de todo documento sem outro.
    const TCanalSemente canais[] = {
        {u"Venda direta", u"Sem tarifa: a venda no balcão, no WhatsApp ou no site da loja."},
        {u"Shopee", u"Comissão e tarifa fixa por item. Tarifas de referência do fim de 2026: confira na "
                    u"página do canal."},
        {u"Mercado Livre Clássico",
         u"Comissão das categorias casa, brinquedos e papelaria (ajuste para as suas) e o frete pago pelo "
         u"vendedor "
         u"até 300 g; faixas de peso maiores, acrescente. Confira na página do canal."},
        {u"Mercado Livre Premium",
         u"Comissão das categorias casa, brinquedos e papelaria (ajuste para as suas) e o frete pago pelo "
         u"vendedor "
         u"até 300 g; faixas de peso maiores, acrescente. Confira na página do canal."},
        {u"Elo7", u"Comissão sobre a venda. Confira na página do canal."},
        {u"Amazon (plano individual)",
         u"Comissão com mínimo por item e a tarifa por item vendido do plano individual. "
         u"Confira na página do canal."},
        {u"TikTok Shop", u"Comissão com tarifa fixa e o programa de frete. Confira na página do canal."},
    };
    for (const TCanalSemente& c : canais)
        Exec(QStringLiteral("INSERT INTO canal (nome, ativo, observacao) VALUES (:n, 1, :o)"),
             {QString::fromUtf16(c.Nome), QString::fromUtf16(c.Observacao)});

    using O = std::optional<double>;
    struct TRegraSemente {
        int Canal;
        const char16_t* Componente;
        const char* Vigencia;
        double De;
        O Ate, PesoAte;
        double Percentual, Fixo;
        O Teto, Minimo, MetadeAbaixoDe;
    };
    const O nada;
    // Mercado Livre: o frete que o vendedor paga, até 300 g, pelo preço da peça (igual nos dois planos).
    const double fretes[][3] = {{0, 18.99, 5.65},     {19, 48.99, 6.85},    {49, 78.99, 8.15},
                                {79, 99.99, 12.95},   {100, 119.99, 14.95}, {120, 149.99, 16.95},
                                {150, 199.99, 19.05}, {200, -1, 21.65}};
    std::vector<TRegraSemente> regras = {
        // Shopee
        {2, u"Comissão", "2026-03-01", 0, 79.99, nada, 20, 4.00, nada, nada, nada},
        {2, u"Comissão", "2026-03-01", 80, 99.99, nada, 14, 16, nada, nada, nada},
        {2, u"Comissão", "2026-03-01", 100, 199.99, nada, 14, 20, nada, nada, nada},
        {2, u"Comissão", "2026-03-01", 200, nada, nada, 14, 26, nada, nada, nada},
        {2, u"Comissão", "2026-10-01", 0, 79.99, nada, 20, 4.50, nada, nada, 9.00},
        {2, u"Comissão", "2026-10-01", 80, 99.99, nada, 14, 16, nada, nada, nada},
        {2, u"Comissão", "2026-10-01", 100, 199.99, nada, 14, 20, nada, nada, nada},
        {2, u"Comissão", "2026-10-01", 200, nada, nada, 14, 26, nada, nada, nada},
        // Mercado Livre: comissão
        {3, u"Comissão", "2026-01-01", 0, nada, nada, 11.5, 0, nada, nada, nada},
        {4, u"Comissão", "2026-01-01", 0, nada, nada, 16.5, 0, nada, nada, nada},
        // Elo7
        {5, u"Comissão", "2025-01-23", 0, nada, nada, 18, 0, nada, nada, nada},
        // Amazon, plano individual
        {6, u"Comissão", "2026-01-01", 0, nada, nada, 12, 0, nada, 1.00, nada},
        {6, u"Tarifa por item", "2026-01-01", 0, nada, nada, 0, 2.00, nada, nada, nada},
        // TikTok Shop
        {7, u"Comissão", "2026-01-01", 0, 49.99, nada, 10, 4.00, nada, nada, nada},
        {7, u"Comissão", "2026-01-01", 50, nada, nada, 6, 6.00, nada, nada, nada},
        {7, u"Programa de frete", "2026-01-01", 0, nada, nada, 6, 0, 50.00, nada, nada},
    };
    for (int canal : {3, 4})
        for (const auto& f : fretes)
            regras.push_back({canal, u"Frete", "2026-08-24", f[0], f[1] < 0 ? nada : O(f[1]), 300, 0, f[2],
                              nada, nada, f[0] == 0 ? O(19.00) : nada});
    const auto valor = [](const O& v) { return v ? TValor(*v) : TValor::Nulo(); };
    for (const TRegraSemente& r : regras)
        Exec(QStringLiteral(
                 "INSERT INTO canal_regra (canal_id, componente, vigencia, preco_de, preco_ate, "
                 "peso_ate_g, percentual, fixo, teto_percentual, minimo, metade_abaixo_de) VALUES (:c, "
                 ":comp, :v, :de, :ate, :peso, :pct, :fixo, :teto, :min, :metade)"),
             {r.Canal, QString::fromUtf16(r.Componente), QString::fromLatin1(r.Vigencia), r.De, valor(r.Ate),
              valor(r.PesoAte), r.Percentual, r.Fixo, valor(r.Teto), valor(r.Minimo),
              valor(r.MetadeAbaixoDe)});
}
