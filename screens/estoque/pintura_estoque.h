#pragma once

#include "core/estoque.h"
#include "ui/tema.h"

#include <QRect>

class QPainter;

// O estoque desenhado nas listas (a página de materiais e o painel): o número em vermelho quando
// negativo e na cor de alerta abaixo do mínimo, e a barra do nível, cheia em duas vezes o mínimo.
TCor CorDoEstoque(const TEstoqueMaterial& e);
void PintarNumeroEstoque(QPainter& p, const QRect& r, const TEstoqueMaterial& e, int alinhamento);
void PintarBarraEstoque(QPainter& p, const QRect& r, const TEstoqueMaterial& e);
