/*
 * Serves rows from an id list held in memory, with a hash map from id to position built beside it.
 */
#include "ui/fonte_memoria.h"

#include <algorithm>

void TFonteEmMemoria::Ler(int inicio, int quantidade, TTrechoGrade& trecho) {
    for (int r = std::max(inicio, 0); r < std::min(inicio + quantidade, Quantidade()); ++r)
        Escrever(r, trecho);
}

int TFonteEmMemoria::Posicao(int id) {
    const auto p = FPosicao.find(id);
    return p == FPosicao.end() ? -1 : p->second;
}

void TFonteEmMemoria::DefinirIds(std::vector<int> ids) {
    FIds = std::move(ids);
    // For a repeated id, emplace keeps the first position.
    FPosicao.clear();
    for (size_t i = 0; i < FIds.size(); ++i)
        FPosicao.emplace(FIds[i], static_cast<int>(i));
}
