// As horas das impressoras e a manutenção: cada pedido conta as horas dos itens uma vez (pelo serviço de
// status, pelo editor e pela fila), o cancelamento e a exclusão devolvem, a edição acerta pela diferença;
// as horas iniciais e os ajustes; as tarefas vencendo e vencidas no limite do intervalo, o "Feito" e a
// manutenção medida por hora. O sqlite3 é o juiz do livro.
#include "core/catalogo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/fila.h"
#include "core/horas.h"
#include "core/manutencao.h"
#include "core/producao.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"

#include <QtTest>

namespace {

// Tests count their periods from this fixed day, so results do not change with the real calendar.
const QDate kHoje(2026, 5, 4);
constexpr int kImpressora1 = 1; // a da primeira execução

// The hours are per piece; the ledger works with hours times quantity, so 3 h and 2 pieces count
// as 6 h.
TItemDoc Item(const QString& descricao, int impressora, double horas, double qtd) {
    TItemDoc i;
    i.Descricao = descricao;
    i.ImpressoraId = impressora;
    i.P = NovoParams();
    i.P.TempoH = horas;
    i.P.Quantidade = qtd;
    i.P.Extras = 10;
    return i;
}

// One shop per test, or per route within a test, so ids, counters and ledger start from the same
// point. It holds a customer, the printer of the first run and a second one.
struct TLoja {
    // Members are built in the order they are declared and destroyed in reverse, so the clock has
    // to stay above Banco to cover its whole life.
    TRelogioParado Relogio{QDateTime(kHoje, QTime(10, 0))}; // parado antes do banco nascer
    TBancoTeste Banco;
    int Cliente = 0;
    int Impressora2 = 0;

    TLoja() {
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        // The id has to be read before another insert replaces it; SalvarImpressora below inserts
        // too.
        Cliente = static_cast<int>(Banco->UltimoId());
        TImpressoraInfo i;
        i.Nome = QStringLiteral("Impressora 2");
        i.Modelo = QStringLiteral("FDM");
        i.PotenciaW = 200;
        SalvarImpressora(*Banco, i);
        // SalvarImpressora writes the new id back into the structure it receives, as
        // SalvarDocumento does with the order in Pedido.
        Impressora2 = i.Id;
    }
    // Vaso: 2 × 3 h na impressora 1 (6 h); tampa: 1 × 1,5 h na 2; pintura: 0,5 h sem impressora (nada).
    int Pedido() {
        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = Cliente;
        d.Itens = {Item(QStringLiteral("Vaso"), kImpressora1, 3, 2),
                   Item(QStringLiteral("Tampa"), Impressora2, 1.5, 1),
                   Item(QStringLiteral("Pintura"), 0, 0.5, 1)};
        SalvarDocumento(*Banco, d);
        return d.Id;
    }
    // Reads through the database file rather than through the connection under test, so what it
    // sees is what was really written.
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    // As linhas do pedido no livro das horas: "tipo impressora horas", na ordem em que foram lançadas.
    QString Livro(int doc) {
        // The inner ORDER BY fixes the order of the text, so the expected strings also check the
        // sequence of entries. Without rows group_concat gives NULL, which arrives as the empty
        // text that tests compare with QString().
        return Sql(
            QStringLiteral("SELECT group_concat(tipo || ' ' || impressora_id || ' ' || horas, ', ') FROM "
                           "(SELECT * FROM impressora_hora WHERE documento_id = %1 ORDER BY id)")
                .arg(doc));
    }
    QString Contadores() {
        return Sql(QStringLiteral(
            "SELECT group_concat(horas, ' ') FROM (SELECT horas FROM impressora ORDER BY id)"));
    }
    // O contador de cada impressora é a soma do seu livro.
    void ConferirSomas() {
        // Counts the printers whose counter differs from their ledger and expects none. COALESCE
        // matters for a printer without entries: its SUM is NULL, a comparison with NULL is not
        // true, and a wrong counter would go unnoticed. ROUND removes the binary tail that a sum
        // of decimals can leave.
        QCOMPARE(Sql(QStringLiteral("SELECT COUNT(*) FROM impressora i WHERE horas <> (SELECT "
                                    "ROUND(COALESCE(SUM(horas), 0), 2) FROM impressora_hora h WHERE "
                                    "h.impressora_id = i.id)")),
                 QStringLiteral("0"));
    }
};

// Applies one named step to the order. The flag peloEditor matters for status steps alone:
// deletion and the queue steps have a single route, and item or note edits go through load, change
// and save in either case.
void Passo(TBanco& banco, int doc, const QString& passo, bool peloEditor) {
    if (passo == QLatin1String("excluir")) {
        ExcluirDocumento(banco, doc);
        return;
    }
    // A fila marca o trabalho do vaso (o primeiro item) como impresso, ou desfaz.
    if (passo == QLatin1String("vaso impresso") || passo == QLatin1String("vaso desmarcado")) {
        // The 0 is the position of the item in the order, where the vase comes first.
        MarcarTrabalhoImpresso(banco, doc, 0, passo == QLatin1String("vaso impresso"));
        return;
    }
    if (StatusPedido().contains(passo) && !peloEditor) {
        MudarStatusDocumento(banco, doc, passo);
        return;
    }
    // The editor route saves the whole document, so the hours have to be worked out by comparing
    // it with what was already counted. Three vases make 3 × 3 = 9 h; removing the second item
    // takes away the 1.5 h of the lid.
    TDocumento d = CarregarDocumento(banco, doc);
    if (StatusPedido().contains(passo))
        d.Status = passo;
    else if (passo == QLatin1String("mais um vaso"))
        d.Itens[0].P.Quantidade = 3;
    else if (passo == QLatin1String("sem a tampa"))
        d.Itens.erase(d.Itens.begin() + 1);
    else if (passo == QStringLiteral("só a observação"))
        d.Observacao = QStringLiteral("Retirar à tarde");
    else
        QFAIL(qPrintable(QStringLiteral("passo desconhecido: ") + passo));
    SalvarDocumento(banco, d);
}

} // namespace

