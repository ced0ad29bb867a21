// Esquema do estoque de filamento: as bobinas, o livro dos movimentos, o estoque mínimo do material,
// a marca da produção no pedido e a regra do preço do kg nas compras. Cada passo pode rodar a cada
// partida sem efeito repetido.
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/relogio.h"

namespace {

// Uma bobina comprada: o filamento (sem o carretel), o carretel vazio, o que se pagou e de quem.
const char* const kBobina = R"(CREATE TABLE IF NOT EXISTS bobina (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  material_id INTEGER NOT NULL REFERENCES material(id) ON DELETE CASCADE,
  peso_inicial_g REAL NOT NULL,
  tara_g REAL NOT NULL DEFAULT 0,
  preco REAL NOT NULL DEFAULT 0,
  comprada_em DATE,
  fornecedor TEXT,
  cor_lote TEXT,
  acabada INTEGER NOT NULL DEFAULT 0))";

// Cada grama que entra ou sai é uma linha (positiva entra, negativa sai); material.estoque_g é a soma
// delas. O documento e o item ficam sem chave estrangeira: a devolução de um pedido excluído continua
// apontando para ele.
const char* const kMovimento = R"(CREATE TABLE IF NOT EXISTS estoque_movimento (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  material_id INTEGER NOT NULL REFERENCES material(id) ON DELETE CASCADE,
  data TEXT NOT NULL,
  tipo TEXT NOT NULL,
  gramas REAL NOT NULL,
  documento_id INTEGER,
  item_id INTEGER,
  bobina_id INTEGER REFERENCES bobina(id) ON DELETE SET NULL,
  observacao TEXT))";

const char* const kIndices[] = {
    // O extrato de um material, na ordem em que as linhas entraram no estoque.
    "CREATE INDEX IF NOT EXISTS ix_movimento_material ON estoque_movimento(material_id)",
    // O que um pedido tirou, item a item: só as linhas que vieram de documentos.
    "CREATE INDEX IF NOT EXISTS ix_movimento_documento ON estoque_movimento(documento_id, item_id, "
    "material_id, tipo, gramas) WHERE documento_id IS NOT NULL",
    // O uso dos últimos dias de todos os materiais lido só do índice, sem visitar as linhas.
    "CREATE INDEX IF NOT EXISTS ix_movimento_uso ON estoque_movimento(data, tipo, material_id, gramas)",
    // As bobinas em uso, da mais nova para trás, sem ordenar as de anos (a pesagem relê a cada tecla).
    "DROP INDEX IF EXISTS ix_bobina_material",
    "CREATE INDEX IF NOT EXISTS ix_bobina_em_uso ON bobina(material_id, acabada, comprada_em, id)",
};

// O mínimo de cada material; quando o pedido tirou o filamento (vazio: não tirou, ou devolveu ao ser
// cancelado); e, nas compras, o preço do kg pela média do que há em estoque (0: o da última compra).
const TColunaNova kColunas[] = {
    {"material", "estoque_minimo_g", "REAL DEFAULT 0"},
    {"documento", "producao_em", "TEXT"},
    {"configuracao", "preco_media_estoque", "INTEGER DEFAULT 0"},
};

QString Sql(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

void TBanco::CriarEstoque() {
    const bool novo = !TabelaExiste(QStringLiteral("estoque_movimento"));
    Exec(Sql(kBobina));
    Exec(Sql(kMovimento));
    for (const char* sql : kIndices)
        Exec(Sql(sql));
    AcrescentarColunas(kColunas);
    if (novo) AbrirSaldosDeEstoque();
}

void TBanco::AbrirSaldosDeEstoque() {
    // O estoque que cada material já tinha vira a primeira linha do livro, na mesma transação; o
    // número fica arredondado como o livro o soma.
    const QString agora = Agora().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    Exec(QStringLiteral(
             "INSERT INTO estoque_movimento (material_id, data, tipo, gramas, observacao) "
             "SELECT id, :d, 'abertura', ROUND(estoque_g, 2), :o FROM material m WHERE ROUND(COALESCE("
             "estoque_g, 0), 2) <> 0 AND NOT EXISTS (SELECT 1 FROM estoque_movimento e WHERE "
             "e.material_id = m.id)"),
         {agora, QStringLiteral("Estoque que o material já tinha")});
    Exec(QStringLiteral("UPDATE material SET estoque_g = COALESCE((SELECT ROUND(SUM(gramas), 2) FROM "
                        "estoque_movimento e WHERE e.material_id = material.id), 0)"));
}
