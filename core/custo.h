#pragma once

// Motor de custo: do peso, tempo e mão de obra de uma peça, mais os custos da loja, ao custo
// detalhado e ao preço sugerido. Funções puras: não leem o banco, não falham e não alocam
// (rodam a cada tecla digitada nos painéis de custo).

struct TParamsCusto {
    double Quantidade = 0;
    double PesoG = 0;
    double TempoH = 0;
    double PrecoKg = 0;
    double PotenciaW = 0;
    double CustoKwh = 0;
    double ValorImpressora = 0;
    double VidaUtilH = 0;
    double ManutencaoH = 0;
    double MaoObraMin = 0;
    double ValorHoraMaoObra = 0;
    double Extras = 0;
    double TaxaFalhaPct = 0;
    double MargemPct = 0;
    double ImpostosPct = 0;
    bool Arredondar = false;

    friend bool operator==(const TParamsCusto&, const TParamsCusto&) = default;
};

// Valores monetários por peça.
struct TResultadoCusto {
    double Material = 0;
    double Energia = 0;
    double Depreciacao = 0;
    double Manutencao = 0;
    double Falhas = 0;
    double MaoObra = 0;
    double Extras = 0;
    double CustoUnit = 0;
    double Lucro = 0;
    double Impostos = 0;
    double PrecoUnit = 0;
    double Quantidade = 0;
    double Tarifa = 0; // do canal de venda, por peça (0 na venda direta)

    friend bool operator==(const TResultadoCusto&, const TResultadoCusto&) = default;
};

TParamsCusto NovoParams(); // tudo 0, Quantidade 1
TResultadoCusto Calcular(const TParamsCusto& p);
TResultadoCusto AplicarPrecoManual(const TResultadoCusto& r, double preco, double impostosPct);

// O percentual de impostos como o motor usa: negativo ou NaN vale 0, e nunca passa de 95.
double ImpostosLimitados(double impostosPct);

// Arredonda para centavos; o meio centavo exato vai para o par (0,125 -> 0,12; 0,375 -> 0,38).
double ArredondarCentavos(double x);

double PrecoTotal(const TResultadoCusto& r); // arredondado uma vez, no total
double CustoTotal(const TResultadoCusto& r);
double LucroTotal(const TResultadoCusto& r);
double MargemReal(const TResultadoCusto& r);   // lucro sobre o preço, em %
double CustoMaquina(const TResultadoCusto& r); // depreciação + manutenção

// R$ por hora de impressão de uma impressora.
double CustoHoraImpressora(double potenciaW, double custoKwh, double valor, double vidaUtilH,
                           double manutencaoH);