// Tests act through the core services and then look at two places: impressora_hora, the ledger
// with one row per entry, and impressora.horas, the running counter. The two must agree after
// every sequence.
class TesteHoras : public QObject {
    Q_OBJECT

private slots:
    void sequencias_de_status_data() {
        QTest::addColumn<QStringList>("passos");
        QTest::addColumn<QString>("livro");
        QTest::addColumn<QString>("contadores"); // impressora 1 e 2 depois dos passos
        const QString contado = QStringLiteral("producao 1 6.0, producao 2 1.5");
        // Returning hours adds opposite entries and leaves the old ones in place, so the history
        // stays readable and the sum goes back to zero.
        const QString devolvido = contado + QStringLiteral(", estorno 1 -6.0, estorno 2 -1.5");
        const QString zerados = QStringLiteral("0.0 0.0");
        const QString cheios = QStringLiteral("6.0 1.5");
        const QString e = QStringLiteral("Em produção");
        const QString p = QStringLiteral("Pronto");
        QTest::newRow("em produção e pronto") << QStringList{e, p} << contado << cheios;
        QTest::newRow("direto para entregue") << QStringList{QStringLiteral("Entregue")} << contado << cheios;
        // Hours enter when the order becomes Pronto or Entregue, or when the queue marks an item
        // as printed. The statuses before that leave the ledger empty.
        QTest::newRow("pós-processamento ainda não conta")
            << QStringList{e, QStringLiteral("Pós-processamento")} << QString() << zerados;
        // Going back to an earlier status returns nothing, so the second Pronto finds the hours
        // already counted and adds none. Cancelling is what gives them back.
        QTest::newRow("vai e volta não conta de novo") << QStringList{p,
                                                                      e,
                                                                      QStringLiteral("Aguardando"),
                                                                      p,
                                                                      QStringLiteral("Entregue"),
                                                                      QStringLiteral("só a observação")}
                                                       << contado << cheios;
        QTest::newRow("cancelado devolve")
            << QStringList{p, QStringLiteral("Cancelado")} << devolvido << zerados;
        // The repeated Cancelado must not return the hours twice. After it, Pronto counts afresh:
        // 6 - 6 + 6 leaves 6 h on printer 1.
        QTest::newRow("cancelado e pronto de novo")
            << QStringList{p, QStringLiteral("Cancelado"), QStringLiteral("Cancelado"), p}
            << devolvido + QStringLiteral(", ") + contado << cheios;
        // The ledger rows keep the order's id after the order itself is gone, which is why Livro
        // still finds them.
        QTest::newRow("excluído depois de pronto")
            << QStringList{QStringLiteral("Entregue"), QStringLiteral("excluir")} << devolvido << zerados;
        QTest::newRow("excluído sem imprimir")
            << QStringList{e, QStringLiteral("excluir")} << QString() << zerados;
        QTest::newRow("trabalho impresso na fila")
            << QStringList{e, QStringLiteral("vaso impresso")} << QStringLiteral("producao 1 6.0")
            << QStringLiteral("6.0 0.0");
        QTest::newRow("impresso e desmarcado")
            << QStringList{e, QStringLiteral("vaso impresso"), QStringLiteral("vaso desmarcado")}
            << QStringLiteral("producao 1 6.0, estorno 1 -6.0") << zerados;
        // The queue had already counted the vase, so Pronto adds just the 1.5 h of the lid. Once
        // the order is ready, unmarking the job in the queue takes nothing back.
        QTest::newRow("impresso na fila e depois pronto")
            << QStringList{e, QStringLiteral("vaso impresso"), p, QStringLiteral("vaso desmarcado")}
            << contado << cheios;
        // The cancellation returns what was counted, 6 h, and not the whole order: the lid was
        // never printed and gets no entry.
        QTest::newRow("impresso na fila e cancelado")
            << QStringList{QStringLiteral("vaso impresso"), QStringLiteral("Cancelado")}
            << QStringLiteral("producao 1 6.0, estorno 1 -6.0") << zerados;
        // The target becomes 9 h, 6 are already in the ledger, and one entry of 3 h covers the
        // difference.
        QTest::newRow("peça a mais depois de pronto")
            << QStringList{p, QStringLiteral("mais um vaso")} << contado + QStringLiteral(", producao 1 3.0")
            << QStringLiteral("9.0 1.5");
        // With the lid gone the target for printer 2 is zero, so its 1.5 h are returned although
        // no remaining item mentions that printer.
        QTest::newRow("item retirado depois de pronto")
            << QStringList{p, QStringLiteral("sem a tampa")} << contado + QStringLiteral(", estorno 2 -1.5")
            << QStringLiteral("6.0 0.0");
        // Nothing had been counted before the edit, so there is a single entry of 9 h and no
        // correction.
        QTest::newRow("editado antes de imprimir")
            << QStringList{QStringLiteral("mais um vaso"), p}
            << QStringLiteral("producao 1 9.0, producao 2 1.5") << QStringLiteral("9.0 1.5");
        QTest::newRow("aguardando não conta")
            << QStringList{QStringLiteral("Aguardando")} << QString() << zerados;
    }
    // A mesma sequência pelo serviço de status (a lista e o filavanto-cli) e pela gravação do editor.
    void sequencias_de_status() {
        QFETCH(QStringList, passos);
        QFETCH(QString, livro);
        QFETCH(QString, contadores);
        // Both routes must leave the same ledger, so each runs the whole sequence in a new shop.
        for (const bool peloEditor : {false, true}) {
            TLoja loja;
            const int doc = loja.Pedido();
            for (const QString& p : std::as_const(passos)) {
                Passo(*loja.Banco, doc, p, peloEditor);
                // QFAIL inside Passo returns from Passo alone, so the loop has to stop here by
                // itself or it would go on with an unknown step.
                if (QTest::currentTestFailed()) return;
            }
            const QString caminho = peloEditor ? QStringLiteral("editor") : QStringLiteral("serviço");
            // QVERIFY2 carries a message of its own, which names the route that failed and shows
            // the ledger found.
            QVERIFY2(loja.Livro(doc) == livro, qPrintable(caminho + QStringLiteral(": ") + loja.Livro(doc)));
            QVERIFY2(loja.Contadores() == contadores,
                     qPrintable(caminho + QStringLiteral(": ") + loja.Contadores()));
            loja.ConferirSomas();
        }
    }

