#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Tarifas dos canais de venda (marketplaces) e o preço que ainda guarda a margem depois delas.
// Funções puras, sobre as regras já lidas do banco (core/canais): rodam a cada tecla da calculadora.
//
// Cada componente de um canal (comissão, frete pago pelo vendedor, tarifa por item...) tem linhas
// datadas; numa data vale, por componente, o grupo de linhas da vigência mais recente que não passa
// dela. Das linhas desse grupo vale a que tem o preço na faixa e, entre essas, a menor faixa de peso
// que ainda cabe a peça. A tarifa do componente é min(percentual × preço, teto) + fixo (o fixo
// limitado à metade do preço abaixo do limite dado), e no mínimo o mínimo; a do canal, a soma.

struct TRegraTarifa {
    int Id = 0;
    int CanalId = 0;
    QString Componente;
    QDate Vigencia;
    double PrecoDe = 0;
    std::optional<double> PrecoAte; // vazio: sem limite de cima
    std::optional<double> PesoAteG; // vazio: qualquer peso
    double Percentual = 0;
    double Fixo = 0;
    std::optional<double> TetoPercentual; // em R$, limite da parte percentual
    std::optional<double> Minimo;         // tarifa mínima do componente
    std::optional<double> MetadeAbaixoDe; // abaixo deste preço, o fixo é no máximo metade do preço

    friend bool operator==(const TRegraTarifa&, const TRegraTarifa&) = default;
};

// As regras de um canal que valem numa data: para cada componente, só o grupo da vigência em vigor.
struct TTabelaCanal {
    int CanalId = 0;
    QString Canal;
    QDate Data;
    std::vector<TRegraTarifa> Regras;

    bool SemTarifa() const { return Regras.empty(); }
};

// Das regras de um canal (de todas as vigências), as que valem em `data`.
TTabelaCanal RegrasNaData(int canalId, const QString& canal, const std::vector<TRegraTarifa>& todas,
                          const QDate& data);

struct TTarifaCalculada {
    double Total = 0;
    // Componentes sem faixa de peso para a peça (ela é mais pesada que todas): contam 0.
    QStringList SemFaixaPeso;
};

// A tarifa de uma unidade vendida a `preco` (em reais), de uma peça de `pesoG` gramas.
TTarifaCalculada CalcularTarifa(const TTabelaCanal& t, double preco, double pesoG);

// O preço de uma unidade por um canal: o menor preço P (em centavos, ou no passo de R$ 0,50 com
// `Arredondar`) com P − tarifa(P) − impostos% × P ≥ `Liquido`, o que a venda direta promete depois
// dos impostos: (1 + margem) × custo, ou o que o preço mínimo daria.
struct TPedidoPreco {
    double Liquido = 0;     // o que precisa sobrar, depois da tarifa e dos impostos
    double ImpostosPct = 0; // já limitado como no motor de custo
    double PesoG = 0;
    bool Arredondar = false;
};

struct TPrecoCanal {
    bool Possivel = true; // falso: percentual + impostos ≥ 100 %, nenhum preço guarda a margem
    double Preco = 0;
    double Tarifa = 0;
    double Impostos = 0;
    double Recebe = 0; // o que o canal repassa: preço − tarifa
    QStringList SemFaixaPeso;
    // O preço arredondado cairia logo acima de uma faixa, onde preço maior rende menos; o topo da
    // faixa de baixo ainda guarda a margem e ficou no lugar dele.
    bool DesviouZonaMorta = false;
    double PrecoNoPasso = 0; // com o desvio, o preço do passo de R$ 0,50 que ficaria
};

TPrecoCanal ResolverPreco(const TTabelaCanal& t, const TPedidoPreco& pedido);

// Preço digitado à mão dentro de uma zona morta: o topo de faixa abaixo dele que rende mais (o
// que sobra depois da tarifa e dos impostos); vazio quando não há.
std::optional<double> PrecoMelhorAbaixo(const TTabelaCanal& t, double preco, double pesoG,
                                        double impostosPct);

// "Comissão: de R$ 0,00 a R$ 79,99, 20% + R$ 4,50, fixo até metade do preço abaixo de R$ 9,00".
QString DescreverRegra(const TRegraTarifa& r);

// "A R$ 79,99 você recebe mais do que a R$ 84,00".
QString AvisoZonaMorta(double melhor, double digitado);
