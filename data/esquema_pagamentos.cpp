// Esquema do livro de pagamentos, dos lembretes de cobrança e do MEI: as tabelas, as colunas novas do
// documento, do item e do produto, e a passagem do valor recebido de cada documento para o livro.
// Cada passo pode rodar a cada partida sem efeito repetido.
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/relogio.h"

namespace {

// Um movimento de dinheiro por linha: o recebido é positivo, o estorno negativo (com o motivo). A
// data é o dia do dinheiro (o do Pix aprovado, numa cobrança), não o dia em que foi digitado.
const char* const kPagamento = R"(CREATE TABLE IF NOT EXISTS pagamento (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  documento_id INTEGER NOT NULL REFERENCES documento(id) ON DELETE CASCADE,
  data DATE NOT NULL,
  valor REAL NOT NULL,
  forma TEXT NOT NULL,
  origem TEXT NOT NULL,
  cobranca_id INTEGER,
  motivo TEXT,
  registrado_em TEXT))";

const char* const kLembrete = R"(CREATE TABLE IF NOT EXISTS lembrete (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  documento_id INTEGER NOT NULL REFERENCES documento(id) ON DELETE CASCADE,
  enviado_em TEXT NOT NULL,
  mensagem TEXT))";

// Os documentos que o usuário pediu para não lembrar.
const char* const kLembretePausa = R"(CREATE TABLE IF NOT EXISTS lembrete_pausa (
  documento_id INTEGER PRIMARY KEY REFERENCES documento(id) ON DELETE CASCADE,
  desde TEXT))";

// Modelos vazios valem o texto padrão do programa.
const char* const kLembreteConfig = R"(CREATE TABLE IF NOT EXISTS lembrete_config (
  id INTEGER PRIMARY KEY,
  dias_orcamento INTEGER DEFAULT 3,
  modelo_saldo TEXT,
  modelo_orcamento TEXT))";

const char* const kMei = R"(CREATE TABLE IF NOT EXISTS mei (
  id INTEGER PRIMARY KEY,
  ativo INTEGER DEFAULT 0,
  abertura DATE,
  base TEXT DEFAULT 'recebimento'))";

// O limite da lei, com o ano em que passa a valer: muda por lei, então é dado, não constante.
const char* const kMeiLimite = R"(CREATE TABLE IF NOT EXISTS mei_limite (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  vigencia DATE NOT NULL UNIQUE,
  anual REAL NOT NULL,
  mensal REAL NOT NULL,
  observacao TEXT))";

const char* const kIndices[] = {
    // O livro de um documento (o editor, a soma) e o de um mês (o relatório lê só as linhas dele).
    "CREATE INDEX IF NOT EXISTS ix_pagamento_documento ON pagamento(documento_id, data)",
    "CREATE INDEX IF NOT EXISTS ix_pagamento_data ON pagamento(data, documento_id, valor)",
    "CREATE INDEX IF NOT EXISTS ix_lembrete_documento ON lembrete(documento_id, enviado_em)",
};

// A última mudança do documento (o orçamento enviado sem resposta), a nota fiscal do pedido e o tipo de
// receita do item e do produto, para o relatório do MEI.
const TColunaNova kColunas[] = {
    {"documento", "alterado_em", "TEXT"},
    {"documento", "nota_fiscal", "INTEGER DEFAULT 0"},
    {"documento_item", "tipo_receita", "TEXT DEFAULT 'fabricado'"},
    {"produto", "tipo_receita", "TEXT DEFAULT 'fabricado'"},
};

// O valor recebido de antes vira uma linha por documento: no dia do último Pix pago da cobrança ou, sem
// ele, no dia da emissão. A forma segue a do documento (Pix com cobrança paga: o do Mercado Pago).
const char* const kMigrarRecebido = R"(INSERT INTO pagamento
  (documento_id, data, valor, forma, origem, registrado_em)
SELECT d.id,
  COALESCE((SELECT date(MAX(c.pago_em)) FROM cobranca c
            WHERE c.documento_id = d.id AND COALESCE(c.pago_em, '') <> ''),
           NULLIF(d.data_emissao, ''), date(d.criado_em), date(:agora)),
  ROUND(d.valor_pago, 2),
  CASE
    WHEN d.forma_pagamento = 'PIX' AND EXISTS (SELECT 1 FROM cobranca c WHERE c.documento_id = d.id
         AND COALESCE(c.pago_em, '') <> '') THEN 'Pix Mercado Pago'
    WHEN d.forma_pagamento = 'PIX' THEN 'Pix'
    WHEN d.forma_pagamento LIKE 'Cartão%' THEN 'Cartão'
    WHEN d.forma_pagamento IN ('Boleto', 'Transferência', 'Dinheiro') THEN d.forma_pagamento
    ELSE 'Dinheiro'
  END,
  'migrado', :agora
FROM documento d WHERE ROUND(COALESCE(d.valor_pago, 0), 2) <> 0)";

QString Sql(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

void TBanco::CriarPagamentos() {
    const bool livroNovo = !TabelaExiste(QStringLiteral("pagamento"));
    const bool alteracaoNova = !ColunaExiste(QStringLiteral("documento"), QStringLiteral("alterado_em"));
    const bool limitesNovos = !TabelaExiste(QStringLiteral("mei_limite"));
    AcrescentarColunas(kColunas);
    // Sem data de mudança guardada, a melhor que há é a da emissão.
    if (alteracaoNova)
        Exec(QStringLiteral("UPDATE documento SET alterado_em = COALESCE(NULLIF(data_emissao, ''), "
                            "date(criado_em))"));
    for (const char* sql : {kPagamento, kLembrete, kLembretePausa, kLembreteConfig, kMei, kMeiLimite})
        Exec(Sql(sql));
    for (const char* sql : kIndices)
        Exec(Sql(sql));
    Exec(QStringLiteral("INSERT OR IGNORE INTO lembrete_config (id) VALUES (1)"));
    Exec(QStringLiteral("INSERT OR IGNORE INTO mei (id) VALUES (1)"));
    if (limitesNovos)
        // R$ 81.000,00 por ano e R$ 6.750,00 por mês no ano da abertura, desde 2018.
        Exec(QStringLiteral("INSERT INTO mei_limite (vigencia, anual, mensal, observacao) VALUES "
                            "('2018-01-01', 81000, 6750, :o)"),
             {QStringLiteral(
                 "Lei Complementar 155/2016. Confira a regra em vigor no Portal do Empreendedor.")});
    if (livroNovo) {
        const QString agora = Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        Exec(Sql(kMigrarRecebido), {agora});
        // O valor corrente fica igual à soma do livro desde a primeira linha.
        Exec(QStringLiteral("UPDATE documento SET valor_pago = ROUND(valor_pago, 2) WHERE valor_pago <> "
                            "ROUND(valor_pago, 2)"));
    }
}
