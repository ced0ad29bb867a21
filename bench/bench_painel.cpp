// Janela principal num banco de demonstração grande (30.000 documentos e 2.000 clientes num ano;
// FILAVANTO_BENCH_DOCUMENTOS e FILAVANTO_BENCH_MESES mudam a quantidade e o período,
// FILAVANTO_BENCH_BANCO usa uma cópia de um banco já gerado): a recarga do painel e da página de clientes com
// os mesmos comandos no shell do sqlite3 (e, no painel, também as formas por strftime, que não usam índice),
// a troca de página pelo menu, uma tecla na calculadora até o resumo repintado e a partida do programa até a
// primeira janela pintada (no banco grande e num vazio), alternada com a de um programa Qt mínimo à parte
// (janela_minima), e a partida até a lista de pedidos pintada.
#include "bench/tela_bench.h"
#include "core/canais.h"
#include "core/catalogo.h"
#include "core/cobrar.h"
#include "core/demonstracao.h"
#include "core/documento.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/frm_principal.h"
#include "screens/precificacao/pag_calculadora.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "ui/edit_moderno.h"
#include "ui/grade.h"
#include "ui/pagina_lista.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

QString PastaDadosBench; // o LOCALAPPDATA da medição: o programa acha o banco ali
QString ArquivoBanco;
std::unique_ptr<TFrmPrincipal> JanelaGlobal; // destruída antes da aplicação

TFrmPrincipal& Janela() {
    if (!JanelaGlobal) {
        JanelaGlobal = std::make_unique<TFrmPrincipal>();
        JanelaGlobal->resize(1360, 860);
        JanelaGlobal->show();
        QApplication::processEvents();
    }
    return *JanelaGlobal;
}

// Os comandos que a página roda ao recarregar, com os parâmetros já escritos, num script do shell.
QString ScriptDaRecarga(TPagina* pagina) {
    QStringList comandos;
    TocarBanco(); // sem mudança, uma lista não rodaria comando nenhum
    Banco->Rastrear([&comandos](const QString& sql) { comandos << sql + QLatin1Char(';'); });
    pagina->Atualizar();
    Banco->Rastrear({});
    return QStringLiteral(".timer on\n.output /dev/null\n") + comandos.join(QLatin1Char('\n')) +
           QLatin1Char('\n');
}

void RecargaNoShell(benchmark::State& estado, const QString& pagina) {
    TFrmPrincipal& j = Janela();
    j.AbrirPagina(pagina);
    const QString script = ScriptDaRecarga(j.Pagina(pagina));
    for (auto _ : estado)
        estado.SetIterationTime(TempoNoShell(ArquivoBanco, script));
}

void Recarga(benchmark::State& estado, const QString& pagina) {
    TFrmPrincipal& j = Janela();
    j.AbrirPagina(pagina);
    TPagina* p = j.Pagina(pagina);
    for (auto _ : estado) {
        // As listas não releem um banco sem mudança; a medida é a da recarga inteira.
        estado.PauseTiming();
        TocarBanco();
        estado.ResumeTiming();
        p->Atualizar();
        p->repaint();
    }
}

void BM_AtualizarPainel(benchmark::State& estado) {
    Recarga(estado, QStringLiteral("dashboard"));
}
BENCHMARK(BM_AtualizarPainel)->Unit(benchmark::kMillisecond);

void BM_PainelNoShell(benchmark::State& estado) {
    RecargaNoShell(estado, QStringLiteral("dashboard"));
}
BENCHMARK(BM_PainelNoShell)->UseManualTime()->Unit(benchmark::kMillisecond);

// Os números do painel na forma por strftime e 'now' (cada linha lida e convertida), para mostrar
// o que as faixas de datas e os índices pouparam.
void BM_PainelPorStrftimeNoShell(benchmark::State& estado) {
    const QString script = QStringLiteral(
        ".timer on\n.output /dev/null\n"
        "SELECT COALESCE(SUM(total), 0) FROM documento WHERE tipo = 'P' AND status <> 'Cancelado' AND "
        "strftime('%Y-%m', data_emissao) = strftime('%Y-%m', 'now', 'localtime');\n"
        "SELECT COALESCE(SUM(total), 0) FROM documento WHERE tipo = 'P' AND status <> 'Cancelado' AND "
        "strftime('%Y-%m', data_emissao) = strftime('%Y-%m', 'now', 'localtime', 'start of month', "
        "'-1 month');\n"
        "SELECT COALESCE(SUM(total - frete - custo_total), 0) FROM documento WHERE tipo = 'P' AND status <> "
        "'Cancelado' AND strftime('%Y-%m', data_emissao) = strftime('%Y-%m', 'now', 'localtime');\n"
        "SELECT COUNT(*) FROM documento WHERE tipo = 'P' AND status IN ('Aguardando', 'Em produção', "
        "'Pós-processamento', 'Pronto');\n"
        "SELECT COUNT(*) FROM documento WHERE tipo = 'P' AND status IN ('Aguardando', 'Em produção', "
        "'Pós-processamento', 'Pronto') AND data_entrega <> '' AND data_entrega < date('now', 'localtime');\n"
        "SELECT COUNT(*), COALESCE(SUM(total), 0) FROM documento WHERE tipo = 'O' AND status IN ('Rascunho', "
        "'Enviado', 'Aprovado');\n"
        "SELECT COALESCE(SUM(total - valor_pago), 0) FROM documento WHERE tipo = 'P' AND status <> "
        "'Cancelado' AND total > valor_pago;\n"
        "SELECT strftime('%Y-%m', data_emissao) AS mes, SUM(total) FROM documento WHERE tipo = 'P' AND "
        "status <> 'Cancelado' AND data_emissao >= date('now', 'localtime', 'start of month', '-5 months') "
        "GROUP BY mes;\n");
    for (auto _ : estado)
        estado.SetIterationTime(TempoNoShell(ArquivoBanco, script));
}
BENCHMARK(BM_PainelPorStrftimeNoShell)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AtualizarClientes(benchmark::State& estado) {
    Recarga(estado, QStringLiteral("clientes"));
}
BENCHMARK(BM_AtualizarClientes)->Unit(benchmark::kMillisecond);

