#pragma once

#include <QString>

class TFrmPrincipal;

// Os diálogos do estoque de um material: "entrada:MAT" (entrada de filamento), "pesagem:MAT" (pesar
// bobina), "ajuste:MAT" (ajuste ou impressão que falhou) e "extrato:MAT", com MAT o id do material.
// Saída: 0 gravou, 1 falhou, 2 material desconhecido (a razão vai para o stderr).
bool EhChaveEstoque(const QString& chave);
int CapturarEstoque(TFrmPrincipal& janela, const QString& chave, const QString& arquivo);
