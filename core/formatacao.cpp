/*
 * Turns numbers, money, hours, weights, dates, document codes and phone numbers into display text
 * with comma decimals and dot grouping, and holds a few small text checks. Numbers, money,
 * quantities, percentages and weights all go through FormatarMascara, whose callers only choose
 * the fewest and most decimals, the grouping and the unit. Hours, dates and codes build their own
 * text from integers. Nothing is kept between calls, so the functions can be used in any order.
 */
#include "core/formatacao.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Fixed characters rather than the system locale's, so the same value gives the same text on every
// machine.
const QChar kDecimal = QLatin1Char(',');
const QChar kMilhar = QLatin1Char('.');

} // namespace

// Formata como as máscaras numéricas do programa: primeiro o valor vira decimal com 15
// algarismos significativos (o que a máscara enxerga de um double), depois é arredondado
// na última casa mostrada, meio para longe do zero. Assim 12,55 mostra 12,6 e 2,675 mostra 2,68.
QString FormatarMascara(double valor, int minCasas, int maxCasas, bool agrupar) {
    // NaN and infinity have no digits to work on, so they are shown as zero.
    if (!std::isfinite(valor)) valor = 0;
    const bool negativo = std::signbit(valor) && valor != 0;
    char buf[40];
    auto [fim, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 14);
    (void)ec;
    // buf: "d.dddddddddddddde+XX"
    std::string digitos;
    const char* p = buf;
    for (; p < fim && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digitos.push_back(*p);
    // o expoente vai até o fim do que to_chars escreveu (o buffer não termina em zero)
    int expoente = 0;
    // from_chars accepts a minus but not a plus, so "e+01" is read from after the sign and "e-03"
    // from the sign itself.
    if (p < fim) std::from_chars(p + (p[1] == '+' ? 2 : 1), fim, expoente);
    // valor = 0.d1d2... x 10^(expoente+1): posInt algarismos antes da vírgula
    const int posInt = expoente + 1;
    // dígitos necessários: posInt inteiros + maxCasas decimais
    int manter = posInt + maxCasas;
    std::string inteiros, decimais;
    // Below zero, even the first significant digit lies past the digit that decides the rounding:
    // 0.009 with one decimal gives -1, and the result is plain zero. Exactly zero can still round
    // up: 0.07 keeps no digits, but its 7 carries into 0,1.
    if (manter < 0) {
        digitos.clear();
    } else {
        bool sobe = false;
        if (manter < static_cast<int>(digitos.size())) {
            // The first dropped digit is enough to decide, because the text already holds the
            // value rounded to 15 digits.
            sobe = digitos[manter] >= '5';
            digitos.resize(manter);
        }
        // completa com zeros à direita até ter todos os algarismos pedidos
        while (static_cast<int>(digitos.size()) < manter)
            digitos.push_back('0');
        int i = static_cast<int>(digitos.size()) - 1;
        while (sobe && i >= 0) {
            if (digitos[i] == '9') {
                digitos[i] = '0';
                --i;
            } else {
                ++digitos[i];
                sobe = false;
            }
        }
        // The carry ran past the first digit, so the number gains one: 9.99 with one decimal goes
        // from "99" to "00" and then "100", shown as 10,0.
        if (sobe) {
            digitos.insert(digitos.begin(), '1');
            ++manter;
        }
    }
    // separa inteiros e decimais (posições relativas ao fim, que são sempre maxCasas decimais)
    const int total = static_cast<int>(digitos.size());
    // Counting from the end lets a carried digit fall on the integer side. Zero or negative means
    // there is no integer part, and the missing places become leading zeros: 0.012 with three
    // decimals has digits "12" and gives "012".
    const int nInt = total - maxCasas;
    if (nInt > 0) {
        inteiros = digitos.substr(0, nInt);
        decimais = digitos.substr(nInt);
    } else {
        decimais = std::string(-nInt, '0') + digitos;
    }
    while (static_cast<int>(decimais.size()) < maxCasas)
        decimais.insert(decimais.begin(), '0');
    size_t zerosIni = inteiros.find_first_not_of('0');
    inteiros = zerosIni == std::string::npos ? std::string("0") : inteiros.substr(zerosIni);
    // Trailing zeros go only down to minCasas, so with 0 to 2 decimals 2.50 shows 2,5 and 3.00
    // shows 3.
    while (static_cast<int>(decimais.size()) > minCasas && decimais.back() == '0')
        decimais.pop_back();

    // Decided after rounding, so -0.004 with two decimals shows 0,00 and not -0,00.
    const bool tudoZero = inteiros == "0" && decimais.find_first_not_of('0') == std::string::npos;
    QString saida;
    if (negativo && !tudoZero) saida += QLatin1Char('-');
    const int n = static_cast<int>(inteiros.size());
    for (int k = 0; k < n; ++k) {
        if (agrupar && k > 0 && (n - k) % 3 == 0) saida += kMilhar;
        saida += QLatin1Char(inteiros[k]);
    }
    if (!decimais.empty()) {
        saida += kDecimal;
        saida += QLatin1String(decimais.data(), static_cast<qsizetype>(decimais.size()));
    }
    return saida;
}

QString FormatarNumero(double valor, int casas) {
    const int c = casas > 0 ? casas : 0;
    return FormatarMascara(valor, c, c, true);
}

QString FormatarMoeda(double valor) {
    return QStringLiteral("R$ ") + FormatarMascara(valor, 2, 2, true);
}

QString FormatarQuantidade(double q) {
    return FormatarMascara(q, 0, 2, false);
}

QString FormatarPercentual(double valor) {
    return FormatarMascara(valor, 0, 1, false) + QLatin1Char('%');
}

QString FormatarHoras(double horas) {
    // Rounding to whole minutes before splitting keeps the minutes below 60: 1.9999 hours becomes
    // 120 minutes and shows "2h", while 1.5 shows "1h 30min".
    const int64_t minutos = ArredondarPar(horas * 60);
    const int64_t h = minutos / 60;
    const int64_t m = minutos % 60;
    if (h != 0 && m != 0) return QStringLiteral("%1h %2min").arg(h).arg(m, 2, 10, QLatin1Char('0'));
    if (h != 0) return QStringLiteral("%1h").arg(h);
    return QStringLiteral("%1 min").arg(m);
}

QString FormatarPeso(double gramas) {
    // Estoque negativo também: "-1,50 kg".
    if (std::abs(gramas) >= 1000) return FormatarMascara(gramas / 1000, 2, 2, true) + QStringLiteral(" kg");
    return FormatarMascara(gramas, 0, 1, false) + QStringLiteral(" g");
}

QString DataISO(const QDate& data) {
    // An invalid date gives an empty string here, while FormatarData gives a visible dash.
    if (!data.isValid()) return {};
    return QStringLiteral("%1-%2-%3")
        .arg(data.year(), 4, 10, QLatin1Char('0'))
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.day(), 2, 10, QLatin1Char('0'));
}

