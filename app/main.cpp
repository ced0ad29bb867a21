#include "platform/memoria.h"
#include "platform/relogio.h"
#include "screens/partida.h"
#include "tools/captura.h"
#include "tools/galeria.h"
#include "ui/aplicacao.h"
#include "ui/fontes.h"
#include "update/instalacao.h"

#include <QTextStream>

// Só decide o modo: galeria de controles, captura da janela (as ferramentas, em tools/) ou a
// partida normal.
int main(int argc, char* argv[]) {
    FixarFusoDoProcesso(); // antes da linha de execução das fontes
    AjustarAlocador();
    // A configuração de fontes é lida enquanto o QApplication é criado, e vale antes da primeira fonte.
    TFontesDoProcesso fontes;
    TAplicacao app(argc, argv);
    fontes.Aplicar();
    const QStringList args = TAplicacao::arguments();
    QTextStream err(stderr);
    if (const qsizetype i = args.indexOf(QStringLiteral("--galeria")); i >= 0) {
        if (i + 1 >= args.size()) {
            err << QStringLiteral("uso: filavanto --galeria ARQUIVO.png\n");
            return 2;
        }
        return GerarGaleria(args.at(i + 1));
    }
    if (const qsizetype i = args.indexOf(QStringLiteral("--captura")); i >= 0) {
        const QString uso = QStringLiteral("uso: filavanto --captura CHAVE ARQUIVO.png [--tamanho LxA]\n");
        if (i + 2 >= args.size()) {
            err << uso;
            return 2;
        }
        QSize tamanho;
        if (const qsizetype t = args.indexOf(QStringLiteral("--tamanho")); t >= 0) {
            tamanho = t + 1 < args.size() ? LerTamanhoCaptura(args.at(t + 1)) : QSize();
            if (!tamanho.isValid()) {
                err << QStringLiteral("--tamanho pede LARGURAxALTURA a partir de 1180x720 (ex.: 1366x768).\n")
                    << uso;
                return 2;
            }
        }
        return CapturarJanela(args.at(i + 1), args.at(i + 2), tamanho);
    }
    // Aberto de novo pelo ajudante que instalou uma atualização: conta como foi.
    return ExecutarPrograma(app, AvisoInstalacao(args));
}
