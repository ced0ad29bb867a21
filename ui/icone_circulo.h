#pragma once

#include "ui/tema.h"

#include <QWidget>

// Ladrilho colorido com um ícone (cabeçalhos de diálogo, avisos, números do painel).
// Não recebe mouse nem teclado; fora dos cantos arredondados aparece o pai.
class TIconeCirculo : public QWidget {
    Q_OBJECT

public:
    explicit TIconeCirculo(QWidget* pai = nullptr);

    // Valores simples: valem na próxima pintura.
    QString Glifo;
    TCor CorFundo = CorPrimariaSuave;
    TCor CorIcone = CorPrimaria;

protected:
    void paintEvent(QPaintEvent*) override;
};
