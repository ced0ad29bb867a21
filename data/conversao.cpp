/*
 * Converts typed text and database values into numbers, text and dates, answering bad input with a
 * fallback instead of an exception. Typed numbers are first normalized to a dot decimal and then
 * go through one strict reader, which stored text tries directly before taking that same path.
 * Integers build on the number conversion plus rounding to even, and dates accept either the ISO
 * form or day/month/year.
 */
#include "data/conversao.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

const QChar kDecimal = QLatin1Char(',');

bool SoCaracteresNumericos(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'+' || u == u'-' || u == u'e' || u == u'E'))
            return false;
    }
    return true;
}

// Leitura invariante: "." decimal, sinal e expoente; nada de agrupamento, "inf" ou "nan".
bool LerInvariante(const QString& texto, double& saida) {
    if (!SoCaracteresNumericos(texto)) return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(texto, &ok);
    if (!ok || !std::isfinite(v)) return false;
    saida = v;
    return true;
}

int LerInteiroOuZero(const QString& t) {
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : 0;
}

// Data curta pt-BR: dia/mês/ano (ano com 2 ou 4 algarismos).
QDate LerDataCurta(const QString& texto) {
    const QStringList partes = texto.split(QLatin1Char('/'));
    if (partes.size() != 3) return {};
    for (const QString& p : partes)
        if (p.isEmpty() || p.size() > 4 ||
            !std::all_of(p.begin(), p.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return {};
    const int dia = partes[0].toInt();
    const int mes = partes[1].toInt();
    int ano = partes[2].toInt();
    // One or two digits pick a century: "49" gives 2049 and "50" gives 1950. Longer years stay as
    // typed.
    if (partes[2].size() <= 2) ano += ano < 50 ? 2000 : 1900;
    const QDate d(ano, mes, dia);
    return d.isValid() ? d : QDate();
}

} // namespace

int64_t ArredondarPar(double x) {
    if (!std::isfinite(x)) return 0;
    const double r = std::nearbyint(x); // modo padrão: meio para o par
    // The limits sit just inside the int64_t range (about 9.223e18), because casting a double
    // beyond it is undefined behaviour.
    if (r >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int ArredondarInteiro(double x) {
    return static_cast<int>(std::clamp<int64_t>(ArredondarPar(x), std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

QString NormalizarNumero(const QString& texto) {
    QString t = texto.trimmed();
    t.remove(QStringLiteral("R$"), Qt::CaseInsensitive);
    t.remove(QLatin1Char('%'));
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    const qsizetype c = t.lastIndexOf(QLatin1Char(','));
    const qsizetype p = t.lastIndexOf(QLatin1Char('.'));
    // With both separators present, the last one is the decimal: "1.234,56" and "1,234.56" both
    // become "1234.56". A dot alone is kept as decimal, so "1.234" stays 1.234.
    if (c >= 0 && p >= 0) {
        if (c > p) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        } else {
            t.remove(QLatin1Char(','));
        }
    } else if (c >= 0) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return t;
}

double TextoParaNumero(const QString& texto, double padrao) {
    const QString n = NormalizarNumero(texto);
    double v = 0;
    // v stays untouched on failure, so the default covers empty and unreadable text alike; "1,2,3"
    // becomes "1.2.3" and is refused.
    if (n.isEmpty() || !LerInvariante(n, v)) return padrao;
    return v;
}

double ValorParaNumero(const TValor& v) {
    switch (v.Tipo()) {
    case TTipoValor::tvInteiro:
        return static_cast<double>(v.Inteiro());
    case TTipoValor::tvReal:
        return v.Real();
    case TTipoValor::tvTexto: {
        double r = 0;
        // "12.5" is read here at once; "R$ 12,50" fails and needs the normalization below.
        if (LerInvariante(v.Texto().trimmed(), r)) return r;
        return TextoParaNumero(v.Texto(), 0);
    }
    default:
        return 0;
    }
}

int64_t ValorParaInteiro(const TValor& v) {
    // Returned without passing through double, which would lose exactness above 2^53.
    if (v.Tipo() == TTipoValor::tvInteiro) return v.Inteiro();
    return ArredondarPar(ValorParaNumero(v));
}

QString ValorParaTexto(const TValor& v) {
    switch (v.Tipo()) {
    case TTipoValor::tvInteiro:
        return QString::number(v.Inteiro());
    case TTipoValor::tvReal:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as "0,3".
        return QString::number(v.Real(), 'g', 15).replace(QLatin1Char('.'), kDecimal);
    case TTipoValor::tvTexto:
        return v.Texto();
    default:
        return {};
    }
}

QDate ValorParaData(const TValor& v) {
    if (v.EhNulo()) return {};
    const QString t = ValorParaTexto(v).trimmed();
    // At least ten characters make the fixed positions below valid; anything after them, such as a
    // time, is ignored.
    if (t.size() > 9 && t.at(4) == QLatin1Char('-')) {
        // aaaa-mm-dd só com algarismos: "-034-03-12" não é o ano 34 antes de Cristo
        for (const int i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (t.at(i) < u'0' || t.at(i) > u'9') return {};
        // Os algarismos já conferidos, lidos no lugar: as listas leem dezenas de milhares de datas, e
        // recortar cada parte num texto novo custava mais que o resto da leitura.
        const auto dois = [&t](int i) {
            return (t.at(i).unicode() - u'0') * 10 + (t.at(i + 1).unicode() - u'0');
        };
        // "2024-03-12" gives 20 * 100 + 24, then 3 and 12.
        const QDate d(dois(0) * 100 + dois(2), dois(5), dois(8));
        return d.isValid() ? d : QDate();
    }
    return LerDataCurta(t);
}

QString IdsEmJson(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Os algarismos num buffer só e uma conversão no fim: são dezenas de milhares de ids.
    std::string json(ids.size() * 12 + 2, '\0');
    // Twelve bytes per id hold the longest int, "-2147483648" (11), and its comma; the other two
    // are the brackets.
    char* p = json.data();
    *p++ = '[';
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) *p++ = ',';
        p = std::to_chars(p, p + 11, ids[i]).ptr;
    }
    *p++ = ']';
    // The length comes from the write position, leaving out the unused tail; an empty list gives
    // "[]".
    return QString::fromLatin1(json.data(), p - json.data());
}