    // O pedido que já estava pronto quando o contador começou (o banco de antes) não conta: nem editado,
    // nem entregue; cancelado, não devolve o que nunca contou.
    void pedido_pronto_antes_do_contador() {
        TLoja loja;
        const int doc = loja.Pedido();
        // Writing the status straight into the table skips the services, so the order is ready
        // with no entry in the ledger, as in a database older than the counter.
        loja.Banco->Exec(QStringLiteral("UPDATE documento SET status = 'Pronto' WHERE id = :id"), {doc});
        Passo(*loja.Banco, doc, QStringLiteral("mais um vaso"), true);
        Passo(*loja.Banco, doc, QStringLiteral("Entregue"), false);
        // The extra vase must not bring in even the 3 h difference, and with an empty ledger there
        // is nothing for the cancellation to return.
        Passo(*loja.Banco, doc, QStringLiteral("Cancelado"), true);
        QCOMPARE(loja.Livro(doc), QString());
        QCOMPARE(loja.Contadores(), QStringLiteral("0.0 0.0"));
    }

    // A fila passou o trabalho impresso para outra impressora do mesmo modelo: as horas vão junto.
    void trabalho_trocado_de_impressora() {
        TLoja loja;
        const int doc = loja.Pedido();
        Passo(*loja.Banco, doc, QStringLiteral("Em produção"), false);
        Passo(*loja.Banco, doc, QStringLiteral("vaso impresso"), false);
        PassarTrabalhoParaImpressora(*loja.Banco, doc, 0, loja.Impressora2);
        // The 6 h enter printer 2 before they leave printer 1. The lid is still unprinted, so its
        // 1.5 h do not appear.
        QCOMPARE(loja.Livro(doc), QStringLiteral("producao 1 6.0, producao 2 6.0, estorno 1 -6.0"));
        QCOMPARE(loja.Contadores(), QStringLiteral("0.0 6.0"));
    }

