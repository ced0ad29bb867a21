#pragma once

#include <QImage>
#include <QString>

// O ícone do programa: o cubo do logotipo num quadrado escuro de cantos arredondados. A janela, os
// PNG do pacote e o SVG escalável saem do mesmo desenho (as faces de FacesLogo e esta moldura).

// O ícone em lado × lado pixels, fundo transparente fora do quadrado.
QImage DesenharIconePrograma(int lado);

// O mesmo ícone como SVG com viewBox de lado × lado: nas mesmas medidas, o PNG de `lado` px.
QString IconeProgramaSvg(int lado = 512);
