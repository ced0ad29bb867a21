#pragma once

#include "platform/erro.h"

#include <QString>

#include <vector>

// O que se lê de um arquivo de fatiador, qualquer que seja o formato: as placas com peso, tempo e
// filamentos, os limites de leitura e a falha. Os leitores de cada formato e quem os escolhe usam
// estes tipos.

// Um filamento (multimaterial): gramas sempre; tipo e cor só quando o arquivo traz.
struct TFilamentoFatiado {
    double Gramas = 0;
    double Metros = 0;
    QString Tipo;
    QString Cor; // "#RRGGBB"
};

struct TPlacaFatiada {
    int Numero = 1;
    double Gramas = 0;
    double Horas = 0;
    double Metros = 0;
    bool PesoEstimado = false; // o arquivo só trazia comprimento: peso pela densidade e diâmetro
    bool SemPeso = false;      // o arquivo só traz o tempo (Gramas 0, nenhum filamento)
    std::vector<TFilamentoFatiado> Filamentos;
};

enum TFormatoFatiado { ffGcode, ffGcodeBinario, ff3mf };

struct TLeituraFatiador {
    TFormatoFatiado Formato = ffGcode;
    QString Fatiador; // vazio quando o arquivo não diz
    QString Versao;
    std::vector<TPlacaFatiada> Placas; // ao menos uma
};

// Para estimar o peso de quem só escreve o comprimento (Cura, ideaMaker): PLA de 1,75 mm.
struct TOpcoesFatiador {
    double DiametroMm = 1.75;
    double DensidadeGCm3 = 1.24;
};

// Limites de leitura: nenhum arquivo de verdade chega perto; um que passa foi feito para tomar a
// memória ou o tempo do programa e é recusado como ilegível.
constexpr int kMaxPlacas = 256;
constexpr int kMaxFilamentos = 64;     // por placa, e itens de uma lista ("1.2, 3.4, ...")
constexpr double kMaxGramas = 100'000; // 100 kg
constexpr double kMaxHoras = 2'000;
constexpr qint64 kMaxDescomprimido = 2 * 1024 * 1024; // soma do que se extrai de um 3MF

// O arquivo não é de fatiador, não foi fatiado, está truncado ou excede os limites de leitura.
class EArquivoFatiador : public EFilavanto {
public:
    EArquivoFatiador();
};

// A placa de número `numero`, ou nulo.
const TPlacaFatiada* ProcurarPlaca(const TLeituraFatiador& leitura, int numero);
// Várias placas impressas como uma só peça: gramas, horas, metros e filamentos somados; sem peso
// quando alguma placa não o traz (a soma seria só de uma parte).
TPlacaFatiada SomarPlacas(const std::vector<TPlacaFatiada>& placas);

// Gramas de um comprimento de filamento: volume do cilindro vezes densidade.
double GramasDoComprimento(double metros, double diametroMm, double densidadeGCm3);

QString NomeFormato(TFormatoFatiado f); // "gcode", "bgcode", "3mf"
