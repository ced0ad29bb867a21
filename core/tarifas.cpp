#include "core/tarifas.h"

#include "core/custo.h"
#include "core/formatacao.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

using TCentavos = long long;

TCentavos Centavos(double reais) {
    return std::llround(reais * 100);
}

double Reais(TCentavos c) {
    return static_cast<double>(c) / 100;
}

bool NaFaixa(const TRegraTarifa& r, TCentavos preco) {
    return preco >= Centavos(r.PrecoDe) && (!r.PrecoAte || preco <= Centavos(*r.PrecoAte));
}

double TarifaDaRegra(const TRegraTarifa& r, double preco) {
    double percentual = std::max(0.0, r.Percentual) / 100 * preco;
    if (r.TetoPercentual) percentual = std::min(percentual, *r.TetoPercentual);
    double fixo = std::max(0.0, r.Fixo);
    if (r.MetadeAbaixoDe && preco < *r.MetadeAbaixoDe) fixo = std::min(fixo, preco / 2);
    double tarifa = percentual + fixo;
    if (r.Minimo) tarifa = std::max(tarifa, *r.Minimo);
    return ArredondarCentavos(tarifa);
}

// O que sobra de uma unidade a `c` centavos, depois da tarifa e dos impostos.
double Liquido(const TTabelaCanal& t, TCentavos c, double pesoG, double impostosPct) {
    const double preco = Reais(c);
    return preco - CalcularTarifa(t, preco, pesoG).Total - impostosPct / 100 * preco;
}

// Onde a tarifa pode mudar de forma (faixas de preço, teto, mínimo, metade do preço): entre dois
// pontos seguidos ela é uma reta, e o líquido também. Cada ponto entra com o centavo de baixo e o de
// cima, para que nenhum intervalo tenha centavos dos dois lados de uma dobra.
std::vector<TCentavos> PontosDeDobra(const TTabelaCanal& t) {
    std::vector<TCentavos> pontos{0};
    const auto ponto = [&pontos](double reais) {
        if (!std::isfinite(reais) || reais <= 0 || reais > 1e9) return;
        pontos.push_back(static_cast<TCentavos>(std::floor(reais * 100)));
        pontos.push_back(static_cast<TCentavos>(std::ceil(reais * 100)));
    };
    for (const TRegraTarifa& r : t.Regras) {
        const double p = std::max(0.0, r.Percentual) / 100;
        ponto(r.PrecoDe);
        if (r.PrecoAte) pontos.push_back(Centavos(*r.PrecoAte) + 1);
        if (r.MetadeAbaixoDe) {
            ponto(*r.MetadeAbaixoDe);
            ponto(2 * r.Fixo);
        }
        if (r.TetoPercentual && p > 0) ponto(*r.TetoPercentual / p);
        if (r.Minimo) {
            if (p > 0) ponto((*r.Minimo - r.Fixo) / p);
            ponto(*r.Minimo / (p + 0.5));
            if (r.TetoPercentual) ponto(2 * (*r.Minimo - *r.TetoPercentual));
        }
    }
    std::sort(pontos.begin(), pontos.end());
    pontos.erase(std::unique(pontos.begin(), pontos.end()), pontos.end());
    return pontos;
}

TCentavos AcimaNoPasso(TCentavos c, TCentavos passo) {
    return (c + passo - 1) / passo * passo;
}