QString FormatarData(const QDate& data) {
    if (!data.isValid()) return QStringLiteral("\u2014");
    return QStringLiteral("%1/%2/%3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

QString FormatarCodigo(const QString& tipo, int64_t numero) {
    // Montado num buffer e convertido uma vez: as listas formatam um código por linha.
    char buf[32];
    // Copies the four characters without a terminator; the final length comes from p. Any type
    // other than "P" gets the ORC- prefix.
    std::memcpy(buf, tipo == QLatin1String("P") ? "PED-" : "ORC-", 4);
    char* p = buf + 4;
    if (numero < 0) *p++ = '-';
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose absolute value
    // doesn't fit in the signed type.
    const uint64_t absoluto = numero < 0 ? 0 - static_cast<uint64_t>(numero) : static_cast<uint64_t>(numero);
    char algarismos[20];
    const char* fim = std::to_chars(algarismos, algarismos + sizeof algarismos, absoluto).ptr;
    // Four digits is a minimum, not a limit: 42 becomes 0042 and 12345 stays whole.
    for (auto n = fim - algarismos; n < 4; ++n)
        *p++ = '0';
    p = std::copy(static_cast<const char*>(algarismos), fim, p);
    return QString::fromLatin1(buf, p - buf);
}

QString SomenteDigitos(const QString& texto) {
    QString d;
    d.reserve(texto.size());
    // Compares with ASCII 0 to 9, so digits from other scripts are dropped too.
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

QString FormatarTelefone(const QString& texto) {
    const QString d = SomenteDigitos(texto);
    if (d.size() == 11)
        return QLatin1Char('(') + d.mid(0, 2) + QStringLiteral(") ") + d.mid(2, 5) + QLatin1Char('-') +
               d.mid(7, 4);
    if (d.size() == 10)
        return QLatin1Char('(') + d.mid(0, 2) + QStringLiteral(") ") + d.mid(2, 4) + QLatin1Char('-') +
               d.mid(6, 4);
    // Any other digit count, such as a number with a country code, keeps what was typed apart from
    // the outer spaces.
    return texto.trimmed();
}

// Blank parts are skipped before joining, so "a", " " and "b" with ", " give "a, b" without a
// doubled separator.
QString JuntarTextos(const QStringList& partes, const QString& separador) {
    QStringList usadas;
    for (const QString& p : partes) {
        const QString t = p.trimmed();
        if (!t.isEmpty()) usadas << t;
    }
    return usadas.join(separador);
}

bool EmailValido(const QString& email) {
    const QString t = email.trimmed();
    const qsizetype arroba = t.indexOf(QLatin1Char('@'));
    if (arroba < 1) return false; // "@" a partir da segunda posição
    if (t.indexOf(QLatin1Char('.'), arroba + 2) < 0) return false;
    // Only inner spaces are refused; outer ones were trimmed from the local copy, so the caller's
    // text may still have them.
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isSpace(); });
}
