#pragma once

#include <QSize>
#include <QString>

// "filavanto --captura CHAVE ARQUIVO": a partida sem a guarda de cópia única, com a janela em
// 1360 × 860 e a tela da chave à vista, gravada em arquivo (PNG, ou BMP quando o nome termina em
// ".bmp"). Para as capturas do guia e as medições. A chave é o nome de uma página ("dashboard",
// "calculadora"...) ou uma das formas com ":" de tools/captura_*.h.
// `tamanho` (unidades de 96 DPI; vazio: 1360 × 860) mede a janela em qualquer tamanho a partir do mínimo
// do programa, 1180 × 720.
// Saída: 0 gravou, 1 falhou, 2 chave desconhecida ou tamanho abaixo do mínimo (a razão vai para o stderr).
int CapturarJanela(const QString& chave, const QString& arquivo, const QSize& tamanho = {});

// "1280x800" → 1280 × 800; inválido (outro formato, abaixo de 1180 × 720) → vazio.
QSize LerTamanhoCaptura(const QString& texto);
