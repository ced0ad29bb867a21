/*
 * Checks the cost and price calculation against figures worked out by hand. Qt Test runs a slot
 * once for each row that the slot of the same name ending in _data puts in its table. Rows start
 * from Base or NovoParams, change a few inputs and go through Calcular, whose result also feeds
 * the totals, the real margin and the manual price. Separate slots pin down the two roundings: up
 * to a multiple of 0,50, and to cents.
 */
#include "core/custo.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Lets TParamsCusto be stored in a QVariant, which column p of the examples table needs.
Q_DECLARE_METATYPE(TParamsCusto)

namespace {

// Entradas comuns dos exemplos: 50 g, 3 h, R$ 110/kg, 150 W, R$ 0,95/kWh, impressora de
// R$ 3.500 com 6.000 h de vida e R$ 0,40/h de manutenção, 15 min de mão de obra a R$ 25/h,
// R$ 2 de extras, 10% de falhas e 100% de margem.
TParamsCusto Base() {
    TParamsCusto p = NovoParams();
    p.PesoG = 50;
    p.TempoH = 3;
    p.PrecoKg = 110;
    p.PotenciaW = 150;
    p.CustoKwh = 0.95;
    p.ValorImpressora = 3500;
    p.VidaUtilH = 6000;
    p.ManutencaoH = 0.40;
    p.MaoObraMin = 15;
    p.ValorHoraMaoObra = 25;
    p.Extras = 2;
    p.TaxaFalhaPct = 10;
    p.MargemPct = 100;
    return p;
}

// The tolerance is absolute, so it also works when 0 is expected; QCOMPARE is relative and accepts
// nothing but an exact 0 there. A NaN on either side gives false.
bool Perto(double a, double b) {
    return std::fabs(a - b) < 1e-9;
}

// A macro because QVERIFY2 must return from the slot that uses it and report that slot's line.
// Both arguments are expanded twice, so pass expressions without side effects.
#define COMPARAR_PERTO(a, b)                                                                                 \
    QVERIFY2(Perto((a), (b)), qPrintable(QStringLiteral("%1 != %2").arg(a, 0, 'g', 17).arg(b, 0, 'g', 17)))

} // namespace

