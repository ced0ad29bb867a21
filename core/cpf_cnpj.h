#pragma once

#include <QString>

// CPF e CNPJ: uma regra só para todo lugar onde se digita um número de documento (cliente, empresa,
// chave Pix, titular da conta, linha de comando). O CPF tem 11 dígitos; o CNPJ tem 14 caracteres, os
// 12 primeiros letras (A–Z) ou dígitos e os 2 últimos dígitos verificadores. Desde julho de 2026 a
// Receita emite CNPJs com letras; os numéricos de antes continuam valendo.

// Sem pontuação nem espaços, letras em maiúsculas: "12.abc.345/01de-35" -> "12ABC34501DE35".
QString NormalizarCpfCnpj(const QString& texto);

// Confere tamanho, caracteres e dígitos verificadores (módulo 11; no CNPJ cada caractere vale o
// código ASCII − 48). Vazio (ou só pontuação) é aceito quando o campo não é obrigatório. Em erro,
// a frase para o usuário em `erro`.
bool ValidarCpfCnpj(const QString& texto, QString& erro, bool obrigatorio = false);

// "123.456.789-09", "12.345.678/0001-95", "12.ABC.345/01DE-35"; o que não tem a forma de CPF nem de
// CNPJ volta só sem os espaços das pontas.
QString FormatarCpfCnpj(const QString& texto);

// Os dois dígitos verificadores de uma base de CNPJ (12 caracteres A–Z ou 0–9); vazio se a base
// não tem essa forma.
QString DigitosCnpj(const QString& base);
