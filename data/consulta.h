#pragma once

#include "data/valor.h"

#include <QString>
#include <QStringList>

#include <vector>

// Resultado de uma consulta, com todas as linhas já lidas. Começa na primeira linha.
class TConsulta {
public:
    TConsulta() = default;
    // Linhas com menos valores que colunas são completadas com nulos; os de sobra são descartados.
    TConsulta(QStringList colunas, const std::vector<std::vector<TValor>>& linhas);
    bool Fim() const { return FAtual >= Quantidade(); }
    void Primeiro() { FAtual = 0; }
    void Proximo() {
        if (FAtual < Quantidade()) ++FAtual;
    }
    size_t Quantidade() const { return FColunas.isEmpty() ? 0 : FCelulas.size() / size_t(FColunas.size()); }

    // -1 quando a coluna não existe (não falha).
    int Campo(const QString& nome) const;

    // Leitura da linha atual pelo nome da coluna; falha (EFilavanto) se a coluna não existir.
    TValor Valor(const QString& nome) const;
    QString Texto(const QString& nome) const;   // nulo -> ""
    int64_t Inteiro(const QString& nome) const; // nulo -> 0
    double Numero(const QString& nome) const;   // nulo -> 0
    bool Nulo(const QString& nome) const;

    const QStringList& Colunas() const { return FColunas; }

    // A célula da linha atual pela posição da coluna (de Campo, procurada uma vez fora do laço):
    // para percorrer muitas linhas sem procurar o nome a cada célula. Sem linha atual ou fora das
    // colunas, falha (EFilavanto).
    const TValor& Celula(int coluna) const;

private:
    // O que o banco lê: as células enfileiradas, linha após linha, uma por coluna (linhas sempre
    // inteiras). TBanco::Percorrer também troca as células da linha única a cada passo.
    friend class TBanco;
    static TConsulta DeCelulas(QStringList colunas, std::vector<TValor> celulas);
    const TValor& Celula(const QString& nome) const;

    QStringList FColunas;
    // Num vetor só: uma consulta de dezenas de milhares de linhas não vira uma alocação por linha.
    std::vector<TValor> FCelulas;
    size_t FAtual = 0;
};
