#pragma once

#include <QString>

// Padrões de preço e de documento da loja (a linha única de "configuracao").
struct TConfig {
    double CustoKwh = 0;
    double ValorHoraMaoObra = 0;
    double MargemPadrao = 0;
    double TaxaFalha = 0;
    double Impostos = 0;
    double CustoEmbalagem = 0;
    int ValidadeDias = 0;
    int PrazoDias = 0;
    QString FormaPagamento;
    QString Termos;
    bool Arredondar = false;
    double PrecoMinimo = 0;    // por peça, nos documentos novos (0: sem mínimo)
    double TaxaPreparacao = 0; // por documento novo (0: sem taxa)
    QString ServicoCep;        // endereço da consulta de CEP, com "{cep}" (vazio: o padrão)
    // A entrada de filamento leva o preço do kg do material à média do que fica em estoque; falso: ao
    // preço da última compra.
    bool PrecoMedioEstoque = false;

    friend bool operator==(const TConfig&, const TConfig&) = default;
};
