#pragma once

#include "ui/tema.h"

#include <QWidget>

#include <vector>

// Uma parte da barra de composição (material, energia, mão de obra...).
struct TSegmento {
    double Valor; // negativo conta como 0
    TCor Cor;
};

// Barra horizontal empilhada em cápsula que mostra de que é feito um preço.
class TBarraComposicao : public QWidget {
    Q_OBJECT

public:
    explicit TBarraComposicao(QWidget* pai = nullptr);

    void Definir(const std::vector<TSegmento>& segmentos); // substitui e repinta
    const std::vector<TSegmento>& Segmentos() const { return FSegmentos; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<TSegmento> FSegmentos;
};
