// Esquema da fila de produção: o expediente por dia da semana, os feriados, os dias de pós-processamento,
// as impressoras que imprimem sem ninguém por perto e o que o dono mudou à mão em cada trabalho. Cada
// passo pode rodar a cada partida sem efeito repetido.
#include "data/banco.h"

namespace {

// Um dia da semana por linha, de 0 (segunda) a 6 (domingo); sem horário, o dia não tem expediente.
const char* const kExpediente = R"(CREATE TABLE IF NOT EXISTS fila_expediente (
  dia INTEGER PRIMARY KEY,
  inicio TEXT,
  fim TEXT))";

const char* const kFeriado = R"(CREATE TABLE IF NOT EXISTS fila_feriado (
  data DATE PRIMARY KEY,
  descricao TEXT))";

const char* const kConfig = R"(CREATE TABLE IF NOT EXISTS fila_config (
  id INTEGER PRIMARY KEY,
  pos_dias INTEGER DEFAULT 1))";

const char* const kImpressora = R"(CREATE TABLE IF NOT EXISTS fila_impressora (
  impressora_id INTEGER PRIMARY KEY REFERENCES impressora(id) ON DELETE CASCADE,
  sozinha INTEGER DEFAULT 0))";

// O trabalho pela posição do item no documento: os itens são regravados a cada salvamento (o id muda),
// a posição não. Posição na fila nula: a ordem natural (entrega, número).
const char* const kTrabalho = R"(CREATE TABLE IF NOT EXISTS fila_trabalho (
  documento_id INTEGER NOT NULL REFERENCES documento(id) ON DELETE CASCADE,
  item INTEGER NOT NULL,
  impressora_id INTEGER,
  posicao INTEGER,
  concluido_em TEXT,
  PRIMARY KEY (documento_id, item)))";

QString Sql(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

void TBanco::CriarFila() {
    const bool expedienteNovo = !TabelaExiste(QStringLiteral("fila_expediente"));
    for (const char* sql : {kExpediente, kFeriado, kConfig, kImpressora, kTrabalho})
        Exec(Sql(sql));
    Exec(QStringLiteral("INSERT OR IGNORE INTO fila_config (id) VALUES (1)"));
    if (expedienteNovo)
        // Segunda a sexta das 8h às 18h, sábado das 8h às 12h; domingo fechado.
        Exec(QStringLiteral("INSERT INTO fila_expediente (dia, inicio, fim) VALUES (0, '08:00', '18:00'), "
                            "(1, '08:00', '18:00'), (2, '08:00', '18:00'), (3, '08:00', '18:00'), "
                            "(4, '08:00', '18:00'), (5, '08:00', '12:00'), (6, NULL, NULL)"));
}