class TesteCusto : public QObject {
    Q_OBJECT

private slots:
    void exemplos_data() {
        // The values of each row must follow this column order and these exact types, which is why
        // whole amounts are written 2.0 and not 2.
        QTest::addColumn<TParamsCusto>("p");
        // custos esperados por peça
        QTest::addColumn<double>("material");
        QTest::addColumn<double>("energia");
        QTest::addColumn<double>("depreciacao");
        QTest::addColumn<double>("manutencao");
        QTest::addColumn<double>("falhas");
        QTest::addColumn<double>("maoObra");
        QTest::addColumn<double>("extras");
        QTest::addColumn<double>("custoUnit");
        // preço e o que decorre dele
        QTest::addColumn<double>("precoUnit");
        QTest::addColumn<double>("impostos");
        QTest::addColumn<double>("lucro");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<double>("precoTotal");

        TParamsCusto p = Base();
        // Cost 18,01525 plus 100% is 36,0305, raised to the next 0,50: 36,50. Profit is 36,50 -
        // 18,01525 = 18,48475.
        p.Arredondar = true;
        QTest::newRow("1 arredondado sem impostos")
            << p << 5.50 << 0.4275 << 1.75 << 1.20 << 0.88775 << 6.25 << 2.0 << 18.01525 << 36.50 << 0.0
            << 18.48475 << 1.0 << 36.50;
        p = Base();
        // Tax is a share of the final price, so the price is divided, not increased: 36,0305 / (1
        // - 0,06) = 38,3303, rounded to 38,33. The tax is then 6% of 38,33 = 2,2998.
        p.ImpostosPct = 6;
        QTest::newRow("2 impostos 6% sem arredondar")
            << p << 5.50 << 0.4275 << 1.75 << 1.20 << 0.88775 << 6.25 << 2.0 << 18.01525 << 38.33 << 2.2998
            << 18.01495 << 1.0 << 38.33;
        // p still carries the 6% tax of row 2. The unit price is rounded first, to 38,50, and then
        // multiplied by 10.
        p.Quantidade = 10;
        p.Arredondar = true;
        QTest::newRow("3 dez peças arredondadas")
            << p << 5.50 << 0.4275 << 1.75 << 1.20 << 0.88775 << 6.25 << 2.0 << 18.01525 << 38.50 << 2.31
            << 18.17475 << 10.0 << 385.0;
        p = Base();
        // Quantity 0 counts as 1, negative weight as 0, and zero life gives no depreciation. Tax
        // of 120% is limited to 95%, which keeps the divisor above zero: 20,0805 / 0,05 = 401,61,
        // raised to 402.
        p.Quantidade = 0;
        p.PesoG = -5;
        p.VidaUtilH = 0;
        p.ImpostosPct = 120;
        p.Arredondar = true;
        QTest::newRow("5 entradas defendidas") << p << 0.0 << 0.4275 << 0.0 << 1.20 << 0.16275 << 6.25 << 2.0
                                               << 10.04025 << 402.0 << 381.90 << 10.05975 << 1.0 << 402.0;
        p = NovoParams();
        p.Arredondar = true;
        QTest::newRow("6 tudo zero") << p << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                     << 0.0 << 0.0 << 1.0 << 0.0;
        p = Base();
        p.ImpostosPct = -5;
        QTest::newRow("impostos negativos valem 0")
            << p << 5.50 << 0.4275 << 1.75 << 1.20 << 0.88775 << 6.25 << 2.0 << 18.01525 << 36.03 << 0.0
            << 18.01475 << 1.0 << 36.03;
        p = Base();
        // With the margin taken as 0, the price is the cost 7,84025 rounded to 7,84, so a profit
        // of -0,00025 is expected here.
        p.Extras = -3;
        p.MaoObraMin = -15;
        p.MargemPct = -50;
        p.VidaUtilH = -1;
        QTest::newRow("negativos valem 0") << p << 5.50 << 0.4275 << 0.0 << 1.20 << 0.71275 << 0.0 << 0.0
                                           << 7.84025 << 7.84 << 0.0 << -0.00025 << 1.0 << 7.84;
        p = Base();
        // The NaN must not spread to the sums: material becomes 0 and failures are 10% of 0,4275 +
        // 1,75 + 1,20.
        p.PesoG = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("NaN vale 0") << p << 0.0 << 0.4275 << 1.75 << 1.20 << 0.33775 << 6.25 << 2.0
                                    << 11.96525 << 23.93 << 0.0 << 11.96475 << 1.0 << 23.93;
    }
    void exemplos() {
        QFETCH(TParamsCusto, p);
        const TResultadoCusto r = Calcular(p);
        QFETCH(double, material);
        QFETCH(double, energia);
        QFETCH(double, depreciacao);
        QFETCH(double, manutencao);
        QFETCH(double, falhas);
        QFETCH(double, maoObra);
        QFETCH(double, extras);
        QFETCH(double, custoUnit);
        QFETCH(double, precoUnit);
        QFETCH(double, impostos);
        QFETCH(double, lucro);
        QFETCH(double, quantidade);
        QFETCH(double, precoTotal);
        COMPARAR_PERTO(r.Material, material);
        COMPARAR_PERTO(r.Energia, energia);
        COMPARAR_PERTO(r.Depreciacao, depreciacao);
        COMPARAR_PERTO(r.Manutencao, manutencao);
        COMPARAR_PERTO(r.Falhas, falhas);
        COMPARAR_PERTO(r.MaoObra, maoObra);
        COMPARAR_PERTO(r.Extras, extras);
        COMPARAR_PERTO(r.CustoUnit, custoUnit);
        QCOMPARE(r.PrecoUnit, precoUnit); // preço é exato: centavos ou múltiplos de 0,50
        COMPARAR_PERTO(r.Impostos, impostos);
        COMPARAR_PERTO(r.Lucro, lucro);
        QCOMPARE(r.Quantidade, quantidade);
        QCOMPARE(PrecoTotal(r), precoTotal);
        COMPARAR_PERTO(CustoTotal(r), r.CustoUnit * quantidade);
        COMPARAR_PERTO(LucroTotal(r), r.Lucro * quantidade);
    }

