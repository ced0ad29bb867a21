#pragma once

#include "data/conversao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

// Como o programa escreve e lê números, dinheiro, percentuais, durações, pesos, datas, códigos
// de documento e telefones (CPF/CNPJ em core/cpf_cnpj.h). Sempre no padrão pt-BR ("," decimal, "." milhar),
// qualquer que seja o idioma da máquina.

QString FormatarNumero(double valor, int casas); // "#,##0.00..." com `casas` decimais
QString FormatarMoeda(double valor);             // "R$ 1.234,50"
QString FormatarPercentual(double valor);        // "12,5%"
QString FormatarQuantidade(double q);            // "0.##": "2", "1,5"
// Máscara geral: de minCasas a maxCasas decimais (zeros à direita só até minCasas), com ou sem
// separador de milhar.
QString FormatarMascara(double valor, int minCasas, int maxCasas, bool agrupar);
QString FormatarHoras(double horas);                         // "2h 05min", "3h", "45 min"
QString FormatarPeso(double gramas);                         // "1,25 kg", "12,5 g"
QString DataISO(const QDate& data);                          // "2024-03-05"; vazio sem data
QString FormatarData(const QDate& data);                     // "05/03/2024"; "—" sem data
QString FormatarCodigo(const QString& tipo, int64_t numero); // "PED-0007", "ORC-0001"
QString SomenteDigitos(const QString& texto);
// As partes não vazias (aparadas), unidas pelo separador.
QString JuntarTextos(const QStringList& partes, const QString& separador);
// A regra do e-mail em todo o programa (cliente, chave Pix, pagador do Mercado Pago, usuário de teste):
// o "@" a partir da segunda posição, um ponto no domínio depois do primeiro caractere dele e nenhum
// espaço. As pontas aparadas não contam.
bool EmailValido(const QString& email);
QString FormatarTelefone(const QString& texto);

inline QString SeTexto(bool condicao, const QString& a, const QString& b) {
    return condicao ? a : b;
}
