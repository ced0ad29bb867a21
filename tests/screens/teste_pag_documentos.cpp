// Listas de orçamentos e pedidos: expiração pelo relógio do programa, filtros de status, busca
// por nome ou número, contador, estado do pagamento, conversão, duplicação e a barra estreita.
#include "core/documento.h"
#include "data/banco.h"
#include "payments/recebimento.h"
#include "platform/relogio.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/documentos/pag_documentos.h"
#include "screens/pagamentos/dlg_pix.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/grade.h"
#include "ui/grupo_botoes.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Fixed "today" for the expectations below. Dates in the cases are chosen around it: 2026-03-09 is
// yesterday, 2026-03-10 is still valid, and addDays(1) is the first day after.
const QDate kHoje(2026, 3, 10);

// Declared first in each test, so pages created after it are destroyed before the database and the
// system recorder go away.
struct TLoja {
    TBancoTeste Banco;
    TGravadorSistema Sistema;

    // The clock is set before a page exists, so the first refresh already sees 2026-03-10 09:00.
    TLoja() {
        DefinirRelogio([] { return QDateTime(kHoje, QTime(9, 0)); });
    }
    // Drops the test's clock function, so a test that moved to the next day does not leave that
    // day behind for the following one.
    ~TLoja() { DefinirRelogio({}); }

    int Cliente(const QString& nome) {
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES (:n)"), {nome});
        return static_cast<int>(Banco->UltimoId());
    }
    // Documento gravado direto na tabela, com um item por unidade de `itens`.
    int Doc(const QString& tipo, int numero, int cliente, const QString& status, const QString& validade = {},
            double total = 0, double pago = 0, int itens = 1) {
        (*Banco).Exec(
            QStringLiteral("INSERT INTO documento (tipo, numero, cliente_id, data_emissao, data_validade, "
                           "status, total, valor_pago) VALUES (:t, :n, :c, '2026-03-01', :v, :s, :tot, :p)"),
            {tipo, numero, cliente, validade.isNull() ? TValor::Nulo() : TValor(validade), status, total,
             pago});
        // The id must be taken before the item loop: each item is another insert and would change
        // the last id.
        const int id = static_cast<int>(Banco->UltimoId());
        // With `itens` at 0 the document has no item rows, which keeps the 400 inserts of the
        // scrolling test light.
        for (int i = 0; i < itens; ++i)
            (*Banco).Exec(
                QStringLiteral("INSERT INTO documento_item (documento_id, descricao) VALUES (:d, 'x')"),
                {id});
        return id;
    }
    // Goes to the database file through SqlShell instead of the `Banco` object the other helpers
    // use. That lets a test act as another process and check what is really stored; several result
    // rows come back as lines of text.
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
};

// The page has no parent, so the unique_ptr owns it. It is returned hidden and not yet refreshed:
// callers call Atualizar, and those that need real layout or visible rows call show too. The fixed
// size keeps the layout the same between runs.
template <class TPag> std::unique_ptr<TPag> Pagina() {
    std::unique_ptr<TPag> p(TPagina::Criar<TPag>(nullptr));
    p->resize(1110, 760);
    return p;
}

// Os números listados, na ordem da grade.
QStringList Numeros(TPagDocumentos& p) {
    QStringList n;
    for (int i = 0; i < p.Grade()->Quantidade(); ++i)
        n << p.Grade()->Valor(i, 0).Texto();
    return n;
}

// The explicit refresh after setText leaves the list up to date on return, whatever the field does
// by itself when its text changes.
void Buscar(TPagDocumentos& p, const QString& texto) {
    p.Busca()->setText(texto);
    p.Atualizar();
}

} // namespace