void BM_ClientesNoShell(benchmark::State& estado) {
    RecargaNoShell(estado, QStringLiteral("clientes"));
}
BENCHMARK(BM_ClientesNoShell)->UseManualTime()->Unit(benchmark::kMillisecond);

const QStringList& PaginasDoMenu() {
    static const QStringList paginas = {QStringLiteral("dashboard"),  QStringLiteral("calculadora"),
                                        QStringLiteral("orcamentos"), QStringLiteral("pedidos"),
                                        QStringLiteral("clientes"),   QStringLiteral("produtos"),
                                        QStringLiteral("materiais"),  QStringLiteral("impressoras"),
                                        QStringLiteral("producao"),   QStringLiteral("cobrar")};
    return paginas;
}

// Um clique no menu: a página aparece atualizada e a janela inteira é repintada. Com `gravar`, o
// banco muda enquanto outra página está aberta (um documento salvo ali), e as listas releem tudo.
void MedirTroca(benchmark::State& estado, bool gravar) {
    TFrmPrincipal& j = Janela();
    const QString destino = PaginasDoMenu().at(estado.range(0));
    j.AbrirPagina(destino); // a primeira visita constrói a página; a medida é das seguintes
    const QString origem = destino == PaginasDoMenu().at(0) ? PaginasDoMenu().at(1) : PaginasDoMenu().at(0);
    for (auto _ : estado) {
        estado.PauseTiming();
        j.AbrirPagina(origem);
        if (gravar) TocarBanco();
        j.repaint();
        estado.ResumeTiming();
        j.AbrirPagina(destino);
        j.repaint();
    }
    estado.SetLabel(destino.toStdString());
}

void BM_TrocaDePagina(benchmark::State& estado) {
    MedirTroca(estado, false);
}
BENCHMARK(BM_TrocaDePagina)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_TrocaDepoisDeGravar(benchmark::State& estado) {
    MedirTroca(estado, true);
}
BENCHMARK(BM_TrocaDepoisDeGravar)->DenseRange(2, 5)->DenseRange(8, 9)->Unit(benchmark::kMillisecond);

void BM_TeclaNaCalculadora(benchmark::State& estado) {
    TFrmPrincipal& j = Janela();
    j.AbrirPagina(QStringLiteral("calculadora"));
    auto* calc = static_cast<TPagCalculadora*>(j.Pagina(QStringLiteral("calculadora")));
    TeclasNoPeso(estado, calc->FParams->EdPeso, calc->FResumo);
}
BENCHMARK(BM_TeclaNaCalculadora)->Unit(benchmark::kMicrosecond);

// O que o card "Preço por canal" refaz a cada tecla: o preço de uma peça de 50 g e 3 h pelos sete
// canais ativos, resolvido faixa a faixa (as tabelas lidas uma vez, como na página).
void BM_PrecoPorCanal(benchmark::State& estado) {
    Janela();
    const std::vector<TTabelaCanal> tabelas = TabelasDosCanais(*Banco, QDate(2026, 11, 15));
    TParamsCusto p = ParamsPadrao(*Banco);
    p.PesoG = 50, p.TempoH = 3, p.PrecoKg = 130, p.PotenciaW = 150, p.ValorImpressora = 3500,
    p.VidaUtilH = 6000;
    p.ManutencaoH = 0.40, p.Arredondar = true;
    double soma = 0;
    for (auto _ : estado) {
        for (const TTabelaCanal& t : tabelas)
            soma += PrecoNoCanal(p, t, 0).Resultado.PrecoUnit;
        p.PesoG += 0.1; // cada volta uma peça um pouco diferente, como a tecla
        benchmark::DoNotOptimize(soma);
    }
    estado.counters["canais"] = static_cast<double>(tabelas.size());
}
BENCHMARK(BM_PrecoPorCanal)->Unit(benchmark::kMicrosecond);

