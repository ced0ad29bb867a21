// As impressões que falharam: uma falha tira o filamento do estoque, põe as horas na impressora e soma o
// custo ao custo real do pedido, tudo junto; as recusas dizem o campo e não gravam nada; os resultados
// de um período comparam o custo orçado com o real e medem a taxa de falha. O sqlite3 é o juiz.
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/falhas.h"
#include "core/producao.h"
#include "core/resultados.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

namespace {

const QDate kHoje(2026, 5, 4);
// Da primeira execução: 1 PLA Preto (1000 g) e a impressora 1.
constexpr int kPla = 1;
constexpr int kImpressora = 1;

// Uma peça de `peso` g e `horas` h com números redondos para o custo da perda: o kg a R$ 110, 150 W a
// R$ 1/kWh, a impressora de R$ 3.000 em 6.000 h e R$ 0,50/h de manutenção.
TItemDoc Peca(const QString& descricao, int material, int impressora, double peso, double horas, double qtd) {
    TItemDoc i;
    i.Descricao = descricao;
    i.MaterialId = material;
    i.ImpressoraId = impressora;
    i.P = NovoParams();
    i.P.PesoG = peso;
    i.P.TempoH = horas;
    i.P.Quantidade = qtd;
    i.P.PrecoKg = 110;
    i.P.PotenciaW = 150;
    i.P.CustoKwh = 1;
    i.P.ValorImpressora = 3000;
    i.P.VidaUtilH = 6000;
    i.P.ManutencaoH = 0.5;
    i.P.MargemPct = 100;
    i.P.ImpostosPct = 6;
    return i;
}

struct TLoja {
    TRelogioParado Relogio{QDateTime(kHoje, QTime(10, 0))}; // parado antes do banco nascer
    TBancoTeste Banco;
    int Cliente = 0;

    TLoja() {
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        Cliente = static_cast<int>(Banco->UltimoId());
    }
    // Vaso (2 × 100 g, 3 h) e pintura (sem material nem impressora).
    int Pedido(const QString& tipo = TipoPedido) {
        TDocumento d = NovoDocumento(*Banco, tipo);
        d.ClienteId = Cliente;
        TItemDoc pintura = Peca(QStringLiteral("Pintura"), 0, 0, 0, 0, 1);
        pintura.P.Extras = 15;
        d.Itens = {Peca(QStringLiteral("Vaso"), kPla, kImpressora, 100, 3, 2), pintura};
        SalvarDocumento(*Banco, d);
        return d.Id;
    }
    int Item(int doc, int posicao) { return CarregarDocumento(*Banco, doc).Itens[size_t(posicao)].Id; }
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    // O que uma falha muda: as falhas, o livro do estoque e o das horas, e os números correntes.
    QString Tudo() {
        return Sql(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM falha_impressao) || '/' || (SELECT group_concat(tipo || gramas) "
            "FROM "
            "estoque_movimento) || '/' || (SELECT group_concat(tipo || horas) FROM impressora_hora) || '/' "
            "|| "
            "(SELECT group_concat(estoque_g) FROM material) || '/' || (SELECT group_concat(horas) FROM "
            "impressora) || '/' || (SELECT group_concat(custo_falhas) FROM documento)"));
    }
};

} // namespace