// A slot ending in `_data` supplies the rows for the slot of the same name, which then runs once
// per row. Each run builds its own TLoja, so no documents carry over from one test to another.
class TestePagDocumentos : public QObject {
    Q_OBJECT

private slots:
    // Voltar à página sem nada mudado não relê a lista; qualquer mudança relê: do próprio programa,
    // de outro processo, na busca, no filtro de situação ou no dia.
    void so_rele_o_que_mudou() {
        TLoja loja;
        const int c = loja.Cliente(QStringLiteral("Ana"));
        loja.Doc(TipoPedido, 1, c, QStringLiteral("Aguardando"));
        auto p = Pagina<TPagPedidos>();
        // The trace holds a reference to this counter, which is why an empty trace replaces it at
        // the end of the test.
        int leituras = 0;
        // Cada recarga começa pelo resumo da lista (quantos e o total); as linhas vêm depois, aos trechos.
        (*loja.Banco).Rastrear([&leituras](const QString& sql) {
            // This fragment picks out the summary query. If that SQL is reworded, the counter
            // stays at 0 and the first comparison below fails.
            if (sql.contains(QLatin1String("COALESCE(SUM(d."))) ++leituras;
        });
        p->Atualizar();
        QCOMPARE(leituras, 1);
        // Nothing changed since the previous call, so the counter has to stay at 1.
        p->Atualizar();
        QCOMPARE(leituras, 1);
        QCOMPARE(Numeros(*p), QStringList{QStringLiteral("PED-0001")});

        // One step of a sequence, not an independent case: `Depois` is the list expected after
        // this change on top of the previous ones.
        struct TMudanca {
            const char* Nome;
            std::function<void()> Fazer;
            QStringList Depois;
        };
        // The order matters. PED-0002 is added, PED-0001 is deleted from outside, then the search
        // and the status filter each empty the list and are undone, leaving PED-0002 for the
        // change of day. That last step needs a new read even though the rows stay the same.
        const std::vector<TMudanca> mudancas = {
            {"gravação do programa",
             [&] { loja.Doc(TipoPedido, 2, c, QStringLiteral("Aguardando")); },
             {QStringLiteral("PED-0002"), QStringLiteral("PED-0001")}},
            {"outro processo",
             [&] { loja.Sql(QStringLiteral("DELETE FROM documento WHERE numero = 1")); },
             {QStringLiteral("PED-0002")}},
            {"busca", [&] { p->Busca()->setText(QStringLiteral("0003")); }, {}},
            {"busca desfeita", [&] { p->Busca()->setText(QString()); }, {QStringLiteral("PED-0002")}},
            {"filtro de situação", [&] { p->CbStatus()->setCurrentIndex(p->CbStatus()->count() - 1); }, {}},
            {"filtro desfeito", [&] { p->CbStatus()->setCurrentIndex(0); }, {QStringLiteral("PED-0002")}},
            {"dia seguinte",
             [] { DefinirRelogio([] { return QDateTime(kHoje.addDays(1), QTime(0, 1)); }); },
             {QStringLiteral("PED-0002")}},
        };
        for (const TMudanca& m : mudancas) {
            // The count is taken before the change, so a reload set off by the change itself and
            // one made by Atualizar both count. Together they must add up to exactly one.
            const int antes = leituras;
            m.Fazer();
            p->Atualizar();
            QVERIFY2(leituras == antes + 1, m.Nome);
            QVERIFY2(Numeros(*p) == m.Depois, m.Nome);
            // A second refresh proves that the change was consumed and does not keep causing
            // reads.
            p->Atualizar();
            QVERIFY2(leituras == antes + 1, m.Nome);
        }
        (*loja.Banco).Rastrear({});
    }

