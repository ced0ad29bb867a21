/*
 * Normalises, checks and formats CPF and CNPJ numbers. Public functions taking user text first
 * pass it through NormalizarCpfCnpj, and the shape tests then decide by length and characters
 * which of the two it is. Both kinds share one check-digit routine and differ only in the weights.
 */
#include "core/cpf_cnpj.h"

#include <algorithm>

namespace {

bool Digito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool LetraOuDigito(QChar c) {
    return Digito(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Módulo 11 com pesos que vão de `pesoInicial` para baixo e voltam a 9 depois do 2 (no CPF os
// pesos não chegam a voltar). Cada caractere vale o código ASCII − 48: o dígito vale ele mesmo.
int DigitoVerificador(const QString& base, int pesoInicial, int pesoMaximo) {
    // For "123456789" starting at 10 the sum is 210, remainder 1, so the digit is 0; with that 0
    // appended and weights from 11 the sum is 255, remainder 2, digit 9.
    int soma = 0, peso = pesoInicial;
    for (QChar c : base) {
        soma += (c.unicode() - 48) * peso;
        peso = peso == 2 ? pesoMaximo : peso - 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// Needed because repeated digits such as "11111111111" satisfy the check digits. The text must not
// be empty, since at(0) is read.
bool TodosIguais(const QString& d) {
    return d.count(d.at(0)) == d.size();
}

bool CpfValido(const QString& d) {
    const int d1 = DigitoVerificador(d.left(9), 10, 10);
    const int d2 = DigitoVerificador(d.left(10), 11, 11);
    return !TodosIguais(d) && d.at(9).unicode() - 48 == d1 && d.at(10).unicode() - 48 == d2;
}

bool FormaCnpj(const QString& n) {
    // The length is tested first because at() below needs valid positions.
    if (n.size() != 14) return false;
    for (qsizetype i = 0; i < 12; ++i)
        if (!LetraOuDigito(n.at(i))) return false;
    return Digito(n.at(12)) && Digito(n.at(13));
}

bool FormaCpf(const QString& n) {
    return n.size() == 11 && std::all_of(n.begin(), n.end(), Digito);
}

} // namespace

QString NormalizarCpfCnpj(const QString& texto) {
    QString n;
    n.reserve(texto.size());
    for (QChar c : texto)
        if (c.isLetterOrNumber()) n += c.toUpper();
    return n;
}

QString DigitosCnpj(const QString& base) {
    if (base.size() != 12 || !std::all_of(base.begin(), base.end(), LetraOuDigito)) return {};
    const int d1 = DigitoVerificador(base, 5, 9);
    // The second digit also covers the first: "12ABC34501DE" sums to 459 and gives 3, then with
    // the 3 appended to 424 and gives 5.
    const int d2 = DigitoVerificador(base + QChar(u'0' + d1), 6, 9);
    return QString(QChar(u'0' + d1)) + QChar(u'0' + d2);
}

bool ValidarCpfCnpj(const QString& texto, QString& erro, bool obrigatorio) {
    erro.clear();
    const QString n = NormalizarCpfCnpj(texto);
    // An empty mandatory field goes on to the length message below.
    if (n.isEmpty() && !obrigatorio) return true;
    if (n.size() == 11 && FormaCpf(n)) {
        if (!CpfValido(n)) erro = QStringLiteral("CPF inválido: confira os dígitos verificadores.");
    } else if (n.size() == 14) {
        if (!FormaCnpj(n) || TodosIguais(n) || DigitosCnpj(n.left(12)) != n.right(2))
            erro = QStringLiteral("CNPJ inválido: confira os caracteres e os dígitos verificadores.");
    } else {
        erro = QStringLiteral("CPF deve ter 11 dígitos e CNPJ 14 caracteres.");
    }
    return erro.isEmpty();
}

QString FormatarCpfCnpj(const QString& texto) {
    const QString n = NormalizarCpfCnpj(texto);
    if (FormaCpf(n))
        return n.mid(0, 3) + QLatin1Char('.') + n.mid(3, 3) + QLatin1Char('.') + n.mid(6, 3) +
               QLatin1Char('-') + n.mid(9, 2);
    if (FormaCnpj(n))
        return n.mid(0, 2) + QLatin1Char('.') + n.mid(2, 3) + QLatin1Char('.') + n.mid(5, 3) +
               QLatin1Char('/') + n.mid(8, 4) + QLatin1Char('-') + n.mid(12, 2);
    return texto.trimmed();
}
