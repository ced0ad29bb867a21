// A produção tira o filamento uma vez: as sequências de status (pelo serviço de status e pelo editor),
// a devolução no cancelamento e na exclusão, a edição de um pedido já produzido, o pedido de antes do
// estoque, o status inválido e a reserva que entra no aviso de falta. O sqlite3 é o juiz do livro.
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/estoque_documento.h"
#include "core/producao.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

namespace {

// The clock in TLoja is stopped on this day at 10:00, so no result here depends on when the test
// runs.
const QDate kHoje(2026, 5, 4);
// Os materiais da primeira execução: 1 PLA Preto e 3 PETG Transparente, 1000 g cada.
constexpr int kPla = 1;
// Both ids rely on the order in which the first run creates its materials. Expected strings list
// PLA before PETG because 1 sorts before 3, so a change in that initial list breaks the ids and
// the texts together.
constexpr int kPetg = 3;

// The grams an item uses come out as weight × quantity × (1 + losses / 100): 100 g × 2 with 5 %
// gives 210 g. A material of 0 means the item has none, so its weight never reaches the ledger.
TItemDoc Item(const QString& descricao, int material, double peso, double qtd, double perdas) {
    TItemDoc i;
    i.Descricao = descricao;
    i.MaterialId = material;
    i.P = NovoParams();
    i.P.PesoG = peso;
    i.P.Quantidade = qtd;
    i.P.TaxaFalhaPct = perdas;
    i.P.Extras = 10;
    return i;
}

// A fresh database, a stopped clock and one client for a single scenario. Members are built in
// declaration order, so Relogio must stay above Banco, and Cliente is filled last, in the
// constructor body.
struct TLoja {
    TRelogioParado Relogio{QDateTime(kHoje, QTime(10, 0))}; // parado antes do banco nascer
    TBancoTeste Banco;
    int Cliente = 0;

    TLoja() {
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        // Has to be read right after the INSERT, before another insertion changes the last id.
        Cliente = static_cast<int>(Banco->UltimoId());
    }

    // Vaso: 2 × 100 g de PLA com 5 % de perdas (210 g); tampa: 50 g de PETG com 10 % (55 g); pintura
    // sem material (nada).
    int Pedido(const QString& status = StatusAguardando) {
        // Saves an order through the same call the editor path uses and returns its id, which is
        // valid only after SalvarDocumento has run.
        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = Cliente;
        d.Status = status;
        // The order of the items is part of the contract: Passo edits the vase as Itens[0] and the
        // lid as Itens[1].
        d.Itens = {Item(QStringLiteral("Vaso"), kPla, 100, 2, 5),
                   Item(QStringLiteral("Tampa"), kPetg, 50, 1, 10),
                   Item(QStringLiteral("Pintura"), 0, 30, 1, 0)};
        SalvarDocumento(*Banco, d);
        return d.Id;
    }
    // Reads the database file through the sqlite3 shell instead of the program's own connection,
    // so the checks don't lean on the code under test. Answers arrive as text, which is why
    // expected values are strings such as "790.0".
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    // As linhas do pedido no livro: "tipo material gramas", na ordem em que foram lançadas.
    QString Livro(int doc) {
        // The inner SELECT sorts by id before group_concat joins the rows, so the text also proves
        // the order of the entries. With no rows the aggregate is NULL, which reads back as empty
        // text and matches QString().
        return Sql(
            QStringLiteral("SELECT group_concat(tipo || ' ' || material_id || ' ' || gramas, ', ') FROM "
                           "(SELECT * FROM estoque_movimento WHERE documento_id = %1 ORDER BY id)")
                .arg(doc));
    }
    QString Estoques() {
        return Sql(QStringLiteral("SELECT group_concat(estoque_g, ' ') FROM (SELECT estoque_g FROM material "
                                  "WHERE id IN (%1, %2) ORDER BY id)")
                       .arg(kPla)
                       .arg(kPetg));
    }
    // O estoque de cada material é a soma do seu livro.
    void ConferirSomas() {
        // Counts the materials whose stored balance differs from their ledger. COALESCE makes a
        // material without entries compare as 0, and ROUND to 2 places keeps floating-point
        // residue in the sum from counting as a difference.
        QCOMPARE(Sql(QStringLiteral("SELECT COUNT(*) FROM material m WHERE estoque_g <> (SELECT "
                                    "ROUND(COALESCE(SUM(gramas), 0), 2) FROM estoque_movimento e WHERE "
                                    "e.material_id = m.id)")),
                 QStringLiteral("0"));
    }
};

// Um passo da sequência: um status (pelo serviço ou pelo editor), uma edição ou a exclusão.
void Passo(TBanco& banco, int doc, const QString& passo, bool peloEditor) {
    // After this step the document can no longer be loaded, so "excluir" has to be the last step
    // of a sequence.
    if (passo == QLatin1String("excluir")) {
        ExcluirDocumento(banco, doc);
        return;
    }
    if (StatusPedido().contains(passo) && !peloEditor) {
        MudarStatusDocumento(banco, doc, passo);
        return;
    }
    // Reloaded at each step so that the edit starts from the status and items left by the step
    // before, rather than overwriting them with an old copy.
    TDocumento d = CarregarDocumento(banco, doc);
    // In editor mode a status is just one more changed field of the saved document. An unknown
    // step ends in QFAIL, which returns before the save, so nothing is written for it.
    if (StatusPedido().contains(passo))
        d.Status = passo;
    else if (passo == QLatin1String("mais um vaso"))
        d.Itens[0].P.Quantidade = 3;
    else if (passo == QLatin1String("menos um vaso"))
        d.Itens[0].P.Quantidade = 1;
    else if (passo == QLatin1String("tampa em PLA"))
        d.Itens[1].MaterialId = kPla;
    else if (passo == QLatin1String("sem a tampa"))
        d.Itens.erase(d.Itens.begin() + 1);
    else if (passo == QStringLiteral("só a observação"))
        d.Observacao = QStringLiteral("Retirar à tarde");
    else
        QFAIL(qPrintable(QStringLiteral("passo desconhecido: ") + passo));
    SalvarDocumento(banco, d);
}

} // namespace

