#pragma once

#include "data/valor.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

// Leitura de números e datas como o usuário os digita (pt-BR) e dos valores guardados no banco.
// Fica na camada de dados porque o próprio banco converte o que lê com elas.

// Texto digitado -> texto numérico com "." decimal e sem agrupamento ("R$ 1.234,56" -> "1234.56").
QString NormalizarNumero(const QString& texto);
double TextoParaNumero(const QString& texto, double padrao);

// Valores guardados -> valores tipados. Nulo (ou vazio) vira 0, texto vazio ou data nenhuma.
double ValorParaNumero(const TValor& v);
int64_t ValorParaInteiro(const TValor& v); // arredonda; meio vai para o par
QString ValorParaTexto(const TValor& v);
QDate ValorParaData(const TValor& v);

// Arredonda para o inteiro mais próximo, o meio exato para o par (2,5 -> 2; 3,5 -> 4).
int64_t ArredondarPar(double x);
int ArredondarInteiro(double x); // ArredondarPar preso à faixa de int (campos de dias, parcelas)

// Os ids em ordem e sem repetir, como um vetor JSON ("[3,8,21]"), para um parâmetro lido por
// `json_each(:ids)`: uma lista de milhares de linhas busca o que falta dela numa consulta só, na ordem
// da chave (cada busca perto da anterior), e não uma busca ao acaso por linha.
QString IdsEmJson(std::vector<int> ids);
