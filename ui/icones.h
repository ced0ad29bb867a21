#pragma once

#include <QString>

#include <span>

// As telas pedem ícones pelos códigos do mapa de caracteres "Segoe MDL2 Assets"; aqui a fonte
// de ícones é a "Material Icons". Esta é a única tabela que traduz um para o outro.
struct TIconeMapeado {
    char16_t Codigo;   // código que as telas usam
    char16_t Material; // glifo de mesmo sentido na Material Icons
    const char* Nome;  // nome do glifo na Material Icons, para conferência
};

std::span<const TIconeMapeado> TabelaIcones();

// Um glifo a partir do código, para as telas: Glifo(0xE721) é a lupa.
inline QString Glifo(char16_t codigo) {
    return QString(QChar(codigo));
}

// Troca cada código da tabela pelo glifo da Material Icons; o que não está na tabela fica como veio.
QString GlifoNaFonte(const QString& glifo);
