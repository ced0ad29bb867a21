// O livro de pagamentos: as regras do lançamento digitado, o valor recebido igual à soma do livro em
// todo caminho que o muda (lançamento, editor, documento gravado, conversão) e a migração do valor
// recebido de antes do livro. O shell do sqlite3 é o juiz do que ficou gravado.
#include "core/documento.h"
#include "core/formatacao.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

namespace {

const QDate kHoje(2026, 5, 20);

TItemDoc ItemDePreco(double preco) {
    TItemDoc i;
    i.Descricao = QStringLiteral("Peça de %1").arg(preco);
    i.P = NovoParams();
    i.P.Extras = preco;
    return i;
}

// Pedido de total 100,00 (sem embalagem), gravado.
int Pedido(const QString& tipo = TipoPedido, double pago = 0) {
    Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
    TDocumento d = NovoDocumento(*Banco, tipo);
    d.ClienteId = static_cast<int>(Banco->UltimoId());
    d.Embalagem = 0;
    d.FormaPagamento = QStringLiteral("PIX");
    d.ValorPago = pago;
    d.Itens = {ItemDePreco(100)};
    SalvarDocumento(*Banco, d);
    return d.Id;
}

QString Sql(const QString& sql) {
    return SqlShell(Banco->Caminho(), sql);
}

// O livro do documento como o shell o vê: "data|valor|forma|origem|motivo" por linha, na ordem.
QString Livro(int documento) {
    return Sql(
        QStringLiteral("SELECT group_concat(data || '|' || valor || '|' || forma || '|' || origem || '|' "
                       "|| COALESCE(motivo, ''), ';') FROM (SELECT * FROM pagamento WHERE documento_id "
                       "= %1 ORDER BY id)")
            .arg(documento));
}

// Nenhum documento com valor recebido diferente da soma do seu livro.
QString Divergentes() {
    return Sql(
        QStringLiteral("SELECT COUNT(*) FROM documento d WHERE ROUND(COALESCE(d.valor_pago, 0), 2) <> "
                       "ROUND((SELECT COALESCE(SUM(valor), 0) FROM pagamento WHERE documento_id = d.id), "
                       "2)"));
}

} // namespace

class TestePagamentos : public QObject {
    Q_OBJECT

private slots:
    void init() {
        DefinirRelogio([] { return QDateTime(kHoje, QTime(9, 30)); });
    }
    void cleanup() { DefinirRelogio({}); }

    // As recusas do lançamento digitado, e o que passa raspando.
    void regras_data() {
        QTest::addColumn<double>("recebido"); // o que o documento de 100,00 já tem
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("dias"); // a data do pagamento, em dias a partir de hoje
        QTest::addColumn<bool>("estorno");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("campo"); // vazio: aceito
        QTest::newRow("saldo exato") << 40.0 << 60.0 << 0 << false << QString() << QString();
        QTest::newRow("um centavo acima") << 40.0 << 60.01 << -3 << false << QString() << QString();
        QTest::newRow("dois centavos acima")
            << 40.0 << 60.02 << 0 << false << QString() << QStringLiteral("valor");
        QTest::newRow("zero") << 0.0 << 0.0 << 0 << false << QString() << QStringLiteral("valor");
        QTest::newRow("meio centavo") << 0.0 << 0.004 << 0 << false << QString() << QStringLiteral("valor");
        QTest::newRow("negativo") << 0.0 << -10.0 << 0 << false << QString() << QStringLiteral("valor");
        QTest::newRow("amanhã") << 0.0 << 10.0 << 1 << false << QString() << QStringLiteral("data");
        QTest::newRow("estorno sem motivo")
            << 50.0 << 10.0 << 0 << true << QStringLiteral("  ") << QStringLiteral("motivo");
        QTest::newRow("estorno maior que o recebido")
            << 50.0 << 50.01 << 0 << true << QStringLiteral("devolução") << QStringLiteral("valor");
        QTest::newRow("estorno de tudo")
            << 50.0 << 50.0 << 0 << true << QStringLiteral("devolução") << QString();
    }
    void regras() {
        QFETCH(double, recebido);
        QFETCH(double, valor);
        QFETCH(int, dias);
        QFETCH(bool, estorno);
        QFETCH(QString, motivo);
        QFETCH(QString, campo);
        TBancoTeste b;
        const int id = Pedido(TipoPedido, recebido);
        const QString antes = Livro(id);
        const TNovoPagamento p{id, valor, kHoje.addDays(dias), FormaPix, OrigemManual, estorno, motivo};
        QCOMPARE(ValidarPagamento(p, 100, recebido, kHoje).Campo, campo);
        if (campo.isEmpty()) {
            LancarPagamento(*Banco, p);
            QCOMPARE(Sql(QStringLiteral("SELECT valor_pago FROM documento")).toDouble(),
                     ArredondarCentavos(recebido + (estorno ? -valor : valor)));
        } else {
            QVERIFY_THROWS_EXCEPTION(EFilavanto, LancarPagamento(*Banco, p));
            QCOMPARE(Livro(id), antes); // nada gravado
            QCOMPARE(Sql(QStringLiteral("SELECT valor_pago FROM documento")).toDouble(), recebido);
        }
        QCOMPARE(Divergentes(), QStringLiteral("0"));
    }

