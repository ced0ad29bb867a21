#pragma once

#include "ui/grade.h"

#include <unordered_map>
#include <vector>

// Uma lista já montada na memória (a fila de produção, "A receber") lida pela grade aos trechos: com
// dezenas de milhares de linhas, só as que aparecem são escritas. A tela dá os ids na ordem das linhas e
// escreve cada linha; os dados não mudam por baixo da fonte (a tela troca a fonte quando relê).
class TFonteEmMemoria : public TFonteGrade {
public:
    int Quantidade() override { return static_cast<int>(FIds.size()); }
    void Ler(int inicio, int quantidade, TTrechoGrade& trecho) override;
    int Posicao(int id) override;
    bool Mudou() override { return false; }
    void Reler() override {}

protected:
    void DefinirIds(std::vector<int> ids);
    // A linha `linha` (a partir de 0), com o seu id, em `trecho`.
    virtual void Escrever(int linha, TTrechoGrade& trecho) = 0;

private:
    std::vector<int> FIds;
    std::unordered_map<int, int> FPosicao;
};
