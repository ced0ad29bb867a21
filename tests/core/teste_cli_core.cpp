// Os comandos "precificar" e "demonstracao" da linha de comando.
#include "core/cpf_cnpj.h"
#include "core/custo.h"
#include "tests/suporte/ambiente.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <algorithm>

namespace {

// Runs the command line program and compares its exit code, output and error text with known
// results for pricing, sales channel rules and the demonstration database. Pricing tests append
// the shared arguments below to their own options, so the same example reappears as a direct sale,
// with rounding and through a channel, and the expected prices can be compared with one another.
// JSON output is parsed for the numbers, while the readable output is searched for fragments.
// Demonstration databases are generated through the command and then inspected with SQL, and the
// order matters there: the last step needs a database that an earlier one filled. The arguments
// mix "0,95", "3.500,00", "0.40" and "6%" so that these ways of writing a number are all read.
const QStringList kExemplo = {QStringLiteral("--peso"),
                              QStringLiteral("50"),
                              QStringLiteral("--tempo"),
                              QStringLiteral("3"),
                              QStringLiteral("--preco-kg"),
                              QStringLiteral("110"),
                              QStringLiteral("--potencia"),
                              QStringLiteral("150"),
                              QStringLiteral("--kwh"),
                              QStringLiteral("0,95"),
                              QStringLiteral("--valor-impressora"),
                              QStringLiteral("3.500,00"),
                              QStringLiteral("--vida-util"),
                              QStringLiteral("6000"),
                              QStringLiteral("--manutencao"),
                              QStringLiteral("0.40"),
                              QStringLiteral("--mao-obra"),
                              QStringLiteral("15"),
                              QStringLiteral("--hora-mao-obra"),
                              QStringLiteral("25"),
                              QStringLiteral("--extras"),
                              QStringLiteral("2"),
                              QStringLiteral("--falha"),
                              QStringLiteral("10"),
                              QStringLiteral("--margem"),
                              QStringLiteral("100"),
                              QStringLiteral("--impostos"),
                              QStringLiteral("6%")};

} // namespace

// The tests do not depend on one another: a slot creates its own TAmbienteTeste and hands its
// folder to the program, so a database written by one is not the input of the next.
class TesteCliCore : public QObject {
    Q_OBJECT

private slots:
    // Prices the example twice: first as JSON for ten pieces, compared with the engine called
    // directly, then as the readable table with rounding switched on.
    void precificar_json() {
        TAmbienteTeste amb;
        const TResultadoCli r = RodarCli(QStringList{QStringLiteral("precificar"), QStringLiteral("--json"),
                                                     QStringLiteral("--quantidade"), QStringLiteral("10")} +
                                             kExemplo,
                                         amb.Pasta());
        QCOMPARE(r.Codigo, 0);
        QJsonParseError erro;
        const QJsonObject o = QJsonDocument::fromJson(r.Saida.toUtf8(), &erro).object();
        QCOMPARE(erro.error, QJsonParseError::NoError);
        // Fixes the number of fields for a sale without a channel, so adding or removing one in
        // the output has to be reflected here.
        QCOMPARE(o.keys().size(), 17);
        // os números saem com precisão total: batem bit a bit com o motor
        TParamsCusto p = {10, 50, 3, 110, 150, 0.95, 3500, 6000, 0.40, 15, 25, 2, 10, 100, 6, false};
        // The same inputs given straight to the engine. By hand: material 5.50, energy 0.4275,
        // depreciation 1.75 and maintenance 1.20 add up to 8.8775; the 10% for failures makes
        // 9.76525; labour 6.25 and extras 2.00 are added after it, giving 18.01525.
        const TResultadoCusto esperado = Calcular(p);
        // QCOMPARE allows doubles only a tiny relative difference, so a cost printed in cents,
        // 18.02 instead of 18.01525, would fail.
        QCOMPARE(o.value(QStringLiteral("CustoUnit")).toDouble(), esperado.CustoUnit);
        QCOMPARE(o.value(QStringLiteral("Lucro")).toDouble(), esperado.Lucro);
        // Margin 100 doubles 18.01525 to 36.0305. The 6% tax is taken out of the price, so that is
        // divided by 0.94, giving 38.3303, or 38.33 in cents; multiplying by 1.06 would give
        // 38.19.
        QCOMPARE(o.value(QStringLiteral("PrecoUnit")).toDouble(), 38.33);
        // Ten times the unit price already rounded to cents, so the total agrees with the price
        // shown.
        QCOMPARE(o.value(QStringLiteral("PrecoTotal")).toDouble(), 383.3);
        QCOMPARE(o.value(QStringLiteral("MargemReal")).toDouble(), MargemReal(esperado));
        // Compares the raw text because QJsonObject sorts its keys: once parsed, the order in
        // which the program wrote them is lost, and here Material must come before Energia.
        QVERIFY(r.Saida.startsWith(QStringLiteral("{\"Material\": 5.5, \"Energia\": ")));
        // sem --json: tabela legível em pt-BR
        const TResultadoCli t =
            RodarCli(QStringList{QStringLiteral("precificar"), QStringLiteral("--arredondar")} + kExemplo,
                     amb.Pasta());
        QCOMPARE(t.Codigo, 0);
        // With --arredondar, 38.33 goes up to the next multiple of R$ 0.50.
        QVERIFY2(t.Saida.contains(QStringLiteral("Preço unitário")) &&
                     t.Saida.contains(QStringLiteral("R$ 38,50")),
                 qPrintable(t.Saida));
        QVERIFY(t.Saida.contains(QStringLiteral("R$ 18,02")));
    }

