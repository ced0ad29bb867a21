#include "platform/memoria.h"

#include <cstdlib> // define __GLIBC__ quando é o glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void AjustarAlocador() {
#if defined(__GLIBC__)
    // Fixar os dois limites também desliga o ajuste dinâmico do glibc, que os mudaria a cada bloco.
    constexpr int kBlocoDoSistema = 32 * 1024 * 1024; // abaixo disto (o máximo aceito), tudo vem do monte
    constexpr int kDevolverAcima = 128 * 1024 * 1024; // sobra livre no topo do monte que volta ao sistema
    mallopt(M_MMAP_THRESHOLD, kBlocoDoSistema);
    mallopt(M_TRIM_THRESHOLD, kDevolverAcima);
#endif
}
