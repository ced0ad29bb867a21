// Lista de orçamentos e editor de documento num banco de demonstração grande (30.000 documentos;
// FILAVANTO_BENCH_DOCUMENTOS muda a quantidade): a recarga da página (expiração + consulta +
// grade preenchida e pintada), os mesmos comandos no shell do sqlite3 para comparar, uma tecla da
// busca depois da espera e a abertura do editor num documento de 30 itens. FILAVANTO_BENCH_BANCO
// usa um banco já gerado em vez de gerar um.
#include "bench/tela_bench.h"
#include "core/documento.h"
#include "core/lista_documentos.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/relogio.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/documentos/pag_documentos.h"
#include "ui/edit_moderno.h"
#include "ui/grade.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

QString ArquivoBanco;
// Destruída antes da aplicação (no fim do main), não como estática depois dela.
std::unique_ptr<TPagOrcamentos> PaginaGlobal;

TPagOrcamentos& Pagina() {
    std::unique_ptr<TPagOrcamentos>& p = PaginaGlobal;
    if (!p) {
        p.reset(TPagina::Criar<TPagOrcamentos>(nullptr));
        p->resize(1110, 760);
        p->show();
        QApplication::processEvents();
    }
    return *p;
}

void BM_AtualizarOrcamentos(benchmark::State& estado) {
    TPagOrcamentos& p = Pagina();
    p.Busca()->setText(QString());
    p.Atualizar();
    for (auto _ : estado) {
        // Sem mudança no banco a página não relê nada; a medida é a da recarga inteira.
        estado.PauseTiming();
        TocarBanco();
        estado.ResumeTiming();
        p.Atualizar();
        p.Grade()->viewport()->repaint();
    }
    estado.counters["linhas"] = p.Grade()->Quantidade();
}
BENCHMARK(BM_AtualizarOrcamentos)->Unit(benchmark::kMillisecond);

// Os dois comandos da recarga (expiração e consulta, com os mesmos parâmetros) no shell do
// sqlite3; o tempo é a soma dos "Run Time" que o próprio shell mede, sem a partida do processo.
void BM_MesmosComandosNoShell(benchmark::State& estado) {
    const TFiltroDocumentos f{TipoOrcamento, 0, QString(), QString()};
    const QString expirar = SqlExpirarOrcamentos() + QLatin1Char(';');
    const QString script = QStringLiteral(".param set :hoje '%1'\n.param set :t 'O'\n.param set :b '%%'\n"
                                          ".param set :n -1\n.timer on\n.output /dev/null\n%2\n%3;\n")
                               .arg(Hoje().toString(Qt::ISODate), expirar, SqlListaDocumentos(f));
    for (auto _ : estado)
        estado.SetIterationTime(TempoNoShell(ArquivoBanco, script));
}
BENCHMARK(BM_MesmosComandosNoShell)->UseManualTime()->Unit(benchmark::kMillisecond);

// Uma tecla na busca, já depois da espera de 250 ms: a recarga e a grade repintada.
void BM_TeclaNaBusca(benchmark::State& estado) {
    TPagOrcamentos& p = Pagina();
    bool longa = false;
    for (auto _ : estado) {
        p.Busca()->setText(longa ? QStringLiteral("mar") : QStringLiteral("ma"));
        longa = !longa;
        p.Atualizar();
        p.Grade()->viewport()->repaint();
    }
    p.Busca()->setText(QString());
}
BENCHMARK(BM_TeclaNaBusca)->Unit(benchmark::kMillisecond);

void BM_AbrirEditor30Itens(benchmark::State& estado) {
    static int id = 0;
    if (id == 0) {
        TDocumento d = CarregarDocumento(*Banco, static_cast<int>(ValorParaInteiro(Banco->Escalar(
                                                     QStringLiteral("SELECT MIN(id) FROM documento")))));
        const TItemDoc modelo = d.Itens.front();
        d.Itens.assign(30, modelo);
        d.Id = 0;
        d.Numero = 0;
        SalvarDocumento(*Banco, d);
        id = d.Id;
    }
    for (auto _ : estado) {
        TDlgDocumento d;
        d.Preparar(id, {}, nullptr);
        benchmark::DoNotOptimize(d.grab()); // primeira pintura inteira
    }
}
BENCHMARK(BM_AbrirEditor30Itens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TTelaBench tela(argc, argv);
    // O banco de demonstração é alterado: expiração, documento de 30 itens.
    TBanco banco;
    ArquivoBanco = tela.AbrirBancoDemonstracao(banco);
    TTelaBench::Rodar(argc, argv);
    PaginaGlobal.reset();
    Banco = nullptr;
    return 0;
}
