#pragma once

#include "core/custo.h"
#include "ui/card.h"

#include <array>
#include <vector>

class TBarraComposicao;
class TRotulo;

// Cores das partes do preço, nesta ordem: material, energia, máquina, falhas, mão de obra,
// extras, lucro, impostos. As bolinhas das linhas e a barra usam as mesmas.
inline constexpr std::array<TCor, 8> CoresComposicao = {0x4F46E5, 0xF97316, 0x176FD4, 0xD92D2D,
                                                        0x6B41D9, 0x0D8D88, 0x039A4E, 0x98A2B3};

// Card com a composição do preço: barra, custo linha a linha, preço sugerido, total e margem real.
// O dono põe pai e tamanho, chama Construir e depois Exibir a cada recálculo.
class TPainelResumo : public TCard {
    Q_OBJECT

public:
    static constexpr int kLinhas = 9;

    explicit TPainelResumo(QWidget* pai = nullptr);

    void Construir(); // na largura atual do card
    void Exibir(const TResultadoCusto& r);

    // Para quem monta a tela ou a confere.
    TBarraComposicao* Barra() const { return FBarra; }
    TRotulo* Valor(int linha) const { return FValores.at(linha); } // 0 a 8, na ordem das linhas
    TRotulo* Preco() const { return FPreco; }
    TRotulo* Total() const { return FTotal; }
    TRotulo* RotTotal() const { return FRotTotal; }
    TRotulo* Margem() const { return FMargem; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TBarraComposicao* FBarra = nullptr;
    std::array<TRotulo*, kLinhas> FValores{};
    TRotulo* FPreco = nullptr;
    TRotulo* FTotal = nullptr;
    TRotulo* FMargem = nullptr;
    TRotulo* FRotTotal = nullptr;
    std::vector<int> FSeparadores; // y das linhas finas, em unidades de 96 DPI
};
