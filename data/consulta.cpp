#include "data/consulta.h"

#include "platform/erro.h"
#include "data/conversao.h"

int TConsulta::Campo(const QString& nome) const {
    for (int i = 0; i < FColunas.size(); ++i)
        if (FColunas[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const TValor& TConsulta::Celula(const QString& nome) const {
    const int i = Campo(nome);
    if (i < 0) throw EFilavanto(QStringLiteral("Campo não encontrado na consulta: %1").arg(nome));
    if (Fim()) throw EFilavanto(QStringLiteral("A consulta não tem linha atual."));
    return FLinhas[FAtual][static_cast<size_t>(i)];
}

const TValor& TConsulta::Celula(int coluna) const {
    if (coluna < 0 || coluna >= FColunas.size())
        throw EFilavanto(QStringLiteral("Coluna %1 fora da consulta.").arg(coluna));
    if (Fim()) throw EFilavanto(QStringLiteral("A consulta não tem linha atual."));
    return FLinhas[FAtual][static_cast<size_t>(coluna)];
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
