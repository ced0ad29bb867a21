/*
 * Checks how a quote or order is priced, numbered, saved, loaded, converted and duplicated, mostly
 * by comparing results with figures worked out by hand. The pricing tests work on records in
 * memory. The others first create a local TBancoTeste and then reach the same database through the
 * global Banco or through the local object. The clock is pinned before each test, so issue,
 * validity and delivery dates are predictable. Failures are provoked with SQL triggers, which stop
 * a save or a conversion partway so that the rollback can be observed.
 */
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

namespace {

// Every expected date counts from this one: a quote is valid until 17 March (+7 days) and an order
// is due on 15 March (+5 days).
const QDate kHoje(2024, 3, 10);

// Item cujo preço unitário sai exatamente `preco` (custo = extras, sem margem nem impostos).
TItemDoc ItemDePreco(double preco, double quantidade = 1) {
    TItemDoc i;
    // The price goes into the description, so items built with different prices also differ in
    // their text.
    i.Descricao = QStringLiteral("Peça de %1").arg(preco);
    i.P = NovoParams();
    i.P.Extras = preco;
    i.P.Quantidade = quantidade;
    return i;
}

// Item completo, com todos os parâmetros preenchidos e distintos (pega troca de colunas).
TItemDoc ItemCompleto() {
    TItemDoc i;
    // Zero stands for no product; salvar_e_carregar checks that it reaches the table as NULL.
    i.ProdutoId = 0;
    // The apostrophes would break any SQL statement that pasted the text in instead of binding it.
    i.Descricao = QStringLiteral("Suporte 'articulado'");
    i.MaterialId = 2;
    i.MaterialNome = QStringLiteral("PLA Branco");
    i.ImpressoraId = 1;
    // These values are matched to fields by position alone, so reordering the fields of the
    // parameter struct would change their meaning here. The figures expected in figuras (38.33,
    // 18.01525, 2.2998) depend on them.
    i.P = {3, 50, 3, 110, 150, 0.95, 3500, 6000, 0.40, 15, 25, 2, 10, 100, 6, true};
    return i;
}

// Needs an open Banco, so callers create their TBancoTeste first. The id is read straight after
// the insert, because another insert in between would change what UltimoId returns.
int NovoCliente(const QString& nome = QStringLiteral("Maria")) {
    Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES (:n)"), {nome});
    return static_cast<int>(Banco->UltimoId());
}

// Runs on the Banco connection itself, unlike the SqlShell checks, which are given the path of the
// database file.
int64_t Contar(const QString& sql, const TParametros& p = {}) {
    return ValorParaInteiro(Banco->Escalar(sql, p));
}

} // namespace

