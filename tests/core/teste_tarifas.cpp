// Canais de venda: a tarifa de cada canal semeado nas bordas das faixas (metade do preço, teto,
// mínimo, faixa de peso), as vigências, o preço que guarda a margem (e um centavo a menos que não
// guardaria), as zonas mortas, a venda direta igual ao motor, as regras recusadas e o documento que
// guarda as tarifas com que foi feito.
#include "core/canais.h"
#include "core/custo.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

#include <cmath>

namespace {

int Canal(const char* nome) {
    const int id = CanalPorNome(*Banco, QString::fromUtf8(nome));
    if (id <= 0) qFatal("canal não semeado: %s", nome);
    return id;
}

TTabelaCanal Tabela(const char* nome, const QDate& data) {
    return TabelaDoCanal(*Banco, Canal(nome), data);
}

double LiquidoEm(const TTabelaCanal& t, double preco, double peso, double impostos) {
    return preco - CalcularTarifa(t, preco, peso).Total - impostos / 100 * preco;
}

// Peça de custo conhecido: só extras, sem máquina (o custo é exatamente `custo`).
TItemDoc Peca(double custo, double margem, double impostos, double peso, bool arredondar) {
    TItemDoc i;
    i.Descricao = QStringLiteral("Peça");
    i.P = NovoParams();
    i.P.Extras = custo;
    i.P.MargemPct = margem;
    i.P.ImpostosPct = impostos;
    i.P.PesoG = peso;
    i.P.Arredondar = arredondar;
    return i;
}

const QDate kSetembro(2026, 9, 15);
const QDate kNovembro(2026, 11, 15);

} // namespace

class TesteTarifas : public QObject {
    Q_OBJECT

private slots:
    // A tarifa de uma unidade pelas regras semeadas, nas bordas das faixas de cada canal.
    void tarifa_pelas_regras_data() {
        QTest::addColumn<QString>("canal");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<double>("preco");
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("tarifa");
        const QString shopee = QStringLiteral("Shopee");
        const QString ml = QStringLiteral("Mercado Livre Clássico");
        const QString premium = QStringLiteral("Mercado Livre Premium");
        const QString amazon = QStringLiteral("Amazon (plano individual)");
        const QString tiktok = QStringLiteral("TikTok Shop");
        const QString elo7 = QStringLiteral("Elo7");
        // Shopee, tabela de março: 20 % + 4,00 até 79,99, depois 14 % + 16 / 20 / 26.
        QTest::newRow("Shopee 79,99 (março)") << shopee << kSetembro << 79.99 << 50.0 << 20.00;
        QTest::newRow("Shopee 80,00") << shopee << kSetembro << 80.00 << 50.0 << 27.20;
        QTest::newRow("Shopee 100,00") << shopee << kSetembro << 100.00 << 50.0 << 34.00;
        QTest::newRow("Shopee 199,99") << shopee << kSetembro << 199.99 << 50.0 << 48.00;
        QTest::newRow("Shopee 200,00") << shopee << kSetembro << 200.00 << 50.0 << 54.00;
        // Tabela de outubro: 4,50 na primeira faixa e, abaixo de 9,00, o fixo no máximo metade do preço.
        QTest::newRow("Shopee 79,99 (outubro)") << shopee << kNovembro << 79.99 << 50.0 << 20.50;
        QTest::newRow("Shopee 9,00: fixo inteiro") << shopee << kNovembro << 9.00 << 50.0 << 6.30;
        QTest::newRow("Shopee 8,00: fixo na metade") << shopee << kNovembro << 8.00 << 50.0 << 5.60;
        QTest::newRow("Shopee 7,00: fixo na metade") << shopee << kNovembro << 7.00 << 50.0 << 4.90;
        QTest::newRow("Shopee 7,00 em março: sem o limite") << shopee << kSetembro << 7.00 << 50.0 << 5.40;
        QTest::newRow("Shopee 5,00 (outubro)") << shopee << kNovembro << 5.00 << 50.0 << 3.50;
        // Mercado Livre: 11,5 % + o frete do vendedor até 300 g; abaixo de 19, o frete é no máximo metade.
        QTest::newRow("ML 10,00: frete na metade") << ml << kSetembro << 10.00 << 100.0 << 6.15;
        QTest::newRow("ML 18,99") << ml << kSetembro << 18.99 << 100.0 << 7.83;
        QTest::newRow("ML 20,00") << ml << kSetembro << 20.00 << 100.0 << 9.15;
        QTest::newRow("ML 78,99") << ml << kSetembro << 78.99 << 100.0 << 17.23;
        QTest::newRow("ML 79,50") << ml << kSetembro << 79.50 << 100.0 << 22.09;
        QTest::newRow("ML 250,00") << ml << kSetembro << 250.00 << 300.0 << 50.40;
        QTest::newRow("ML 301 g: sem faixa de peso") << ml << kSetembro << 20.00 << 301.0 << 2.30;
        QTest::newRow("ML antes do frete (julho)") << ml << QDate(2026, 7, 1) << 20.00 << 100.0 << 2.30;
        QTest::newRow("ML Premium 20,00") << premium << kSetembro << 20.00 << 100.0 << 10.15;
        // Amazon: 12 % com mínimo de 1,00, mais 2,00 por item.
        QTest::newRow("Amazon 5,00: mínimo") << amazon << kSetembro << 5.00 << 50.0 << 3.00;
        QTest::newRow("Amazon 20,00") << amazon << kSetembro << 20.00 << 50.0 << 4.40;
        // TikTok: 10 % + 4 abaixo de 50, 6 % + 6 a partir de 50, e 6 % de frete até o teto de 50.
        QTest::newRow("TikTok 49,99") << tiktok << kSetembro << 49.99 << 50.0 << 12.00;
        QTest::newRow("TikTok 50,00") << tiktok << kSetembro << 50.00 << 50.0 << 12.00;
        QTest::newRow("TikTok 1.000,00: teto do frete") << tiktok << kSetembro << 1000.00 << 50.0 << 116.00;
        // Elo7 só vale a partir de 23/01/2025.
        QTest::newRow("Elo7 na vigência") << elo7 << QDate(2025, 1, 23) << 100.00 << 50.0 << 18.00;
        QTest::newRow("Elo7 antes da vigência") << elo7 << QDate(2025, 1, 22) << 100.00 << 50.0 << 0.0;
        QTest::newRow("venda direta") << QStringLiteral("Venda direta") << kSetembro << 100.00 << 50.0 << 0.0;
    }
    void tarifa_pelas_regras() {
        QFETCH(QString, canal);
        QFETCH(QDate, data);
        QFETCH(double, preco);
        QFETCH(double, peso);
        QFETCH(double, tarifa);
        TBancoTeste b;
        const TTabelaCanal t = TabelaDoCanal(*Banco, CanalPorNome(*Banco, canal), data);
        const TTarifaCalculada c = CalcularTarifa(t, preco, peso);
        QCOMPARE(c.Total, tarifa);
        QCOMPARE(c.SemFaixaPeso.isEmpty(), !(peso > 300 && canal.startsWith(QLatin1String("Mercado Livre"))));
    }