    // As horas de antes do programa são um número (só a diferença entra no livro); o ajuste pede motivo.
    void horas_iniciais_e_ajustes_data() {
        QTest::addColumn<bool>("inicial");
        QTest::addColumn<double>("horas");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("campo"); // vazio: gravou
        QTest::addColumn<QString>("livro");
        // Initial hours are given as a total: moving from 1200 to 900 writes an entry of 900 -
        // 1200 = -300.
        QTest::newRow("iniciais trocadas")
            << true << 900.0 << QString() << QString() << QStringLiteral("inicial 1200.0, inicial -300.0");
        QTest::newRow("iniciais negativas")
            << true << -1.0 << QString() << QStringLiteral("horas") << QStringLiteral("inicial 1200.0");
        // An adjustment is a difference and may be negative, so the counter goes to 1180 here.
        // Initial hours, as the row above shows, may not be negative.
        QTest::newRow("ajuste para menos") << false << -20.0 << QStringLiteral("Contador errado") << QString()
                                           << QStringLiteral("inicial 1200.0, ajuste -20.0");
        QTest::newRow("ajuste sem motivo") << false << 5.0 << QStringLiteral("  ") << QStringLiteral("motivo")
                                           << QStringLiteral("inicial 1200.0");
        // Hours are kept to two decimals, so 0.001 amounts to zero and is refused in the same way
        // as an empty adjustment.
        QTest::newRow("ajuste zero") << false << 0.001 << QStringLiteral("x") << QStringLiteral("horas")
                                     << QStringLiteral("inicial 1200.0");
    }
    void horas_iniciais_e_ajustes() {
        QFETCH(bool, inicial);
        QFETCH(double, horas);
        QFETCH(QString, motivo);
        QFETCH(QString, campo);
        QFETCH(QString, livro);
        TLoja loja;
        // Puts 1200 initial hours in the ledger first, which is why every expected text starts
        // with that entry.
        AjustarHoras(*loja.Banco, {kImpressora1, true, 1200, {}});
        const TAjusteHoras a{kImpressora1, inicial, horas, motivo};
        // The validation names the offending field, and AjustarHoras must refuse the same input by
        // itself with an exception, for callers that did not validate first.
        QCOMPARE(ValidarAjusteHoras(a).Campo, campo);
        if (campo.isEmpty())
            AjustarHoras(*loja.Banco, a);
        else
            QVERIFY_THROWS_EXCEPTION(EFilavanto, AjustarHoras(*loja.Banco, a));
        // Also read after a refusal, to show that nothing was written before the exception.
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT group_concat(tipo || ' ' || horas, ', ') FROM (SELECT * FROM "
                                    "impressora_hora WHERE impressora_id = 1 ORDER BY id)")),
            livro);
        loja.ConferirSomas();
    }

    // No limite do intervalo: vence a um décimo dele, vence agora nele, vencida passando dele.
    void situacao_da_tarefa_data() {
        QTest::addColumn<double>("intervalo");
        QTest::addColumn<double>("feita");
        QTest::addColumn<double>("contador");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QString>("texto");
        // The states travel as int, so the enum needs no metatype declaration for the table.
        const int emDia = int(TSituacaoTarefa::stEmDia);
        const int vencendo = int(TSituacaoTarefa::stVencendo);
        const int vencida = int(TSituacaoTarefa::stVencida);
        QTest::newRow("longe") << 100.0 << 0.0 << 50.0 << emDia << QStringLiteral("Em dia \u00B7 faltam 50h");
        // 100 - 89.99 leaves 10.01 h, still more than a tenth of the interval. The text rounds to
        // 10h, so the same figure appears both here and in the warning row below.
        QTest::newRow("logo antes do aviso")
            << 100.0 << 0.0 << 89.99 << emDia << QStringLiteral("Em dia \u00B7 faltam 10h");
        QTest::newRow("no aviso") << 100.0 << 0.0 << 90.0 << vencendo << QStringLiteral("Vence em 10h");
        // Exactly at the interval the remainder is zero: the task is due but not yet overdue.
        QTest::newRow("no intervalo") << 100.0 << 0.0 << 100.0 << vencendo << QStringLiteral("Vence agora");
        QTest::newRow("logo depois do intervalo")
            << 100.0 << 0.0 << 100.5 << vencida << QStringLiteral("Vencida há 30 min");
        // Use is measured from the last service: 340 - 150 = 190 h of 200, so 10 h remain, within
        // the tenth of 20 h.
        QTest::newRow("contando da última vez")
            << 200.0 << 150.0 << 340.0 << vencendo << QStringLiteral("Vence em 10h");
        QTest::newRow("bem vencida") << 400.0 << 0.0 << 450.0 << vencida << QStringLiteral("Vencida há 50h");
        // 2234.4 - 1000 = 1234.4 h of use, less the interval of 100, is 1134.4 h late, shown in
        // whole hours with a thousands separator.
        QTest::newRow("vencida faz tempo")
            << 100.0 << 1000.0 << 2234.4 << vencida << QStringLiteral("Vencida há 1.134h");
    }
    void situacao_da_tarefa() {
        QFETCH(double, intervalo);
        QFETCH(double, feita);
        QFETCH(double, contador);
        QFETCH(int, situacao);
        QFETCH(QString, texto);
        TTarefaDaImpressora t;
        t.Tarefa.IntervaloH = intervalo;
        t.Tarefa.FeitaHoras = feita;
        t.HorasAtuais = contador;
        QCOMPARE(int(t.Situacao()), situacao);
        QCOMPARE(TextoSituacao(t), texto);
    }

    // A impressora nova nasce com o plano sugerido (linhas da tabela, que o dono muda); com as horas, as
    // tarefas vencem, o painel as lista e "Feito" volta a contar do contador de agora.
    void plano_vence_e_feito() {
        TLoja loja;
        TBanco& b = *loja.Banco;
        // The suggestion has to change before the printer is saved, because that is when the plan
        // is copied into manutencao_tarefa; the 50 below comes from here.
        b.Exec(QStringLiteral(
            "UPDATE manutencao_sugestao SET intervalo_h = 50 WHERE descricao = 'Lubrificar os trilhos'"));
        TImpressoraInfo nova;
        nova.Nome = QStringLiteral("Impressora 3");
        nova.PotenciaW = 150;
        SalvarImpressora(b, nova);
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT group_concat(descricao || ' ' || intervalo_h, ', ') FROM "
                                    "manutencao_tarefa WHERE impressora_id = %1")
                         .arg(nova.Id)),
            QStringLiteral("Lubrificar os trilhos 50.0, Conferir as correias 200.0, Trocar o bico 400.0, "
                           "Limpar ou trocar o tubo de PTFE 500.0"));
        QVERIFY(TarefasDeManutencao(b, true).empty());
        // Initial hours count as wear. At 195 h the nozzle still has 205 h to go and the tube 305,
        // both far beyond a tenth of their intervals, so neither is listed.
        AjustarHoras(b, {nova.Id, true, 195, {}});
        std::vector<TTarefaDaImpressora> devidas = TarefasDeManutencao(b, true);
        QCOMPARE(devidas.size(), size_t(2)); // trilhos vencidos há 145 h, correias vencendo em 5 h
        // The overdue task comes before the one that is about to fall due.
        QCOMPARE(devidas[0].Tarefa.Descricao, QStringLiteral("Lubrificar os trilhos"));
        QCOMPARE(devidas[0].Situacao(), TSituacaoTarefa::stVencida);
        QCOMPARE(devidas[1].Situacao(), TSituacaoTarefa::stVencendo);
        QCOMPARE(TarefasDevidas(b, nova.Id), 2);

        // Without given hours the service is recorded at the current counter, 195. The date is the
        // one supplied, not that of the stopped clock.
        RegistrarManutencaoFeita(b, {devidas[0].Tarefa.Id, QDate(2026, 5, 2), std::nullopt, 7.5});
        QCOMPARE(loja.Sql(QStringLiteral(
                              "SELECT feita_horas || ' ' || feita_em FROM manutencao_tarefa WHERE id = %1")
                              .arg(devidas[0].Tarefa.Id)),
                 QStringLiteral("195.0 2026-05-02"));
        QCOMPARE(
            loja.Sql(QStringLiteral("SELECT data || ' ' || horas || ' ' || custo FROM manutencao_feita")),
            QStringLiteral("2026-05-02 195.0 7.5"));
        // The rails now have 0 of 50 h used and leave the list. After this reload devidas[0] is
        // the belts task, which the validations below use.
        devidas = TarefasDeManutencao(b, true);
        QCOMPARE(devidas.size(), size_t(1));
        QCOMPARE(devidas[0].Tarefa.Descricao, QStringLiteral("Conferir as correias"));
        // depois do contador, não
        QCOMPARE(ValidarManutencaoFeita(b, {devidas[0].Tarefa.Id, {}, 195.01, 0}).Campo,
                 QStringLiteral("horas"));
        QCOMPARE(ValidarManutencaoFeita(b, {devidas[0].Tarefa.Id, {}, -1, 0}).Campo, QStringLiteral("horas"));
        QCOMPARE(ValidarManutencaoFeita(b, {devidas[0].Tarefa.Id, {}, 100, -1}).Campo,
                 QStringLiteral("custo"));
    }

    // Each row breaks a single rule, so the field reported can come from that rule alone.
    void tarefa_recusada_data() {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<double>("intervalo");
        QTest::addColumn<double>("custo");
        QTest::addColumn<double>("feita");
        QTest::addColumn<QString>("campo");
        QTest::newRow("sem descrição")
            << QStringLiteral(" ") << 100.0 << 0.0 << 0.0 << QStringLiteral("descricao");
        QTest::newRow("intervalo zero")
            << QStringLiteral("Bico") << 0.0 << 0.0 << 0.0 << QStringLiteral("intervalo");
        QTest::newRow("intervalo negativo")
            << QStringLiteral("Bico") << -5.0 << 0.0 << 0.0 << QStringLiteral("intervalo");
        QTest::newRow("custo negativo")
            << QStringLiteral("Bico") << 10.0 << -1.0 << 0.0 << QStringLiteral("custo");
        QTest::newRow("última vez negativa")
            << QStringLiteral("Bico") << 10.0 << 0.0 << -1.0 << QStringLiteral("feita_horas");
    }
    void tarefa_recusada() {
        QFETCH(QString, descricao);
        QFETCH(double, intervalo);
        QFETCH(double, custo);
        QFETCH(double, feita);
        QFETCH(QString, campo);
        TLoja loja;
        // Printers already come with a plan, so the count is compared with its earlier value and
        // not with zero.
        const QString antes = loja.Sql(QStringLiteral("SELECT COUNT(*) FROM manutencao_tarefa"));
        TTarefaManutencao t{0, kImpressora1, descricao, intervalo, custo, feita, {}};
        QCOMPARE(ValidarTarefa(t).Campo, campo);
        QVERIFY_THROWS_EXCEPTION(EFilavanto, SalvarTarefa(*loja.Banco, t));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM manutencao_tarefa")), antes);
    }

    // A manutenção de verdade por hora: o gasto dos últimos 12 meses sobre as horas impressas neles (as
    // iniciais e os ajustes não são impressão); "usar" grava na impressora.
    void manutencao_medida() {
        TLoja loja;
        TBanco& b = *loja.Banco;
        // These 3000 h must stay out of the measured hours. They also raise the counter enough for
        // the services recorded below at 3000 and 2500 h, which may not exceed it.
        AjustarHoras(b, {kImpressora1, true, 3000, {}});
        const int doc = loja.Pedido();
        {
            // impresso há mais de um ano: fica fora
            const TDataDosMovimentos antigo(QDateTime(kHoje.addMonths(-13), QTime(9, 0)));
            Passo(b, doc, QStringLiteral("Pronto"), false);
        }
        for (int i = 0; i < 5; ++i) {
            // Entries take this date while the object lives, so each turn dates its own order: 0,
            // 10, 20, 30 and 40 days back, 5 × 6 = 30 h on printer 1.
            const TDataDosMovimentos recente(QDateTime(kHoje.addDays(-10 * i), QTime(9, 0)));
            Passo(b, loja.Pedido(), QStringLiteral("Pronto"), false); // 6 h na impressora 1 cada
        }
        const std::vector<TTarefaDaImpressora> plano = PlanoDaImpressora(b, kImpressora1);
        RegistrarManutencaoFeita(b, {plano[0].Tarefa.Id, kHoje.addDays(-3), std::nullopt, 12});
        RegistrarManutencaoFeita(b, {plano[2].Tarefa.Id, kHoje.addMonths(-2), 3000, 30});
        // Exactly twelve months back is already outside the period, so the 40 is left out and the
        // spending is 12 + 30 = 42.
        RegistrarManutencaoFeita(b, {plano[2].Tarefa.Id, kHoje.addMonths(-12), 2500, 40}); // fora
        const TManutencaoMedida m = ManutencaoMedida(b, kImpressora1, kHoje);
        QCOMPARE(m.Gasto, 42.0);
        QCOMPARE(m.Horas, 30.0);
        // 42 spent over 30 printed hours gives 1.4 per hour. The next call returns this same rate
        // and stores it in the printer.
        QCOMPARE(m.PorHora(), 1.4);
        QCOMPARE(UsarManutencaoMedida(b, kImpressora1, kHoje), 1.4);
        QCOMPARE(loja.Sql(QStringLiteral("SELECT manutencao_h FROM impressora WHERE id = 1")),
                 QStringLiteral("1.4"));
        // sem horas no período não há o que medir
        QVERIFY(!ManutencaoMedida(b, loja.Impressora2, kHoje.addYears(3)).Medida());
        // Three years ahead, the lids printed on this printer fall outside the twelve months. With
        // zero hours there is no rate to divide, so the call must throw instead of storing a
        // value.
        QVERIFY_THROWS_EXCEPTION(EFilavanto, UsarManutencaoMedida(b, loja.Impressora2, kHoje.addYears(3)));
    }
};

QTEST_GUILESS_MAIN(TesteHoras)
#include "teste_horas.moc"
