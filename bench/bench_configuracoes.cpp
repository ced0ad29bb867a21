// Página de configurações e backup num banco de demonstração grande (30.000 documentos;
// FILAVANTO_BENCH_DOCUMENTOS muda a quantidade; FILAVANTO_BENCH_BANCO usa um banco já gerado): a
// recarga da página (as três leituras, o logotipo e os campos preenchidos), e o "filavanto-cli backup"
// contra o VACUUM INTO do shell do sqlite3 no mesmo arquivo, os dois como processos medidos de fora.
#include "bench/tela_bench.h"
#include "data/banco.h"
#include "platform/pastas.h"
#include "screens/configuracoes/pag_configuracoes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

QString ArquivoBanco;
QString PastaSaida;
// Destruída antes da aplicação (no fim do main), não como estática depois dela.
std::unique_ptr<TPagConfiguracoes> PaginaGlobal;

// Com um logotipo de 1200 × 600 guardado, como uma loja de verdade teria.
void PrepararLogo() {
    QImage logo(1200, 600, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    const QString arquivo = PastaDados() + QStringLiteral("/logo.png");
    logo.save(arquivo, "PNG");
    Banco->Exec(QStringLiteral("UPDATE empresa SET logo = :l WHERE id = 1"), {arquivo});
}

void BM_AtualizarConfiguracoes(benchmark::State& estado) {
    if (!PaginaGlobal) {
        PaginaGlobal.reset(TPagina::Criar<TPagConfiguracoes>(nullptr));
        PaginaGlobal->resize(1110, 760);
        PaginaGlobal->show();
        QApplication::processEvents();
    }
    for (auto _ : estado)
        PaginaGlobal->Atualizar();
}
BENCHMARK(BM_AtualizarConfiguracoes)->Unit(benchmark::kMillisecond);

// Tempo de parede de um processo, do início ao fim; um processo que falha interrompe a medida.
bool Rodar(benchmark::State& estado, const QString& programa, const QStringList& args) {
    QElapsedTimer t;
    QProcess p;
    t.start();
    p.start(programa, args);
    p.waitForFinished(-1);
    estado.SetIterationTime(t.nsecsElapsed() / 1e9);
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    const QByteArray erro = p.readAllStandardError();
    estado.SkipWithError(erro.constData());
    return false;
}

void BM_BackupCli(benchmark::State& estado) {
    const QString destino = PastaSaida + QStringLiteral("/backup-cli.db");
    for (auto _ : estado)
        if (!Rodar(estado, QStringLiteral(FILAVANTO_CLI),
                   {QStringLiteral("--banco"), ArquivoBanco, QStringLiteral("backup"), destino}))
            break;
    estado.counters["MiB"] = QFileInfo(destino).size() / 1048576.0;
}
BENCHMARK(BM_BackupCli)->UseManualTime()->Unit(benchmark::kMillisecond);

// O mesmo arquivo pelo shell do sqlite3; o destino é apagado antes (VACUUM INTO não sobrescreve).
void BM_VacuumIntoNoShell(benchmark::State& estado) {
    const QString destino = PastaSaida + QStringLiteral("/backup-shell.db");
    for (auto _ : estado) {
        QFile::remove(destino);
        if (!Rodar(estado, QStringLiteral("sqlite3"),
                   {ArquivoBanco, QStringLiteral("VACUUM INTO '%1'").arg(destino)}))
            break;
    }
}
BENCHMARK(BM_VacuumIntoNoShell)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TTelaBench tela(argc, argv);
    TBanco banco;
    ArquivoBanco = tela.AbrirBancoDemonstracao(banco);
    PastaSaida = tela.Arquivo(QStringLiteral("saida"));
    QDir().mkpath(PastaSaida);
    PrepararLogo();
    // O arquivo inteiro no disco, sem diário pendente: os dois lados copiam exatamente o mesmo.
    banco.Abrir(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    TTelaBench::Rodar(argc, argv);
    PaginaGlobal.reset();
    Banco = nullptr;
    return 0;
}
