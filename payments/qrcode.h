#pragma once

#include "platform/erro.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Codificador de QR Code (modelo 2): modo byte, correção de erros nível M, a menor versão em que
// os dados cabem e a máscara de menor penalidade. Sem banco, sem rede, sem desenho.

// Módulos do símbolo: [y][x], linha 0 em cima, coluna 0 à esquerda; verdadeiro = escuro.
using TQRMatriz = std::vector<std::vector<uint8_t>>;

// Dados que não cabem nem na versão 40.
class EQRCode : public EFilavanto {
public:
    using EFilavanto::EFilavanto;
};

// Monta um símbolo; um objeto por símbolo.
class TGerador {
public:
    // Devolve a matriz do próprio gerador (válida enquanto ele existir). Mais de 2331 bytes: EQRCode.
    const TQRMatriz& Gerar(const QByteArray& dados);

    int Versao() const { return FVersao; }
    int Tamanho() const { return FTam; }

private:
    std::vector<uint8_t> Codewords(const QByteArray& dados) const;
    std::vector<uint8_t> CorrigirEIntercalar(const std::vector<uint8_t>& dados) const;
    void DesenharFuncoes();
    void DesenharFormato(int mascara);
    void DesenharVersao();
    void PosicionarCodewords(const std::vector<uint8_t>& codewords);
    void AplicarMascara(int mascara);
    int EscolherMascara() const;
    void Funcao(int x, int y, bool escuro);

    int FVersao = 0;
    int FTam = 0;
    TQRMatriz FMod;
    TQRMatriz FFunc; // módulos de padrão fixo: não recebem dados nem máscara
};

// Penalidade de um símbolo pronto (quadrado), pela regra de escolha da máscara.
int PenalidadeQR(const TQRMatriz& m);

// Texto em UTF-8 (sem BOM nem cabeçalho ECI) -> matriz.
TQRMatriz GerarMatrizQR(const QString& texto);

// SVG numa linha: fundo branco, um path preto com um quadrado por módulo escuro e `borda` módulos
// de margem. Sem largura nem altura: quem embute decide o tamanho.
QString MatrizParaSvg(const TQRMatriz& m, int borda);
QByteArray MatrizParaSvgUtf8(const TQRMatriz& m, int borda); // o mesmo SVG, direto em bytes
