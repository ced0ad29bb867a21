// O estoque de filamento num banco de demonstração grande (30.000 documentos;
// FILAVANTO_BENCH_DOCUMENTOS e FILAVANTO_BENCH_MESES mudam a quantidade e o período,
// FILAVANTO_BENCH_BANCO usa uma cópia de um banco já gerado, como o de 300.000 documentos): a
// mudança de status de um pedido de 30 itens (a chegada à produção, que tira o filamento de cada
// item, e o cancelamento, que devolve), a mesma chegada pela gravação do editor, a recarga da
// página de materiais com o estoque, o mínimo e a barra (com os mesmos comandos no shell do sqlite3),
// a lista do filamento acabando do painel e a previsão da pesagem a cada tecla.
#include "bench/tela_bench.h"
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/producao.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/relogio.h"
#include "screens/cadastros/pag_cadastros.h"
#include "ui/grade.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

QString ArquivoBanco;
std::unique_ptr<TPagMateriais> PaginaGlobal; // destruída antes da aplicação

// Um pedido novo, aguardando, com 30 itens dos materiais ativos (um a cada dez sem material).
int Pedido30Itens() {
    static std::vector<int> materiais;
    static int cliente = 0;
    if (materiais.empty()) {
        for (const TMaterialInfo& m : ListarMateriais(*Banco, true))
            materiais.push_back(m.Id);
        cliente =
            static_cast<int>(ValorParaInteiro(Banco->Escalar(QStringLiteral("SELECT MIN(id) FROM cliente"))));
    }
    TDocumento d = NovoDocumento(*Banco, TipoPedido);
    d.ClienteId = cliente;
    for (int k = 0; k < 30; ++k) {
        TItemDoc i;
        i.Descricao = QStringLiteral("Peça %1").arg(k);
        i.MaterialId = k % 10 == 9 ? 0 : materiais[size_t(k) % materiais.size()];
        i.P = NovoParams();
        i.P.PesoG = 20 + k;
        i.P.Quantidade = 1 + k % 3;
        i.P.TaxaFalhaPct = 5;
        i.P.Extras = 1;
        d.Itens.push_back(i);
    }
    SalvarDocumento(*Banco, d);
    return d.Id;
}

TPagMateriais& Pagina() {
    if (!PaginaGlobal) {
        PaginaGlobal.reset(TPagina::Criar<TPagMateriais>(nullptr));
        PaginaGlobal->resize(1110, 760);
        PaginaGlobal->show();
        QApplication::processEvents();
    }
    return *PaginaGlobal;
}

// A página de materiais relida e repintada: os materiais, a reserva dos pedidos que aguardam e o uso
// dos últimos 30 dias (uma consulta cada, pelos índices), a grade com o estoque e a barra.
void BM_AtualizarMateriais(benchmark::State& estado) {
    TPagMateriais& p = Pagina();
    for (auto _ : estado) {
        // Sem mudança no banco a página não relê nada; a medida é a da recarga inteira.
        estado.PauseTiming();
        TocarBanco();
        estado.ResumeTiming();
        p.Atualizar();
        p.Grade()->viewport()->repaint();
    }
    estado.counters["materiais"] = p.Grade()->Quantidade();
    estado.counters["movimentos"] = static_cast<double>(
        ValorParaInteiro(Banco->Escalar(QStringLiteral("SELECT COUNT(*) FROM estoque_movimento"))));
}
BENCHMARK(BM_AtualizarMateriais)->Unit(benchmark::kMillisecond);

// Os comandos da recarga da página, com os parâmetros já escritos, no shell do sqlite3.
void BM_MateriaisNoShell(benchmark::State& estado) {
    TPagMateriais& p = Pagina();
    QStringList comandos;
    TocarBanco();
    Banco->Rastrear([&comandos](const QString& sql) { comandos << sql + QLatin1Char(';'); });
    p.Atualizar();
    Banco->Rastrear({});
    const QString script = QStringLiteral(".timer on\n.output /dev/null\n") +
                           comandos.join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (auto _ : estado)
        estado.SetIterationTime(TempoNoShell(ArquivoBanco, script));
    estado.counters["comandos"] = static_cast<double>(comandos.size());
}
BENCHMARK(BM_MateriaisNoShell)->UseManualTime()->Unit(benchmark::kMillisecond);