class TesteFalhas : public QObject {
    Q_OBJECT

private slots:
    // 40 g e 2 h perdidos do vaso: o filamento sai pelo livro do estoque, as horas entram no contador, e o
    // custo (material 4,40 + energia 0,30 + máquina 2,00) entra no custo real do pedido; a segunda soma.
    void falha_muda_estoque_horas_e_custo_juntos() {
        TLoja loja;
        TBanco& b = *loja.Banco;
        const int doc = loja.Pedido();
        MudarStatusDocumento(b, doc, StatusEmProducao);
        const int vaso = loja.Item(doc, 0);
        const TDocumento antes = CarregarDocumento(b, doc);
        const TResultadoFalha r = RegistrarFalha(
            b, {doc, vaso, 40, 2, QStringLiteral("Descolou da mesa"), QStringLiteral("canto")});
        QCOMPARE(r.Custo.Material, 4.4);
        QCOMPARE(r.Custo.Energia, 0.3);
        QCOMPARE(r.Custo.Maquina, 2.0);
        QCOMPARE(r.Custo.Total(), 6.7);
        QCOMPARE(r.CustoFalhas, 6.7);
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT tipo || ' ' || gramas || ' ' || documento_id || ' ' || item_id "
                                    "FROM estoque_movimento WHERE tipo = 'falha'")),
            QStringLiteral("falha -40.0 %1 %2").arg(doc).arg(vaso));
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT tipo || ' ' || horas || ' ' || documento_id || ' ' || falha_id "
                                    "FROM impressora_hora")),
            QStringLiteral("falha 2.0 %1 %2").arg(doc).arg(r.Id));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT estoque_g FROM material WHERE id = 1")),
                 QStringLiteral("760.0")); // 1000 − 200 da produção − 40
        QCOMPARE(loja.Sql(QStringLiteral("SELECT horas FROM impressora WHERE id = 1")),
                 QStringLiteral("2.0"));
        QCOMPARE(loja.Sql(QStringLiteral(
                     "SELECT motivo || ' · ' || detalhe || ' · ' || custo FROM falha_impressao")),
                 QStringLiteral("Descolou da mesa · canto · 6.7"));

        // O orçado não muda; o real soma a falha, e o lucro real perde o mesmo.
        TDocumento d = CarregarDocumento(b, doc);
        QCOMPARE(CustoDocumento(d), CustoDocumento(antes));
        QCOMPARE(CustoRealDocumento(d), ArredondarCentavos(CustoDocumento(antes) + 6.7));
        QCOMPARE(LucroRealDocumento(d), ArredondarCentavos(LucroDocumento(antes) - 6.7));

        // Regravar o pedido pelo editor não apaga o custo das falhas; a segunda falha soma.
        d.Observacao = QStringLiteral("refazer o vaso");
        SalvarDocumento(b, d);
        RegistrarFalha(b, {doc, vaso, 10, 0, QStringLiteral("Outro"), {}});
        QCOMPARE(loja.Sql(QStringLiteral("SELECT custo_falhas FROM documento WHERE id = %1").arg(doc)),
                 QStringLiteral("7.8"));
        QCOMPARE(FalhasDoDocumento(b, doc).size(), size_t(2));
        // Cancelado, o pedido devolve a produção, mas o que se perdeu nas falhas continua perdido.
        MudarStatusDocumento(b, doc, StatusCancelado);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT estoque_g FROM material WHERE id = 1")),
                 QStringLiteral("950.0"));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT horas FROM impressora WHERE id = 1")),
                 QStringLiteral("2.0"));
    }

    void recusas_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<double>("gramas");
        QTest::addColumn<double>("horas");
        QTest::addColumn<QString>("campo");
        QTest::newRow("gramas negativos")
            << QStringLiteral("vaso") << -1.0 << 1.0 << QStringLiteral("gramas");
        QTest::newRow("horas negativas") << QStringLiteral("vaso") << 10.0 << -0.5 << QStringLiteral("horas");
        QTest::newRow("nada perdido") << QStringLiteral("vaso") << 0.0 << 0.0 << QStringLiteral("gramas");
        QTest::newRow("item de outro pedido")
            << QStringLiteral("outro") << 10.0 << 1.0 << QStringLiteral("item");
        QTest::newRow("item que não existe")
            << QStringLiteral("nenhum") << 10.0 << 1.0 << QStringLiteral("item");
        QTest::newRow("num orçamento")
            << QStringLiteral("orçamento") << 10.0 << 1.0 << QStringLiteral("documento");
        QTest::newRow("gramas sem material")
            << QStringLiteral("pintura") << 10.0 << 0.0 << QStringLiteral("gramas");
        QTest::newRow("horas sem impressora")
            << QStringLiteral("pintura") << 0.0 << 1.0 << QStringLiteral("horas");
    }
    // A recusa diz o campo e não grava nada: nem falha, nem estoque, nem horas, nem custo.
    void recusas() {
        QFETCH(QString, caso);
        QFETCH(double, gramas);
        QFETCH(double, horas);
        QFETCH(QString, campo);
        TLoja loja;
        TBanco& b = *loja.Banco;
        const int doc = loja.Pedido();
        const int outro = loja.Pedido();
        const int orcamento = loja.Pedido(TipoOrcamento);
        TFalha f{doc, loja.Item(doc, 0), gramas, horas, {}, {}};
        if (caso == QLatin1String("outro")) f.ItemId = loja.Item(outro, 0);
        if (caso == QLatin1String("nenhum")) f.ItemId = 9999;
        if (caso == QStringLiteral("orçamento"))
            f = {orcamento, loja.Item(orcamento, 0), gramas, horas, {}, {}};
        if (caso == QLatin1String("pintura")) f.ItemId = loja.Item(doc, 1);
        const QString antes = loja.Tudo();
        QCOMPARE(ConferirFalha(b, f).Campo, campo);
        QVERIFY_THROWS_EXCEPTION(EFilavanto, RegistrarFalha(b, f));
        QCOMPARE(loja.Tudo(), antes);
    }

    // Um período: os pedidos emitidos nele com o custo orçado e o real; a taxa medida são os gramas
    // perdidos nele (as falhas de pedido e as lançadas à mão no estoque) sobre os gramas das peças que
    // entraram em produção nele (o pedido cancelado devolveu e não conta).
    void resultados_do_periodo() {
        TLoja loja;
        TBanco& b = *loja.Banco;
        const QDate de(2026, 4, 1), ate(2026, 4, 30);
        const auto quando = [](const QDate& d) { return QDateTime(d, QTime(10, 0)); };
        const auto emitido = [&](const QDate& emissao) {
            const int id = loja.Pedido();
            TDocumento d = CarregarDocumento(b, id);
            d.DataEmissao = emissao;
            SalvarDocumento(b, d);
            return id;
        };
        const int antigo = emitido(QDate(2026, 3, 20));
        {
            const TDataDosMovimentos t(quando(QDate(2026, 3, 21)));
            MudarStatusDocumento(b, antigo, StatusEmProducao);
            RegistrarFalha(b, {antigo, loja.Item(antigo, 0), 30, 1, {}, {}}); // fora do período
        }
        const int abril = emitido(QDate(2026, 4, 2));
        const int cancelado = emitido(QDate(2026, 4, 3));
        {
            const TDataDosMovimentos t(quando(QDate(2026, 4, 3)));
            MudarStatusDocumento(b, abril, StatusEmProducao);
            MudarStatusDocumento(b, cancelado, StatusEmProducao);
            MudarStatusDocumento(b, cancelado, StatusCancelado);
        }
        {
            const TDataDosMovimentos t(quando(QDate(2026, 4, 30)));
            RegistrarFalha(b, {abril, loja.Item(abril, 0), 20, 2, {}, {}}); // 2,20 + 0,30 + 2,00 = 4,50
            AjustarEstoque(b, {kPla, true, 10, QStringLiteral("teste de cor"), 0, 0});
        }
        {
            const TDataDosMovimentos t(quando(QDate(2026, 5, 1)));
            RegistrarFalha(b, {abril, loja.Item(abril, 0), 50, 0, {}, {}}); // depois do período
        }
        const TDocumento a = CarregarDocumento(b, abril);
        const TResultadoPeriodo r = ResultadosDoPeriodo(b, de, ate);
        QCOMPARE(r.Pedidos, 1);
        QCOMPARE(r.Faturamento, TotalDocumento(a));
        QCOMPARE(r.CustoOrcado, ArredondarCentavos(CustoDocumento(a)));
        QCOMPARE(r.Falhas, 10.0); // as duas falhas do pedido de abril: 4,50 + 5,50
        QCOMPARE(r.CustoReal(), CustoRealDocumento(a));
        QCOMPARE(r.LucroReal(), LucroRealDocumento(a));
        QCOMPARE(r.GramasPerdidos, 30.0);
        QCOMPARE(r.GramasImpressos, 200.0);
        QCOMPARE(r.TaxaMedida(), 15.0);
        QCOMPARE(r.TaxaConfigurada, b.Config().TaxaFalha);
        const std::vector<TPedidoResultado> p = PedidosDoPeriodo(b, de, ate, 10);
        QCOMPARE(p.size(), size_t(1));
        QCOMPARE(p[0].CustoReal, CustoRealDocumento(a));
        QCOMPARE(p[0].LucroReal, LucroRealDocumento(a));
        // Um período sem nada impresso não tem taxa.
        QCOMPARE(ResultadosDoPeriodo(b, QDate(2025, 1, 1), QDate(2025, 1, 31)).TaxaMedida(), -1.0);
        // Os últimos 12 meses até 4 de maio: 30 + 20 + 10 + 50 perdidos sobre 400 g das peças.
        QCOMPARE(TaxaDeFalhaMedida(b, kHoje), 27.5);
    }
};

QTEST_GUILESS_MAIN(TesteFalhas)
#include "teste_falhas.moc"
