// A agenda da fila de produção: 500 trabalhos em 10 impressoras (metade imprime sozinha), de 20 min a 30 h,
// com feriados e o expediente padrão, a partir de uma segunda às 9h30 (o teto é de 5 ms); e, com
// FILAVANTO_BENCH_BANCO apontando para um banco já gerado (a demonstração de 300.000 documentos), a fila
// montada dele inteira: a leitura dos pedidos em andamento, a agenda e as entregas.
#include "core/agenda.h"
#include "core/fila.h"
#include "data/banco.h"
#include "platform/relogio.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void BM_AgendarQuinhentos(benchmark::State& estado) {
    const int impressoras = 10, trabalhos = static_cast<int>(estado.range(0));
    TExpediente e = ExpedientePadrao();
    for (int m = 1; m <= 12; ++m)
        e.Feriados.push_back(QDate(2027, m, 15));
    std::vector<TFaixa> faixas(impressoras);
    for (int i = 0; i < impressoras; ++i) {
        faixas[static_cast<size_t>(i)].Impressora.Id = i + 1;
        faixas[static_cast<size_t>(i)].Impressora.Sozinha = i % 2 == 0;
    }
    std::vector<TTrabalho> lista(static_cast<size_t>(trabalhos));
    for (int t = 0; t < trabalhos; ++t) {
        TTrabalho& x = lista[static_cast<size_t>(t)];
        x.ImpressoraId = t % impressoras + 1;
        x.Horas = 0.33 + (t * 37 % 300) / 10.0; // 20 min a 30 h
        faixas[static_cast<size_t>(t % impressoras)].Trabalhos.push_back(t);
    }
    const QDateTime agora(QDate(2027, 1, 4), QTime(9, 30));
    for (auto _ : estado) {
        QString problema;
        auto h = Agendar(e, faixas, lista, agora, &problema);
        benchmark::DoNotOptimize(h);
        if (!problema.isEmpty()) estado.SkipWithError("expediente recusado");
    }
    estado.SetItemsProcessed(estado.iterations() * trabalhos);
}
BENCHMARK(BM_AgendarQuinhentos)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// `relida`: uma gravação antes de cada volta, como depois de uma mudança (a fila guardada não vale mais);
// sem ela, a fila guardada, como o painel, a produção e o editor a pedem enquanto nada muda.
void BM_MontarFilaDoBanco(benchmark::State& estado) {
    const bool relida = estado.range(0) != 0;
    const QString arquivo = qEnvironmentVariable("FILAVANTO_BENCH_BANCO");
    if (arquivo.isEmpty()) {
        estado.SkipWithError("sem FILAVANTO_BENCH_BANCO");
        return;
    }
    TBanco banco;
    banco.Inicializar(arquivo);
    banco.AguardarConferencia(); // a conferência das páginas do arquivo grande não corre junto da medida
    size_t trabalhos = 0;
    for (auto _ : estado) {
        if (relida) {
            estado.PauseTiming();
            banco.Exec(QStringLiteral("UPDATE fila_config SET pos_dias = pos_dias"));
            estado.ResumeTiming();
        }
        const TFila f = MontarFila(banco, QDateTime(QDate(2027, 1, 4), QTime(9, 30)));
        trabalhos = f.Trabalhos.size();
        benchmark::DoNotOptimize(f.Pedidos.data());
    }
    estado.counters["trabalhos"] = static_cast<double>(trabalhos);
}
BENCHMARK(BM_MontarFilaDoBanco)->ArgName("relida")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FixarFusoDoProcesso(); // como o programa: as horas da agenda são locais
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
