// Motor de custo e gravação/leitura de documentos num banco realista.
#include "core/custo.h"
#include "core/demonstracao.h"
#include "core/documento.h"
#include "data/banco.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_Calcular(benchmark::State& estado) {
    TParamsCusto p = {1, 50, 3, 110, 150, 0.95, 3500, 6000, 0.40, 15, 25, 2, 10, 100, 6, true};
    for (auto _ : estado) {
        // Both DoNotOptimize calls are needed: this one stops the compiler from precomputing the
        // result from known inputs, the other from discarding an unused result.
        benchmark::DoNotOptimize(p);
        TResultadoCusto r = Calcular(p);
        benchmark::DoNotOptimize(r);
        p.PesoG += 0.001; // como a cada tecla
    }
}
BENCHMARK(BM_Calcular);

// Salvar e carregar um documento de 30 itens num banco com 30.000 documentos.
void BM_SalvarCarregar30Itens(benchmark::State& estado) {
    // The library may call this function several times while choosing an iteration count; the
    // statics make the large database be generated only once per process. The folder is declared
    // first, so it outlives the database inside it.
    static QTemporaryDir pasta;
    static TBanco banco;
    static bool pronto = false;
    if (!pronto) {
        banco.Inicializar(pasta.filePath(QStringLiteral("bench.db")));
        Banco = &banco;
        TOpcoesDemonstracao op;
        op.Clientes = 2000;
        op.Documentos = 30000;
        GerarDemonstracao(*Banco, op);
        pronto = true;
    }
    Banco = &banco;
    TDocumento d = CarregarDocumento(*Banco, 1);
    // The item is copied first because assign replaces the element front() refers to.
    const TItemDoc modelo = d.Itens.front();
    d.Itens.assign(30, modelo);
    // With Id and Numero zeroed, the copy is saved apart from document 1. This save stays outside
    // the loop, so iterations rewrite the document in d.Id.
    d.Id = 0;
    d.Numero = 0;
    SalvarDocumento(*Banco, d);
    for (auto _ : estado) {
        d.Itens[0].P.Quantidade += 1;
        SalvarDocumento(*Banco, d);
        TDocumento lido = CarregarDocumento(*Banco, d.Id);
        benchmark::DoNotOptimize(lido);
    }
}
BENCHMARK(BM_SalvarCarregar30Itens)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
