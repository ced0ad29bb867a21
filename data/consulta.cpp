/*
 * Keeps a result as one flat vector of cells plus a row cursor. The named getters go through
 * Celula, which finds the column, requires a current row and computes the cell's index; the typed
 * ones then convert what it returns.
 */
#include "data/consulta.h"

#include "data/conversao.h"
#include "platform/erro.h"

TConsulta::TConsulta(QStringList colunas, const std::vector<std::vector<TValor>>& linhas)
    : FColunas(std::move(colunas)) {
    // Each row must fill exactly this many cells, or the index computed in Celula would slide into
    // a neighbouring row.
    const size_t largura = static_cast<size_t>(FColunas.size());
    FCelulas.reserve(largura * linhas.size());
    for (const std::vector<TValor>& l : linhas)
        for (size_t i = 0; i < largura; ++i)
            FCelulas.push_back(i < l.size() ? l[i] : TValor::Nulo());
}

TConsulta TConsulta::DeCelulas(QStringList colunas, std::vector<TValor> celulas) {
    TConsulta q;
    q.FColunas = std::move(colunas);
    q.FCelulas = std::move(celulas);
    return q;
}

// Ignores case and returns the first match, so with two columns of the same name the later one is
// reachable only by position.
int TConsulta::Campo(const QString& nome) const {
    for (int i = 0; i < FColunas.size(); ++i)
        if (FColunas[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const TValor& TConsulta::Celula(const QString& nome) const {
    const int i = Campo(nome);
    if (i < 0) throw EFilavanto(QStringLiteral("Campo não encontrado na consulta: %1").arg(nome));
    if (Fim()) throw EFilavanto(QStringLiteral("A consulta não tem linha atual."));
    // With 4 columns, the cell of row 2 in column 1 is at 2 * 4 + 1 = 9.
    return FCelulas[FAtual * static_cast<size_t>(FColunas.size()) + static_cast<size_t>(i)];
}

const TValor& TConsulta::Celula(int coluna) const {
    if (coluna < 0 || coluna >= FColunas.size())
        throw EFilavanto(QStringLiteral("Coluna %1 fora da consulta.").arg(coluna));
    if (Fim()) throw EFilavanto(QStringLiteral("A consulta não tem linha atual."));
    return FCelulas[FAtual * static_cast<size_t>(FColunas.size()) + static_cast<size_t>(coluna)];
}

TValor TConsulta::Valor(const QString& nome) const {
    return Celula(nome);
}
QString TConsulta::Texto(const QString& nome) const {
    return ValorParaTexto(Celula(nome));
}
int64_t TConsulta::Inteiro(const QString& nome) const {
    return ValorParaInteiro(Celula(nome));
}
double TConsulta::Numero(const QString& nome) const {
    return ValorParaNumero(Celula(nome));
}
bool TConsulta::Nulo(const QString& nome) const {
    return Celula(nome).EhNulo();
}
