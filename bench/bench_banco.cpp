// Abertura do banco (existente e primeira execução) e migração de um banco antigo grande.
#include "data/banco.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QTemporaryDir& Pasta() {
    // Created on the first call and shared by the benchmarks; being static, it is removed with the
    // databases in it when the process ends.
    static QTemporaryDir pasta;
    return pasta;
}

// sqlite3_exec runs the statements in order and stops at the first that fails. The process aborts
// then, since timing a migration over half-filled tables would give a meaningless number.
void ExecutarSql(sqlite3* db, const char* sql) {
    char* erro = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
        fprintf(stderr, "%s\n", erro);
        sqlite3_free(erro);
        std::abort();
    }
}

// Banco antigo com 5.000 clientes, 20.000 pedidos e 60.000 itens.
void GerarLegado(const QString& arquivo) {
    sqlite3* db = nullptr;
    sqlite3_open(arquivo.toUtf8().constData(), &db);
    // Each recursive WITH counts from 1 to its limit, and the remainders spread the rows evenly: 4
    // orders for each of the 5,000 clients and 3 items for each of the 20,000 orders. Item 20000,
    // for instance, falls in order 1 + 20000 % 20000 = 1, and so do items 40000 and 60000. One
    // transaction around the inserts spares a commit per statement.
    ExecutarSql(db, R"(
CREATE TABLE estado (id INTEGER PRIMARY KEY, uf TEXT);
CREATE TABLE endereco (id INTEGER PRIMARY KEY, rua TEXT, numero TEXT, bairro TEXT, cep TEXT, cidade TEXT, estado_id INTEGER);
CREATE TABLE cliente (id INTEGER PRIMARY KEY, nome_cliente TEXT, cpf TEXT, telefone TEXT, endereco_id INTEGER);
CREATE TABLE produto (id INTEGER PRIMARY KEY, descricao TEXT, observacao TEXT, peso_gramas REAL, tempo_horas REAL, margem_lucro REAL, ativo INTEGER);
CREATE TABLE configuracao (custo_kwh REAL, porcentagem_lucro REAL, margem_erro REAL, custo_embalagem REAL, valor_filamento_kg REAL, potencia_watts REAL, valor_impressora REAL, vida_util_horas REAL, custo_manutencao REAL);
CREATE TABLE empresa (nome_empresa TEXT, nome_razao TEXT, cnpj TEXT, cidade TEXT, rua TEXT, numero TEXT, telefone TEXT, logo TEXT);
CREATE TABLE pedido (id INTEGER PRIMARY KEY, cliente_id INTEGER, data TEXT, observacao TEXT);
CREATE TABLE itempedido (id INTEGER PRIMARY KEY, pedido_id INTEGER, produto_id INTEGER, descricao TEXT, quantidade REAL, peso_gramas REAL, tempo_horas REAL, custo_total REAL, preco_venda REAL);
BEGIN;
INSERT INTO estado VALUES (1, 'SP'), (2, 'RJ');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
  INSERT INTO endereco SELECT i, 'Rua ' || i, i, 'Bairro', '01000-000', 'Cidade', 1 + i % 2 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
  INSERT INTO cliente SELECT i, 'Cliente número ' || i, '12345678909', '11987654321', i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
  INSERT INTO produto SELECT i, 'Produto ' || i, 'obs', 10 + i, 1 + i % 7, i % 3 * 50, 1 FROM n;
INSERT INTO configuracao VALUES (0.9, 100, 10, 5, 120, 150, 3500, 6000, 300);
INSERT INTO empresa VALUES ('Loja', 'Loja LTDA', '12345678000195', 'Campinas', 'Rua', '1', '1933334444', '');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
  INSERT INTO pedido SELECT i, 1 + i % 5000, date('2020-01-01', '+' || (i % 1500) || ' days'), 'pedido ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)
  INSERT INTO itempedido SELECT i, 1 + i % 20000, 1 + i % 200, 'Item ' || i, 1 + i % 4, 50, 3, 18.5, 37.25 FROM n;
COMMIT;
)");
    sqlite3_close(db);
}

void BM_InicializarExistente(benchmark::State& estado) {
    const QString arq = Pasta().filePath(QStringLiteral("existente.db"));
    {
        // Creates the database outside the timed loop and destroys this TBanco before the loop
        // starts, so the time is that of opening a file that already exists.
        TBanco b;
        b.Inicializar(arq);
    }
    for (auto _ : estado) {
        TBanco b;
        b.Inicializar(arq);
    }
}
BENCHMARK(BM_InicializarExistente)->Unit(benchmark::kMillisecond);

void BM_InicializarNovo(benchmark::State& estado) {
    int n = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        const QString arq = Pasta().filePath(QStringLiteral("novo%1.db").arg(n++));
        estado.ResumeTiming();
        // The destructor of b runs at the end of the iteration, with the clock going, so it is
        // part of the time.
        TBanco b;
        b.Inicializar(arq);
    }
}
BENCHMARK(BM_InicializarNovo)->Unit(benchmark::kMillisecond);

void BM_MigrarLegado(benchmark::State& estado) {
    const QString modelo = Pasta().filePath(QStringLiteral("legado-modelo.db"));
    GerarLegado(modelo);
    int n = 0;
    for (auto _ : estado) {
        // The copy stays out of the time. Each iteration needs its own, because Inicializar has
        // already changed the previous one: legado0.db, legado1.db, legado2.db.
        estado.PauseTiming();
        const QString arq = Pasta().filePath(QStringLiteral("legado%1.db").arg(n++));
        QFile::copy(modelo, arq);
        estado.ResumeTiming();
        TBanco b;
        b.Inicializar(arq);
    }
}
// The fixed count keeps the library from calling the function again with more iterations. A second
// call in the same process would run GerarLegado over the existing model and abort at its first
// CREATE TABLE.
BENCHMARK(BM_MigrarLegado)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
