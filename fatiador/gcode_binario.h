#pragma once

#include "fatiador/leitura_fatiada.h"

#include <QFile>

// G-code binário (.bgcode): lê só os blocos de metadados do começo, sem tocar nos de G-code.
TLeituraFatiador LerGcodeBinario(QFile& arquivo, const TOpcoesFatiador& opcoes);
