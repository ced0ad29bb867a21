#pragma once

#include <QString>

// "filavanto --captura CHAVE ARQUIVO": a partida sem a guarda de cópia única, com a janela em
// 1360 × 860 e a tela da chave à vista, gravada em arquivo (PNG, ou BMP quando o nome termina em
// ".bmp"). Para as capturas do guia e as medições. A chave é o nome de uma página ("dashboard",
// "calculadora"...) ou uma das formas com ":" de tools/captura_*.h.
// Saída: 0 gravou, 1 falhou, 2 chave desconhecida (a razão vai para o stderr).
int CapturarJanela(const QString& chave, const QString& arquivo);
