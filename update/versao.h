#pragma once

#include <QString>

// A versão em execução e a comparação de versões no formato "maior.menor.revisão.compilação".

// Versão do programa em execução, tirada dos campos de versão do próprio arquivo (aqui, a versão do
// projeto compilada no programa): "2.3.2".
QString VersaoAtual();

// "Filavanto/2.3.2 (Linux)": a versão em execução e o sistema, no agente de usuário da atualização.
QString AgenteUsuario();

// Texto da versão a partir dos quatro campos de versão do arquivo: "maior.menor", mais ".revisão" quando
// a revisão passa de 0; a compilação nunca entra. Vazio quando maior e menor são 0 (campos ilegíveis).
QString FormatarVersaoArquivo(int maior, int menor, int revisao, int compilacao);

// Negativo, 0 ou positivo conforme `a` é mais antiga, igual ou mais nova que `b`. Só as quatro primeiras
// partes contam; parte ausente ou que não é número inteiro vale 0 ("V2.4" é 0.4).
int CompararVersoes(const QString& a, const QString& b);