    void derivados() {
        TParamsCusto p = Base();
        p.Arredondar = true;
        TResultadoCusto r = Calcular(p);
        // 18,48475 / 36,50 = 50,64%. This margin is measured on the price, while MargemPct is
        // applied to the cost.
        QCOMPARE(QString::number(MargemReal(r), 'f', 2), QStringLiteral("50.64"));
        COMPARAR_PERTO(CustoMaquina(r), 2.95);
        p.ImpostosPct = 6;
        p.Quantidade = 10;
        r = Calcular(p);
        COMPARAR_PERTO(CustoTotal(r), 180.1525);
        COMPARAR_PERTO(LucroTotal(r), 181.7475);
        // Price and profit are both 0 here, so a plain division would give NaN.
        QCOMPARE(MargemReal(Calcular(NovoParams())), 0.0);

        // preço manual sobre o exemplo 2
        p = Base();
        p.ImpostosPct = 6;
        const TResultadoCusto m = AplicarPrecoManual(Calcular(p), 40, 6);
        QCOMPARE(m.PrecoUnit, 40.0);
        COMPARAR_PERTO(m.Impostos, 2.40);
        COMPARAR_PERTO(m.Lucro, 19.58475);
        COMPARAR_PERTO(m.CustoUnit, 18.01525);
        // manual não arredonda a 0,50, só a centavos; negativo vira 0; impostos limitados
        QCOMPARE(AplicarPrecoManual(r, 12.345, 0).PrecoUnit, 12.35); // 12,345 em binário fica acima do meio
        QCOMPARE(AplicarPrecoManual(r, -3, 0).PrecoUnit, 0.0);
        COMPARAR_PERTO(AplicarPrecoManual(r, 10, 300).Impostos, 9.5);

        // 38,33 x 3 arredonda uma vez no total
        TResultadoCusto t;
        t.PrecoUnit = 38.33;
        t.Quantidade = 3;
        QCOMPARE(PrecoTotal(t), 114.99);

        // 150 W at 0,95 per kWh costs 0,1425 an hour. With a life of 0 the printer's share drops
        // out.
        const double h = CustoHoraImpressora(150, 0.95, 3500, 6000, 0.40);
        COMPARAR_PERTO(h, 0.1425 + 0.40 + 3500.0 / 6000);
        COMPARAR_PERTO(CustoHoraImpressora(150, 0.95, 3500, 0, 0.40), 0.5425);
    }

    // Arredondamento a 0,50: o preço já no múltiplo fica; qualquer excesso sobe.
    void arredondamento_meio_real_data() {
        QTest::addColumn<double>("preco");
        QTest::addColumn<double>("esperado");
        QTest::newRow("12,50 fica") << 12.50 << 12.50;
        QTest::newRow("12,51 sobe") << 12.51 << 13.00;
        // This row and the next bracket the tolerance: an excess of 1e-10 is treated as
        // floating-point noise, one of 1e-7 already moves the price up.
        QTest::newRow("12 + 1e-10 fica") << 12.0 + 1e-10 << 12.00;
        QTest::newRow("12,0000001 sobe") << 12.0000001 << 12.50;
        QTest::newRow("0,01 sobe") << 0.01 << 0.50;
    }
    void arredondamento_meio_real() {
        QFETCH(double, preco);
        QFETCH(double, esperado);
        // custo unitário = extras; sem margem nem impostos, o preço antes do arredondamento é o próprio custo
        TParamsCusto p = NovoParams();
        p.Extras = preco;
        p.Arredondar = true;
        QCOMPARE(Calcular(p).PrecoUnit, esperado);
    }

    void centavos_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("esperado");
        // 0,125 and 0,375 are exact in binary, so they are true ties and go to the even cent.
        // 2,675 and 1,005 are stored slightly below the tie and go down.
        QTest::newRow("0,125 par abaixo") << 0.125 << 0.12;
        QTest::newRow("0,375 par acima") << 0.375 << 0.38;
        QTest::newRow("2,675 binário abaixo") << 2.675 << 2.67;
        QTest::newRow("1,005 binário abaixo") << 1.005 << 1.0;
        QTest::newRow("0,57 exato") << 0.57 << 0.57;
        QTest::newRow("negativo -0,125") << -0.125 << -0.12;
        QTest::newRow("grande") << 1234567.891 << 1234567.89;
        QTest::newRow("38,330319") << 38.330319 << 38.33;
    }
    void centavos() {
        QFETCH(double, x);
        QFETCH(double, esperado);
        QCOMPARE(ArredondarCentavos(x), esperado);
    }
};

QTEST_GUILESS_MAIN(TesteCusto)
#include "teste_custo.moc"
