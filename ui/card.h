#pragma once

#include "ui/tema.h"

#include <QWidget>

// Painel branco arredondado que abriga outros controles.
class TCard : public QWidget {
    Q_OBJECT

public:
    explicit TCard(QWidget* pai = nullptr);

    TCor CorFundo() const { return FCorFundo; }
    void DefinirCorFundo(TCor cor); // também a cor própria do controle; repinta
    TCor CorBorda() const { return FCorBorda; }
    void DefinirCorBorda(TCor cor) { FCorBorda = cor; }
    int Raio() const { return FRaio; }
    void DefinirRaio(int raio) { FRaio = raio; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TCor FCorFundo = CorSuperficie;
    TCor FCorBorda = CorLinha;
    int FRaio;
};

// A cor que aparece em volta dos cantos arredondados de um controle: a do card que o contém,
// ou a do primeiro ancestral que pinta o próprio fundo; sem pai, a cor de fundo do programa.
TCor CorFundoPai(const QWidget* controle);