// A lista inteira de "A receber e a responder" lida do banco, sem a grade: a parte da página que
// depende do tamanho do arquivo.
void BM_ListarACobrar(benchmark::State& estado) {
    size_t linhas = 0;
    for (auto _ : estado)
        linhas = ListarACobrar(*Banco, Hoje(), CarregarConfigLembrete(*Banco).DiasOrcamento).size();
    estado.counters["linhas"] = static_cast<double>(linhas);
}
BENCHMARK(BM_ListarACobrar)->Unit(benchmark::kMillisecond);

// Uma tecla na busca de "A receber", já depois da espera de 250 ms: o filtro e a grade repintada.
void BM_TeclaNaBuscaACobrar(benchmark::State& estado) {
    TFrmPrincipal& j = Janela();
    j.AbrirPagina(QStringLiteral("cobrar"));
    auto* p = static_cast<TPaginaLista*>(j.Pagina(QStringLiteral("cobrar")));
    bool longa = false;
    for (auto _ : estado) {
        p->Busca()->setText(longa ? QStringLiteral("mar") : QStringLiteral("ma"));
        longa = !longa;
        p->Atualizar();
        p->Grade()->viewport()->repaint();
    }
    p->Busca()->setText(QString());
    p->Atualizar();
}
BENCHMARK(BM_TeclaNaBuscaACobrar)->Unit(benchmark::kMillisecond);

// Partida em processo novo até a janela pintada e gravada: o programa (banco aberto e conferido,
// menu com os contadores, painel) e uma janela Qt vazia do mesmo tamanho, com o mesmo fim. As duas
// gravam BMP: o PNG mediria a compressão de imagens diferentes, não a partida.
double TempoDoProcesso(const QString& programa, const QStringList& argumentos, const QString& pasta) {
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    amb.insert(QStringLiteral("LOCALAPPDATA"), pasta);
    p.setProcessEnvironment(amb);
    QElapsedTimer t;
    t.start();
    p.start(programa, argumentos);
    p.waitForFinished(-1);
    const double segundos = static_cast<double>(t.nsecsElapsed()) / 1e9;
    if (p.exitCode() != 0) throw std::runtime_error(p.readAllStandardError().toStdString());
    return segundos;
}

// O programa até o painel pintado e a janela mínima (outro executável, só Qt), alternados na mesma
// volta: o tempo é o do programa; a janela mínima e a razão vão nos contadores. Com `vazio`, num
// banco sem nada (criado na primeira volta, fora da medida).
void MedirPartida(benchmark::State& estado, const QString& pasta) {
    const QString programa = QStringLiteral(FILAVANTO_PROGRAMA);
    const QString bmp = pasta + QStringLiteral("/partida.bmp");
    const QStringList captura{QStringLiteral("--captura"), QStringLiteral("dashboard"), bmp};
    TempoDoProcesso(programa, captura, pasta); // o banco aberto (ou criado) uma vez antes
    double programaS = 0, minimaS = 0;
    for (auto _ : estado) {
        const double p = TempoDoProcesso(programa, captura, pasta);
        minimaS += TempoDoProcesso(QStringLiteral(FILAVANTO_JANELA_MINIMA),
                                   {pasta + QStringLiteral("/minima.bmp")}, pasta);
        programaS += p;
        estado.SetIterationTime(p);
    }
    const double n = static_cast<double>(estado.iterations());
    estado.counters["janela_minima_ms"] = minimaS / n * 1000;
    estado.counters["razao"] = programaS / std::max(minimaS, 1e-9);
}

void BM_PartidaDoPrograma(benchmark::State& estado) {
    MedirPartida(estado, PastaDadosBench);
}
BENCHMARK(BM_PartidaDoPrograma)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PartidaBancoVazio(benchmark::State& estado) {
    const QString pasta = PastaDadosBench + QStringLiteral("/vazio");
    QDir().mkpath(pasta);
    MedirPartida(estado, pasta);
}
BENCHMARK(BM_PartidaBancoVazio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Até a lista de pedidos pintada, num processo novo.
void BM_PartidaNosPedidos(benchmark::State& estado) {
    const QString bmp = PastaDadosBench + QStringLiteral("/pedidos.bmp");
    for (auto _ : estado)
        estado.SetIterationTime(TempoDoProcesso(QStringLiteral(FILAVANTO_PROGRAMA),
                                                {QStringLiteral("--captura"), QStringLiteral("pedidos"), bmp},
                                                PastaDadosBench));
}
BENCHMARK(BM_PartidaNosPedidos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    TTelaBench tela(argc, argv);
    PastaDadosBench = qEnvironmentVariable("LOCALAPPDATA");
    TBanco banco;
    // FILAVANTO_BENCH_BANCO: uma cópia dele (a página de orçamentos expira os vencidos).
    ArquivoBanco = tela.AbrirBancoDemonstracao(banco);
    banco.Abrir(
        QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); // o shell e o programa leem o mesmo arquivo
    TTelaBench::Rodar(argc, argv);
    JanelaGlobal.reset();
    Banco = nullptr;
    return 0;
}
