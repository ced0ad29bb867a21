// Repete um corpus guardado no alvo de fuzzing, como teste comum: cada arquivo da pasta vai inteiro
// para LLVMFuzzerTestOneInput. Uma regra quebrada aborta o programa (o teste falha com o motivo);
// uma pasta vazia também falha, para que um corpus sumido não passe calado, e assim um corpus em que
// nenhuma entrada chega a uma regra do alvo (todas saem antes de conferir).
#include "tests/fuzz/alvo.h"

#include <QDir>
#include <QFile>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s PASTA_DO_CORPUS\n", argv[0]);
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[1]));
    const QStringList arquivos = pasta.entryList(QDir::Files, QDir::Name);
    if (arquivos.isEmpty()) {
        std::fprintf(stderr, "corpus vazio ou ausente: %s\n", argv[1]);
        return 1;
    }
    qsizetype conferidas = 0;
    for (const QString& nome : arquivos) {
        QFile f(pasta.filePath(nome));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "não abriu %s\n", qPrintable(f.fileName()));
            return 1;
        }
        const QByteArray dados = f.readAll();
        std::printf("%s (%lld bytes)", qPrintable(nome), static_cast<long long>(dados.size()));
        std::fflush(stdout);
        const long long antes = g_regrasConferidas;
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(dados.constData()),
                               static_cast<size_t>(dados.size()));
        const long long regras = g_regrasConferidas - antes;
        std::printf(": %lld regras\n", regras);
        if (regras > 0) ++conferidas;
    }
    std::printf("%lld entradas repetidas, %lld chegaram às regras do alvo\n",
                static_cast<long long>(arquivos.size()), static_cast<long long>(conferidas));
    if (conferidas == 0) {
        std::fprintf(stderr, "nenhuma entrada de %s chegou a uma regra do alvo\n", argv[1]);
        return 1;
    }
    return 0;
}
