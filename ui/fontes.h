#pragma once

// As fontes que o processo enxerga, preparadas antes do primeiro QApplication: as fontes web
// (WOFF e WOFF2) ficam de fora. A Material Icons vem instalada em TTF e em WOFF2; sem a regra, o
// Qt podia escolher a WOFF2 e descomprimi-la (brotli) a cada partida, uns 7 ms. Nada muda nas
// fontes do sistema: a regra vale só para este processo. Sem efeito fora do Linux.
void PrepararFontesDoProcesso();
