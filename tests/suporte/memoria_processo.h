#pragma once

#include <QtGlobal>

// Pico de memória residente do processo (Linux, /proc/self), para os testes que põem um teto na
// memória de uma operação: zera o pico, roda a operação e lê quanto ele subiu.

// VmHWM volta a ser o uso atual (escreve "5" em /proc/self/clear_refs); falso quando não dá.
bool ZerarPicoMemoria();
// VmHWM e VmRSS em KB; -1 quando não há como ler.
qint64 PicoMemoriaKb();
qint64 MemoriaAtualKb();
