#pragma once

#include "fatiador/leitura_fatiada.h"

#include <QString>

// Leitura do arquivo que o fatiador grava (G-code em texto, G-code binário, 3MF fatiado): peso,
// tempo e filamento de cada placa, para que ninguém redigite gramas e horas.

// Só arquivos comuns: uma fila ou um dispositivo com nome de G-code é recusado sem ser aberto.
TLeituraFatiador LerArquivoFatiador(const QString& caminho, const TOpcoesFatiador& opcoes = {});