    // A grade lê só os trechos que aparecem; outro processo exclui uma linha visível e acrescenta
    // uma no topo enquanto a lista está rolada: nenhuma linha aparece duas vezes nem some na rolagem
    // até o fim, o registro do topo continua no topo e o rodapé passa a contar a lista nova.
    void rolagem_com_outro_processo() {
        TLoja loja;
        const int c = loja.Cliente(QStringLiteral("Ana"));
        {
            // One transaction around the 400 inserts avoids a commit for each row.
            TTransacao t(*loja.Banco);
            for (int n = 1; n <= 400; ++n)
                loja.Doc(TipoPedido, n, c, QStringLiteral("Aguardando"), {}, 10, 0, 0);
            t.Confirmar();
        }
        auto p = Pagina<TPagPedidos>();
        // The page must be shown, because the number of visible rows decides which stretches the
        // grid loads.
        p->show();
        p->Atualizar();
        TGrade* g = p->Grade();
        QCOMPARE(g->Quantidade(), 400);
        QVERIFY(g->TrechosGuardados() <= 2); // só o que está na tela
        QVERIFY(p->TextoRodape().startsWith(QStringLiteral("400 documento(s)")));
        // 400 documents of 10 each give 4.000,00, although only a few stretches of rows were read:
        // the total comes from the summary, not from adding up loaded rows.
        QVERIFY(p->TextoRodape().endsWith(QStringLiteral("total listado R$ 4.000,00")));
        // The list runs from the highest number down, so row 0 is PED-0400 and moving down 100
        // rows puts PED-0300 at the top.
        g->verticalScrollBar()->setValue(100);
        QApplication::processEvents();
        // LinhaTopo counts from 1 and Valor from 0, hence the minus 1. The limit on Quantidade
        // stops the window at the last row when the screen has room for more.
        const auto janela = [g] {
            QStringList v;
            for (int r = g->LinhaTopo() - 1;
                 r < std::min(g->Quantidade(), g->LinhaTopo() - 1 + g->LinhasVisiveis()); ++r)
                v << g->Valor(r, 0).Texto();
            return v;
        };
        QCOMPARE(janela().front(), QStringLiteral("PED-0300"));
        // The fourth visible row: with PED-0300 at the top, this is PED-0297.
        const QString excluido = janela()[3];
        // One visible row goes and two enter above the window, so every position after the change
        // is shifted. Reading by old positions would repeat or skip rows. mid(4) cuts "PED-" to
        // get the number 297.
        loja.Sql(QStringLiteral(
                     "DELETE FROM documento WHERE numero = %1; INSERT INTO documento (tipo, numero, "
                     "cliente_id, status, total) VALUES ('P', 401, %2, 'Aguardando', 10), ('P', 402, %2, "
                     "'Aguardando', 10);")
                     .arg(excluido.mid(4).toInt())
                     .arg(c));
        // O que a lista tem agora, do registro do topo até o fim.
        QStringList nova;
        // Expected rows from the top record down: 300 to 1 without the deleted one, 299 in all.
        // Orders 401 and 402 sit above the top record, so they must not show up while scrolling
        // down.
        for (int n = 300; n >= 1; --n)
            if (QStringLiteral("PED-%1").arg(n, 4, 10, QLatin1Char('0')) != excluido)
                nova << QStringLiteral("PED-%1").arg(n, 4, 10, QLatin1Char('0'));
        QStringList vistas;
        // The limit of 200 steps turns a list that does not reach PED-0001 into a failed
        // comparison instead of an endless loop.
        for (int passo = 0; passo < 200 && (vistas.isEmpty() || vistas.back() != QStringLiteral("PED-0001"));
             ++passo) {
            // A negative value scrolls towards the end of the list.
            g->Rolar(-1);
            const QStringList v = janela();
            // Cada janela é um trecho seguido da lista nova.
            const qsizetype inicio = nova.indexOf(v.front());
            // A repeated row, a gap or the deleted order breaks the equality with the stretch of
            // `nova` that starts at the same row. An index of -1 means the top row does not belong
            // to the expected list at all.
            QVERIFY2(inicio >= 0 && nova.mid(inicio, v.size()) == v, qPrintable(v.join(QLatin1Char(' '))));
            // Consecutive windows overlap, so a number is added the first time it is seen.
            for (const QString& n : v)
                if (!vistas.contains(n)) vistas << n;
        }
        // The first window is taken after a scroll, so the comparison starts at its top row and
        // not necessarily at PED-0300. A step longer than a window would leave numbers out and
        // fail here.
        QCOMPARE(vistas, nova.mid(nova.indexOf(vistas.front())));
        QCOMPARE(vistas.back(), QStringLiteral("PED-0001"));
        QVERIFY(!vistas.contains(excluido));
        // 400 minus the deleted order plus the two new ones makes 401.
        QVERIFY(p->TextoRodape().startsWith(QStringLiteral("401 documento(s)")));
        // The limit on kept stretches must still hold after the grid has passed through the whole
        // list.
        QVERIFY(g->TrechosGuardados() <= TGrade::kTrechosGuardados);
    }