    // O preço resolvido guarda a margem, e todo preço menor no mesmo passo não guarda: conferido
    // centavo a centavo (ou de 50 em 50 centavos), por força bruta, em canais e custos variados.
    void menor_preco_que_guarda_a_margem_data() {
        QTest::addColumn<QString>("canal");
        QTest::addColumn<double>("custo");
        QTest::addColumn<double>("margem");
        QTest::addColumn<double>("impostos");
        QTest::addColumn<double>("peso");
        QTest::addColumn<bool>("arredondar");
        const char* canais[] = {"Shopee", "Mercado Livre Clássico",    "Mercado Livre Premium",
                                "Elo7",   "Amazon (plano individual)", "TikTok Shop"};
        const double custos[] = {0.80, 3.10, 17.45, 36.90, 44.44, 71.00};
        int n = 0;
        for (const char* canal : canais)
            for (double custo : custos) {
                const bool arredondar = (n % 3) == 0;
                const double impostos = (n % 4) * 2.5;
                QTest::addRow("%s custo %.2f %s", canal, custo, arredondar ? "arredondado" : "centavos")
                    << QString::fromUtf8(canal) << custo << 80.0 + (n % 5) * 10 << impostos << 120.0
                    << arredondar;
                ++n;
            }
    }
    void menor_preco_que_guarda_a_margem() {
        QFETCH(QString, canal);
        QFETCH(double, custo);
        QFETCH(double, margem);
        QFETCH(double, impostos);
        QFETCH(double, peso);
        QFETCH(bool, arredondar);
        TBancoTeste b;
        const TTabelaCanal t = TabelaDoCanal(*Banco, CanalPorNome(*Banco, canal), kNovembro);
        const double liquido = (1 + margem / 100) * custo;
        const TPrecoCanal p = ResolverPreco(t, {liquido, impostos, peso, arredondar});
        QVERIFY(p.Possivel);
        QVERIFY2(LiquidoEm(t, p.Preco, peso, impostos) >= liquido - 1e-9, qPrintable(FormatarMoeda(p.Preco)));
        QCOMPARE(p.Tarifa, CalcularTarifa(t, p.Preco, peso).Total);
        QCOMPARE(p.Recebe, ArredondarCentavos(p.Preco - p.Tarifa));
        const long long passo = arredondar ? 50 : 1;
        const long long achado = std::llround(p.Preco * 100);
        for (long long c = passo; c < achado; c += passo)
            QVERIFY2(LiquidoEm(t, c / 100.0, peso, impostos) < liquido - 1e-9,
                     qPrintable(QStringLiteral("%1 também guarda a margem e é menor que %2")
                                    .arg(FormatarMoeda(c / 100.0), FormatarMoeda(p.Preco))));
    }

