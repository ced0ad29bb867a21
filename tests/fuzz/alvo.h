#pragma once

// Um alvo de fuzzing: a função que o libFuzzer chama com cada entrada. O próprio alvo confere as
// regras do que testa e, quando uma falha, escreve o motivo e aborta; no build comum, o mesmo alvo
// é chamado com cada arquivo do corpus guardado (repetir_corpus.cpp).

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho);

// Regra quebrada: motivo no stderr e abort (o libFuzzer guarda a entrada; a repetição falha).
[[noreturn]] inline void FalhaDoAlvo(const QString& motivo) {
    std::fprintf(stderr, "regra do alvo quebrada: %s\n", motivo.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

// Regras conferidas até aqui. A repetição do corpus conta as entradas que chegaram a alguma: um alvo
// que sai cedo com toda entrada (um campo que nunca é aceito) passaria sem conferir nada.
inline long long g_regrasConferidas = 0;

inline void Exigir(bool condicao, const QString& motivo) {
    ++g_regrasConferidas;
    if (!condicao) FalhaDoAlvo(motivo);
}

// Divide a entrada em campos: o libFuzzer muda bytes à vontade e os campos seguem a separação.
class TCampos {
public:
    TCampos(const uint8_t* dados, size_t tamanho)
        : FDados(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)) {}
    // Próximo campo até o separador (ou o fim), em bytes.
    QByteArray Proximo(char separador = '\x1f') {
        if (FPos > FDados.size()) return {};
        qsizetype fim = FDados.indexOf(separador, FPos);
        if (fim < 0) fim = FDados.size();
        const QByteArray campo = FDados.mid(FPos, fim - FPos);
        FPos = fim + 1;
        return campo;
    }
    QString Texto(char separador = '\x1f') { return QString::fromUtf8(Proximo(separador)); }
    const QByteArray& Tudo() const { return FDados; }

private:
    QByteArray FDados;
    qsizetype FPos = 0;
};
