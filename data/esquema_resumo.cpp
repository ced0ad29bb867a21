// O resumo das listas de documentos: quantos e quanto (em centavos) por tipo e situação, e quantos
// têm saldo a receber (a meio centavo) e quanto falta neles, mantido pelos gatilhos na mesma
// transação de cada gravação em `documento`. O rodapé de uma lista sem busca e os totais de "A
// receber" somam umas poucas linhas daqui em vez de percorrer anos de documentos.
#include "data/banco.h"
#include "data/conversao.h"

namespace {

// A situação nula fica como char(0) (a chave única não junta nulos); quem lê descarta a linha dela
// onde o SQL descartaria o nulo (status NOT IN / = :s).
const char* const kResumo = R"(CREATE TABLE IF NOT EXISTS documento_resumo (
  tipo TEXT NOT NULL,
  status TEXT NOT NULL,
  quantidade INTEGER NOT NULL DEFAULT 0,
  centavos INTEGER NOT NULL DEFAULT 0,
  saldo_quantidade INTEGER NOT NULL DEFAULT 0,
  saldo_centavos INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (tipo, status)) WITHOUT ROWID)";

// Tem saldo: falta meio centavo ou mais (sem valor pago gravado, como no índice dos que têm saldo, não
// conta).
const char* const kTemSaldo = "%1.total - %1.valor_pago >= 0.005";
const char* const kFalta = "CAST(ROUND((%1.total - %1.valor_pago) * 100) AS INTEGER)";

// Os pedidos em andamento (as situações de StatusPedidoEmAndamento, na mesma ordem) por situação e dia de
// entrega (sem data: ''): quantos são e quantos têm saldo, e quanto falta neles. Os atrasados do painel e
// os vencidos de "A receber" somam os dias antes de hoje, sem percorrer os pedidos.
const char* const kResumoEntrega = R"(CREATE TABLE IF NOT EXISTS documento_resumo_entrega (
  status TEXT NOT NULL,
  data_entrega TEXT NOT NULL,
  quantidade INTEGER NOT NULL DEFAULT 0,
  saldo_quantidade INTEGER NOT NULL DEFAULT 0,
  saldo_centavos INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (status, data_entrega)) WITHOUT ROWID)";
const char* const kEmAndamento = "('Aguardando', 'Em produção', 'Pós-processamento', 'Pronto')";

// Os pedidos não cancelados por mês de emissão ("aaaa-mm"): quantos, o total em centavos e o lucro como
// o painel o soma (total − frete − custo − tarifas; a linha com um deles nulo não entra no lucro). Os seis
// meses do painel leem seis linhas daqui em vez de percorrer os pedidos de cada mês. Conta no mês a
// emissão que a faixa "aaaa-mm-01" até o mês seguinte pegaria: com o mês na frente e não antes do dia 01.
const char* const kResumoMes = R"(CREATE TABLE IF NOT EXISTS documento_resumo_mes (
  mes TEXT NOT NULL PRIMARY KEY,
  quantidade INTEGER NOT NULL DEFAULT 0,
  centavos INTEGER NOT NULL DEFAULT 0,
  lucro REAL NOT NULL DEFAULT 0) WITHOUT ROWID)";
const char* const kEntraNoMes = "%1.tipo = 'P' AND %1.status <> 'Cancelado' AND %1.data_emissao >= "
                                "substr(%1.data_emissao, 1, 7) || '-01'";
const char* const kLucro = "COALESCE(%1.total - %1.frete - %1.custo_total - %1.tarifa_total, 0)";

// Uma linha entra (+1) ou sai (−1) do resumo por mês, se é um pedido não cancelado com emissão.
QString MoverMes(const char* linha, int sinal) {
    const QString l = QString::fromLatin1(linha);
    return QStringLiteral(
               "INSERT INTO documento_resumo_mes (mes, quantidade, centavos, lucro) SELECT "
               "substr(%1.data_emissao, 1, 7), %2, %2 * CAST(ROUND(COALESCE(%1.total, 0) * 100) AS INTEGER), "
               "%2 * %3 WHERE %4 ON CONFLICT (mes) DO UPDATE SET quantidade = quantidade + "
               "excluded.quantidade, centavos = centavos + excluded.centavos, lucro = lucro + "
               "excluded.lucro;")
        .arg(l, QString::number(sinal), QString::fromLatin1(kLucro).arg(l),
             QString::fromLatin1(kEntraNoMes).arg(l));
}

