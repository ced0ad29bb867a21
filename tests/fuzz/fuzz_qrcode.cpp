// Codificador de QR Code (payments/qrcode.h) com quaisquer bytes: o símbolo tem o tamanho da versão,
// a versão é a menor em que os dados cabem (nível M, modo byte) e o zbar, lendo a imagem aqui mesmo,
// devolve exatamente os mesmos bytes.
#include "payments/qrcode.h"
#include "tests/fuzz/alvo.h"

#include <QList>

#include <vector>
#include <zbar.h>

namespace {

using namespace zbar; // o cabeçalho do zbar, em C++, põe a API C nesse espaço de nomes

// Capacidade em bytes de cada versão no nível M, modo byte (tabela da norma do QR Code).
constexpr int kCapacidadeM[41] = {0,    14,   26,   42,   62,   84,   106,  122,  152,  180,  213,
                                  251,  287,  331,  362,  412,  450,  504,  560,  624,  666,  711,
                                  779,  857,  911,  997,  1059, 1125, 1190, 1264, 1370, 1452, 1538,
                                  1628, 1722, 1809, 1911, 1989, 2099, 2213, 2331};

// O que o zbar lê do símbolo desenhado com `px` pixels por módulo e 4 módulos de margem.
QList<QByteArray> LerComZbar(const TQRMatriz& m, int px) {
    static zbar_image_scanner_t* leitor = [] {
        zbar_image_scanner_t* s = zbar_image_scanner_create();
        zbar_image_scanner_set_config(s, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
        zbar_image_scanner_set_config(s, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
        // os bytes como estão, sem o zbar adivinhar a codificação do texto
        zbar_image_scanner_set_config(s, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
        return s;
    }();
    const int n = static_cast<int>(m.size());
    const int lado = (n + 8) * px;
    std::vector<unsigned char> pixels(static_cast<size_t>(lado) * lado, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (m[y][x])
                for (int dy = 0; dy < px; ++dy)
                    for (int dx = 0; dx < px; ++dx)
                        pixels[static_cast<size_t>((y + 4) * px + dy) * lado + (x + 4) * px + dx] = 0;
    zbar_image_t* imagem = zbar_image_create();
    zbar_image_set_format(imagem, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(imagem, lado, lado);
    zbar_image_set_data(imagem, pixels.data(), pixels.size(), nullptr);
    zbar_scan_image(leitor, imagem);
    QList<QByteArray> lidos;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(imagem); s; s = zbar_symbol_next(s))
        lidos.append(
            QByteArray(zbar_symbol_get_data(s), static_cast<qsizetype>(zbar_symbol_get_data_length(s))));
    zbar_image_destroy(imagem);
    return lidos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    TGerador g;
    try {
        const TQRMatriz& m = g.Gerar(bytes);
        Exigir(bytes.size() <= kCapacidadeM[40], QStringLiteral("%1 bytes aceitos").arg(bytes.size()));
        const int v = g.Versao();
        Exigir(v >= 1 && v <= 40, QStringLiteral("versão %1").arg(v));
        Exigir(static_cast<int>(m.size()) == 17 + 4 * v && g.Tamanho() == 17 + 4 * v,
               QStringLiteral("versão %1 com %2 módulos").arg(v).arg(m.size()));
        for (const auto& linha : m)
            Exigir(linha.size() == m.size(), QStringLiteral("símbolo não quadrado"));
        Exigir(bytes.size() <= kCapacidadeM[v] && (v == 1 || bytes.size() > kCapacidadeM[v - 1]),
               QStringLiteral("%1 bytes na versão %2 (não é a menor em que cabem)").arg(bytes.size()).arg(v));
        const QList<QByteArray> lidos = LerComZbar(m, v > 20 ? 2 : 3);
        Exigir(
            lidos == QList<QByteArray>{bytes},
            QStringLiteral("o zbar leu %1 símbolo(s), o primeiro com %2 bytes, em vez dos %3 bytes gravados")
                .arg(lidos.size())
                .arg(lidos.isEmpty() ? -1 : lidos.first().size())
                .arg(bytes.size()));
    } catch (const EQRCode&) {
        Exigir(bytes.size() > kCapacidadeM[40], QStringLiteral("%1 bytes recusados").arg(bytes.size()));
    }
    return 0;
}
