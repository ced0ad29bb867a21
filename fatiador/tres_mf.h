#pragma once

#include "fatiador/leitura_fatiada.h"

#include <QFile>

// 3MF depois de fatiado (projeto ou .gcode.3mf): uma entrada por placa, de
// Metadata/slice_info.config e, onde faltar, do cabeçalho de Metadata/plate_N.gcode.
TLeituraFatiador Ler3mf(QFile& arquivo, const TOpcoesFatiador& opcoes);
