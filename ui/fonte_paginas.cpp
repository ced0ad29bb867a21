#include "ui/fonte_paginas.h"

#include "data/conversao.h"

TFontePaginas::TFontePaginas(TBanco& banco, TListaPaginada lista, const std::vector<TColunaGrade>& colunas)
    : FPaginas(banco, std::move(lista)) {
    for (const TColunaGrade& c : colunas)
        FCampos << c.Campo;
}

void TFontePaginas::Ler(int inicio, int quantidade, TTrechoGrade& trecho) {
    // Posição de cada campo procurada uma vez, sem diferença de caixa; o que a consulta não tem fica nulo.
    std::vector<int> campos;
    int cId = -1;
    FPaginas.Ler(inicio, quantidade, [&](const TConsulta& q) {
        if (campos.empty()) {
            for (const QString& c : std::as_const(FCampos))
                campos.push_back(q.Campo(c));
            cId = q.Campo(QStringLiteral("id"));
        }
        trecho.Adicionar(cId < 0 ? 0 : int(ValorParaInteiro(q.Celula(cId))), q, campos);
    });
}
