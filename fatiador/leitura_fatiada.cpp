/*
 * Supplies the shared read failure and stateless helpers that estimate weight, find and add up
 * plates already read, and name formats.
 */
#include "fatiador/leitura_fatiada.h"

#include <cmath>
#include <numbers>

EArquivoFatiador::EArquivoFatiador()
    : EFilavanto(
          QStringLiteral("Este arquivo não traz peso nem tempo de impressão: fatie e exporte de novo.")) {}

double GramasDoComprimento(double metros, double diametroMm, double densidadeGCm3) {
    const double raio = diametroMm / 2;
    // Metres become mm, giving mm³; dividing by 1000 below gives cm³ to match the density: 1 m at
    // 1.75 mm and 1.24 g/cm³ is about 2.98 g.
    const double mm3 = metros * 1000 * std::numbers::pi * raio * raio;
    return mm3 / 1000 * densidadeGCm3;
}

// The result points into leitura.Placas, so it is valid only while that vector is alive and
// unmoved; among duplicate numbers the first wins.
const TPlacaFatiada* ProcurarPlaca(const TLeituraFatiador& leitura, int numero) {
    for (const TPlacaFatiada& p : leitura.Placas)
        if (p.Numero == numero) return &p;
    return nullptr;
}

TPlacaFatiada SomarPlacas(const std::vector<TPlacaFatiada>& placas) {
    TPlacaFatiada soma;
    soma.Numero = 0; // não é uma placa do arquivo
    for (const TPlacaFatiada& p : placas) {
        soma.Gramas += p.Gramas;
        soma.Horas += p.Horas;
        soma.Metros += p.Metros;
        soma.PesoEstimado = soma.PesoEstimado || p.PesoEstimado;
        soma.SemPeso = soma.SemPeso || p.SemPeso;
        // Appended in plate order, not merged: a filament used on two plates appears twice.
        soma.Filamentos.insert(soma.Filamentos.end(), p.Filamentos.begin(), p.Filamentos.end());
    }
    return soma;
}

QString NomeFormato(TFormatoFatiado f) {
    switch (f) {
    case ffGcode:
        return QStringLiteral("gcode");
    case ffGcodeBinario:
        return QStringLiteral("bgcode");
    case ff3mf:
        return QStringLiteral("3mf");
    }
    return {};
}