    // Sinal e saldo em dias diferentes, cada um com a sua forma; o estorno é uma linha negativa com o
    // motivo. O que a conferência traz é dinheiro que entrou: fica mesmo passando do total.
    void linhas_do_livro() {
        TBancoTeste b;
        const int id = Pedido();
        LancarPagamento(*Banco, {id, 50, kHoje.addDays(-40), FormaPix});
        LancarPagamento(*Banco, {id, 50, kHoje.addDays(-2), FormaDinheiro});
        LancarPagamento(
            *Banco, {id, 20, kHoje, FormaDinheiro, OrigemManual, true, QStringLiteral(" peça trincada ")});
        LancarPagamento(*Banco, {id, 30, kHoje, FormaPixMercadoPago, OrigemConferencia});
        QCOMPARE(Livro(id), QStringLiteral("2026-04-10|50.0|Pix|manual|;2026-05-18|50.0|Dinheiro|manual|;"
                                           "2026-05-20|-20.0|Dinheiro|manual|peça trincada;"
                                           "2026-05-20|30.0|Pix Mercado Pago|conferencia|"));
        QCOMPARE(ValorPagoDoDocumento(*Banco, id), 110.0);
        QCOMPARE(Divergentes(), QStringLiteral("0"));
        const std::vector<TPagamento> l = ListarPagamentos(*Banco, id);
        QCOMPARE(l.size(), size_t(4));
        QCOMPARE(l[2].Valor, -20.0);
        QCOMPARE(l[2].Motivo, QStringLiteral("peça trincada"));
        QCOMPARE(l[3].RegistradoEm, QDateTime(kHoje, QTime(9, 30)));
    }

    // O editor: o que o usuário mudou no campo é um pagamento de hoje, somado ao que chegou ao banco
    // com o diálogo aberto; diminuir ou passar do total é recusado sem gravar nada (nem o documento novo).
    void editor_lanca_a_diferenca() {
        TBancoTeste b;
        const int id = Pedido(TipoPedido, 10);
        TDocumento d = CarregarDocumento(*Banco, id);
        const double lido = d.ValorPago;
        LancarPagamento(*Banco, {id, 40, kHoje, FormaPixMercadoPago, OrigemConferencia}); // por fora
        d.ValorPago = 30;                                                                 // +20 no campo
        d.Observacao = QStringLiteral("retirar sexta");
        SalvarDocumentoEditado(*Banco, d, lido);
        QCOMPARE(d.ValorPago, 70.0);
        QCOMPARE(Livro(id), QStringLiteral("2026-05-20|10.0|Pix|manual|;2026-05-20|40.0|Pix Mercado "
                                           "Pago|conferencia|;2026-05-20|20.0|Pix|manual|"));

        d.ValorPago = 69;
        QVERIFY_THROWS_EXCEPTION(EFilavanto, SalvarDocumentoEditado(*Banco, d, 70));
        d.ValorPago = 100.02;
        d.Observacao = QStringLiteral("mudou");
        QVERIFY_THROWS_EXCEPTION(EFilavanto, SalvarDocumentoEditado(*Banco, d, 70));
        QCOMPARE(Sql(QStringLiteral("SELECT observacao || '|' || valor_pago FROM documento")),
                 QStringLiteral("retirar sexta|70.0"));
        QCOMPARE(d.ValorPago, 100.02); // o diálogo fica com o que foi digitado

        // documento novo com recebido acima do total: nem o documento entra
        TDocumento novo = NovoDocumento(*Banco, TipoPedido);
        novo.ClienteId = d.ClienteId;
        novo.Embalagem = 0;
        novo.Itens = {ItemDePreco(10)};
        novo.ValorPago = 11;
        QVERIFY_THROWS_EXCEPTION(EFilavanto, SalvarDocumentoEditado(*Banco, novo, 0));
        QCOMPARE(novo.Id, 0);
        QCOMPARE(Sql(QStringLiteral("SELECT COUNT(*) FROM documento")), QStringLiteral("1"));
        novo.ValorPago = 10;
        SalvarDocumentoEditado(*Banco, novo, 0);
        QCOMPARE(Livro(novo.Id), QStringLiteral("2026-05-20|10.0|Pix|manual|"));
        QCOMPARE(Divergentes(), QStringLiteral("0"));
    }