class TesteDocumento : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The lambda needs no capture because kHoje has namespace scope. A test may install
        // another clock midway, as converter and duplicar do, and the next init puts this one
        // back.
        DefinirRelogio([] { return QDateTime(kHoje, QTime(9, 30)); });
    }
    // QtTest calls this after a failed test too, so a replaced clock does not outlive its test.
    void cleanup() { DefinirRelogio({}); }

    // The base is 60 + 40 of items, 15 of freight and 5 of packaging, 120 in all. A discount of 10
    // leaves 110, one of 120 leaves exactly 0, and one of 200 would give -80 but the total stops
    // at 0.
    void totais_data() {
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("total");
        QTest::newRow("desconto 10") << 10.0 << 110.0;
        QTest::newRow("desconto maior que tudo") << 200.0 << 0.0;
        QTest::newRow("desconto exato") << 120.0 << 0.0;
    }
    void totais() {
        QFETCH(double, desconto);
        QFETCH(double, total);
        TDocumento d;
        d.Itens = {ItemDePreco(60), ItemDePreco(40)};
        d.Desconto = desconto;
        d.Frete = 15;
        d.Embalagem = 5;
        // The subtotal covers the items only; discount, freight and packaging enter in the total.
        QCOMPARE(SubtotalDocumento(d), 100.0);
        QCOMPARE(TotalDocumento(d), total);
    }

    void figuras() {
        TDocumento d;
        QCOMPARE(SubtotalDocumento(d), 0.0);
        // A document without a number has no code yet and shows this word instead.
        QCOMPARE(CodigoDocumento(d), QStringLiteral("Novo"));
        d.Tipo = TipoPedido;
        d.Numero = 3;
        // The prefix comes from the type and the number is padded to four digits.
        QCOMPARE(CodigoDocumento(d), QStringLiteral("PED-0003"));

        // 38,33 x 3 = 114,99: arredonda o total do item, não a soma de pedaços
        TItemDoc i = ItemCompleto();
        i.P.Arredondar = false;
        i.P.Quantidade = 3;
        QCOMPARE(CalcularItem(i).PrecoUnit, 38.33);
        QCOMPARE(TotalItem(i), 114.99);
        // The unit cost is not rounded to cents, unlike the price, so the comparison uses a small
        // tolerance: 3 x 18.01525 = 54.04575.
        QVERIFY(qAbs(CustoItem(i) - 3 * 18.01525) < 1e-9);

        d.Itens = {i};
        d.Frete = 10;
        d.Embalagem = 5;
        d.Desconto = 4.99;
        // 114.99 + 10 + 5 - 4.99 = 125.00.
        QCOMPARE(TotalDocumento(d), 125.0);
        // Packaging counts as cost but freight does not: 5 + 54.04575 = 59.04575. The profit below
        // removes freight separately: 125 - 10 - 59.04575 - 6.8994 = 49.05485.
        QVERIFY(qAbs(CustoDocumento(d) - (5 + 3 * 18.01525)) < 1e-9);
        // lucro = total - frete - custo - impostos dos itens (2,2998 por peça)
        QVERIFY(qAbs(LucroDocumento(d) - (125.0 - 10 - (5 + 3 * 18.01525) - 3 * 2.2998)) < 1e-9);

        // preço manual: custo segue os parâmetros, preço é o digitado
        i.PrecoManual = true;
        i.PrecoUnitManual = 40;
        QCOMPARE(CalcularItem(i).PrecoUnit, 40.0);
        QCOMPARE(TotalItem(i), 120.0);
        // Taxes follow the price actually charged: 2.4 is 6% of the typed 40, just as 2.2998 is 6%
        // of 38.33.
        QVERIFY(qAbs(CalcularItem(i).Impostos - 2.4) < 1e-9);
    }

    void novo_documento() {
        TBancoTeste b;
        const TDocumento o = NovoDocumento(*Banco, TipoOrcamento);
        QCOMPARE(o.Status, QStringLiteral("Rascunho"));
        QCOMPARE(o.DataEmissao, kHoje);
        QCOMPARE(o.DataValidade, kHoje.addDays(7));
        // A quote has a validity date and no delivery date; an order, below, is the reverse.
        QVERIFY(!o.DataEntrega.isValid());
        QCOMPARE(o.FormaPagamento, QStringLiteral("PIX"));
        QCOMPARE(o.Embalagem, 5.0);
        // Id and number stay 0 until SalvarDocumento assigns them.
        QCOMPARE(o.Id, 0);
        QCOMPARE(o.Numero, 0);
        const TDocumento p = NovoDocumento(*Banco, TipoPedido);
        QCOMPARE(p.Status, QStringLiteral("Aguardando"));
        QCOMPARE(p.DataEntrega, kHoje.addDays(5));
        QVERIFY(!p.DataValidade.isValid());
    }

    void salvar_e_carregar() {
        TBancoTeste b;
        TDocumento d = NovoDocumento(*Banco, TipoOrcamento);
        d.ClienteId = NovoCliente();
        d.Desconto = 1.5;
        d.Frete = 12;
        d.ValorPago = 20;
        d.Observacao = QStringLiteral("Entregar à tarde; cor \"azul\"");
        TItemDoc manual = ItemCompleto();
        manual.PrecoManual = true;
        manual.PrecoUnitManual = 41.37;
        // The three items cover a calculated price, a typed price and a quantity of zero.
        d.Itens = {ItemCompleto(), manual, ItemDePreco(10, 0)};
        // The record is passed by reference and comes back with its id, its number and the ids of
        // its items filled in.
        SalvarDocumento(*Banco, d);
        QVERIFY(d.Id > 0);
        QCOMPARE(d.Numero, 1);

        TDocumento lido = CarregarDocumento(*Banco, d.Id);
        // itens recebem id, o mesmo no registro gravado e no lido; quantidade 0 volta como 1; o preço
        // unitário é lido de todo item
        QCOMPARE(lido.Itens.size(), size_t(3));
        QCOMPARE(lido.Itens[1].PrecoManual, true);
        QCOMPARE(lido.Itens[1].PrecoUnitManual, 41.37);
        // Loading fills this field even when the price was not typed, using the calculated price
        // stored with the item. That is why the loop below evens it out before comparing.
        QCOMPARE(lido.Itens[0].PrecoUnitManual, CalcularItem(ItemCompleto()).PrecoUnit);
        QCOMPARE(lido.Itens[2].P.Quantidade, 1.0);
        for (size_t k = 0; k < lido.Itens.size(); ++k) {
            QVERIFY(lido.Itens[k].Id > 0);
            QCOMPARE(lido.Itens[k].Id, d.Itens[k].Id);
            TItemDoc semId = lido.Itens[k];
            semId.Id = 0;
            TItemDoc original = d.Itens[k];
            original.Id = 0;
            // Only the third item was saved with quantity 0, which is read back as 1.
            if (k == 2) original.P.Quantidade = 1;
            if (!original.PrecoManual) semId.PrecoUnitManual = original.PrecoUnitManual;
            QCOMPARE(semId, original);
        }
        // The third item has to count as one piece on both sides; otherwise the totals would
        // differ by its price of 10.
        QCOMPARE(TotalDocumento(lido), TotalDocumento(d));
        TDocumento semItens = lido;
        // The items were compared above with their known differences, so they are swapped out here
        // to leave an exact comparison of the other fields.
        semItens.Itens = d.Itens;
        QCOMPARE(semItens, d); // o resto do registro volta igual

        // colunas gravadas para listas e painéis; datas como texto
        const TConsulta q = b->Abrir(
            QStringLiteral("SELECT *, typeof(data_emissao) AS td FROM documento WHERE id = :id"), {d.Id});
        QCOMPARE(q.Texto(QStringLiteral("td")), QStringLiteral("text"));
        QCOMPARE(q.Texto(QStringLiteral("data_validade")), QStringLiteral("2024-03-17"));
        QCOMPARE(q.Texto(QStringLiteral("data_entrega")), QString());
        // A missing date is stored as an empty string, not as NULL. The text check alone might not
        // tell the two apart.
        QVERIFY(!q.Nulo(QStringLiteral("data_entrega")));
        // An origin of 0, meaning none, is stored as NULL.
        QVERIFY(q.Nulo(QStringLiteral("origem_id")));
        QCOMPARE(q.Numero(QStringLiteral("subtotal")), SubtotalDocumento(d));
        QCOMPARE(q.Numero(QStringLiteral("total")), TotalDocumento(d));
        QCOMPARE(q.Numero(QStringLiteral("custo_total")), CustoDocumento(d));
        const TConsulta it = b->Abrir(
            QStringLiteral("SELECT * FROM documento_item WHERE documento_id = :id ORDER BY id"), {d.Id});
        QVERIFY(it.Nulo(QStringLiteral("produto_id")));
        QCOMPARE(it.Inteiro(QStringLiteral("material_id")), 2);
        QCOMPARE(it.Numero(QStringLiteral("total")), TotalItem(ItemCompleto()));

        // resalvar mantém número e o id de cada item que ficou (o estoque tirado é por item)
        const int primeiro = lido.Itens[0].Id;
        const int segundo = lido.Itens[1].Id;
        // The item dropped from the list must also lose its row, leaving two ids in the table.
        lido.Itens.pop_back();
        SalvarDocumento(*Banco, lido);
        QCOMPARE(lido.Numero, 1);
        // The inner query sorts first so that group_concat joins the ids in ascending order, for
        // instance "1,2".
        const QString idsDoDocumento =
            QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM documento_item "
                           "WHERE documento_id = %1 ORDER BY id)")
                .arg(d.Id);
        QCOMPARE(SqlShell(b.Arquivo(), idsDoDocumento), QStringLiteral("%1,%2").arg(primeiro).arg(segundo));
        // o mesmo item duas vezes, ou copiado de outro documento, vira item novo; o original fica
        lido.Itens.push_back(lido.Itens[0]);
        SalvarDocumento(*Banco, lido);
        QCOMPARE(lido.Itens[0].Id, primeiro);
        QVERIFY(lido.Itens[2].Id > segundo);
        TDocumento copia = NovoDocumento(*Banco, TipoOrcamento);
        copia.ClienteId = d.ClienteId;
        // This item still carries an id that belongs to the other document. Saving must give it a
        // new one and leave the original row where it is, which the id list checks next.
        copia.Itens = {lido.Itens[1]};
        SalvarDocumento(*Banco, copia);
        QVERIFY(copia.Itens[0].Id > lido.Itens[2].Id);
        QCOMPARE(SqlShell(b.Arquivo(), idsDoDocumento),
                 QStringLiteral("%1,%2,%3").arg(primeiro).arg(segundo).arg(lido.Itens[2].Id));

        // pedido: datas ao contrário
        TDocumento p = NovoDocumento(*Banco, TipoPedido);
        p.ClienteId = d.ClienteId;
        SalvarDocumento(*Banco, p);
        const TConsulta qp = b->Abrir(QStringLiteral("SELECT * FROM documento WHERE id = :id"), {p.Id});
        QCOMPARE(qp.Texto(QStringLiteral("data_validade")), QString());
        QCOMPARE(qp.Texto(QStringLiteral("data_entrega")), QStringLiteral("2024-03-15"));

        // The message is checked as well as the type, hence a try block rather than the exception
        // macro.
        try {
            CarregarDocumento(*Banco, 9999);
            QFAIL("deveria falhar");
        } catch (const EFilavanto& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Documento não encontrado."));
        }
    }

    // Quotes and orders count separately, so both start at 1.
    void numeracao() {
        TBancoTeste b;
        const int c = NovoCliente();
        auto salvar = [c](const QString& tipo) {
            TDocumento d = NovoDocumento(*Banco, tipo);
            d.ClienteId = c;
            SalvarDocumento(*Banco, d);
            return d;
        };
        QCOMPARE(CodigoDocumento(salvar(TipoOrcamento)), QStringLiteral("ORC-0001"));
        QCOMPARE(CodigoDocumento(salvar(TipoPedido)), QStringLiteral("PED-0001"));
        QCOMPARE(CodigoDocumento(salvar(TipoOrcamento)), QStringLiteral("ORC-0002"));
        const TDocumento p2 = salvar(TipoPedido);
        QCOMPARE(p2.Numero, 2);
        ExcluirDocumento(*Banco, p2.Id);
        // Deleting the latest order frees its number: with only order 1 left, the next is 2 again,
        // not 3.
        QCOMPARE(ProximoNumero(*Banco, TipoPedido), 2);
        QCOMPARE(salvar(TipoPedido).Numero, 2);
    }

    // Uma falha no meio do salvamento não deixa nem documento nem itens, e o registro novo
    // volta a ser novo: a nova tentativa insere uma linha em vez de atualizar uma que não existe.
    void falha_no_salvamento() {
        TBancoTeste b;
        TDocumento d = NovoDocumento(*Banco, TipoOrcamento);
        d.ClienteId = NovoCliente();
        d.Itens = {ItemDePreco(10), ItemDePreco(20)};
        // The item of 10 passes and the one of 20 aborts, so the failure comes after part of the
        // document has been written.
        b->Exec(QStringLiteral("CREATE TEMP TRIGGER falha BEFORE INSERT ON documento_item "
                               "WHEN NEW.total = 20 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        QVERIFY_THROWS_EXCEPTION(EBanco, SalvarDocumento(*Banco, d));
        QCOMPARE(d.Id, 0);
        QCOMPARE(d.Numero, 0);
        // A transaction left open would get in the way of the retry below.
        QVERIFY(!b->EmTransacao());
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM documento")), 0);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM documento_item")), 0);

        b->Exec(QStringLiteral("DROP TRIGGER falha"));
        SalvarDocumento(*Banco, d);
        // The failed attempt used up no number.
        QCOMPARE(d.Numero, 1);
        QCOMPARE(
            Contar(QStringLiteral("SELECT COUNT(*) FROM documento_item WHERE documento_id = :id"), {d.Id}),
            2);

        // documento existente que falha ao resalvar mantém id, número e os itens antigos
        const int id = d.Id;
        // The document now has an id, so a failure must leave it as it was, with its two stored
        // items and without this third one.
        d.Itens.push_back(ItemDePreco(20));
        b->Exec(QStringLiteral("CREATE TEMP TRIGGER falha BEFORE INSERT ON documento_item "
                               "WHEN NEW.total = 20 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        QVERIFY_THROWS_EXCEPTION(EBanco, SalvarDocumento(*Banco, d));
        QCOMPARE(d.Id, id);
        QCOMPARE(d.Numero, 1);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM documento_item WHERE documento_id = :id"), {id}),
                 2);
    }

    void converter() {
        TBancoTeste b;
        TDocumento q = NovoDocumento(*Banco, TipoOrcamento);
        q.ClienteId = NovoCliente();
        q.Desconto = 3;
        q.ValorPago = 7;
        q.Observacao = QStringLiteral("obs");
        TItemDoc m = ItemCompleto();
        m.PrecoManual = true;
        m.PrecoUnitManual = 99.99;
        q.Itens = {ItemCompleto(), m};
        SalvarDocumento(*Banco, q);
        // A charge tied to the quote, used to see it move to the order on conversion.
        b->Exec(
            QStringLiteral(
                "INSERT INTO cobranca (documento_id, provedor, externo_id, valor) VALUES (:d, 'mp', 'x', 1)"),
            {q.Id});

        // Converting three days later shows that dates count from the conversion: issued on 13
        // March, due on 18 March.
        DefinirRelogio([] { return QDateTime(kHoje.addDays(3), QTime(8, 0)); });
        const int idPedido = ConverterEmPedido(*Banco, q.Id);
        const TDocumento o = CarregarDocumento(*Banco, idPedido);
        QCOMPARE(o.Tipo, TipoPedido);
        QCOMPARE(o.Numero, 1);
        QCOMPARE(o.Status, QStringLiteral("Aguardando"));
        QCOMPARE(o.DataEmissao, kHoje.addDays(3));
        QCOMPARE(o.DataEntrega, kHoje.addDays(8));
        QVERIFY(!o.DataValidade.isValid());
        QCOMPARE(o.OrigemId, q.Id);
        // The amount already paid goes along with the conversion, whereas duplicating resets it to
        // zero.
        QCOMPARE(o.ValorPago, 7.0);
        QCOMPARE(o.Desconto, 3.0);
        QCOMPARE(o.Itens[1].PrecoUnitManual, 99.99);
        QCOMPARE(TotalDocumento(o), TotalDocumento(q));
        QCOMPARE(ValorParaInteiro(b->Escalar(QStringLiteral("SELECT documento_id FROM cobranca"))), idPedido);
        QCOMPARE(CarregarDocumento(*Banco, q.Id).Status, QStringLiteral("Convertido"));

        // de novo, ou com o status posto de volta à mão: recusado pela própria conversão, nada muda
        const QString jaConvertido = QStringLiteral("Este orçamento já foi convertido em pedido.");
        for (const QString& status : {QStringLiteral("Convertido"), QStringLiteral("Aprovado")}) {
            // Putting the status back to "Aprovado" shows that the refusal cannot rest on the
            // status alone.
            b->Exec(QStringLiteral("UPDATE documento SET status = :s WHERE id = :id"), {status, q.Id});
            try {
                ConverterEmPedido(*Banco, q.Id);
                QFAIL("deveria recusar");
            } catch (const EFilavanto& e) {
                QCOMPARE(e.Mensagem(), jaConvertido);
            }
            QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT COUNT(*) FROM documento WHERE tipo = 'P'")),
                     QStringLiteral("1"));
        }
        QCOMPARE(MotivoParaNaoConverter(*Banco, q.Id), jaConvertido);
        try {
            ConverterEmPedido(*Banco, idPedido);
            QFAIL("deveria falhar");
        } catch (const EFilavanto& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Somente orçamentos podem ser convertidos em pedido."));
        }
        QVERIFY_THROWS_EXCEPTION(EFilavanto, ConverterEmPedido(*Banco, 12345));

        // excluir o orçamento: os pedidos esquecem a origem e as cobranças dele vão junto
        ExcluirDocumento(*Banco, q.Id);
        // The order survives the deletion of its quote and its origin returns to 0.
        QCOMPARE(CarregarDocumento(*Banco, idPedido).OrigemId, 0);
        QCOMPARE(
            Contar(QStringLiteral("SELECT COUNT(*) FROM documento_item WHERE documento_id = :id"), {q.Id}),
            0);
    }

    // A conversão é uma transação: se o último passo falha (aqui, o orçamento que não aceita virar
    // "Convertido"), nem o pedido nem a passagem das cobranças ficam, e o orçamento pode ser convertido
    // depois.
    void converter_tudo_ou_nada() {
        TBancoTeste b;
        TDocumento q = NovoDocumento(*Banco, TipoOrcamento);
        q.ClienteId = NovoCliente();
        q.Itens = {ItemCompleto()};
        SalvarDocumento(*Banco, q);
        b->Exec(
            QStringLiteral(
                "INSERT INTO cobranca (documento_id, provedor, externo_id, valor) VALUES (:d, 'mp', 'x', 1)"),
            {q.Id});
        // The trigger fires only on a status update to "Convertido", so inserting the order is not
        // what fails.
        b->Exec(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE OF status ON documento WHEN NEW.status = "
                               "'Convertido' BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        QVERIFY_THROWS_EXCEPTION(EFilavanto, ConverterEmPedido(*Banco, q.Id));
        QVERIFY(!b->EmTransacao());
        // One string covers the three effects: no order exists, the charge still points to the
        // quote, and the quote is still a draft.
        QCOMPARE(
            SqlShell(b.Arquivo(), QStringLiteral("SELECT (SELECT COUNT(*) FROM documento WHERE tipo = 'P') "
                                                 "|| '|' || (SELECT documento_id FROM cobranca) || '|' || "
                                                 "(SELECT status FROM documento WHERE tipo = 'O')")),
            QStringLiteral("0|%1|Rascunho").arg(q.Id));
        b->Exec(QStringLiteral("DROP TRIGGER recusa"));
        const int pedido = ConverterEmPedido(*Banco, q.Id);
        QCOMPARE(StatusDoDocumento(*Banco, q.Id), QStringLiteral("Convertido"));
        QCOMPARE(ValorParaInteiro(b->Escalar(QStringLiteral("SELECT documento_id FROM cobranca"))), pedido);
    }

    void duplicar() {
        TBancoTeste b;
        TDocumento p = NovoDocumento(*Banco, TipoPedido);
        p.ClienteId = NovoCliente();
        // Status and payment are given values that a fresh order would not have, so the copy shows
        // whether they were reset.
        p.Status = QStringLiteral("Entregue");
        p.ValorPago = 50;
        p.Frete = 8;
        p.Observacao = QStringLiteral("x");
        p.Itens = {ItemCompleto()};
        SalvarDocumento(*Banco, p);
        DefinirRelogio([] { return QDateTime(kHoje.addDays(1), QTime(8, 0)); });
        const TDocumento d = CarregarDocumento(*Banco, DuplicarDocumento(*Banco, p.Id));
        // The copy takes the next order number, and its dates count from the day of copying:
        // issued on 11 March, due on 16 March.
        QCOMPARE(d.Numero, 2);
        QCOMPARE(d.Status, QStringLiteral("Aguardando"));
        QCOMPARE(d.ValorPago, 0.0);
        QCOMPARE(d.Frete, 8.0);
        QCOMPARE(d.Observacao, QStringLiteral("x"));
        QCOMPARE(d.DataEmissao, kHoje.addDays(1));
        QCOMPARE(d.DataEntrega, kHoje.addDays(6));
        QCOMPARE(d.Itens.size(), size_t(1));
        QCOMPARE(TotalDocumento(d), TotalDocumento(p));

        TDocumento o = NovoDocumento(*Banco, TipoOrcamento);
        o.ClienteId = p.ClienteId;
        o.Status = QStringLiteral("Aprovado");
        SalvarDocumento(*Banco, o);
        const TDocumento od = CarregarDocumento(*Banco, DuplicarDocumento(*Banco, o.Id));
        // An approved quote also goes back to the initial status of its type when copied.
        QCOMPARE(od.Status, QStringLiteral("Rascunho"));
        QCOMPARE(od.Numero, 2);
    }
};

// Runs the tests with a core application and no GUI. The moc file is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TesteDocumento)
#include "teste_documento.moc"
