// O MEI: o relatório mensal (linhas I a X) a partir do livro de pagamentos e dos itens, nas duas bases
// da contagem, a repartição de um valor entre os tipos de receita, o limite do ano (proporcional no
// ano da abertura, com as vigências datadas), as faixas do painel, o CSV e a linha de comando.
#include "core/documento.h"
#include "core/mei.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const QDate kHoje(2026, 6, 15);

void Relogio(const QDate& dia) {
    DefinirRelogio([dia] { return QDateTime(dia, QTime(10, 0)); });
}

TItemDoc Item(double preco, const QString& receita) {
    TItemDoc i;
    i.Descricao = QStringLiteral("Item %1").arg(receita);
    i.P = NovoParams();
    i.P.Extras = preco;
    i.TipoReceita = receita;
    return i;
}

struct TPagto {
    QDate Data;
    double Valor;
    bool Estorno = false;
};

// Um documento emitido em `emissao` com os itens dados, e os pagamentos, cada um lançado no seu dia.
int Documento(const QString& tipo, const QDate& emissao, std::vector<TItemDoc> itens, bool nota,
              const std::vector<TPagto>& pagamentos, double frete = 0, const QString& status = QString()) {
    Relogio(emissao);
    Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
    TDocumento d = NovoDocumento(*Banco, tipo);
    d.ClienteId = static_cast<int>(Banco->UltimoId());
    d.DataEmissao = emissao;
    d.Embalagem = 0;
    d.Frete = frete;
    d.NotaFiscal = nota;
    d.FormaPagamento = QStringLiteral("PIX");
    if (!status.isEmpty()) d.Status = status;
    d.Itens = std::move(itens);
    SalvarDocumento(*Banco, d);
    for (const TPagto& p : pagamentos) {
        Relogio(p.Data);
        TNovoPagamento n;
        n.DocumentoId = d.Id;
        n.Valor = p.Valor;
        n.Data = p.Data;
        n.Forma = FormaPix;
        n.Estorno = p.Estorno;
        n.Motivo = p.Estorno ? QStringLiteral("desistiu") : QString();
        LancarPagamento(*Banco, n);
    }
    Relogio(kHoje);
    return d.Id;
}

// Março a maio de 2026: sinal e saldo em meses diferentes, um pedido misto (fabricado e serviço, com
// frete) com nota, um de revenda sem nota pago no mês seguinte, um orçamento com sinal devolvido no mesmo
// mês e um pedido cancelado.
void Cenario() {
    // A: fabricado, 300,00, sem nota; sinal em março, saldo em abril.
    Documento(TipoPedido, QDate(2026, 3, 10), {Item(300, ReceitaFabricado)}, false,
              {{QDate(2026, 3, 10), 100}, {QDate(2026, 4, 5), 200}});
    // B: 150,00 fabricado + 50,00 de serviço + 20,00 de frete, com nota, pago na emissão.
    Documento(TipoPedido, QDate(2026, 4, 2), {Item(150, ReceitaFabricado), Item(50, ReceitaServico)}, true,
              {{QDate(2026, 4, 2), 220}}, 20);
    // C: 90,00 de revenda + 10,00 fabricado, sem nota, emitido em abril e pago em maio.
    Documento(TipoPedido, QDate(2026, 4, 20), {Item(90, ReceitaRevenda), Item(10, ReceitaFabricado)}, false,
              {{QDate(2026, 5, 3), 100}});
    // D: orçamento com sinal de 50,00 devolvido dois dias depois.
    Documento(TipoOrcamento, QDate(2026, 4, 10), {Item(80, ReceitaFabricado)}, false,
              {{QDate(2026, 4, 10), 50}, {QDate(2026, 4, 12), 50, true}});
    // E: pedido cancelado emitido em abril, nada recebido.
    Documento(TipoPedido, QDate(2026, 4, 25), {Item(70, ReceitaFabricado)}, false, {}, 0, StatusCancelado);
}

void Base(const QString& base) {
    TConfigMei c = CarregarConfigMei(*Banco);
    c.Ativo = true;
    c.Base = base;
    SalvarConfigMei(*Banco, c);
}

} // namespace

class TesteMei : public QObject {
    Q_OBJECT

private slots:
    void init() { Relogio(kHoje); }
    void cleanup() { DefinirRelogio({}); }