// Qt Test runs each slot once per row of the function with the same name plus _data; the slots
// without such a function run once.
class TesteProducao : public QObject {
    Q_OBJECT

private slots:
    void sequencias_de_status_data() {
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<QString>("livro");
        QTest::addColumn<QString>("estoques"); // PLA e PETG depois dos passos
        // Production entries are negative and come in order of material id. Returns, below, carry
        // the same grams with a positive sign, so the ledger grows and earlier entries stay as
        // they were.
        const QString tirado = QStringLiteral("producao 1 -210.0, producao 3 -55.0");
        const QString devolvido = tirado + QStringLiteral(", estorno 1 210.0, estorno 3 55.0");
        const QString cheio = QStringLiteral("1000.0 1000.0");
        // 1000 − 210 = 790 of PLA and 1000 − 55 = 945 of PETG.
        const QString produzido = QStringLiteral("790.0 945.0");
        const QString e = QStringLiteral("Em produção");
        QTest::newRow("aguardando, em produção, pronto")
            << QStringList{e, QStringLiteral("Pronto")} << tirado << produzido;
        // Skipping "Em produção" must not skip the withdrawal: any jump into a produced status has
        // to take the filament.
        QTest::newRow("direto para entregue")
            << QStringList{QStringLiteral("Entregue")} << tirado << produzido;
        QTest::newRow("cancelado devolve")
            << QStringList{e, QStringLiteral("Cancelado")} << devolvido << cheio;
        // Going back to "Aguardando" returns nothing, so entering production again must find the
        // filament already taken. The last step saves an unrelated field and must add no entry
        // either.
        QTest::newRow("vai e volta não tira de novo") << QStringList{e,
                                                                     QStringLiteral("Aguardando"),
                                                                     e,
                                                                     QStringLiteral("Pós-processamento"),
                                                                     QStringLiteral("Aguardando"),
                                                                     QStringLiteral("Pronto"),
                                                                     QStringLiteral("só a observação")}
                                                      << tirado << produzido;
        // The second "Cancelado" adds nothing because the balance of the order is already zero.
        // Producing again then takes the full amount, as if for the first time.
        QTest::newRow("cancelado e produzido de novo")
            << QStringList{e, QStringLiteral("Cancelado"), QStringLiteral("Cancelado"), e}
            << devolvido + QStringLiteral(", ") + tirado << produzido;
        // A reservation leaves no trace in the ledger or in the stored stock; it shows up only in
        // the shortage notice tested further down.
        QTest::newRow("aguardando só reserva")
            << QStringList{QStringLiteral("Aguardando")} << QString() << cheio;
        QTest::newRow("cancelado sem produzir")
            << QStringList{QStringLiteral("Cancelado")} << QString() << cheio;
        // The entries are still found by the document id after the document is gone, so deletion
        // must keep the ledger rows and add the return to them.
        QTest::newRow("excluído depois da produção")
            << QStringList{e, QStringLiteral("excluir")} << devolvido << cheio;
        QTest::newRow("excluído sem produzir")
            << QStringList{QStringLiteral("excluir")} << QString() << cheio;
        // Three vases need 3 × 100 × 1.05 = 315 g. With 210 g already taken, only the difference
        // of 105 g leaves, and the stock ends at 685.
        QTest::newRow("peça a mais depois da produção")
            << QStringList{e, QStringLiteral("mais um vaso")}
            << tirado + QStringLiteral(", producao 1 -105.0") << QStringLiteral("685.0 945.0");
        QTest::newRow("peça a menos depois da produção")
            << QStringList{e, QStringLiteral("menos um vaso")} << tirado + QStringLiteral(", estorno 1 105.0")
            << QStringLiteral("895.0 945.0");
        // The lid's 55 g move from PETG to PLA: PLA goes from 210 to 265 g taken, and PETG gets
        // everything back. Entries follow the material id, so the withdrawal comes before the
        // return.
        QTest::newRow("material trocado depois da produção")
            << QStringList{e, QStringLiteral("tampa em PLA")}
            << tirado + QStringLiteral(", producao 1 -55.0, estorno 3 55.0")
            << QStringLiteral("735.0 1000.0");
        QTest::newRow("item retirado depois da produção")
            << QStringList{e, QStringLiteral("sem a tampa")} << tirado + QStringLiteral(", estorno 3 55.0")
            << QStringLiteral("790.0 1000.0");
        // The status is "Aguardando" again, yet the edit still takes 105 g. What decides is that
        // the order has already drawn filament, not the status it shows now.
        QTest::newRow("editado de volta em aguardando")
            << QStringList{e, QStringLiteral("Aguardando"), QStringLiteral("mais um vaso")}
            << tirado + QStringLiteral(", producao 1 -105.0") << QStringLiteral("685.0 945.0");
        // Editing before production writes nothing; the whole 315 g leave in a single entry when
        // production starts.
        QTest::newRow("editado antes da produção")
            << QStringList{QStringLiteral("mais um vaso"), e}
            << QStringLiteral("producao 1 -315.0, producao 3 -55.0") << QStringLiteral("685.0 945.0");
    }
    // A mesma sequência pelo serviço de status (a lista e o filavanto-cli) e pela gravação do editor.
    void sequencias_de_status() {
        QFETCH(QStringList, passos);
        QFETCH(QString, livro);
        QFETCH(QString, estoques);
        // Both paths must produce the same ledger. Each gets its own TLoja, since a shared one
        // would begin the second run with stock already spent.
        for (const bool peloEditor : {false, true}) {
            TLoja loja;
            const int doc = loja.Pedido();
            for (const QString& p : std::as_const(passos)) {
                Passo(*loja.Banco, doc, p, peloEditor);
                // QFAIL inside Passo returns only from Passo, so the failure has to be checked
                // here to stop the sequence.
                if (QTest::currentTestFailed()) return;
            }
            const QString caminho = peloEditor ? QStringLiteral("editor") : QStringLiteral("serviço");
            // The path goes into the message because both runs share the same row name and would
            // otherwise be indistinguishable on failure.
            QVERIFY2(loja.Livro(doc) == livro, qPrintable(caminho + QStringLiteral(": ") + loja.Livro(doc)));
            QVERIFY2(loja.Estoques() == estoques,
                     qPrintable(caminho + QStringLiteral(": ") + loja.Estoques()));
            loja.ConferirSomas();
        }
    }

