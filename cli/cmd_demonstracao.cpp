/*
 * Fills a database that has no documents with generated data and reports how many records of each
 * kind were made. ComandoDemonstracao goes through its checks in order: number ranges first, which
 * need no database, then whether documents already exist, and only then GerarDemonstracao runs.
 * The counts go to stdout and the time to stderr.
 */
#include "cli/comandos.h"
#include "core/demonstracao.h"

#include <QElapsedTimer>

namespace {

int ComandoDemonstracao(TContextoCli& ctx) {
    TOpcoesDemonstracao op;
    // An option that is not given leaves the default that TOpcoesDemonstracao sets for that field.
    if (auto n = ctx.Args.Inteiro(QStringLiteral("--clientes"))) op.Clientes = *n;
    if (auto n = ctx.Args.Inteiro(QStringLiteral("--documentos"))) op.Documentos = *n;
    if (auto n = ctx.Args.Inteiro(QStringLiteral("--meses"))) op.Meses = *n;
    // A negative seed is accepted and wraps modulo 2^64, so -1 becomes 18446744073709551615.
    if (auto n = ctx.Args.Inteiro(QStringLiteral("--semente"))) op.Semente = static_cast<uint64_t>(*n);
    ctx.Args.Terminar();
    // Zero documents is allowed, but zero clients or zero months is not.
    if (op.Clientes < 1 || op.Documentos < 0 || op.Meses < 1)
        throw EUsoInvalido(QStringLiteral("Use ao menos 1 cliente, 1 mês e nenhum documento negativo."));
    TBanco& banco = ctx.Banco();
    if (BancoTemDocumentos(banco))
        throw EUsoInvalido(
            QStringLiteral("O banco já tem documentos; a demonstração só preenche um banco sem documentos."));
    // Started after the checks, so the time covers the generation and not the opening of the
    // database.
    QElapsedTimer relogio;
    relogio.start();
    const TResumoDemonstracao r = GerarDemonstracao(banco, op);
    ctx.Out
        << QStringLiteral(
               "clientes: %1\nmateriais: %2\nimpressoras: %3\nprodutos: %4\norcamentos: %5\npedidos: %6\n")
               .arg(r.Clientes)
               .arg(r.Materiais)
               .arg(r.Impressoras)
               .arg(r.Produtos)
               .arg(r.Orcamentos)
               .arg(r.Pedidos);
    // Kept out of stdout because it changes from run to run, even with the same seed.
    ctx.Err << QStringLiteral("tempo: %1 ms").arg(relogio.elapsed()) << Qt::endl;
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] demonstracao [opções]

Preenche um banco sem documentos com clientes, materiais, impressoras, produtos, orçamentos e pedidos
de demonstração e mostra quantos de cada; o tempo gasto vai para o stderr. Um banco que já tem
documentos é recusado (saída 2).

opções:
  --clientes N    quantos clientes (200; ao menos 1)
  --documentos N  quantos orçamentos e pedidos ao todo (3000)
  --meses N       quantos meses para trás vão as emissões (12; ao menos 1)
  --semente N     semente dos sorteios: a mesma semente dá os mesmos dados (20240601)
)";

const TRegistroComando registro("demonstracao", "preenche um banco sem documentos com dados de demonstração",
                                kAjuda, ComandoDemonstracao);

} // namespace