// Uma linha entra (+1) ou sai (−1) do resumo por entrega, se é um pedido em andamento.
QString MoverEntrega(const char* linha, int sinal) {
    const QString l = QString::fromLatin1(linha);
    const QString s = QString::number(sinal);
    return QStringLiteral(
               "INSERT INTO documento_resumo_entrega (status, data_entrega, quantidade, saldo_quantidade, "
               "saldo_centavos) SELECT %1.status, COALESCE(%1.data_entrega, ''), %2, CASE WHEN %3 THEN "
               "%2 ELSE 0 END, CASE WHEN %3 THEN %2 * %4 ELSE 0 END WHERE %1.tipo = 'P' AND %1.status "
               "IN %5 ON CONFLICT (status, data_entrega) DO UPDATE SET quantidade = quantidade + "
               "excluded.quantidade, saldo_quantidade = saldo_quantidade + excluded.saldo_quantidade, "
               "saldo_centavos = saldo_centavos + excluded.saldo_centavos;")
        .arg(l, s, QString::fromLatin1(kTemSaldo).arg(l), QString::fromLatin1(kFalta).arg(l),
             QString::fromUtf8(kEmAndamento));
}

// Uma linha entra (+1) ou sai (−1) do resumo.
QString Mover(const char* linha, int sinal) {
    const QString l = QString::fromLatin1(linha);
    const QString s = QString::number(sinal);
    const QString temSaldo = QString::fromLatin1(kTemSaldo).arg(l);
    const QString falta = QString::fromLatin1(kFalta).arg(l);
    return QStringLiteral(
               "INSERT INTO documento_resumo (tipo, status, quantidade, centavos, saldo_quantidade, "
               "saldo_centavos) VALUES (%1.tipo, COALESCE(%1.status, char(0)), %2, %2 * "
               "CAST(ROUND(COALESCE(%1.total, 0) * 100) AS INTEGER), CASE WHEN %3 THEN %2 ELSE 0 END, "
               "CASE WHEN %3 THEN %2 * %4 ELSE 0 END) ON CONFLICT (tipo, status) DO UPDATE SET "
               "quantidade = quantidade + excluded.quantidade, centavos = centavos + excluded.centavos, "
               "saldo_quantidade = saldo_quantidade + excluded.saldo_quantidade, saldo_centavos = "
               "saldo_centavos + excluded.saldo_centavos;")
        .arg(l, s, temSaldo, falta);
}

} // namespace

void TBanco::CriarResumoDocumentos() {
    // Só os documentos com saldo a receber, com o que a lista de "A receber" filtra e ordena (a entrega e
    // a última mudança) e o que ela mostra do documento: a lista inteira e os pausados leem só dele, sem
    // visitar nenhum documento. O índice de antes, sem as colunas mostradas, sai para o novo entrar.
    if (!ValorParaTexto(
             Escalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = "
                                    "'ix_documento_a_receber'")))
             .contains(QLatin1String("data_validade")))
        Exec(QStringLiteral("DROP INDEX IF EXISTS ix_documento_a_receber"));
    Exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS ix_documento_a_receber ON documento(tipo, status, total, "
        "valor_pago, data_entrega, alterado_em, data_emissao, numero, cliente_id, data_validade) "
        "WHERE total > valor_pago"));
    // O resumo de antes do saldo sai inteiro, com os gatilhos, e é refeito com ele.
    if (TabelaExiste(QStringLiteral("documento_resumo")) &&
        !ColunaExiste(QStringLiteral("documento_resumo"), QStringLiteral("saldo_centavos"))) {
        for (const char* g : {"tg_resumo_inclusao", "tg_resumo_exclusao", "tg_resumo_mudanca"})
            Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(g)));
        Exec(QStringLiteral("DROP TABLE documento_resumo"));
    }
    // Os pedidos com saldo pela última mudança (em cada situação) e pela entrega: as esperas mais longas
    // de "A receber" (o card do painel) são as primeiras de um dos dois, sem percorrer todos.
    Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_documento_saldo_desde ON documento(tipo, status, "
                        "COALESCE(alterado_em, data_emissao)) WHERE total > valor_pago"));
    Exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS ix_documento_saldo_entrega ON documento(tipo, data_entrega) "
        "WHERE total > valor_pago"));
    const QString temSaldo = QString::fromLatin1(kTemSaldo).arg(QLatin1String("d"));
    CriarResumoComGatilhos(
        {"documento_resumo", "resumo", QString::fromLatin1(kResumo),
         QStringLiteral("tipo, status, total, valor_pago"), Mover,
         QStringLiteral("INSERT INTO documento_resumo (tipo, status, quantidade, centavos, saldo_quantidade, "
                        "saldo_centavos) SELECT tipo, COALESCE(status, char(0)), COUNT(*), "
                        "SUM(CAST(ROUND(COALESCE(total, 0) * 100) AS INTEGER)), COALESCE(SUM(%1), 0), "
                        "COALESCE(SUM(CASE WHEN %1 THEN %2 END), 0) FROM documento d GROUP BY tipo, "
                        "COALESCE(status, char(0))")
             .arg(temSaldo, QString::fromLatin1(kFalta).arg(QLatin1String("d")))});
    CriarResumoEntrega();
    CriarResumoMes();
}

