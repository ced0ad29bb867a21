// A página de um pedido grande: 30 itens, Pix estático com QR e um logo de 200 KB, arquivo gravado.
#include "core/documento.h"
#include "data/banco.h"
#include "output/documento_html.h"
#include "payments/recebimento.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_GerarDocumentoHtml30Itens(benchmark::State& estado) {
    // Pasta própria: nem o banco nem as páginas geradas vão para as pastas do usuário.
    QTemporaryDir pasta;
    qputenv("HOME", pasta.path().toUtf8());
    qputenv("LOCALAPPDATA", pasta.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", pasta.filePath(QStringLiteral("config")).toUtf8());
    TBanco banco;
    banco.Inicializar(pasta.filePath(QStringLiteral("bench.db")));
    Banco = &banco;

    // O conteúdo do logo não importa: ele só é lido e passado a Base64 a cada página.
    const QString logo = pasta.filePath(QStringLiteral("logo.png"));
    QByteArray bytes(200 * 1024, Qt::Uninitialized);
    QRandomGenerator gerador(42);
    for (char& b : bytes)
        b = static_cast<char>(gerador.bounded(256));
    QFile f(logo);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    banco.Exec(
        QStringLiteral("UPDATE empresa SET logo = :l, razao_social = 'Oficina Ltda', cidade = 'Campinas', "
                       "uf = 'SP' WHERE id = 1"),
        {logo});

    TRecebimento r;
    r.PixAtivo = true;
    r.PixTipo = QStringLiteral("E-mail");
    r.PixChave = QStringLiteral("loja@exemplo.com");
    r.PixNome = QStringLiteral("Oficina 3D");
    r.PixQRCode = true;
    r.DinheiroAtivo = true;
    SalvarRecebimento(*Banco, r);

    banco.Exec(QStringLiteral("INSERT INTO cliente (nome, telefone, cidade, uf) VALUES ('Maria Clara Souza', "
                              "'(11) 98765-4321', 'Campinas', 'SP')"));
    TDocumento d = NovoDocumento(*Banco, TipoPedido);
    d.ClienteId = static_cast<int>(banco.UltimoId());
    d.FormaPagamento = QStringLiteral("PIX");
    d.Observacao = QStringLiteral("Entrega na portaria.");
    for (int i = 1; i <= 30; ++i) {
        TItemDoc item;
        item.Descricao = QStringLiteral("Peça sob medida %1").arg(i);
        item.MaterialNome = QStringLiteral("PLA Preto");
        item.P = {
            double(i % 4 + 1), 35.0 + i, 2.5, 110, 150, 0.95, 3500, 6000, 0.40, 15, 25, 2, 10, 100, 6, true};
        d.Itens.push_back(item);
    }
    SalvarDocumento(*Banco, d);

    QString caminho;
    for (auto _ : estado) {
        caminho = GerarDocumentoHtml(*Banco, d.Id);
        benchmark::DoNotOptimize(caminho);
    }
    estado.counters["bytes_arquivo"] = static_cast<double>(QFileInfo(caminho).size());
    Banco = nullptr;
}
BENCHMARK(BM_GerarDocumentoHtml30Itens)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