    // Logo acima de uma faixa, preço maior rende menos: a R$ 79,99 a Shopee deixa mais do que de
    // R$ 80,00 até uns R$ 87,78, e o Mercado Livre, a R$ 78,99 mais do que a R$ 79,00.
    void zonas_mortas_data() {
        QTest::addColumn<QString>("canal");
        QTest::addColumn<double>("topo");  // o topo da faixa de baixo
        QTest::addColumn<double>("acima"); // o primeiro preço da faixa de cima
        QTest::addColumn<double>("digitado");
        QTest::newRow("Shopee") << QStringLiteral("Shopee") << 79.99 << 80.00 << 84.00;
        QTest::newRow("Mercado Livre") << QStringLiteral("Mercado Livre Clássico") << 78.99 << 79.00 << 82.00;
    }
    void zonas_mortas() {
        QFETCH(QString, canal);
        QFETCH(double, topo);
        QFETCH(double, acima);
        QFETCH(double, digitado);
        TBancoTeste b;
        const TTabelaCanal t = TabelaDoCanal(*Banco, CanalPorNome(*Banco, canal), kNovembro);
        const double peso = 100;
        QVERIFY(LiquidoEm(t, topo, peso, 0) > LiquidoEm(t, acima, peso, 0));
        // Um líquido que o topo da faixa de baixo ainda deixa, mas nenhum preço 50 centavos abaixo dele:
        // no passo de R$ 0,50 o primeiro preço que guarda a margem cairia bem acima da zona morta; o
        // topo da faixa guarda e fica no lugar. Em centavos, o preço fica logo abaixo do topo.
        const double liquido = LiquidoEm(t, topo, peso, 0) - 0.15;
        const TPrecoCanal arredondado = ResolverPreco(t, {liquido, 0, peso, true});
        QCOMPARE(arredondado.Preco, topo);
        QVERIFY(arredondado.DesviouZonaMorta);
        const TPrecoCanal centavos = ResolverPreco(t, {liquido, 0, peso, false});
        QVERIFY2(centavos.Preco < topo && centavos.Preco > topo - 0.50,
                 qPrintable(FormatarMoeda(centavos.Preco)));
        QVERIFY(!centavos.DesviouZonaMorta);
        // O preço digitado na zona morta: o topo da faixa rende mais, e a tela diz.
        const std::optional<double> melhor = PrecoMelhorAbaixo(t, digitado, peso, 0);
        QVERIFY(melhor);
        QCOMPARE(*melhor, topo);
        QVERIFY(!PrecoMelhorAbaixo(t, topo, peso, 0));
        QVERIFY(!PrecoMelhorAbaixo(t, 135.00, peso, 0));
        QCOMPARE(AvisoZonaMorta(79.99, 84.00),
                 QStringLiteral("A R$ 79,99 você recebe mais do que a R$ 84,00"));
    }

    // Percentual + impostos de 100 % ou mais: nenhum preço guarda a margem, e não sai número.
    void sem_preco_possivel() {
        TTabelaCanal t;
        t.CanalId = 99;
        TRegraTarifa r;
        r.Componente = QStringLiteral("Comissão");
        r.Percentual = 90;
        t.Regras = {r};
        QVERIFY(!ResolverPreco(t, {10, 10, 0, false}).Possivel);
        QVERIFY(ResolverPreco(t, {10, 9, 0, false}).Possivel);
        TItemDoc i = Peca(10, 50, 10, 0, false);
        QVERIFY(ItemSemPrecoNoCanal(i, t, 0));
        AplicarCanalItem(i, t, 0);
        QCOMPARE(i.PrecoCanalUnit, Calcular(i.P).PrecoUnit);
    }