// Sem os três gatilhos (um banco de antes do resumo, ou uma tabela `documento` refeita, que leva os
// gatilhos com ela), o resumo é refeito do que há.
void TBanco::CriarResumoComGatilhos(const TResumoComGatilhos& r) {
    const QString tabela = QString::fromLatin1(r.Tabela);
    const QString g = QStringLiteral("tg_") + QString::fromLatin1(r.Gatilhos);
    const bool mantido = TabelaExiste(tabela) &&
                         ValorParaInteiro(Escalar(
                             QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                            "name IN ('%1_inclusao', '%1_exclusao', '%1_mudanca') AND "
                                            "tbl_name = 'documento'")
                                 .arg(g))) == 3;
    Exec(r.Criar);
    Exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_inclusao AFTER INSERT ON documento BEGIN ").arg(g) +
         r.Mover("NEW", 1) + QStringLiteral(" END"));
    Exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_exclusao AFTER DELETE ON documento BEGIN ").arg(g) +
         r.Mover("OLD", -1) + QStringLiteral(" END"));
    Exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_mudanca AFTER UPDATE OF %2 ON documento BEGIN ")
             .arg(g, r.ColunasMudanca) +
         r.Mover("OLD", -1) + r.Mover("NEW", 1) + QStringLiteral(" END"));
    if (mantido) return;
    Exec(QStringLiteral("DELETE FROM ") + tabela);
    Exec(r.Refazer);
}

void TBanco::CriarResumoEntrega() {
    const QString temSaldo = QString::fromLatin1(kTemSaldo).arg(QLatin1String("d"));
    CriarResumoComGatilhos(
        {"documento_resumo_entrega", "entrega", QString::fromLatin1(kResumoEntrega),
         QStringLiteral("tipo, status, total, valor_pago, data_entrega"), MoverEntrega,
         QStringLiteral(
             "INSERT INTO documento_resumo_entrega (status, data_entrega, quantidade, saldo_quantidade, "
             "saldo_centavos) SELECT status, COALESCE(data_entrega, ''), COUNT(*), COALESCE(SUM(%1), 0), "
             "COALESCE(SUM(CASE WHEN %1 THEN %2 END), 0) FROM documento d WHERE tipo = 'P' AND status IN "
             "%3 GROUP BY status, COALESCE(data_entrega, '')")
             .arg(temSaldo, QString::fromLatin1(kFalta).arg(QLatin1String("d")),
                  QString::fromUtf8(kEmAndamento))});
}

void TBanco::CriarResumoMes() {
    CriarResumoComGatilhos(
        {"documento_resumo_mes", "mes", QString::fromLatin1(kResumoMes),
         QStringLiteral("tipo, status, data_emissao, total, frete, custo_total, tarifa_total"), MoverMes,
         QStringLiteral(
             "INSERT INTO documento_resumo_mes (mes, quantidade, centavos, lucro) SELECT "
             "substr(d.data_emissao, 1, 7), COUNT(*), SUM(CAST(ROUND(COALESCE(d.total, 0) * 100) AS "
             "INTEGER)), SUM(%1) FROM documento d WHERE %2 GROUP BY 1")
             .arg(QString::fromLatin1(kLucro).arg(QLatin1String("d")),
                  QString::fromLatin1(kEntraNoMes).arg(QLatin1String("d")))});
}