    // A cada recarga da página de orçamentos, os vencidos em "Rascunho" ou "Enviado" expiram.
    void expiracao_pelo_relogio() {
        TLoja loja;
        const int c = loja.Cliente(QStringLiteral("Ana"));
        struct TCaso {
            QString Tipo, Status, Validade, Depois;
        };
        // Yesterday expires and today does not, so the last valid day is included. A null QString
        // is stored as NULL and "" as empty text: neither expires. An approved quote and an order
        // keep their status even with yesterday's date.
        const std::vector<TCaso> casos = {
            {TipoOrcamento, QStringLiteral("Enviado"), QStringLiteral("2026-03-09"),
             QStringLiteral("Expirado")},
            {TipoOrcamento, QStringLiteral("Rascunho"), QStringLiteral("2025-12-31"),
             QStringLiteral("Expirado")},
            {TipoOrcamento, QStringLiteral("Enviado"), QStringLiteral("2026-03-10"),
             QStringLiteral("Enviado")},
            {TipoOrcamento, QStringLiteral("Enviado"), QString(), QStringLiteral("Enviado")},
            {TipoOrcamento, QStringLiteral("Rascunho"), QStringLiteral(""), QStringLiteral("Rascunho")},
            {TipoOrcamento, QStringLiteral("Aprovado"), QStringLiteral("2026-03-09"),
             QStringLiteral("Aprovado")},
            {TipoPedido, QStringLiteral("Aguardando"), QStringLiteral("2026-03-09"),
             QStringLiteral("Aguardando")},
        };
        // In a new database the ids follow the order of insertion, so case i gets id i + 1. The
        // comparison by `ORDER BY id` and the later look at id 3 both rely on this.
        for (size_t i = 0; i < casos.size(); ++i)
            loja.Doc(casos[i].Tipo, int(i) + 1, c, casos[i].Status, casos[i].Validade);
        auto pagina = Pagina<TPagOrcamentos>();
        pagina->Atualizar();
        QStringList esperado, depois;
        for (const TCaso& k : casos)
            esperado << k.Depois;
        // Reads the stored status from the file, so the expiry must have been written and not just
        // shown in the grid.
        depois =
            loja.Sql(QStringLiteral("SELECT status FROM documento ORDER BY id")).split(QLatin1Char('\n'));
        QCOMPARE(depois, esperado);
        // O dia seguinte expira o que valia até hoje.
        DefinirRelogio([] { return QDateTime(kHoje.addDays(1), QTime(0, 1)); });
        // The clock now says 00:01 on 2026-03-11, so case 3, valid until 2026-03-10, is one day
        // late.
        pagina->Atualizar();
        QCOMPARE(loja.Sql(QStringLiteral("SELECT status FROM documento WHERE id = 3")),
                 QStringLiteral("Expirado"));
    }