    void precificar_erros_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("número ruim") << QStringList{QStringLiteral("--peso"), QStringLiteral("12a")} << 2
                                     << QStringLiteral("--peso");
        // A lone dot is a decimal separator, as in the 0.40 of the example, so two dots and no
        // comma cannot be read as a number.
        QTest::newRow("dois pontos") << QStringList{QStringLiteral("--margem"), QStringLiteral("1.234.567")}
                                     << 2 << QStringLiteral("--margem");
        QTest::newRow("sem valor") << QStringList{QStringLiteral("--tempo")} << 2
                                   << QStringLiteral("--tempo");
        QTest::newRow("opção desconhecida")
            << QStringList{QStringLiteral("--cor"), QStringLiteral("azul")} << 2 << QStringLiteral("--cor");
        // The arguments are well formed but the record does not exist, hence 1 (failure) and not 2
        // (wrong usage).
        QTest::newRow("material inexistente")
            << QStringList{QStringLiteral("--material"), QStringLiteral("99")} << 1
            << QStringLiteral("Material");
    }
    void precificar_erros() {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        TAmbienteTeste amb;
        const TResultadoCli r = RodarCli(QStringList{QStringLiteral("precificar")} + args, amb.Pasta());
        QCOMPARE(r.Codigo, codigo);
        QVERIFY2(r.Erro.contains(mensagem), qPrintable(r.Erro));
        // Nothing may reach stdout on an error, so a script reading it never takes a partial
        // result for a price.
        QVERIFY(r.Saida.isEmpty());
    }

    // Pelo canal: o menor preço que deixa depois da tarifa e dos impostos o que a venda direta deixa
    // (36,03 de 18,02 com 100 % e 6 %), com canal, tarifa e recebe no JSON; no passo de R$ 0,50 o topo
    // da faixa do Mercado Livre (18,99) rende mais que o 20,50 do passo, e a zona morta diz os dois.
    void precificar_canal() {
        TAmbienteTeste amb;
        // The date is fixed because a channel's fees depend on it. The 15.45 below is 0.50 more
        // than the 20% + R$ 4.00 that canais() finds for September would charge on 54.77.
        const QStringList data = {QStringLiteral("--data"), QStringLiteral("2026-11-15")};
        const TResultadoCli r = RodarCli(QStringList{QStringLiteral("precificar"), QStringLiteral("--json"),
                                                     QStringLiteral("--canal"), QStringLiteral("shopee")} +
                                             data + kExemplo,
                                         amb.Pasta());
        QCOMPARE(r.Codigo, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.Saida.toUtf8()).object();
        // The argument was "shopee" in lower case; the output carries the channel's own spelling.
        QCOMPARE(o.value(QStringLiteral("canal")).toString(), QStringLiteral("Shopee"));
        // The direct sale leaves 36.0305 - 18.01525 = 18.01525. At 54.77, after 3.2862 of tax,
        // 15.45 of fee and the cost, 18.01855 remains; at 54.76, with the same fee, only about
        // 18.009 would, so 54.77 is the lowest price that serves.
        QCOMPARE(o.value(QStringLiteral("PrecoUnit")).toDouble(), 54.77);
        QCOMPARE(o.value(QStringLiteral("tarifa")).toDouble(), 15.45);
        // What the channel pays out, 54.77 - 15.45, before taxes and cost.
        QCOMPARE(o.value(QStringLiteral("recebe")).toDouble(), 39.32);
        // isNull() is false for a key that is absent, so these two lines also require the fields
        // to be present with an explicit null.
        QVERIFY(o.value(QStringLiteral("zona_morta")).isNull());
        QVERIFY(o.value(QStringLiteral("aviso")).isNull());
        // The profit uses the unrounded cost, 18.01525, together with the price and the fee in
        // cents.
        QCOMPARE(o.value(QStringLiteral("Lucro")).toDouble(), 54.77 - 0.06 * 54.77 - 18.01525 - 15.45);

        // A smaller case: 50 g at R$ 110 per kg cost 5.50, so with margin 100 and no tax the
        // direct sale would leave 5.50.
        const TResultadoCli m = RodarCli(
            QStringList{QStringLiteral("precificar"), QStringLiteral("--json"), QStringLiteral("--peso"),
                        QStringLiteral("50"), QStringLiteral("--preco-kg"), QStringLiteral("110"),
                        QStringLiteral("--margem"), QStringLiteral("100"), QStringLiteral("--arredondar"),
                        QStringLiteral("--canal"), QStringLiteral("Mercado Livre Clássico")} +
                data,
            amb.Pasta());
        QCOMPARE(m.Codigo, 0);
        const QJsonObject ml = QJsonDocument::fromJson(m.Saida.toUtf8()).object();
        // The chosen price is the better one of the dead zone, not the one on the R$ 0.50 step, so
        // --arredondar does not guarantee a multiple of 0.50 here.
        QCOMPARE(ml.value(QStringLiteral("PrecoUnit")).toDouble(), 18.99);
        QCOMPARE(
            ml.value(QStringLiteral("zona_morta")).toObject().value(QStringLiteral("no_passo")).toDouble(),
            20.5);
        QCOMPARE(ml.value(QStringLiteral("zona_morta")).toObject().value(QStringLiteral("melhor")).toDouble(),
                 18.99);

        const TResultadoCli t = RodarCli(
            QStringList{QStringLiteral("precificar"), QStringLiteral("--canal"), QStringLiteral("Elo7")} +
                data + kExemplo,
            amb.Pasta());
        // The run of spaces is part of the check: it fixes the column where the values start in
        // the table.
        QVERIFY2(t.Saida.contains(QStringLiteral("Canal                         Elo7")) &&
                     t.Saida.contains(QStringLiteral("Você recebe")),
                 qPrintable(t.Saida));

        const TResultadoCli desconhecido =
            RodarCli({QStringLiteral("precificar"), QStringLiteral("--canal"), QStringLiteral("Feira"),
                      QStringLiteral("--peso"), QStringLiteral("1")},
                     amb.Pasta());
        QCOMPARE(desconhecido.Codigo, 2);
        // The message lists the valid names, starting with the direct sale, which counts as a
        // channel too.
        QVERIFY(desconhecido.Erro.startsWith(
            QStringLiteral("Canal desconhecido: Feira. Os canais: Venda direta, ")));
        // A date with neither a channel nor any cost is refused as wrong usage.
        QCOMPARE(RodarCli(QStringList{QStringLiteral("precificar")} + data, amb.Pasta()).Codigo, 2);
    }

    // As regras de cada canal na data, em texto e em JSON.
    void canais() {
        TAmbienteTeste amb;
        const TResultadoCli t = RodarCli(
            {QStringLiteral("canais"), QStringLiteral("--data"), QStringLiteral("2026-09-01")}, amb.Pasta());
        QCOMPARE(t.Codigo, 0);
        // Matching from the start of the output also fixes the order: direct sale first, then
        // Shopee with the date of its table.
        QVERIFY(t.Saida.startsWith(QStringLiteral("Venda direta: sem tarifa\nShopee (tabela de 01/03/2026)\n"
                                                  "  Comissão: de R$ 0,00 a R$ 79,99, 20% + R$ 4,00\n")));
        QVERIFY(t.Saida.contains(
            QStringLiteral("  Frete: de R$ 0,00 a R$ 18,99, até 300 g, R$ 5,65, fixo até metade "
                           "do preço abaixo de R$ 19,00\n")));
        const TResultadoCli j = RodarCli({QStringLiteral("canais"), QStringLiteral("--json")}, amb.Pasta());
        QCOMPARE(j.Codigo, 0);
        const QJsonArray lista = QJsonDocument::fromJson(j.Saida.toUtf8()).array();
        QCOMPARE(lista.size(), 7);
        // The direct sale stays in the list with no rules, so whoever reads the JSON finds all
        // seven channels in one array.
        QVERIFY(lista.at(0).toObject().value(QStringLiteral("regras")).toArray().isEmpty());
        const QJsonObject elo7 = lista.at(4).toObject();
        QCOMPARE(elo7.value(QStringLiteral("canal")).toString(), QStringLiteral("Elo7"));
        // JSON carries the date in ISO form, unlike the 01/03/2026 style of the text output.
        QCOMPARE(elo7.value(QStringLiteral("vigencia")).toString(), QStringLiteral("2025-01-23"));
        // The percentage is in points, 18.0 and not 0.18.
        QCOMPARE(elo7.value(QStringLiteral("regras"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .value(QStringLiteral("percentual"))
                     .toDouble(),
                 18.0);
    }

    void precificar_padroes() {
        TAmbienteTeste amb;
        // padrões da loja (kWh 0,95, R$ 25/h, margem 100, falha 10, arredondar) + material 2 + impressora 1
        const TResultadoCli r =
            RodarCli({QStringLiteral("precificar"), QStringLiteral("--json"), QStringLiteral("--padroes"),
                      QStringLiteral("--material"), QStringLiteral("2"), QStringLiteral("--impressora"),
                      QStringLiteral("1"), QStringLiteral("--peso"), QStringLiteral("50"),
                      QStringLiteral("--tempo"), QStringLiteral("3"), QStringLiteral("--mao-obra"),
                      QStringLiteral("15"), QStringLiteral("--extras"), QStringLiteral("2")},
                     amb.Pasta());
        QCOMPARE(r.Codigo, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.Saida.toUtf8()).object();
        // It is the 36.0305 that the example gives before its 6% tax, raised to the next 0.50.
        QCOMPARE(o.value(QStringLiteral("PrecoUnit")).toDouble(), 36.5);
        // Three hours of a machine that costs R$ 3,500 and lasts 6,000 hours, the same figures the
        // example passes by hand.
        QCOMPARE(o.value(QStringLiteral("Depreciacao")).toDouble(), 1.75);
        // sem --padroes nada vem do banco: margem 0, sem arredondar
        const TResultadoCli s = RodarCli({QStringLiteral("precificar"), QStringLiteral("--json"),
                                          QStringLiteral("--extras"), QStringLiteral("10,01")},
                                         amb.Pasta());
        // The odd cent exposes a default that slips in: rounding alone would turn 10.01 into
        // 10.50, and margin 100 into 20.02.
        QCOMPARE(
            QJsonDocument::fromJson(s.Saida.toUtf8()).object().value(QStringLiteral("PrecoUnit")).toDouble(),
            10.01);
    }

    void demonstracao() {
        TAmbienteTeste amb;
        const QString a = amb.Caminho(QStringLiteral("a.db"));
        const QString b = amb.Caminho(QStringLiteral("b.db"));
        const QStringList args = {QStringLiteral("demonstracao"), QStringLiteral("--clientes"),
                                  QStringLiteral("30"), QStringLiteral("--documentos"),
                                  QStringLiteral("300")};
        // Two separate files generated with identical arguments; whatever differs between them
        // later can only come from the generator not being repeatable.
        QCOMPARE(RodarCli(QStringList{QStringLiteral("--banco"), a} + args, amb.Pasta()).Codigo, 0);
        QCOMPARE(RodarCli(QStringList{QStringLiteral("--banco"), b} + args, amb.Pasta()).Codigo, 0);
        // mesma semente, mesmos dados (fora os carimbos de criação)
        const QString docs = QStringLiteral("SELECT tipo, numero, cliente_id, data_emissao, data_validade, "
                                            "data_entrega, status, forma_pagamento, "
                                            "subtotal, desconto, frete, embalagem, total, custo_total, "
                                            "valor_pago, origem_id FROM documento ORDER BY id");
        // Unlike the document query, this one takes every column, so a column in the item table
        // that varies between runs would break the comparison. ORDER BY id keeps the rows in a
        // fixed order for the text comparison.
        const QString itens = QStringLiteral("SELECT * FROM documento_item ORDER BY id");
        const QString clientes =
            QStringLiteral("SELECT id, nome, documento, telefone, cidade, uf FROM cliente ORDER BY id");
        QCOMPARE(SqlShell(a, docs), SqlShell(b, docs));
        QCOMPARE(SqlShell(a, itens), SqlShell(b, itens));
        QCOMPARE(SqlShell(a, clientes), SqlShell(b, clientes));
        QCOMPARE(SqlShell(a, QStringLiteral("SELECT COUNT(*) FROM documento")).trimmed(),
                 QStringLiteral("300"));
        QCOMPARE(SqlShell(a, QStringLiteral("SELECT COUNT(*) FROM cliente")).trimmed(), QStringLiteral("30"));
        // todo CPF e CNPJ inventado passa pela regra, e há empresas com o CNPJ de letras
        const QString grande = amb.Caminho(QStringLiteral("grande.db"));
        // A larger set of clients than the 30 above, to have enough documents of both kinds to
        // look at.
        QCOMPARE(RodarCli({QStringLiteral("--banco"), grande, QStringLiteral("demonstracao"),
                           QStringLiteral("--clientes"), QStringLiteral("400"),
                           QStringLiteral("--documentos"), QStringLiteral("10")},
                          amb.Pasta())
                     .Codigo,
                 0);
        int comLetras = 0;
        for (const QString& d :
             SqlShell(grande, QStringLiteral("SELECT documento FROM cliente")).split(QLatin1Char('\n'))) {
            QString erro;
            QVERIFY2(ValidarCpfCnpj(d, erro, true), qPrintable(d + QLatin1Char(' ') + erro));
            // Formatting again changes nothing, so the numbers are stored already punctuated.
            QCOMPARE(FormatarCpfCnpj(d), d);
            if (std::any_of(d.begin(), d.end(), [](QChar c) { return c.isLetter(); })) ++comLetras;
        }
        // The loop above would also pass if no CNPJ had letters, so their presence needs its own
        // check.
        QVERIFY2(comLetras > 0, "nenhum CNPJ com letras");
        // todos os estados aparecem; nenhum total negativo; os totais gravados batem com os itens
        QCOMPARE(SqlShell(a, QStringLiteral("SELECT COUNT(DISTINCT status) FROM documento WHERE tipo = 'P'"))
                     .trimmed(),
                 QStringLiteral("6"));
        // The 0.001 tolerance keeps floating point residue from counting as a payment above the
        // total.
        QCOMPARE(
            SqlShell(a, QStringLiteral(
                            "SELECT COUNT(*) FROM documento WHERE total < 0 OR valor_pago > total + 0.001"))
                .trimmed(),
            QStringLiteral("0"));
        // COALESCE turns the sum of a document without items into 0. With NULL the comparison
        // would be NULL too, and WHERE would silently skip that document instead of reporting it.
        QCOMPARE(
            SqlShell(
                a,
                QStringLiteral(
                    "SELECT COUNT(*) FROM documento d WHERE abs(subtotal - (SELECT COALESCE(SUM(total), 0) "
                    "FROM documento_item WHERE documento_id = d.id)) > 0.001"))
                .trimmed(),
            QStringLiteral("0"));

        // --meses espalha as emissões por mais tempo: dez anos passam de um ano e ficam dentro dos dez
        const QString c = amb.Caminho(QStringLiteral("c.db"));
        QCOMPARE(RodarCli(QStringList{QStringLiteral("--banco"), c} + args +
                              QStringList{QStringLiteral("--meses"), QStringLiteral("120")},
                          amb.Pasta())
                     .Codigo,
                 0);
        // Gives 1 when the oldest emission is more than 13 months back but within 121. The extra
        // month at either end leaves room for the calendar around one year and ten years.
        const QString limites =
            QStringLiteral("SELECT MIN(data_emissao) < date('now', '-13 months') AND "
                           "MIN(data_emissao) >= date('now', '-121 months') FROM documento");
        QCOMPARE(SqlShell(c, limites), QStringLiteral("1"));
        // The same query on the database made without --meses must give 0, which shows that the
        // long span comes from the option and not from the default.
        QCOMPARE(SqlShell(a, limites), QStringLiteral("0"));
        // Zero months is refused as wrong usage.
        QCOMPARE(RodarCli(QStringList{QStringLiteral("--banco"), amb.Caminho(QStringLiteral("d.db"))} + args +
                              QStringList{QStringLiteral("--meses"), QStringLiteral("0")},
                          amb.Pasta())
                     .Codigo,
                 2);

        // num banco que já tem documentos: recusa e não muda nada
        const QString antes = SqlShell(a, docs) + SqlShell(a, clientes);
        // Repeats the command that succeeded on this file at the start; only the documents already
        // in it make the difference. The snapshot taken just before is compared afterwards, so a
        // refusal that came after some rows had been written would be noticed.
        const TResultadoCli r = RodarCli(QStringList{QStringLiteral("--banco"), a} + args, amb.Pasta());
        QCOMPARE(r.Codigo, 2);
        QVERIFY(!r.Erro.isEmpty());
        QCOMPARE(SqlShell(a, docs) + SqlShell(a, clientes), antes);
    }
};

// Creates no GUI application object: the tests only start the program and read its text and
// databases, so no display is needed.
QTEST_GUILESS_MAIN(TesteCliCore)
#include "teste_cli_core.moc"