// O menor preço no passo, de `de` a `ate` (inclusive), que deixa `alvo` líquido; -1 quando não há.
// No intervalo o líquido é uma reta (a menos do arredondamento da tarifa em centavos): dois pontos
// distantes dão a inclinação sem o ruído do arredondamento, a conta dá o preço, e a conferência de
// perto acerta os poucos centavos que o arredondamento desloca.
TCentavos MenorNoIntervalo(const TTabelaCanal& t, const TPedidoPreco& p, TCentavos de, TCentavos ate,
                           TCentavos passo) {
    const auto liq = [&](TCentavos c) { return Liquido(t, c, p.PesoG, p.ImpostosPct); };
    const double alvo = p.Liquido - 1e-9;
    const TCentavos s = AcimaNoPasso(std::max<TCentavos>(de, passo), passo);
    if (s > ate) return -1;
    const double ls = liq(s);
    if (ls >= alvo) return s;
    const TCentavos longe = std::min<TCentavos>(ate, s + 1'000'000) / passo * passo;
    if (longe <= s) return -1;
    const double inclinacao = (liq(longe) - ls) / static_cast<double>(longe - s);
    if (!(inclinacao > 1e-12)) return -1; // reta que não sobe: nada mais à frente neste trecho
    const double falta = (alvo - ls) / inclinacao;
    if (falta > 1e12) return -1;
    TCentavos c =
        std::min(AcimaNoPasso(s + static_cast<TCentavos>(std::ceil(falta)), passo), ate / passo * passo);
    constexpr int kPassosDeAcerto = 64;
    for (int i = 0; i < kPassosDeAcerto && c + passo <= ate && liq(c) < alvo; ++i)
        c += passo;
    if (liq(c) < alvo) return -1;
    // O arredondamento da tarifa faz o líquido oscilar um centavo perto do alvo: um preço pouco abaixo
    // pode servir mesmo depois de um que não serve.
    const TCentavos achado = c;
    for (TCentavos d = achado - passo; d >= s && d >= achado - kPassosDeAcerto * passo; d -= passo)
        if (liq(d) >= alvo) c = d;
    return c;
}

} // namespace

TTabelaCanal RegrasNaData(int canalId, const QString& canal, const std::vector<TRegraTarifa>& todas,
                          const QDate& data) {
    TTabelaCanal t;
    t.CanalId = canalId;
    t.Canal = canal;
    t.Data = data;
    std::map<QString, QDate> vigente; // por componente, a vigência mais recente até a data
    for (const TRegraTarifa& r : todas)
        if (r.CanalId == canalId && r.Vigencia.isValid() && r.Vigencia <= data) {
            QDate& v = vigente[r.Componente];
            if (!v.isValid() || r.Vigencia > v) v = r.Vigencia;
        }
    for (const TRegraTarifa& r : todas)
        if (r.CanalId == canalId && vigente.count(r.Componente) && vigente[r.Componente] == r.Vigencia)
            t.Regras.push_back(r);
    return t;
}

TTarifaCalculada CalcularTarifa(const TTabelaCanal& t, double preco, double pesoG) {
    TTarifaCalculada resultado;
    const TCentavos c = Centavos(preco);
    QStringList componentes;
    for (const TRegraTarifa& r : t.Regras)
        if (!componentes.contains(r.Componente)) componentes << r.Componente;
    for (const QString& componente : componentes) {
        const TRegraTarifa* escolhida = nullptr;
        bool temFaixaDePreco = false;
        for (const TRegraTarifa& r : t.Regras) {
            if (r.Componente != componente || !NaFaixa(r, c)) continue;
            temFaixaDePreco = true;
            if (r.PesoAteG && pesoG > *r.PesoAteG + 1e-9) continue;
            // A menor faixa de peso que ainda cabe a peça; "qualquer peso" só na falta de outra.
            if (!escolhida || (r.PesoAteG && (!escolhida->PesoAteG || *r.PesoAteG < *escolhida->PesoAteG)))
                escolhida = &r;
        }
        if (escolhida)
            resultado.Total += TarifaDaRegra(*escolhida, preco);
        else if (temFaixaDePreco)
            resultado.SemFaixaPeso << componente;
    }
    resultado.Total = ArredondarCentavos(resultado.Total);
    return resultado;
}