    // Filtros: "Em aberto", "Em andamento" e o status exato (um com aspas simples também).
    void filtros_de_status_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("numeros");
        // Numbers follow the status lists in the test body: 1 to 3 are Rascunho, Enviado and
        // Aprovado, the three that count as open.
        QTest::newRow("orçamentos em aberto")
            << TipoOrcamento << QStringLiteral("Em aberto")
            << QStringList{QStringLiteral("ORC-0003"), QStringLiteral("ORC-0002"),
                           QStringLiteral("ORC-0001")};
        QTest::newRow("orçamentos recusados")
            << TipoOrcamento << QStringLiteral("Recusado") << QStringList{QStringLiteral("ORC-0005")};
        // Delivered (2) and cancelled (5) are left out. Order 6 has a status outside the usual
        // ones and still counts as in progress.
        QTest::newRow("pedidos em andamento")
            << TipoPedido << QStringLiteral("Em andamento")
            << QStringList{QStringLiteral("PED-0006"), QStringLiteral("PED-0004"), QStringLiteral("PED-0003"),
                           QStringLiteral("PED-0001")};
        QTest::newRow("pedidos entregues")
            << TipoPedido << QStringLiteral("Entregue") << QStringList{QStringLiteral("PED-0002")};
        // The apostrophe would end a text literal if the status were pasted into the SQL as it is.
        QTest::newRow("status com aspas")
            << TipoPedido << QStringLiteral("D'água") << QStringList{QStringLiteral("PED-0006")};
        QTest::newRow("todos") << TipoPedido << QStringLiteral("Todos os status")
                               << QStringList{QStringLiteral("PED-0006"), QStringLiteral("PED-0005"),
                                              QStringLiteral("PED-0004"), QStringLiteral("PED-0003"),
                                              QStringLiteral("PED-0002"), QStringLiteral("PED-0001")};
    }
    void filtros_de_status() {
        QFETCH(QString, tipo);
        QFETCH(QString, filtro);
        QFETCH(QStringList, numeros);
        TLoja loja;
        const int c = loja.Cliente(QStringLiteral("Ana"));
        const QStringList orcs = {QStringLiteral("Rascunho"), QStringLiteral("Enviado"),
                                  QStringLiteral("Aprovado"), QStringLiteral("Convertido"),
                                  QStringLiteral("Recusado"), QStringLiteral("Expirado")};
        const QStringList peds = {QStringLiteral("Aguardando"), QStringLiteral("Entregue"),
                                  QStringLiteral("Pronto"),     QStringLiteral("Em produção"),
                                  QStringLiteral("Cancelado"),  QStringLiteral("D'água")};
        // Position i gives number i + 1, for a quote and an order alike. Sharing the numbers shows
        // that each page lists its own type.
        for (int i = 0; i < 6; ++i) {
            loja.Doc(TipoOrcamento, i + 1, c, orcs[i]);
            loja.Doc(TipoPedido, i + 1, c, peds[i]);
        }
        std::unique_ptr<TPagDocumentos> pagina;
        if (tipo == TipoPedido)
            pagina = Pagina<TPagPedidos>();
        else
            pagina = Pagina<TPagOrcamentos>();
        // Um status que não está na lista fixa entra como item do filtro (como viria de um banco antigo).
        pagina->CbStatus()->SelecionarTexto(filtro);
        pagina->Atualizar();
        QCOMPARE(Numeros(*pagina), numeros);
    }

    // Busca por parte do nome (sem diferença de caixa) ou pelo número em qualquer escrita; textos
    // com curingas, aspas ou 200 caracteres não quebram a consulta.
    void busca_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("numeros");
        // Matches inside the name: "Ana Souza" and "Mariana" qualify, "Bruno" does not. "Ana
        // Pedido" has an order, so the quotes page leaves it out.
        QTest::newRow("ana") << QStringLiteral("ana")
                             << QStringList{QStringLiteral("ORC-0002"), QStringLiteral("ORC-0001")};
        QTest::newRow("12") << QStringLiteral("12") << QStringList{QStringLiteral("ORC-0012")};
        QTest::newRow("0012") << QStringLiteral("0012") << QStringList{QStringLiteral("ORC-0012")};
        QTest::newRow("ORC-0012") << QStringLiteral("ORC-0012") << QStringList{QStringLiteral("ORC-0012")};
        QTest::newRow("espaços em volta")
            << QStringLiteral("  bruno ") << QStringList{QStringLiteral("ORC-0012")};
        QTest::newRow("vazio lista tudo")
            << QString()
            << QStringList{QStringLiteral("ORC-0012"), QStringLiteral("ORC-0002"),
                           QStringLiteral("ORC-0001")};
        QTest::newRow("aspas") << QStringLiteral("O'Brien") << QStringList{};
        QTest::newRow("200 caracteres") << QString(200, QLatin1Char('x')) << QStringList{};
        // Thirty digits do not fit in a 64-bit integer, so the number search must cope with a
        // failed conversion and list nothing.
        QTest::newRow("30 dígitos") << QString(30, QLatin1Char('9')) << QStringList{};
        // None of the names has an underscore, yet the expected result is the full list.
        QTest::newRow("sublinhado") << QStringLiteral("_")
                                    << QStringList{QStringLiteral("ORC-0012"), QStringLiteral("ORC-0002"),
                                                   QStringLiteral("ORC-0001")};
    }
    void busca() {
        QFETCH(QString, texto);
        QFETCH(QStringList, numeros);
        TLoja loja;
        // The client is inserted while the arguments are evaluated, before Doc runs, so the last
        // id that Doc reads is still the document's own.
        loja.Doc(TipoOrcamento, 1, loja.Cliente(QStringLiteral("Ana Souza")), QStringLiteral("Rascunho"));
        loja.Doc(TipoOrcamento, 2, loja.Cliente(QStringLiteral("Mariana")), QStringLiteral("Rascunho"));
        loja.Doc(TipoOrcamento, 12, loja.Cliente(QStringLiteral("Bruno")), QStringLiteral("Rascunho"));
        // Shares number 12 with a quote and "Ana" with a client, so a search that ignored the type
        // would show up in several cases.
        loja.Doc(TipoPedido, 12, loja.Cliente(QStringLiteral("Ana Pedido")), QStringLiteral("Aguardando"));
        auto pagina = Pagina<TPagOrcamentos>();
        Buscar(*pagina, texto);
        QCOMPARE(Numeros(*pagina), numeros);
    }

    // Contador: quantidade e soma da coluna Total do que está na grade; estado do pagamento.
    void contador_e_pagamento() {
        TLoja loja;
        const int c = loja.Cliente(QStringLiteral("Ana"));
        loja.Doc(TipoPedido, 1, c, QStringLiteral("Aguardando"), {}, 100, 40);
        // Only 0.004 is missing from 50, less than half a cent, so the order counts as paid.
        loja.Doc(TipoPedido, 2, c, QStringLiteral("Entregue"), {}, 50, 49.996);
        // A total of zero leaves nothing to pay, so it is expected as "Pago" even without a
        // payment.
        loja.Doc(TipoPedido, 3, c, QStringLiteral("Aguardando"), {}, 0, 0);
        loja.Doc(TipoPedido, 4, c, QStringLiteral("Aguardando"), {}, 80, 0);
        loja.Doc(TipoOrcamento, 1, c, QStringLiteral("Rascunho"), {}, 999, 0, 3);
        auto pedidos = Pagina<TPagPedidos>();
        pedidos->Atualizar();
        // 100 + 50 + 0 + 80 = 230. The quote of 999 belongs to the other page and stays out.
        QCOMPARE(pedidos->TextoRodape(), QStringLiteral("4 documento(s)  \u00B7  total listado R$ 230,00"));
        QStringList pagamento;
        for (int i = 0; i < 4; ++i)
            pagamento << pedidos->Grade()->Valor(i, 5).Texto();
        // Rows run from order 4 down to 1, so this is the reverse of the insertion order. The
        // extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(pagamento, (QStringList{QStringLiteral("Pendente"), QStringLiteral("Pago"),
                                         QStringLiteral("Pago"), QStringLiteral("Parcial")}));
        // There is no Atualizar after this: choosing a status must refresh the list and the footer
        // by itself.
        pedidos->CbStatus()->SelecionarTexto(QStringLiteral("Entregue"));
        QCOMPARE(pedidos->TextoRodape(), QStringLiteral("1 documento(s)  \u00B7  total listado R$ 50,00"));

        auto orcamentos = Pagina<TPagOrcamentos>();
        orcamentos->Atualizar();
        // Column 5 depends on the page: the item count for quotes, the payment state for orders.
        // Column 3 likewise changes its title from "Validade" to "Entrega".
        QCOMPARE(orcamentos->Grade()->Colunas()[5].Titulo, QStringLiteral("Itens"));
        QCOMPARE(orcamentos->Grade()->Valor(0, 5).Inteiro(), 3);
        QCOMPARE(orcamentos->Grade()->Colunas()[3].Titulo, QStringLiteral("Validade"));
        QCOMPARE(pedidos->Grade()->Colunas()[3].Titulo, QStringLiteral("Entrega"));
    }

    // Converter duas vezes: a segunda avisa e não cria nada; a primeira abre o pedido novo.
    void converter_duas_vezes() {
        TLoja loja;
        const int c = loja.Cliente(QStringLiteral("Ana"));
        loja.Doc(TipoOrcamento, 1, c, QStringLiteral("Aprovado"), QStringLiteral("2026-04-01"), 100);
        auto pagina = Pagina<TPagOrcamentos>();
        pagina->Atualizar();
        pagina->Converter();
        QCOMPARE(loja.Sistema.Mensagens.size(), 0); // sem resposta: "não"
        // A refused question must leave no order behind, not even a partial one.
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM documento WHERE tipo = 'P'")),
                 QStringLiteral("0"));

        loja.Sistema.Respostas = {true};
        QString aberto;
        // Must be registered before Converter, which opens the new order in a modal dialog. The
        // handler notes the title and closes the dialog so that the call can return.
        AoAbrirModal([&](QWidget* w) {
            auto* d = qobject_cast<TDlgDocumento*>(w);
            QVERIFY(d);
            aberto = d->windowTitle();
            d->reject();
        });
        pagina->Converter();
        QCOMPARE(aberto, QStringLiteral("Pedido PED-0001"));
        QCOMPARE(pagina->Grade()->Valor(0, 4).Texto(), QStringLiteral("Convertido"));

        // The quote is now "Convertido", so this call ends in a notice, and the count of orders
        // below stays at 1.
        pagina->Converter();
        QCOMPARE(loja.Sistema.Mensagens.last().Texto,
                 QStringLiteral("Este orçamento já foi convertido em pedido."));
        QCOMPARE(loja.Sql(QStringLiteral("SELECT COUNT(*) FROM documento WHERE tipo = 'P'")),
                 QStringLiteral("1"));
    }

    // Ações sem seleção avisam; duplicar seleciona a cópia e abre o editor nela.
    void acoes_e_selecao() {
        TLoja loja;
        auto pagina = Pagina<TPagPedidos>();
        pagina->Atualizar();
        // The database has no documents yet, so the page has no row to select.
        for (const auto& acao : std::vector<std::function<void()>>{
                 [&] { pagina->Duplicar(); }, [&] { pagina->CobrarPix(); },
                 [&] { pagina->EnviarPorWhatsApp(); }, [&] { pagina->AbrirPdf(); }}) {
            // Clearing first makes a size of 1 mean one message from this action, not one left by
            // the previous action.
            loja.Sistema.Mensagens.clear();
            acao();
            QCOMPARE(loja.Sistema.Mensagens.size(), 1);
            QCOMPARE(loja.Sistema.Mensagens.last().Texto, QStringLiteral("Selecione um documento."));
        }
        auto orcamentos = Pagina<TPagOrcamentos>();
        orcamentos->Atualizar();
        orcamentos->Converter();
        QCOMPARE(loja.Sistema.Mensagens.last().Texto, QStringLiteral("Selecione um orçamento."));

        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = loja.Cliente(QStringLiteral("Ana"));
        TItemDoc item;
        item.Descricao = QStringLiteral("Peça");
        item.P.Quantidade = 1;
        item.P.Extras = 10;
        d.Itens = {item};
        SalvarDocumento(*Banco, d);
        pagina->Atualizar();
        int idAberto = 0;
        int selecionadoNaHora = 0;
        AoAbrirModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TDlgDocumento*>(w);
            QVERIFY(dlg);
            idAberto = dlg->Documento().Id;
            // Read while the editor is open, to prove that the copy is selected before the dialog
            // appears and not just after it closes.
            selecionadoNaHora = pagina->Grade()->IdSelecionado();
            dlg->reject();
        });
        pagina->Duplicar();
        // A higher id shows that the editor opened the copy and not the original.
        QVERIFY(idAberto > d.Id);
        QCOMPARE(selecionadoNaHora, idAberto);
        // The editor was rejected and the copy is still there: it is saved before the editor
        // opens, and cancelling does not remove it.
        QCOMPARE(pagina->Grade()->Quantidade(), 2);
        QCOMPARE(pagina->Grade()->IdSelecionado(), idAberto);

        // Excluir pergunta; "não" mantém.
        pagina->Grade()->SelecionarId(d.Id);
        // No answer is queued here, so the question counts as refused and both rows remain. The
        // second Delete has one "yes" queued and removes a single row.
        QTest::keyClick(pagina->Grade(), Qt::Key_Delete);
        QCOMPARE(loja.Sistema.Perguntas.last(),
                 QStringLiteral(
                     "Excluir definitivamente o documento selecionado?\nEsta ação não pode ser desfeita."));
        QCOMPARE(pagina->Grade()->Quantidade(), 2);
        loja.Sistema.Respostas = {true};
        QTest::keyClick(pagina->Grade(), Qt::Key_Delete);
        QCOMPARE(pagina->Grade()->Quantidade(), 1);
    }

    // PDF, WhatsApp e Pix da barra agem sobre a linha selecionada, não sobre a primeira da lista.
    void acoes_na_linha_selecionada() {
        TLoja loja;
        // Starts from the loaded settings and changes the Pix fields, so the rest is saved back as
        // it was.
        TRecebimento r = CarregarRecebimento(*Banco);
        r.PixAtivo = true;
        r.PixTipo = QStringLiteral("E-mail");
        r.PixChave = QStringLiteral("loja@exemplo.com");
        r.PixNome = QStringLiteral("Loja");
        r.PixCidade = QStringLiteral("Florianopolis");
        SalvarRecebimento(*Banco, r);
        const auto pedido = [&](const QString& nome, const QString& telefone, double preco) {
            (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome, telefone) VALUES (:n, :t)"),
                          {nome, telefone});
            TDocumento d = NovoDocumento(*Banco, TipoPedido);
            // The client's id is read after NovoDocumento, so this relies on NovoDocumento
            // inserting nothing of its own.
            d.ClienteId = static_cast<int>(Banco->UltimoId());
            d.FormaPagamento = QStringLiteral("PIX");
            // No packaging cost and a manual price, so the order total is exactly the price given:
            // 250 for Bia.
            d.Embalagem = 0;
            TItemDoc item;
            item.Descricao = QStringLiteral("Peça");
            item.P = NovoParams();
            item.PrecoManual = true;
            item.PrecoUnitManual = preco;
            d.Itens = {item};
            SalvarDocumento(*Banco, d);
            return d.Id;
        };
        pedido(QStringLiteral("Ana"), QStringLiteral("48999990000"), 100);
        // Bia is the middle one of three. The newest order comes first in the grid, so acting on
        // the first row would give Caio, PED-0003 and 40 instead.
        const int bia = pedido(QStringLiteral("Bia"), QStringLiteral("48988887777"), 250);
        pedido(QStringLiteral("Caio"), QStringLiteral("48977776666"), 40);
        auto pagina = Pagina<TPagPedidos>();
        pagina->Atualizar();
        pagina->Grade()->SelecionarId(bia);

        QTest::mouseClick(pagina->BtPdf, Qt::LeftButton);
        QVERIFY2(loja.Sistema.Abertos.last().endsWith(QStringLiteral("/PED-0002 - Bia.html")),
                 qPrintable(loja.Sistema.Abertos.last()));
        QTest::mouseClick(pagina->BtWhats, Qt::LeftButton);
        const QString whats = loja.Sistema.Abertos.last();
        // The stored phone is 48988887777; the link carries it with the country code 55 in front.
        QVERIFY2(whats.startsWith(QStringLiteral("https://wa.me/5548988887777?text=")), qPrintable(whats));
        // The message is percent-encoded in the link, so it is decoded before looking for the
        // order number.
        QVERIFY(QUrl::fromPercentEncoding(whats.toUtf8()).contains(QStringLiteral("PED-0002")));
        double cobrado = 0;
        AoAbrirModal([&](QWidget* w) {
            auto* pix = qobject_cast<TDlgPix*>(w);
            QVERIFY(pix);
            cobrado = pix->EdValor->Valor();
            pix->reject();
        });
        QTest::mouseClick(pagina->BtPix, Qt::LeftButton);
        QCOMPARE(cobrado, 250.0);
        // The three actions must leave the selection where it was.
        QCOMPARE(pagina->Grade()->IdSelecionado(), bia);
    }

    // Numa janela estreita os botões de texto encolhem para ícone e nunca cobrem o filtro; larga, voltam.
    void barra_cabe_ao_lado_do_filtro() {
        TLoja loja;
        auto pagina = Pagina<TPagOrcamentos>();
        pagina->show();
        // The widths go from narrow to wide on the same page, so the last one also proves that
        // labels hidden at 930 come back at 1500.
        for (const int largura : {930, 1110, 1500}) {
            pagina->resize(largura, 700);
            // The layout and the shrinking of the buttons take effect when events are processed;
            // the positions read below would otherwise be the old ones.
            QApplication::processEvents();
            const QRect filtro = pagina->CbStatus()->geometry();
            int esquerda = INT_MAX;
            // Finds the leftmost button edge, mapped to the filter's parent so that both positions
            // use the same coordinates. QRect::right() is the last pixel inside the filter, so a
            // greater x means no overlap.
            for (const TBotao* b :
                 {pagina->BtConverter, pagina->BtPdf, pagina->BtWhats, pagina->BtPix, pagina->BtDuplicar})
                esquerda = std::min(esquerda, b->mapTo(pagina->CbStatus()->parentWidget(), QPoint(0, 0)).x());
            QVERIFY2(esquerda > filtro.right(), qPrintable(QStringLiteral("largura %1").arg(largura)));
            // At 1110 the labels may be shown or hidden; there just the overlap is checked.
            // Without its caption, the PDF button must keep its name in the tooltip.
            if (largura == 1500)
                for (const TBotao* b : {pagina->BtConverter, pagina->BtPdf, pagina->BtWhats, pagina->BtPix})
                    QVERIFY(!b->Caption().isEmpty());
            else if (largura == 930)
                QVERIFY(pagina->BtPdf->Caption().isEmpty() &&
                        pagina->BtPdf->toolTip() == QStringLiteral("PDF"));
        }
    }
};

// Creates the QApplication that the widgets need and runs the slots. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestePagDocumentos)
#include "teste_pag_documentos.moc"
