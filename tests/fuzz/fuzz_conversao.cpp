// Leitores de número e data pt-BR (data/conversao.h) com texto qualquer, e a volta do que o próprio
// programa escreve: um número formatado com FormatarNumero/FormatarMoeda e uma data em dd/mm/aaaa
// têm de ser lidos de volta como eram.
#include "core/formatacao.h"
#include "data/conversao.h"
#include "tests/fuzz/alvo.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kNada = std::numeric_limits<double>::quiet_NaN();

void TextoQualquer(const QString& t) {
    const QString n = NormalizarNumero(t);
    Exigir(!n.contains(QLatin1Char(',')), QStringLiteral("NormalizarNumero deixou vírgula: %1").arg(n));
    const double v = TextoParaNumero(t, kNada);
    if (!std::isnan(v)) {
        Exigir(std::isfinite(v), QStringLiteral("TextoParaNumero devolveu infinito"));
        // o texto já normalizado é lido igual
        const double w = TextoParaNumero(n, kNada);
        Exigir(w == v, QStringLiteral("normalizado lido diferente: %1 -> %2 e %3").arg(t).arg(v).arg(w));
    }
    Exigir(std::isfinite(ValorParaNumero(TValor(t))), QStringLiteral("ValorParaNumero não finito"));
    ValorParaInteiro(TValor(t));

    const QDate d = ValorParaData(TValor(t));
    if (d.isValid()) {
        const QString curta = d.toString(QStringLiteral("dd/MM/yyyy"));
        Exigir(ValorParaData(TValor(curta)) == d, QStringLiteral("%1 virou %2, que não volta").arg(t, curta));
        if (d.year() >= 1000 && d.year() <= 9999)
            Exigir(ValorParaData(TValor(DataISO(d))) == d, QStringLiteral("ISO de %1 não volta").arg(t));
    }
}

// O que o programa escreve volta igual (no arredondamento das casas mostradas). Só com casas decimais:
// sem vírgula, "1.234" é lido como 1,234 (o ponto sozinho é decimal, de propósito) e "1.234.567" não é
// lido. E só até 1e15, muito acima de qualquer preço, peso ou tempo: perto do maior double, os 15
// algarismos da máscara arredondam para além dele, e o texto volta como infinito (recusado).
void NumeroEscrito(double x, int casas) {
    if (!std::isfinite(x) || std::fabs(x) > 1e15) return;
    const double tolerancia = 0.5 * std::pow(10.0, -casas) * (1 + 1e-9) + std::fabs(x) * 1e-14;
    const QString escritos[] = {FormatarNumero(x, casas),
                                QString(QStringLiteral("R$ ") + FormatarNumero(x, casas)),
                                casas == 2 ? FormatarMoeda(x) : FormatarNumero(-x, casas)};
    for (const QString& s : escritos) {
        const double esperado = s.contains(QLatin1Char('-')) == std::signbit(x) ? x : -x;
        const double v = TextoParaNumero(s, kNada);
        Exigir(!std::isnan(v), QStringLiteral("\"%1\" (de %2) não foi lido").arg(s).arg(x, 0, 'g', 17));
        Exigir(std::fabs(v - esperado) <= tolerancia,
               QStringLiteral("\"%1\" (de %2) lido como %3").arg(s).arg(x, 0, 'g', 17).arg(v, 0, 'g', 17));
    }
}

void DataEscrita(qint64 dia) {
    const QDate d = QDate::fromJulianDay(QDate(1, 1, 1).toJulianDay() + dia % (9999LL * 366));
    if (!d.isValid() || d.year() < 1 || d.year() > 9999) return;
    Exigir(ValorParaData(TValor(d.toString(QStringLiteral("dd/MM/yyyy")))) == d,
           QStringLiteral("dd/MM/yyyy de %1 não volta").arg(d.toString(Qt::ISODate)));
    Exigir(ValorParaData(TValor(d.toString(QStringLiteral("d/M/yyyy")))) == d,
           QStringLiteral("d/M/yyyy de %1 não volta").arg(d.toString(Qt::ISODate)));
    // ano com dois algarismos: de 1950 a 2049
    if (d.year() >= 1950 && d.year() <= 2049)
        Exigir(ValorParaData(TValor(d.toString(QStringLiteral("dd/MM/yy")))) == d,
               QStringLiteral("dd/MM/yy de %1 não volta").arg(d.toString(Qt::ISODate)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    TextoQualquer(QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)));
    if (tamanho >= 9) {
        double x;
        std::memcpy(&x, dados, sizeof x);
        NumeroEscrito(x, 1 + dados[8] % 6);
    }
    if (tamanho >= 4) {
        quint32 dia;
        std::memcpy(&dia, dados, sizeof dia);
        DataEscrita(dia);
    }
    return 0;
}