    // Na venda direta (sem tarifa) todo número é o do motor de sempre, nos exemplos dele; o preço
    // mínimo por peça só sobe o que está abaixo dele.
    void venda_direta_igual_ao_motor_data() {
        QTest::addColumn<bool>("arredondar");
        QTest::addColumn<double>("impostos");
        QTest::addColumn<double>("quantidade");
        QTest::newRow("arredondado") << true << 0.0 << 1.0;
        QTest::newRow("impostos 6%") << false << 6.0 << 1.0;
        QTest::newRow("dez peças") << true << 6.0 << 10.0;
    }
    void venda_direta_igual_ao_motor() {
        QFETCH(bool, arredondar);
        QFETCH(double, impostos);
        QFETCH(double, quantidade);
        TBancoTeste b;
        TItemDoc i;
        i.P = NovoParams();
        i.P.PesoG = 50, i.P.TempoH = 3, i.P.PrecoKg = 110, i.P.PotenciaW = 150, i.P.CustoKwh = 0.95;
        i.P.ValorImpressora = 3500, i.P.VidaUtilH = 6000, i.P.ManutencaoH = 0.40, i.P.MaoObraMin = 15;
        i.P.ValorHoraMaoObra = 25, i.P.Extras = 2, i.P.TaxaFalhaPct = 10, i.P.MargemPct = 100;
        i.P.Arredondar = arredondar, i.P.ImpostosPct = impostos, i.P.Quantidade = quantidade;
        const TTabelaCanal direta = TabelaDoCanal(*Banco, CanalVendaDireta, kNovembro);
        QVERIFY(direta.SemTarifa());
        TItemDoc noCanal = i;
        AplicarCanalItem(noCanal, direta, 0);
        QCOMPARE(CalcularItem(noCanal), Calcular(i.P));
        QCOMPARE(noCanal, i);
        // o mínimo só vale acima do preço do motor
        AplicarCanalItem(noCanal, direta, 10);
        QCOMPARE(CalcularItem(noCanal), Calcular(i.P));
        AplicarCanalItem(noCanal, direta, 99.90);
        QCOMPARE(CalcularItem(noCanal).PrecoUnit, 99.90);
    }

