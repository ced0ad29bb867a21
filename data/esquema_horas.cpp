// Esquema das horas das impressoras: o livro das horas de impressão, o plano de manutenção de cada
// impressora (com as sugestões que as impressoras novas copiam), as manutenções feitas e as impressões
// que falharam. Cada passo pode rodar a cada partida sem efeito repetido.
#include "data/banco.h"

namespace {

// Cada hora que entra no contador é uma linha (positiva entra, negativa sai); impressora.horas é a soma
// delas. O documento, o item e a falha ficam sem chave estrangeira: a devolução de um pedido excluído
// continua apontando para ele.
const char* const kHora = R"(CREATE TABLE IF NOT EXISTS impressora_hora (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  impressora_id INTEGER NOT NULL REFERENCES impressora(id) ON DELETE CASCADE,
  data TEXT NOT NULL,
  tipo TEXT NOT NULL,
  horas REAL NOT NULL,
  documento_id INTEGER,
  item_id INTEGER,
  falha_id INTEGER,
  observacao TEXT))";

// O plano que uma impressora nova recebe: linhas que o dono muda, nunca números no código.
const char* const kSugestao = R"(CREATE TABLE IF NOT EXISTS manutencao_sugestao (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  descricao TEXT NOT NULL,
  intervalo_h REAL NOT NULL,
  custo REAL NOT NULL DEFAULT 0))";

// Uma tarefa do plano: a cada `intervalo_h` horas de impressão; `feita_horas` é o contador da última vez
// (0: desde nova).
const char* const kTarefa = R"(CREATE TABLE IF NOT EXISTS manutencao_tarefa (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  impressora_id INTEGER NOT NULL REFERENCES impressora(id) ON DELETE CASCADE,
  descricao TEXT NOT NULL,
  intervalo_h REAL NOT NULL,
  custo REAL NOT NULL DEFAULT 0,
  feita_horas REAL NOT NULL DEFAULT 0,
  feita_em DATE))";

// Cada vez que uma tarefa foi feita, com o que custou: a manutenção medida por hora sai daqui.
const char* const kFeita = R"(CREATE TABLE IF NOT EXISTS manutencao_feita (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  impressora_id INTEGER NOT NULL REFERENCES impressora(id) ON DELETE CASCADE,
  tarefa_id INTEGER REFERENCES manutencao_tarefa(id) ON DELETE SET NULL,
  descricao TEXT,
  data DATE NOT NULL,
  horas REAL NOT NULL DEFAULT 0,
  custo REAL NOT NULL DEFAULT 0))";

// A impressão que falhou: o que se perdeu (gramas e horas) e o custo disso pelos números do item. Sem
// chave estrangeira para o documento: a perda aconteceu, e a taxa medida continua contando com ela.
const char* const kFalha = R"(CREATE TABLE IF NOT EXISTS falha_impressao (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  documento_id INTEGER NOT NULL,
  item_id INTEGER,
  impressora_id INTEGER,
  material_id INTEGER,
  data TEXT NOT NULL,
  gramas REAL NOT NULL DEFAULT 0,
  horas REAL NOT NULL DEFAULT 0,
  motivo TEXT,
  detalhe TEXT,
  custo_material REAL NOT NULL DEFAULT 0,
  custo_energia REAL NOT NULL DEFAULT 0,
  custo_maquina REAL NOT NULL DEFAULT 0,
  custo REAL NOT NULL DEFAULT 0))";

const char* const kIndices[] = {
    // O extrato de uma impressora e as horas de um período (a manutenção medida por hora).
    "CREATE INDEX IF NOT EXISTS ix_hora_impressora ON impressora_hora(impressora_id, data)",
    // O que um pedido contou, item a item: só as linhas que vieram de documentos.
    "CREATE INDEX IF NOT EXISTS ix_hora_documento ON impressora_hora(documento_id, item_id, impressora_id, "
    "tipo, horas) WHERE documento_id IS NOT NULL",
    "CREATE INDEX IF NOT EXISTS ix_tarefa_impressora ON manutencao_tarefa(impressora_id)",
    "CREATE INDEX IF NOT EXISTS ix_feita_impressora ON manutencao_feita(impressora_id, data)",
    "CREATE INDEX IF NOT EXISTS ix_falha_documento ON falha_impressao(documento_id)",
    "CREATE INDEX IF NOT EXISTS ix_falha_data ON falha_impressao(data)",
    // Os gramas que entraram em produção num período (a taxa de falha medida).
    "CREATE INDEX IF NOT EXISTS ix_documento_producao ON documento(producao_em) WHERE producao_em IS NOT "
    "NULL",
};

// O contador de cada impressora (a soma do livro); quando o pedido contou as horas (vazio: não contou, ou
// devolveu ao ser cancelado); e o custo das falhas do pedido (a soma das falhas dele).
const TColunaNova kColunas[] = {
    {"impressora", "horas", "REAL DEFAULT 0"},
    {"documento", "horas_em", "TEXT"},
    {"documento", "custo_falhas", "REAL DEFAULT 0"},
};

QString Sql(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

void TBanco::CriarHoras() {
    const bool sugestoesNovas = !TabelaExiste(QStringLiteral("manutencao_sugestao"));
    const bool planosNovos = !TabelaExiste(QStringLiteral("manutencao_tarefa"));
    for (const char* sql : {kHora, kSugestao, kTarefa, kFeita, kFalha})
        Exec(Sql(sql));
    for (const char* sql : kIndices)
        Exec(Sql(sql));
    AcrescentarColunas(kColunas);
    if (sugestoesNovas)
        Exec(QStringLiteral("INSERT INTO manutencao_sugestao (descricao, intervalo_h, custo) VALUES "
                            "('Lubrificar os trilhos', 100, 5), ('Conferir as correias', 200, 0), "
                            "('Trocar o bico', 400, 25), ('Limpar ou trocar o tubo de PTFE', 500, 15)"));
    // As impressoras que já existiam ganham o plano sugerido, na mesma transação da migração.
    if (planosNovos) SemearPlanosDeManutencao();
}

void TBanco::SemearPlanosDeManutencao() {
    Exec(QStringLiteral(
        "INSERT INTO manutencao_tarefa (impressora_id, descricao, intervalo_h, custo) SELECT i.id, "
        "s.descricao, s.intervalo_h, s.custo FROM impressora i CROSS JOIN manutencao_sugestao s WHERE NOT "
        "EXISTS (SELECT 1 FROM manutencao_tarefa t WHERE t.impressora_id = i.id) ORDER BY i.id, s.id"));
}
