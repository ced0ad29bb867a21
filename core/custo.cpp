#include "core/custo.h"

#include <cmath>

namespace {

// Negativos e NaN contam como zero.
inline double Pos(double x) {
    return x > 0 ? x : 0;
}

} // namespace

double ImpostosLimitados(double t) {
    if (!(t > 0)) return 0;
    return t > 95 ? 95 : t;
}

TParamsCusto NovoParams() {
    TParamsCusto p;
    p.Quantidade = 1;
    return p;
}

double ArredondarCentavos(double x) {
    // Em precisão estendida, para que 2,675 (que em binário fica logo abaixo do meio centavo)
    // continue abaixo do meio e desça, e o meio exato vá para o par.
    const long double centavos = std::nearbyintl(static_cast<long double>(x) * 100.0L);
    return static_cast<double>(centavos / 100.0L);
}

TResultadoCusto Calcular(const TParamsCusto& p) {
    TResultadoCusto r;
    r.Quantidade = p.Quantidade > 0 ? p.Quantidade : 1;
    r.Material = Pos(p.PesoG) * Pos(p.PrecoKg) / 1000;
    r.Energia = Pos(p.PotenciaW) / 1000 * Pos(p.TempoH) * Pos(p.CustoKwh);
    if (p.VidaUtilH > 0) r.Depreciacao = Pos(p.ValorImpressora) / p.VidaUtilH * Pos(p.TempoH);
    r.Manutencao = Pos(p.ManutencaoH) * Pos(p.TempoH);
    const double base = r.Material + r.Energia + r.Depreciacao + r.Manutencao;
    // A margem de falhas cobre material e máquina, não mão de obra nem extras.
    r.Falhas = base * Pos(p.TaxaFalhaPct) / 100;
    r.MaoObra = Pos(p.MaoObraMin) / 60 * Pos(p.ValorHoraMaoObra);
    r.Extras = Pos(p.Extras);
    r.CustoUnit = base + r.Falhas + r.MaoObra + r.Extras;

    // Impostos como divisor: tirados t% do preço, sobra exatamente custo x (1 + margem).
    const double t = ImpostosLimitados(p.ImpostosPct);
    const double preco = (Pos(p.MargemPct) / 100 + 1) * r.CustoUnit / (1 - t / 100);
    if (p.Arredondar && preco > 0) {
        // próximo múltiplo de 0,50; o 1e-9 segura quem já está no múltiplo (ou só com ruído acima)
        const double y = preco * 2 - 0.000000001;
        double inteiro = std::trunc(y);
        if (y - inteiro > 0) inteiro += 1;
        r.PrecoUnit = inteiro / 2;
    } else {
        r.PrecoUnit = ArredondarCentavos(preco);
    }
    r.Impostos = t * r.PrecoUnit / 100;
    r.Lucro = r.PrecoUnit - r.Impostos - r.CustoUnit;
    return r;
}

TResultadoCusto AplicarPrecoManual(const TResultadoCusto& r, double preco, double impostosPct) {
    TResultadoCusto m = r;
    m.PrecoUnit = ArredondarCentavos(Pos(preco));
    m.Impostos = ImpostosLimitados(impostosPct) * m.PrecoUnit / 100;
    m.Lucro = m.PrecoUnit - m.Impostos - m.CustoUnit;
    return m;
}

double PrecoTotal(const TResultadoCusto& r) {
    return ArredondarCentavos(r.PrecoUnit * r.Quantidade);
}
double CustoTotal(const TResultadoCusto& r) {
    return r.CustoUnit * r.Quantidade;
}
double LucroTotal(const TResultadoCusto& r) {
    return r.Lucro * r.Quantidade;
}
double MargemReal(const TResultadoCusto& r) {
    return r.PrecoUnit > 0 ? r.Lucro / r.PrecoUnit * 100 : 0;
}
double CustoMaquina(const TResultadoCusto& r) {
    return r.Depreciacao + r.Manutencao;
}

double CustoHoraImpressora(double potenciaW, double custoKwh, double valor, double vidaUtilH,
                           double manutencaoH) {
    double h = potenciaW / 1000 * custoKwh + manutencaoH;
    if (vidaUtilH > 0) h += valor / vidaUtilH;
    return h;
}
