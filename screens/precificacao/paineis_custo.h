#pragma once

#include "core/custo.h"

#include <QRect>

#include <functional>

class QLineEdit;
class QWidget;
class TImportadorFatiador;
class TPainelParametros;
class TPainelResumo;

// Os três painéis de toda tela de preço (calculadora, produto e item), ligados de um jeito só: os
// parâmetros da peça com as listas do catálogo, o resumo do preço recalculado a cada mudança e a
// importação do fatiador, que preenche os parâmetros e o nome. A tela só posiciona o botão e a nota
// do fatiador e, se o preço dela não for o dos parâmetros, diz como calcular.
struct TPaineisCusto {
    // tela: a dona dos painéis; os parâmetros em (x, y) de paiParametros, o resumo em `resumo` de
    // paiResumo (unidades de 96 DPI), as listas do catálogo já carregadas.
    TPaineisCusto(QWidget* tela, QWidget* paiParametros, int x, int y, QWidget* paiResumo,
                  const QRect& resumo);
    // A importação do fatiador, depois de todos os campos da tela (o arquivo arrastado sobre qualquer
    // um deles também vale); nome recebe o nome do arquivo quando está vazio.
    TImportadorFatiador* LigarFatiador(QWidget* tela, QLineEdit* nome);

    // O resultado que o resumo mostra; sem ele, o custo dos parâmetros.
    void DefinirCalculo(std::function<TResultadoCusto()> calcular);
    void Recalcular();

    TPainelParametros* Params;
    TPainelResumo* Resumo;
    TImportadorFatiador* Importador = nullptr;

private:
    std::function<TResultadoCusto()> FCalcular;
};
