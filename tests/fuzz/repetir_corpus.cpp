// Repete um corpus guardado no alvo de fuzzing, como teste comum: cada arquivo da pasta vai inteiro
// para LLVMFuzzerTestOneInput. Uma regra quebrada aborta o programa (o teste falha com o motivo);
// uma pasta vazia também falha, para que um corpus sumido não passe calado.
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
    for (const QString& nome : arquivos) {
        QFile f(pasta.filePath(nome));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "não abriu %s\n", qPrintable(f.fileName()));
            return 1;
        }
        const QByteArray dados = f.readAll();
        std::printf("%s (%lld bytes)\n", qPrintable(nome), static_cast<long long>(dados.size()));
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(dados.constData()),
                               static_cast<size_t>(dados.size()));
    }
    std::printf("%lld entradas repetidas\n", static_cast<long long>(arquivos.size()));
    return 0;
}
