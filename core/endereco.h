#pragma once

#include <QString>

class TConsulta;

// O endereço de um cliente ou da loja, como o cadastro guarda: cada parte na sua coluna.
struct TEndereco {
    QString Cep, Rua, Numero, Bairro, Cidade, Uf;

    friend bool operator==(const TEndereco&, const TEndereco&) = default;
};

// As colunas cep, rua, numero, bairro, cidade e uf da linha atual (as mesmas em "cliente" e "empresa").
TEndereco LerEndereco(const TConsulta& q);

// Numa linha, só com as partes preenchidas: "Rua A, 10 · Centro · Florianópolis/SC · 88000-000".
QString TextoEndereco(const TEndereco& e);
// Cada parte aparada, como o cadastro grava.
TEndereco NormalizarEndereco(const TEndereco& e);
