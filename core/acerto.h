#pragma once

#include <QString>

#include <map>
#include <set>
#include <utility>
#include <vector>

// O acerto de um livro (o filamento do estoque, as horas das impressoras) com o que um documento deve
// ter lançado, item a item e recurso a recurso (o material, a impressora): só a diferença entre o alvo e
// o que já está lançado.
struct TLinhaDoAcerto {
    int ItemId = 0;
    int RecursoId = 0;
    double Quantidade = 0;
    QString Observacao; // "PED-0012 · Vaso"
};
using TLancadoPorItem = std::map<std::pair<int, int>, double>; // (item, recurso) -> quantidade

// O que lançar, com a diferença em Quantidade (positiva: falta lançar; negativa: volta). Do alvo ficam de
// fora as linhas sem quantidade e as de recurso que não existe mais; o que está lançado e saiu do alvo
// volta inteiro, com `origem` na observação. Repetido com o mesmo alvo, não sobra nada a lançar.
std::vector<TLinhaDoAcerto> DiferencasDoAcerto(const TLancadoPorItem& lancado,
                                               const std::vector<TLinhaDoAcerto>& alvo,
                                               const std::set<int>& recursos, const QString& origem);
