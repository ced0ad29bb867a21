/*
 * Turns a text into a QR Code, printed as SVG or saved as a PNG image. ComandoQr settles the
 * format first, because the default margin and the use of --modulo depend on it, then builds the
 * matrix and hands it to one of the two outputs. PNG support depends on FILAVANTO_CLI_PNG at build
 * time.
 */
#include "cli/comandos.h"
#include "payments/qrcode.h"

#if FILAVANTO_CLI_PNG
#include <QImage>
#endif

namespace {

// Both ends of the range are allowed. The default passes through the same test, so it has to lie
// within the limits.
int LimiteInteiro(TArgs& args, const QString& nome, int padrao, int minimo, int maximo) {
    const int v = args.Inteiro(nome).value_or(padrao);
    if (v < minimo || v > maximo)
        throw EUsoInvalido(QStringLiteral("%1 deve ficar entre %2 e %3.").arg(nome).arg(minimo).arg(maximo));
    return v;
}

void GravarPng(const TQRMatriz& m, int borda, int modulo, const QString& arquivo) {
#if !FILAVANTO_CLI_PNG
    (void)m, (void)borda, (void)modulo, (void)arquivo;
    // Without the image module --png still parses normally and stops here, with exit code 1.
    throw EFilavanto(
        QStringLiteral("Este filavanto-cli foi compilado sem o módulo de imagens do Qt: use --svg."));
#else
    const int n = static_cast<int>(m.size());
    // The margin counts on both sides: 21 modules with a border of 4 and 8 pixels per module give
    // (21 + 8) * 8 = 232 pixels.
    const int lado = (n + 2 * borda) * modulo;
    QImage img(lado, lado, QImage::Format_Grayscale8);
    // White fills the margin and the light modules, so the loops paint only the dark ones.
    img.fill(255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (!m[y][x]) continue;
            for (int dy = 0; dy < modulo; ++dy) {
                // Each row is asked for by scanLine because QImage may pad rows, so they cannot be
                // treated as one continuous block. In this format a pixel is one byte.
                uchar* linha = img.scanLine((y + borda) * modulo + dy);
                std::fill_n(linha + (x + borda) * modulo, modulo, uchar(0));
            }
        }
    }
    if (!img.save(arquivo, "PNG"))
        throw EFilavanto(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
#endif
}

int ComandoQr(TContextoCli& ctx) {
    const bool svg = ctx.Args.Chave(QStringLiteral("--svg"));
    const std::optional<QString> png = ctx.Args.Opcao(QStringLiteral("--png"));
    if (svg && png) throw EUsoInvalido(QStringLiteral("Use --svg ou --png, não os dois."));
    const int borda = LimiteInteiro(ctx.Args, QStringLiteral("--borda"), png ? 4 : 2, 0, 100);
    const std::optional<int> modulo = ctx.Args.Inteiro(QStringLiteral("--modulo"));
    if (modulo && !png) throw EUsoInvalido(QStringLiteral("--modulo só vale com --png."));
    if (modulo && (*modulo < 1 || *modulo > 100))
        throw EUsoInvalido(QStringLiteral("--modulo deve ficar entre 1 e 100."));
    // Read after the options with values; otherwise, in "--borda 3 texto", the "3" would be taken
    // as the text.
    const QString texto = ctx.Args.Posicional(QStringLiteral("o texto do QR Code"));
    ctx.Args.Terminar();

    const TQRMatriz m = GerarMatrizQR(texto);
    if (png)
        GravarPng(m, borda, modulo.value_or(8), *png);
    else
        ctx.Out << MatrizParaSvg(m, borda) << Qt::endl;
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli qr TEXTO [--svg | --png ARQUIVO] [--borda N] [--modulo PX]

Gera o QR Code do texto: em SVG na saída padrão (o padrão) ou numa imagem PNG. Não abre o banco.

opções:
  --svg            SVG na saída padrão (o padrão)
  --png ARQUIVO    grava a imagem PNG em ARQUIVO
  --borda N        módulos de margem em volta, de 0 a 100 (2 no SVG, 4 no PNG)
  --modulo PX      pixels por módulo no PNG, de 1 a 100 (8)
)";

const TRegistroComando
    registro("qr", "QR Code de um texto: TEXTO [--svg | --png ARQUIVO] [--borda N] [--modulo PX]", kAjuda,
             ComandoQr);

} // namespace
