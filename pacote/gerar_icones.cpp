// Gera os ícones do pacote com o mesmo desenho do ícone da janela: um PNG para cada tamanho pedido,
// em PASTA/hicolor/NxN/apps/ID.png, e o SVG escalável em PASTA/hicolor/scalable/apps/ID.svg.
// uso: filavanto_gerar_icones PASTA TAMANHO...
#include "ui/aplicacao.h"
#include "ui/icone_programa.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

// Writes one PNG per requested size and then a scalable SVG into an icon theme tree, stopping at
// the first problem. The gravar lambda creates the subfolder, hands the full path to the writer it
// was given and reports a failure on stderr. Sizes are checked one at a time inside the loop, so
// PNGs written before an invalid argument remain on disk. Text that is not a number converts to 0
// and is refused by the 16 to 1024 range. The exit code is 0 on success, 1 when writing fails and
// 2 for bad arguments.
int main(int argc, char** argv) {
    QTextStream err(stderr);
    if (argc < 3) {
        err << QStringLiteral("uso: filavanto_gerar_icones PASTA TAMANHO...") << Qt::endl;
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor"));
    const QString id = QString::fromLatin1(IdAreaDeTrabalho);
    auto gravar = [&](const QString& subpasta, const QString& nome, auto&& escrever) {
        if (!pasta.mkpath(subpasta) || !escrever(pasta.filePath(subpasta + QLatin1Char('/') + nome))) {
            err << QStringLiteral("Não foi possível gravar %1/%2").arg(subpasta, nome) << Qt::endl;
            return false;
        }
        return true;
    };
    for (int i = 2; i < argc; ++i) {
        const int lado = QByteArray(argv[i]).toInt();
        if (lado < 16 || lado > 1024) {
            err << QStringLiteral("Tamanho inválido: %1").arg(QString::fromLocal8Bit(argv[i])) << Qt::endl;
            return 2;
        }
        const QString subpasta = QStringLiteral("%1x%1/apps").arg(lado);
        if (!gravar(subpasta, id + QStringLiteral(".png"),
                    [lado](const QString& f) { return DesenharIconePrograma(lado).save(f, "PNG"); }))
            return 1;
    }
    const bool svg =
        gravar(QStringLiteral("scalable/apps"), id + QStringLiteral(".svg"), [](const QString& f) {
            QFile arquivo(f);
            return arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   arquivo.write(IconeProgramaSvg().toUtf8()) >= 0 && arquivo.flush();
        });
    return svg ? 0 : 1;
}