    void status_invalido_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("documento que não existe") << TipoPedido << false << QStringLiteral("Em produção")
                                                  << QStringLiteral("Documento não encontrado: 99.");
        QTest::newRow("status de orçamento num pedido")
            << TipoPedido << true << QStringLiteral("Aprovado")
            << QStringLiteral("Status \"Aprovado\" não existe para pedido. Use: Aguardando, Em produção, "
                              "Pós-processamento, Pronto, Entregue, Cancelado.");
        QTest::newRow("status de pedido num orçamento")
            << TipoOrcamento << true << QStringLiteral("Em produção")
            << QStringLiteral("Status \"Em produção\" não existe para orçamento. Use: Rascunho, Enviado, "
                              "Aprovado, Recusado, Expirado, Convertido.");
        // Status names are compared exactly: a missing accent is refused rather than matched to
        // the nearest name.
        QTest::newRow("sem acento") << TipoPedido << true << QStringLiteral("Em producao")
                                    << QStringLiteral("Status \"Em producao\" não existe para pedido. Use: "
                                                      "Aguardando, Em produção, Pós-processamento, Pronto, "
                                                      "Entregue, Cancelado.");
    }
    void status_invalido() {
        QFETCH(QString, tipo);
        QFETCH(bool, existe);
        QFETCH(QString, status);
        QFETCH(QString, mensagem);
        TLoja loja;
        // An id that a new database with no documents doesn't have; it also appears in the
        // expected message.
        int doc = 99;
        if (existe) {
            TDocumento d = NovoDocumento(*loja.Banco, tipo);
            d.ClienteId = loja.Cliente;
            d.Itens = {Item(QStringLiteral("Vaso"), kPla, 100, 1, 0)};
            SalvarDocumento(*loja.Banco, d);
            doc = d.Id;
        }
        // Snapshot of every document's id and status, compared again after the refusal to show
        // that nothing changed.
        const QString antes = loja.Sql(QStringLiteral("SELECT group_concat(id || status) FROM documento"));
        try {
            MudarStatusDocumento(*loja.Banco, doc, status);
            // Reached only if the call accepts the status. An exception of another type would not
            // be caught below and would fail the test too.
            QFAIL("deveria recusar");
        } catch (const EStatusInvalido& e) {
            QCOMPARE(e.Mensagem(), mensagem);
        }
        QCOMPARE(loja.Sql(QStringLiteral("SELECT group_concat(id || status) FROM documento")), antes);
        // Opening stock entries exist from the start and are left out of the count; any other
        // entry would mean the refused change had moved filament.
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM estoque_movimento WHERE tipo <> 'abertura'")),
                 QStringLiteral("0"));
    }

    // Um pedido que já estava produzido quando o estoque começou (o banco de antes) não tirou nada: a
    // edição e as mudanças entre status produzidos não tiram, o cancelamento não devolve, e só uma
    // nova produção tira.
    void pedido_produzido_antes_do_estoque() {
        TLoja loja;
        const int doc = loja.Pedido();
        // Direct SQL changes the status without going through the production code, which is how a
        // produced order with an empty ledger comes about.
        loja.Banco->Exec(QStringLiteral("UPDATE documento SET status = 'Entregue' WHERE id = :id"), {doc});
        Passo(*loja.Banco, doc, QStringLiteral("mais um vaso"), true);
        Passo(*loja.Banco, doc, QStringLiteral("Pronto"), false);
        Passo(*loja.Banco, doc, QStringLiteral("Cancelado"), true);
        QCOMPARE(loja.Livro(doc), QString());
        // Coming from "Cancelado", this counts as a new production and takes the current need,
        // including the third vase added above: 315 g.
        Passo(*loja.Banco, doc, QStringLiteral("Em produção"), false);
        QCOMPARE(loja.Livro(doc), QStringLiteral("producao 1 -315.0, producao 3 -55.0"));
        loja.ConferirSomas();
    }

    // O item de um material que foi excluído não tem de onde tirar; os outros tiram.
    void material_excluido() {
        TLoja loja;
        const int doc = loja.Pedido();
        // The material goes away after the order was saved, so the order still has the lid when
        // production starts. The return later mirrors only what was taken, the 210 g of PLA.
        ExcluirMaterial(*loja.Banco, kPetg);
        MudarStatusDocumento(*loja.Banco, doc, StatusEmProducao);
        QCOMPARE(loja.Livro(doc), QStringLiteral("producao 1 -210.0"));
        MudarStatusDocumento(*loja.Banco, doc, StatusCancelado);
        QCOMPARE(loja.Livro(doc), QStringLiteral("producao 1 -210.0, estorno 1 210.0"));
        loja.ConferirSomas();
    }

    // A reserva: os pedidos que esperam a produção, e só eles, seguram o filamento que vão gastar; o
    // aviso de falta conta com ela, sem contar a do próprio documento, e o que ele já tirou não falta.
    void reserva_no_aviso_de_falta_data() {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<double>("precisa"); // gramas de PLA que o documento passa a ter
        QTest::addColumn<double>("falta");
        // Estoque 850 (100 do pedido em produção e 50 do que voltou a aguardar já saíram); 300 reservados
        // pelo que aguarda: sobram 550.
        QTest::newRow("orçamento que cabe") << QStringLiteral("orçamento") << 550.0 << 0.0;
        // 600 needed against 850 − 300 = 550 free leaves 50 missing. The row above needs exactly
        // 550, showing that using up the last gram is not a shortage.
        QTest::newRow("orçamento que não cabe") << QStringLiteral("orçamento") << 600.0 << 50.0;
        // Its own 300 g reservation is set aside, so the whole 850 g are available to it.
        QTest::newRow("o que aguarda não conta contra si") << QStringLiteral("aguardando") << 850.0 << 0.0;
        QTest::newRow("o que aguarda, acima do estoque") << QStringLiteral("aguardando") << 900.0 << 50.0;
        // 100 of the 650 g are already out, so 550 more are needed and 550 are free. At 700 g, in
        // the next row, 50 are missing.
        QTest::newRow("o já tirado não falta") << QStringLiteral("em produção") << 650.0 << 0.0;
        QTest::newRow("o em produção que cresce") << QStringLiteral("em produção") << 700.0 << 50.0;
        QTest::newRow("pedido cancelado não precisa") << QStringLiteral("cancelado") << 5000.0 << 0.0;
    }
    void reserva_no_aviso_de_falta() {
        QFETCH(QString, documento);
        QFETCH(double, precisa);
        QFETCH(double, falta);
        TLoja loja;
        TBanco& b = *loja.Banco;
        // Creates the order waiting and only then changes its status, so the withdrawal happens
        // through the service. Quantity 1 and no losses make the weight equal to the grams
        // consumed.
        const auto pedido = [&](double gramas, const QString& status) {
            TDocumento d = NovoDocumento(b, TipoPedido);
            d.ClienteId = loja.Cliente;
            d.Itens = {Item(QStringLiteral("Peça"), kPla, gramas, 1, 0)};
            SalvarDocumento(b, d);
            if (status != StatusAguardando) MudarStatusDocumento(b, d.Id, status);
            return d.Id;
        };
        const int aguarda = pedido(300, StatusAguardando);
        const int produzindo = pedido(100, StatusEmProducao);
        // This order goes into production and back: its 50 g stay out of stock, and because they
        // were already taken it must not reserve them a second time.
        const int voltou = pedido(50, StatusEmProducao);
        MudarStatusDocumento(b, voltou, StatusAguardando);
        const int cancelado = pedido(400, StatusCancelado);
        QCOMPARE(EstoqueDoMaterial(b, kPla), 850.0);
        // Comparing the whole map also proves that no other material has a reservation. The extra
        // parentheses keep the commas inside the braces from being read as macro arguments.
        QCOMPARE(ReservasPorMaterial(b), (std::map<int, double>{{kPla, 300.0}}));

        TDocumento d;
        if (documento == QStringLiteral("orçamento")) {
            d = NovoDocumento(b, TipoOrcamento);
            d.Itens = {Item(QStringLiteral("Peça"), kPla, precisa, 1, 0)};
        } else {
            // The new weight is set only in memory and never saved, as in an editor with pending
            // changes. The database still holds the old amount, while d.Id lets the check
            // recognise what belongs to this document.
            d = CarregarDocumento(b, documento == QLatin1String("aguardando")     ? aguarda
                                     : documento == QStringLiteral("em produção") ? produzindo
                                                                                  : cancelado);
            d.Itens[0].P.PesoG = precisa;
        }
        const std::vector<TSituacaoNecessidade> s =
            ConferirNecessidades(b, d.Id, NecessidadesDoDocumento(d), DocumentoVaiSerProduzido(d));
        QCOMPARE(s.size(), size_t(1));
        // A cancelled order still yields one entry for its material, but with no shortage, even at
        // 5000 g. The notice text is not checked for it.
        if (documento == QLatin1String("cancelado")) {
            QCOMPARE(s[0].Falta, 0.0);
            return;
        }
        QCOMPARE(s[0].Falta, falta);
        const TAvisoEstoque aviso = AvisoDoEstoque(s);
        QCOMPARE(aviso.Nivel, falta > 0 ? TNivelAviso::naFalta : TNivelAviso::naEstoque);
        // The order that waits sees no reservation, because the only one in the database is its
        // own. The others see its 300 g.
        const QString reservado =
            documento == QLatin1String("aguardando") ? QString() : QStringLiteral(", 300 g reservado");
        const QString estoque = QStringLiteral("PLA Preto: 850 g em estoque") + reservado;
        QCOMPARE(aviso.Texto,
                 falta > 0 ? QStringLiteral("Falta 50 g de PLA Preto  \u00B7  ") + estoque : estoque);
    }
};

// Runs the tests with a core application and no GUI, so no display is needed. The .moc include
// below it is required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TesteProducao)
#include "teste_producao.moc"
