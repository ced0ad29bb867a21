// Diálogos do item e do Pix, numa tela virtual (offscreen), sobre um banco temporário:
// tecla no peso até o resumo repintado, abrir o item com 200 produtos e abrir o Pix estático.
#include "bench/tela_bench.h"
#include "core/catalogo.h"
#include "core/documento.h"
#include "data/banco.h"
#include "payments/recebimento.h"
#include "screens/documentos/dlg_item.h"
#include "screens/pagamentos/dlg_pix.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "ui/edit_moderno.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// 200 produtos ativos, um material e uma impressora; a chave Pix do exemplo (código de 164 caracteres).
void Preencher(TBanco& b) {
    // The product INSERT below writes material 1 and printer 1 as literal ids, so these two rows
    // must exist first.
    b.Exec(QStringLiteral("INSERT INTO material (nome, tipo, preco_kg) VALUES ('PLA Preto', 'PLA', 110)"));
    b.Exec(
        QStringLiteral("INSERT INTO impressora (nome, potencia_w, valor, vida_util_h) VALUES ('Ender', 150, "
                       "1500, 5000)"));
    TTransacao t(b);
    // Names run from "Produto 000" to "Produto 199" and weights from 10 to 209. One transaction
    // holds all 200 inserts instead of committing each row.
    for (int i = 0; i < 200; ++i)
        b.Exec(QStringLiteral(
                   "INSERT INTO produto (nome, material_id, impressora_id, peso_g, tempo_h) VALUES (:n, "
                   "1, 1, :p, 2)"),
               {QStringLiteral("Produto %1").arg(i, 3, 10, QLatin1Char('0')), 10.0 + i});
    t.Confirmar();
    // Loading before changing keeps the stored values of fields not set here. The key, name and
    // city are part of the Pix code text, so editing them can break the 164-character check in
    // BM_AbrirPixEstatico.
    TRecebimento r = CarregarRecebimento(*Banco);
    r.PixAtivo = true;
    r.PixTipo = QStringLiteral("Chave aleatória");
    r.PixChave = QStringLiteral("123e4567-e89b-12d3-a456-426614174000");
    r.PixNome = QStringLiteral("Oficina Impressões 3D");
    r.PixCidade = QStringLiteral("Florianópolis");
    SalvarRecebimento(*Banco, r);
}

TItemDoc ItemNovo() {
    TItemDoc i;
    i.P = NovoParams();
    return i;
}

void BM_ItemTeclaNoPeso(benchmark::State& estado) {
    TDlgItem d;
    // The dialog is prepared, shown and painted before the state reaches TeclasNoPeso, which keeps
    // the cost of opening it out of the keystroke measurement.
    d.Preparar(ItemNovo(), true);
    d.show();
    QApplication::processEvents();
    TeclasNoPeso(estado, d.FParams->EdPeso, d.FResumo);
}
BENCHMARK(BM_ItemTeclaNoPeso)->Unit(benchmark::kMicrosecond);

void BM_AbrirItem200Produtos(benchmark::State& estado) {
    // Construction, Preparar, the first paint and destruction all fall inside the timed iteration.
    // grab() renders the dialog without a show().
    for (auto _ : estado) {
        TDlgItem d;
        d.Preparar(ItemNovo(), true);
        benchmark::DoNotOptimize(d.grab()); // primeira pintura inteira
    }
}
BENCHMARK(BM_AbrirItem200Produtos)->Unit(benchmark::kMillisecond);

void BM_AbrirPixEstatico(benchmark::State& estado) {
    TDocumento doc = NovoDocumento(*Banco, TipoPedido);
    doc.Numero = 12;
    TItemDoc i = ItemNovo();
    i.P.Extras = 150;
    doc.Itens = {i};
    const TRecebimento rec = CarregarRecebimento(*Banco);
    for (auto _ : estado) {
        TDlgPix d(doc, rec, 150);
        // SkipWithError does not leave the loop body, so the grab below still runs once before the
        // benchmark stops.
        if (d.Pix().Codigo.size() != 164) estado.SkipWithError("código diferente do exemplo");
        benchmark::DoNotOptimize(d.grab());
    }
}
BENCHMARK(BM_AbrirPixEstatico)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TTelaBench tela(argc, argv);
    TBanco banco;
    banco.Inicializar(tela.Arquivo(QStringLiteral("banco.db")));
    // Preencher and the benchmarks reach the database through the global pointer, so it is set
    // before them and cleared before the local object is destroyed.
    Banco = &banco;
    Preencher(banco);
    TTelaBench::Rodar(argc, argv);
    Banco = nullptr;
    return 0;
}