// O card "Filamento acabando" do painel: os ativos abaixo do mínimo, com a cobertura.
void BM_FilamentoAcabando(benchmark::State& estado) {
    size_t n = 0;
    for (auto _ : estado)
        n = MateriaisAcabando(*Banco, Hoje()).size();
    estado.counters["acabando"] = static_cast<double>(n);
}
BENCHMARK(BM_FilamentoAcabando)->Unit(benchmark::kMillisecond);

// Uma tecla no peso da pesagem: a previsão refeita com as bobinas em uso do material que mais compra
// (num banco de anos, milhares de bobinas, quase todas já gastas).
void BM_PreverPesagem(benchmark::State& estado) {
    const int material = static_cast<int>(ValorParaInteiro(Banco->Escalar(QStringLiteral(
        "SELECT material_id FROM bobina GROUP BY material_id ORDER BY COUNT(*) DESC LIMIT 1"))));
    TPesagem p{material, 0, 1000, 0};
    for (auto _ : estado) {
        p.NaBalancaG += 1;
        benchmark::DoNotOptimize(PreverPesagem(*Banco, p));
    }
    estado.counters["bobinas"] = static_cast<double>(ValorParaInteiro(
        Banco->Escalar(QStringLiteral("SELECT COUNT(*) FROM bobina WHERE material_id = :m"), {material})));
}
BENCHMARK(BM_PreverPesagem)->Unit(benchmark::kMillisecond);

// As mudanças de status por último: cada uma cria pedidos e linhas do livro de hoje, que as medidas
// da página (o uso dos últimos 30 dias) não devem contar.

// A chegada à produção pelo serviço de status (a lista de pedidos e o filavanto-cli): o status e uma
// linha do livro por item, numa transação, gravada no disco como o programa grava.
void BM_EntrarEmProducao30Itens(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const int id = Pedido30Itens();
        estado.ResumeTiming();
        MudarStatusDocumento(*Banco, id, StatusEmProducao);
    }
}
BENCHMARK(BM_EntrarEmProducao30Itens)->Unit(benchmark::kMillisecond);

// O cancelamento de um pedido já produzido: cada item devolve o que tirou.
void BM_CancelarProduzido30Itens(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const int id = Pedido30Itens();
        MudarStatusDocumento(*Banco, id, StatusEmProducao);
        estado.ResumeTiming();
        MudarStatusDocumento(*Banco, id, StatusCancelado);
    }
}
BENCHMARK(BM_CancelarProduzido30Itens)->Unit(benchmark::kMillisecond);

// Uma mudança de status que não mexe no estoque (de produção para pronto): o piso da mudança.
void BM_ProntoDepoisDaProducao30Itens(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const int id = Pedido30Itens();
        MudarStatusDocumento(*Banco, id, StatusEmProducao);
        estado.ResumeTiming();
        MudarStatusDocumento(*Banco, id, StatusPronto);
    }
}
BENCHMARK(BM_ProntoDepoisDaProducao30Itens)->Unit(benchmark::kMillisecond);

// A mesma chegada pelo botão Salvar do editor: o documento e os 30 itens regravados, com o livro.
void BM_SalvarEmProducaoPeloEditor30Itens(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        TDocumento d = CarregarDocumento(*Banco, Pedido30Itens());
        d.Status = StatusEmProducao;
        estado.ResumeTiming();
        SalvarDocumento(*Banco, d);
    }
}
BENCHMARK(BM_SalvarEmProducaoPeloEditor30Itens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TTelaBench tela(argc, argv);
    // O banco de demonstração é alterado: pedidos novos de 30 itens.
    TBanco banco;
    ArquivoBanco = tela.AbrirBancoDemonstracao(banco);
    TTelaBench::Rodar(argc, argv);
    PaginaGlobal.reset();
    Banco = nullptr;
    return 0;
}
