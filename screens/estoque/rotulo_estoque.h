#pragma once

#include "core/estoque_documento.h"
#include "ui/rotulo.h"

// O aviso de estoque ao lado do peso, onde se decide: o estoque de cada material (em vermelho quando
// negativo) ou, quando este documento precisa de mais do que há, "Falta 180 g de PLA Preto" na cor de
// alerta. O item, o editor do documento e a calculadora usam; a conta é do núcleo.
class TRotuloEstoque : public TRotulo {
    Q_OBJECT

public:
    // Em (x, y) de pai, com a largura dada (unidades de 96 DPI); o texto que não cabe fica na dica.
    TRotuloEstoque(QWidget* pai, int x, int y, int largura);

    void Mostrar(const TAvisoEstoque& aviso);
    // Uma peça avulsa (a calculadora): `gramas` de um material, contra o estoque e as reservas.
    void ConferirMaterial(int materialId, double gramas);
    void ConferirDocumento(const TDocumento& doc);
    // O material de `item`, com ele no lugar do item `indice` do documento (−1: um item novo).
    void ConferirItem(const TDocumento& doc, int indice, const TItemDoc& item);

    TNivelAviso Nivel() const { return FNivel; }

private:
    TNivelAviso FNivel = TNivelAviso::naNenhum;
};