    // Gravar o documento nunca tira do livro: um recebido menor que a soma é recusado; um maior entra
    // como pagamento de hoje. A conversão leva o livro do orçamento inteiro para o pedido.
    void gravar_e_converter() {
        TBancoTeste b;
        const int orcamento = Pedido(TipoOrcamento, 30);
        TDocumento q = CarregarDocumento(*Banco, orcamento);
        q.ValorPago = 20;
        QVERIFY_THROWS_EXCEPTION(EFilavanto, SalvarDocumento(*Banco, q));
        QCOMPARE(ValorPagoDoDocumento(*Banco, orcamento), 30.0);

        const int pedido = ConverterEmPedido(*Banco, orcamento);
        QCOMPARE(ValorPagoDoDocumento(*Banco, pedido), 30.0);
        QCOMPARE(ValorPagoDoDocumento(*Banco, orcamento), 0.0);
        QCOMPARE(Livro(orcamento), QString());
        QCOMPARE(Livro(pedido), QStringLiteral("2026-05-20|30.0|Pix|manual|"));
        QCOMPARE(Divergentes(), QStringLiteral("0"));
        // o documento excluído leva o livro junto
        ExcluirDocumento(*Banco, pedido);
        QCOMPARE(Sql(QStringLiteral("SELECT COUNT(*) FROM pagamento")), QStringLiteral("0"));
    }

    // Um banco de antes do livro: uma linha por documento com valor recebido, no dia do último Pix pago
    // da cobrança ou, sem cobrança paga, no dia da emissão, marcada "migrado"; abrir de novo não repete.
    void migracao() {
        TAmbienteTeste amb;
        const QString arquivo = amb.Caminho(QStringLiteral("antigo.db"));
        {
            TBanco velho;
            velho.Inicializar(arquivo);
            velho.Exec(QStringLiteral("INSERT INTO cliente (id, nome) VALUES (1, 'Ana')"));
            const char* const documentos[] = {
                // id, tipo, forma, emissão, total, recebido
                "(1, 'P', 1, 'PIX', '2025-01-10', 100, 100)",
                "(2, 'P', 2, 'Cartão de crédito', '2025-02-03', 80, 40)",
                "(3, 'O', 1, 'A combinar', '', 50, 25.004)",
                "(4, 'P', 3, 'Dinheiro', '2025-03-01', 60, 0)",
                "(5, 'P', 4, 'PIX', '2025-03-05', 90, 90)",
            };
            for (const char* d : documentos)
                velho.Exec(
                    QStringLiteral("INSERT INTO documento (id, tipo, numero, forma_pagamento, data_emissao, "
                                   "total, valor_pago, cliente_id, criado_em) VALUES %1")
                        .arg(QString::fromUtf8(d).replace(QStringLiteral(")"),
                                                          QStringLiteral(", 1, '2025-04-01 12:00:00')"))));
            // o pedido 1 teve duas cobranças pagas: vale a última; a 5, uma que não foi paga
            velho.Exec(QStringLiteral(
                "INSERT INTO cobranca (documento_id, provedor, externo_id, valor, status, pago_em) VALUES "
                "(1, 'mercadopago', 'a', 60, 'pago', '2025-01-12 10:00:00'), "
                "(1, 'mercadopago', 'b', 40, 'pago', '2025-02-01 23:10:00'), "
                "(5, 'mercadopago', 'c', 90, 'pendente', NULL)"));
            // o arquivo volta a ser de antes: sem o livro, sem a data de mudança, na versão 9
            velho.Exec(QStringLiteral("DROP TABLE pagamento"));
            // (o índice dos que têm saldo de antes não tinha a data de mudança)
            velho.Exec(QStringLiteral("DROP INDEX ix_documento_a_receber"));
            velho.Exec(QStringLiteral("DROP INDEX ix_documento_saldo_desde"));
            velho.Exec(QStringLiteral("ALTER TABLE documento DROP COLUMN alterado_em"));
            velho.Exec(QStringLiteral("UPDATE sistema SET versao = 9"));
        }
        for (int vez = 0; vez < 2; ++vez) {
            TBanco b;
            b.Inicializar(arquivo);
            QCOMPARE(b.Versao(), TBanco::VersaoEsquema);
        }
        QCOMPARE(
            SqlShell(arquivo,
                     QStringLiteral("SELECT group_concat(documento_id || '|' || data || '|' || valor "
                                    "|| '|' || forma || '|' || origem, ';') FROM (SELECT * FROM "
                                    "pagamento ORDER BY documento_id)")),
            QStringLiteral("1|2025-02-01|100.0|Pix Mercado Pago|migrado;2|2025-02-03|40.0|Cartão|migrado;"
                           "3|2025-04-01|25.0|Dinheiro|migrado;5|2025-03-05|90.0|Pix|migrado"));
        QCOMPARE(SqlShell(arquivo, QStringLiteral("SELECT group_concat(id || '|' || valor_pago || '|' || "
                                                  "alterado_em, ';') FROM documento")),
                 QStringLiteral("1|100.0|2025-01-10;2|40.0|2025-02-03;3|25.0|2025-04-01;4|0.0|2025-03-01;"
                                "5|90.0|2025-03-05"));
    }
};

QTEST_GUILESS_MAIN(TestePagamentos)
#include "teste_pagamentos.moc"