    // Cada mês nas duas bases: as seis parcelas e o total (as somas III, VI e IX saem delas).
    void meses_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QList<double>>("linhas"); // I, II, IV, V, VII, VIII, X
        QTest::addColumn<int>("documentos");
        QTest::newRow("recebido em março: o sinal")
            << BaseRecebimento << 3 << QList<double>{0, 0, 100, 0, 0, 0, 100} << 1;
        QTest::newRow("recebido em abril: saldo, misto com nota e sinal devolvido")
            << BaseRecebimento << 4 << QList<double>{0, 0, 200, 165, 0, 55, 420} << 3;
        QTest::newRow("recebido em maio: revenda do mês anterior")
            << BaseRecebimento << 5 << QList<double>{90, 0, 10, 0, 0, 0, 100} << 1;
        QTest::newRow("recebido em junho: nada")
            << BaseRecebimento << 6 << QList<double>{0, 0, 0, 0, 0, 0, 0} << 0;
        QTest::newRow("emitido em março: o total")
            << BaseEmissao << 3 << QList<double>{0, 0, 300, 0, 0, 0, 300} << 1;
        QTest::newRow("emitido em abril: sem orçamento nem cancelado")
            << BaseEmissao << 4 << QList<double>{90, 0, 10, 165, 0, 55, 320} << 2;
        QTest::newRow("emitido em maio: nada") << BaseEmissao << 5 << QList<double>{0, 0, 0, 0, 0, 0, 0} << 0;
    }
    void meses() {
        QFETCH(QString, base);
        QFETCH(int, mes);
        QFETCH(QList<double>, linhas);
        QFETCH(int, documentos);
        TBancoTeste banco;
        Cenario();
        Base(base);
        const TRelatorioMensal r = RelatorioMensal(*Banco, 2026, mes);
        QCOMPARE(r.Base, base);
        QCOMPARE(r.Inicio(), QDate(2026, mes, 1));
        QCOMPARE(r.Fim(), QDate(2026, mes, 1).addMonths(1).addDays(-1));
        const QList<double> vistas = {r.Receitas.Linha(1), r.Receitas.Linha(2), r.Receitas.Linha(4),
                                      r.Receitas.Linha(5), r.Receitas.Linha(7), r.Receitas.Linha(8),
                                      r.Receitas.Linha(10)};
        QCOMPARE(vistas, linhas);
        QCOMPARE(r.Receitas.Linha(3), linhas[0] + linhas[1]);
        QCOMPARE(r.Receitas.Linha(6), linhas[2] + linhas[3]);
        QCOMPARE(r.Receitas.Linha(9), linhas[4] + linhas[5]);
        QCOMPARE(r.Documentos, documentos);
        // Na base do recebido, o total do mês é o que o livro tem nas datas dele.
        if (base == BaseRecebimento)
            QCOMPARE(SqlShell(banco.Arquivo(),
                              QStringLiteral("SELECT printf('%.2f', COALESCE(SUM(valor), 0)) FROM pagamento "
                                             "WHERE data BETWEEN '%1' AND '%2'")
                                  .arg(r.Inicio().toString(Qt::ISODate), r.Fim().toString(Qt::ISODate))),
                     QString::number(linhas[6], 'f', 2));
    }

    // O ano é a soma dos meses, e cada campo da DASN sai das linhas deles.
    void ano_dasn() {
        TBancoTeste banco;
        Cenario();
        const TAnoMei a = ResumoAnoMei(*Banco, 2026);
        QCOMPARE(a.Receitas.ComercioIndustria(), 565.0);
        QCOMPARE(a.Receitas.Servicos(), 55.0);
        QCOMPARE(a.Receitas.Total(), 620.0);
        QCOMPARE(a.PorMes[2], 100.0);
        QCOMPARE(a.PorMes[3], 420.0);
        QCOMPARE(a.PorMes[4], 100.0);
        QCOMPARE(a.Limite, 81000.0);
        QCOMPARE(a.Faixa(), TFaixaLimite::flFolga);
        // Aberto em março de 2026: dez meses de 6.750,00.
        TConfigMei c = CarregarConfigMei(*Banco);
        c.Abertura = QDate(2026, 3, 15);
        SalvarConfigMei(*Banco, c);
        const TAnoMei aberto = ResumoAnoMei(*Banco, 2026);
        QVERIFY(aberto.AnoDeAbertura);
        QCOMPARE(aberto.Meses, 10);
        QCOMPARE(aberto.Limite, 67500.0);
    }

    // Centavo por centavo: as partes somam o valor, o maior resto leva a sobra, o estorno espelha o
    // pagamento e sem pesos tudo é fabricado.
    void repartir_data() {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QList<double>>("pesos");
        QTest::addColumn<QList<qint64>>("partes");
        QTest::newRow("terços") << qint64(100) << QList<double>{1, 1, 1} << QList<qint64>{34, 33, 33};
        QTest::newRow("proporcional")
            << qint64(22000) << QList<double>{150, 0, 50} << QList<qint64>{16500, 0, 5500};
        QTest::newRow("resto ao maior")
            << qint64(1000) << QList<double>{1, 2, 0} << QList<qint64>{333, 667, 0};
        QTest::newRow("estorno") << qint64(-100) << QList<double>{1, 1, 1} << QList<qint64>{-34, -33, -33};
        QTest::newRow("sem itens") << qint64(5000) << QList<double>{0, 0, 0} << QList<qint64>{5000, 0, 0};
        QTest::newRow("peso negativo ignorado")
            << qint64(900) << QList<double>{-5, 0, 3} << QList<qint64>{0, 0, 900};
    }
    void repartir() {
        QFETCH(qint64, centavos);
        QFETCH(QList<double>, pesos);
        QFETCH(QList<qint64>, partes);
        const std::array<int64_t, 3> r = RepartirPorReceita(centavos, {pesos[0], pesos[1], pesos[2]});
        QCOMPARE((QList<qint64>{r[0], r[1], r[2]}), partes);
    }

    // O limite do ano: inteiro nos anos seguintes, proporcional no da abertura (o mês começado conta
    // inteiro), nada antes dela.
    void limite_do_ano_data() {
        QTest::addColumn<QDate>("abertura");
        QTest::addColumn<int>("meses");
        QTest::addColumn<double>("limite");
        QTest::newRow("sem abertura") << QDate() << 12 << 81000.0;
        QTest::newRow("aberto antes") << QDate(2024, 5, 10) << 12 << 81000.0;
        QTest::newRow("aberto em janeiro") << QDate(2026, 1, 1) << 12 << 81000.0;
        QTest::newRow("aberto no último dia de maio") << QDate(2026, 5, 31) << 8 << 54000.0;
        QTest::newRow("aberto em dezembro") << QDate(2026, 12, 1) << 1 << 6750.0;
        QTest::newRow("aberto depois") << QDate(2027, 2, 1) << 0 << 0.0;
    }
    void limite_do_ano() {
        QFETCH(QDate, abertura);
        QFETCH(int, meses);
        QFETCH(double, limite);
        TLimiteMei l;
        l.Anual = 81000;
        l.Mensal = 6750;
        QCOMPARE(MesesDoLimite(abertura, 2026), meses);
        QCOMPARE(LimiteDoAno(l, abertura, 2026), limite);
    }

    // Âmbar a partir de 80 %, vermelho acima do limite, e além da tolerância de 20 %.
    void faixas_data() {
        QTest::addColumn<double>("usado");
        QTest::addColumn<int>("faixa");
        QTest::newRow("abaixo de 80 %") << 64799.99 << int(TFaixaLimite::flFolga);
        QTest::newRow("80 %") << 64800.0 << int(TFaixaLimite::flAtencao);
        QTest::newRow("no limite") << 81000.0 << int(TFaixaLimite::flAtencao);
        QTest::newRow("um centavo acima") << 81000.01 << int(TFaixaLimite::flExcedido);
        QTest::newRow("120 %") << 97200.0 << int(TFaixaLimite::flExcedido);
        QTest::newRow("além da tolerância") << 97200.01 << int(TFaixaLimite::flAlemDaTolerancia);
    }
    void faixas() {
        QFETCH(double, usado);
        QFETCH(int, faixa);
        QCOMPARE(int(FaixaDoLimite(usado, 81000)), faixa);
        QVERIFY(
            ExplicarFaixa(FaixaDoLimite(usado, 81000), usado, 81000, false).contains(QStringLiteral("20 %")));
    }

    // Os limites são dados com vigência: o que vale no começo do ano, a mesma data regravada troca os
    // valores, e os valores inválidos são recusados com o campo.
    void limites_datados() {
        TBancoTeste banco;
        QCOMPARE(LimiteMeiDoAno(*Banco, 2026).Anual, 81000.0);
        QCOMPARE(LimiteMeiDoAno(*Banco, 2026).Mensal, 6750.0);
        TLimiteMei novo;
        novo.Vigencia = QDate(2027, 1, 1);
        novo.Anual = 130000;
        novo.Mensal = 10833.33;
        SalvarLimiteMei(*Banco, novo);
        QCOMPARE(LimiteMeiDoAno(*Banco, 2026).Anual, 81000.0);
        QCOMPARE(LimiteMeiDoAno(*Banco, 2027).Anual, 130000.0);
        QCOMPARE(LimiteMeiDoAno(*Banco, 2017).Anual, 81000.0); // antes da primeira vigência, a primeira
        novo.Anual = 145000;
        SalvarLimiteMei(*Banco, novo);
        QCOMPARE(ListarLimitesMei(*Banco).size(), size_t(2));
        QCOMPARE(SqlShell(banco.Arquivo(), QStringLiteral("SELECT anual FROM mei_limite WHERE vigencia = "
                                                          "'2027-01-01'")),
                 QStringLiteral("145000.0"));
        TLimiteMei ruim = novo;
        ruim.Mensal = 0;
        QCOMPARE(ValidarLimiteMei(ruim).Campo, QStringLiteral("mensal"));
        ruim = novo;
        ruim.Vigencia = QDate();
        QCOMPARE(ValidarLimiteMei(ruim).Campo, QStringLiteral("vigencia"));
        TConfigMei c;
        c.Abertura = kHoje.addDays(1);
        QCOMPARE(ValidarConfigMei(c, kHoje).Campo, QStringLiteral("abertura"));
        QVERIFY_THROWS_EXCEPTION(EFilavanto, SalvarConfigMei(*Banco, c));
        QCOMPARE(CarregarConfigMei(*Banco).Abertura, QDate());
    }

    // As colunas do CSV para o contador: cada linha completa, valor com vírgula e sem milhar, texto com
    // o separador entre aspas.
    void csv() {
        TRelatorioMensal r;
        r.Ano = 2026;
        r.Mes = 4;
        r.Cnpj = QStringLiteral("12.345.678/0001-95");
        r.Nome = QStringLiteral("Ana; Impressões \"3D\"");
        r.Receitas.FabricadoComNota = 123456789;
        r.Receitas.ServicoSemNota = 5;
        const QStringList linhas = CsvRelatorioMensal(r).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), 11);
        QCOMPARE(linhas[0], QStringLiteral("cnpj;empresa;periodo;linha;descricao;valor"));
        QCOMPARE(linhas[5], QStringLiteral("12.345.678/0001-95;\"Ana; Impressões \"\"3D\"\"\";01/04/2026 a "
                                           "30/04/2026;V;Venda de produtos industrializados com documento "
                                           "fiscal emitido;1234567,89"));
        QVERIFY(linhas[7].endsWith(QStringLiteral(";VII;Receita com prestação de serviços com dispensa de "
                                                  "emissão de documento fiscal;0,05")));
        QVERIFY(linhas[10].endsWith(QStringLiteral(";X;Total geral das receitas brutas no mês (III + VI + "
                                                   "IX);1234567,94")));
    }

    // A linha de comando: o pagamento recusado sai com 2 e o motivo, sem linha no livro; o aceito entra
    // no livro e no valor recebido; o relatório e o ano em JSON.
    void linha_de_comando() {
        TAmbienteTeste amb;
        const QString arquivo = amb.Caminho(QStringLiteral("banco.db"));
        {
            TBanco b;
            b.Inicializar(arquivo);
            TBanco* antes = Banco;
            Banco = &b;
            Documento(TipoPedido, QDate::currentDate().addDays(-3),
                      {Item(150, ReceitaFabricado), Item(50, ReceitaServico)}, false, {});
            Banco = antes;
        }
        DefinirRelogio({});
        const auto cli = [&](QStringList args) {
            return RodarCli(QStringList{QStringLiteral("--banco"), arquivo} + args, amb.Pasta());
        };
        const QString amanha = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        const struct {
            QStringList args;
            QString motivo;
        } recusas[] = {
            {{QStringLiteral("pagamento"), QStringLiteral("1"), QStringLiteral("0")},
             QStringLiteral("maior que zero")},
            {{QStringLiteral("pagamento"), QStringLiteral("1"), QStringLiteral("-5")},
             QStringLiteral("maior que zero")},
            {{QStringLiteral("pagamento"), QStringLiteral("1"), QStringLiteral("10"),
              QStringLiteral("--data"), amanha},
             QStringLiteral("futuro")},
            {{QStringLiteral("pagamento"), QStringLiteral("1"), QStringLiteral("200,02")},
             QStringLiteral("passaria do total")},
            {{QStringLiteral("pagamento"), QStringLiteral("1"), QStringLiteral("10"),
              QStringLiteral("--forma"), QStringLiteral("cheque")},
             QStringLiteral("desconhecida")},
            {{QStringLiteral("pagamento"), QStringLiteral("99"), QStringLiteral("10")},
             QStringLiteral("não encontrado")},
            {{QStringLiteral("pagamento"), QStringLiteral("1"), QStringLiteral("10"),
              QStringLiteral("--estorno"), QStringLiteral("devolvido")},
             QStringLiteral("passa do que foi recebido")},
        };
        for (const auto& r : recusas) {
            const TResultadoCli res = cli(r.args);
            QCOMPARE(res.Codigo, 2);
            QVERIFY2(res.Erro.contains(r.motivo), qPrintable(res.Erro));
        }
        QCOMPARE(SqlShell(arquivo, QStringLiteral("SELECT COUNT(*) FROM pagamento")), QStringLiteral("0"));

        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        const TResultadoCli ok =
            cli({QStringLiteral("pagamento"), QStringLiteral("1"), QStringLiteral("200,01"),
                 QStringLiteral("--forma"), QStringLiteral("cartao"), QStringLiteral("--json")});
        QCOMPARE(ok.Codigo, 0);
        const QJsonObject o = QJsonDocument::fromJson(ok.Saida.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("forma")).toString(), QStringLiteral("Cartão"));
        QCOMPARE(o.value(QStringLiteral("recebido")).toDouble(), 200.01);
        QCOMPARE(
            SqlShell(arquivo, QStringLiteral("SELECT data || '|' || valor || '|' || forma || '|' || origem "
                                             "FROM pagamento; SELECT valor_pago FROM documento")),
            hoje + QStringLiteral("|200.01|Cartão|manual\n200.01"));

        const TResultadoCli mes =
            cli({QStringLiteral("mei"), QStringLiteral("mes"), hoje.left(7), QStringLiteral("--json")});
        QCOMPARE(mes.Codigo, 0);
        const QJsonArray linhas =
            QJsonDocument::fromJson(mes.Saida.toUtf8()).object().value(QStringLiteral("linhas")).toArray();
        QCOMPARE(linhas.size(), 10);
        QCOMPARE(linhas.at(3).toObject().value(QStringLiteral("linha")).toString(), QStringLiteral("IV"));
        QCOMPARE(linhas.at(3).toObject().value(QStringLiteral("valor")).toDouble(), 150.01);
        QCOMPARE(linhas.at(6).toObject().value(QStringLiteral("valor")).toDouble(), 50.0);
        QCOMPARE(linhas.at(9).toObject().value(QStringLiteral("valor")).toDouble(), 200.01);

        const TResultadoCli ano =
            cli({QStringLiteral("mei"), QStringLiteral("ano"), hoje.left(4), QStringLiteral("--json")});
        QCOMPARE(ano.Codigo, 0);
        const QJsonObject a = QJsonDocument::fromJson(ano.Saida.toUtf8()).object();
        QCOMPARE(a.value(QStringLiteral("total")).toDouble(), 200.01);
        QCOMPARE(a.value(QStringLiteral("servicos")).toDouble(), 50.0);
        QCOMPARE(a.value(QStringLiteral("limite")).toDouble(), 81000.0);
        QCOMPARE(a.value(QStringLiteral("faixa")).toString(), QStringLiteral("folga"));
        for (const QStringList& errado :
             {QStringList{QStringLiteral("mei"), QStringLiteral("mes"), QStringLiteral("2026-13")},
              QStringList{QStringLiteral("mei"), QStringLiteral("ano"), QStringLiteral("26")},
              QStringList{QStringLiteral("mei"), QStringLiteral("semana"), QStringLiteral("1")}})
            QCOMPARE(cli(errado).Codigo, 2);
    }
};

QTEST_GUILESS_MAIN(TesteMei)
#include "teste_mei.moc"
