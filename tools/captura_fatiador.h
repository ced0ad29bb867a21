#pragma once

#include <QString>

class TFrmPrincipal;

// Captura da calculadora logo depois de importar um G-code de exemplo (Bambu Studio, dois
// filamentos), com a nota do que foi preenchido à vista: "calculadora:fatiador".
// Saída: 0 gravou, 1 falhou.
int CapturarFatiador(TFrmPrincipal& janela, const QString& arquivo);

bool EhChaveFatiador(const QString& chave);
