// QR Code do código Pix de exemplo: o nosso codificador contra a libqrencode (nível M, modo 8 bits),
// medidos na mesma execução. "razao" = nosso / libqrencode (abaixo de 1, o nosso é mais rápido).
#include "payments/pix.h"
#include "payments/qrcode.h"

#include <qrencode.h>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

QString CodigoExemplo() {
    return GerarPayloadPix(QStringLiteral("123e4567-e89b-12d3-a456-426614174000"),
                           QStringLiteral("Oficina Impressões 3D"), QStringLiteral("Florianópolis"),
                           QStringLiteral("PED0012"), 150);
}

void CodificarLibqrencode(const QByteArray& dados) {
    QRcode* q = QRcode_encodeData(static_cast<int>(dados.size()),
                                  reinterpret_cast<const unsigned char*>(dados.constData()), 0, QR_ECLEVEL_M);
    if (!q) std::abort();
    benchmark::DoNotOptimize(q->data);
    QRcode_free(q);
}

void BM_QRNosso(benchmark::State& estado) {
    const QString texto = CodigoExemplo();
    for (auto _ : estado) {
        TQRMatriz m = GerarMatrizQR(texto);
        benchmark::DoNotOptimize(m.data());
    }
}
BENCHMARK(BM_QRNosso)->Unit(benchmark::kMicrosecond);

void BM_QRLibqrencode(benchmark::State& estado) {
    const QByteArray dados = CodigoExemplo().toUtf8();
    for (auto _ : estado)
        CodificarLibqrencode(dados);
}
BENCHMARK(BM_QRLibqrencode)->Unit(benchmark::kMicrosecond);

// Os dois alternados no mesmo laço, para que a razão não dependa de a máquina variar entre medidas.
void BM_QRRazao(benchmark::State& estado) {
    using Relogio = std::chrono::steady_clock;
    const QString texto = CodigoExemplo();
    const QByteArray dados = texto.toUtf8();
    Relogio::duration nosso{}, deles{};
    for (auto _ : estado) {
        const auto t0 = Relogio::now();
        TQRMatriz m = GerarMatrizQR(texto);
        benchmark::DoNotOptimize(m.data());
        const auto t1 = Relogio::now();
        CodificarLibqrencode(dados);
        const auto t2 = Relogio::now();
        nosso += t1 - t0;
        deles += t2 - t1;
    }
    estado.counters["razao"] =
        std::chrono::duration<double>(nosso).count() / std::chrono::duration<double>(deles).count();
}
BENCHMARK(BM_QRRazao)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
