#pragma once

#include "core/paginas.h"
#include "ui/grade.h"

// Uma lista do banco lida aos trechos pela grade, coluna a coluna pelo Campo de cada uma (como
// CarregarDataSet): o id vem da coluna "id" da consulta.
class TFontePaginas : public TFonteGrade {
public:
    TFontePaginas(TBanco& banco, TListaPaginada lista, const std::vector<TColunaGrade>& colunas);

    int Quantidade() override { return FPaginas.Quantidade(); }
    void Ler(int inicio, int quantidade, TTrechoGrade& trecho) override;
    int Posicao(int id) override { return FPaginas.Posicao(id); }
    bool Mudou() override { return FPaginas.Mudou(); }
    void Reler() override { FPaginas.Reler(); }

private:
    TPaginas FPaginas;
    QStringList FCampos;
};
