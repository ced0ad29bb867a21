#pragma once

#include <QString>

// O endereço de um cliente ou da loja, como o cadastro guarda: cada parte na sua coluna.
struct TEndereco {
    QString Cep, Rua, Numero, Bairro, Cidade, Uf;

    friend bool operator==(const TEndereco&, const TEndereco&) = default;
};

// Numa linha, só com as partes preenchidas: "Rua A, 10 · Centro · Florianópolis/SC · 88000-000".
QString TextoEndereco(const TEndereco& e);
// Cada parte aparada, como o cadastro grava.
TEndereco NormalizarEndereco(const TEndereco& e);