    // Linhas que o dono digita errado são recusadas com o campo e a linha; nada é gravado.
    void regras_recusadas_data() {
        QTest::addColumn<double>("de");
        QTest::addColumn<double>("ate");
        QTest::addColumn<double>("percentual");
        QTest::addColumn<double>("fixo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("de maior que até") << 50.0 << 40.0 << 10.0 << 0.0 << QStringLiteral("preco_ate");
        QTest::newRow("cruza a faixa da linha 1")
            << 79.0 << 120.0 << 10.0 << 0.0 << QStringLiteral("preco_de");
        QTest::newRow("percentual de 100") << 100.0 << 200.0 << 100.0 << 0.0 << QStringLiteral("percentual");
        QTest::newRow("percentual negativo") << 100.0 << 200.0 << -1.0 << 0.0 << QStringLiteral("percentual");
        QTest::newRow("fixo negativo") << 100.0 << 200.0 << 10.0 << -0.01 << QStringLiteral("fixo");
        QTest::newRow("faixa seguinte: aceita") << 80.0 << 200.0 << 10.0 << 2.0 << QString();
    }
    void regras_recusadas() {
        QFETCH(double, de);
        QFETCH(double, ate);
        QFETCH(double, percentual);
        QFETCH(double, fixo);
        QFETCH(QString, campo);
        TBancoTeste b;
        TRegraTarifa primeira;
        primeira.Componente = QStringLiteral("Comissão");
        primeira.PrecoAte = 79.99;
        primeira.Percentual = 12;
        TRegraTarifa segunda = primeira;
        segunda.PrecoDe = de;
        segunda.PrecoAte = ate;
        segunda.Percentual = percentual;
        segunda.Fixo = fixo;
        const TProblemaRegras p = ValidarRegras({primeira, segunda});
        QCOMPARE(p.Problema.Campo, campo);
        QCOMPARE(p.Linha, campo.isEmpty() ? 0 : 2);
        const int elo7 = Canal("Elo7");
        const QString antes = SqlShell(b.Arquivo(), QStringLiteral("SELECT COUNT(*) FROM canal_regra"));
        if (campo.isEmpty()) {
            SalvarTabela(*Banco, elo7, QDate(2027, 1, 1), {primeira, segunda});
            QCOMPARE(TabelaDoCanal(*Banco, elo7, QDate(2027, 2, 1)).Regras.size(), size_t(2));
        } else {
            QVERIFY_THROWS_EXCEPTION(EFilavanto,
                                     SalvarTabela(*Banco, elo7, QDate(2027, 1, 1), {primeira, segunda}));
            QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT COUNT(*) FROM canal_regra")), antes);
        }
    }

    // A tabela nova copia a que vale e passa a valer na data dela; a de antes fica para as datas de antes.
    void tabela_nova_datada() {
        TBancoTeste b;
        const int shopee = Canal("Shopee");
        QCOMPARE(CopiarTabela(*Banco, shopee, QDate(2027, 3, 1)), 4);
        QVERIFY_THROWS_EXCEPTION(EFilavanto, CopiarTabela(*Banco, shopee, QDate(2027, 3, 1)));
        std::vector<TRegraTarifa> nova = TabelaDoCanal(*Banco, shopee, QDate(2027, 3, 1)).Regras;
        QCOMPARE(nova.size(), size_t(4));
        nova[0].Fixo = 5.00;
        SalvarTabela(*Banco, shopee, QDate(2027, 3, 1), nova);
        QCOMPARE(CalcularTarifa(Tabela("Shopee", QDate(2027, 3, 1)), 50, 0).Total, 15.00);
        QCOMPARE(CalcularTarifa(Tabela("Shopee", QDate(2027, 2, 28)), 50, 0).Total, 14.50);
        QCOMPARE(VigenciaEmVigor(Tabela("Shopee", QDate(2027, 2, 28))), QDate(2026, 10, 1));
        QCOMPARE(VigenciasDoCanal(*Banco, shopee).size(), size_t(3));
    }

    // O documento guarda as tarifas com que foi feito: as regras mudadas depois não o alteram; recalcular,
    // a pedido, sim. A taxa de preparação é vendida pelo canal como uma linha sem margem.
    void documento_guarda_as_tarifas() {
        TBancoTeste b;
        b->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = static_cast<int>(b->UltimoId());
        d.Embalagem = 0;
        d.TaxaPreparacao = 10;
        d.Itens = {Peca(20, 100, 0, 50, false)};
        const int shopee = Canal("Shopee");
        AplicarCanalDocumento(d, TabelaDoCanal(*Banco, shopee, kNovembro));
        // 40,00 líquidos: 0,8 P − 4,50 ≥ 40 pede 55,625, mas a 55,62 a tarifa (15,624) arredonda para
        // 15,62 e sobram os 40,00.
        QCOMPARE(d.Itens[0].PrecoCanalUnit, 55.62);
        QCOMPARE(d.Itens[0].TarifaUnit, 15.62);
        // a preparação: 0,8 P − 4,50 ≥ 10, 18,12 com a tarifa de 8,12
        QCOMPARE(d.PreparacaoPreco, 18.12);
        QCOMPARE(d.PreparacaoTarifa, 8.12);
        QCOMPARE(TotalDocumento(d), 73.74);
        QCOMPARE(TarifasDocumento(d), 23.74);
        QCOMPARE(RecebeDocumento(d), 50.00);
        QCOMPARE(ArredondarCentavos(LucroDocumento(d)), 30.00);
        SalvarDocumento(*Banco, d);
        QCOMPARE(SqlShell(b.Arquivo(),
                          QStringLiteral("SELECT canal_id, total, tarifa_total, tarifas_em FROM documento")),
                 QStringLiteral("%1|73.74|23.74|2026-11-15").arg(shopee));
        QCOMPARE(SqlShell(b.Arquivo(),
                          QStringLiteral("SELECT preco_unit, tarifa_unit, preco_canal FROM documento_item")),
                 QStringLiteral("55.62|15.62|55.62"));

        // A Shopee muda a tabela: o documento gravado fica como estava.
        std::vector<TRegraTarifa> nova = TabelaDoCanal(*Banco, shopee, kNovembro).Regras;
        for (TRegraTarifa& r : nova)
            r.Percentual += 2;
        SalvarTabela(*Banco, shopee, QDate(2026, 10, 1), nova);
        TDocumento lido = CarregarDocumento(*Banco, d.Id);
        QCOMPARE(lido.Itens[0].PrecoCanalUnit, 55.62);
        QCOMPARE(TotalDocumento(lido), 73.74);
        QCOMPARE(TarifasDocumento(lido), 23.74);
        // Recalcular tarifas: agora com a tabela nova.
        AplicarCanalDocumento(lido, TabelaDoCanal(*Banco, shopee, kNovembro));
        QVERIFY(lido.Itens[0].PrecoCanalUnit > 55.62);
        QVERIFY(LiquidoEm(TabelaDoCanal(*Banco, shopee, kNovembro), lido.Itens[0].PrecoCanalUnit, 50, 0) >=
                40 - 1e-9);
    }
};

QTEST_MAIN(TesteTarifas)
#include "teste_tarifas.moc"