TPrecoCanal ResolverPreco(const TTabelaCanal& t, const TPedidoPreco& p) {
    TPrecoCanal r;
    const TCentavos passo = p.Arredondar ? 50 : 1;
    const std::vector<TCentavos> pontos = PontosDeDobra(t);
    TCentavos achado = -1;
    for (size_t i = 0; i < pontos.size() && achado < 0; ++i) {
        const TCentavos ate =
            i + 1 < pontos.size() ? pontos[i + 1] - 1 : std::numeric_limits<TCentavos>::max() / 4;
        achado = MenorNoIntervalo(t, p, pontos[i], ate, passo);
    }
    if (achado < 0) {
        r.Possivel = false;
        return r;
    }
    // No passo de R$ 0,50 o preço pode cair logo acima de uma faixa: o topo dela (R$ 79,99), se ainda
    // guarda a margem, é mais barato para o cliente e rende mais para a loja.
    const TCentavos noPasso = achado;
    if (p.Arredondar)
        for (const TRegraTarifa& regra : t.Regras)
            if (regra.PrecoAte) {
                const TCentavos topo = Centavos(*regra.PrecoAte);
                if (topo > 0 && topo < achado && topo % passo != 0 &&
                    Liquido(t, topo, p.PesoG, p.ImpostosPct) >= p.Liquido - 1e-9) {
                    achado = topo;
                    r.DesviouZonaMorta = true;
                }
            }
    if (r.DesviouZonaMorta) r.PrecoNoPasso = Reais(noPasso);
    r.Preco = Reais(achado);
    const TTarifaCalculada tarifa = CalcularTarifa(t, r.Preco, p.PesoG);
    r.Tarifa = tarifa.Total;
    r.SemFaixaPeso = tarifa.SemFaixaPeso;
    r.Impostos = p.ImpostosPct / 100 * r.Preco;
    r.Recebe = ArredondarCentavos(r.Preco - r.Tarifa);
    return r;
}

std::optional<double> PrecoMelhorAbaixo(const TTabelaCanal& t, double preco, double pesoG,
                                        double impostosPct) {
    const TCentavos c = Centavos(preco);
    double melhorLiquido = Liquido(t, c, pesoG, impostosPct) + 0.005;
    std::optional<double> melhor;
    for (const TRegraTarifa& r : t.Regras) {
        if (!r.PrecoAte) continue;
        const TCentavos topo = Centavos(*r.PrecoAte);
        if (topo <= 0 || topo >= c) continue;
        const double l = Liquido(t, topo, pesoG, impostosPct);
        if (l > melhorLiquido || (melhor && std::abs(l - melhorLiquido) < 1e-9 && Reais(topo) > *melhor)) {
            melhorLiquido = l;
            melhor = Reais(topo);
        }
    }
    return melhor;
}

QString AvisoZonaMorta(double melhor, double digitado) {
    return QStringLiteral("A %1 você recebe mais do que a %2")
        .arg(FormatarMoeda(melhor), FormatarMoeda(digitado));
}

QString DescreverRegra(const TRegraTarifa& r) {
    QStringList conta;
    if (r.Percentual > 0) conta << FormatarPercentual(r.Percentual);
    if (r.Fixo > 0) conta << FormatarMoeda(r.Fixo);
    QString texto = r.Componente + QStringLiteral(": ");
    texto += r.PrecoAte
                 ? QStringLiteral("de %1 a %2").arg(FormatarMoeda(r.PrecoDe), FormatarMoeda(*r.PrecoAte))
                 : QStringLiteral("a partir de %1").arg(FormatarMoeda(r.PrecoDe));
    if (r.PesoAteG) texto += QStringLiteral(", até %1 g").arg(FormatarNumero(*r.PesoAteG, 0));
    texto += QStringLiteral(", ") +
             (conta.isEmpty() ? QStringLiteral("sem tarifa") : conta.join(QStringLiteral(" + ")));
    if (r.TetoPercentual)
        texto += QStringLiteral(", percentual até %1").arg(FormatarMoeda(*r.TetoPercentual));
    if (r.Minimo) texto += QStringLiteral(", mínimo de %1").arg(FormatarMoeda(*r.Minimo));
    if (r.MetadeAbaixoDe)
        texto +=
            QStringLiteral(", fixo até metade do preço abaixo de %1").arg(FormatarMoeda(*r.MetadeAbaixoDe));
    return texto;
}
