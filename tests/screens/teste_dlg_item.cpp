// Diálogo do item: escolha do produto, peça personalizada, preço manual, validação e a cópia do item.
#include "core/canais.h"
#include "core/catalogo.h"
#include "core/formatacao.h"
#include "screens/documentos/dlg_item.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "tests/screens/suporte_telas.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/gravador.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QTimer>
#include <QtTest>

namespace {

// Catálogo pequeno: material inativo de R$ 123/kg, impressora de 200 W, e um produto por caso.
struct TCatalogo {
    // The dialogs take no database argument, yet they find the rows inserted here, so a TCatalogo
    // has to exist before the dialog is prepared. Being the first member, the database is ready
    // when the constructor body inserts.
    TBancoTeste Banco;
    int Material = 0;
    int Impressora = 0;

    TCatalogo() {
        (*Banco).Exec(
            QStringLiteral("INSERT INTO material (nome, tipo, preco_kg, ativo) VALUES ('Velho', 'PLA', "
                           "123, 0)"));
        // Read straight after its own insert: once the printer is inserted, the last id is no
        // longer the material's.
        Material = static_cast<int>(Banco->UltimoId());
        (*Banco).Exec(
            QStringLiteral("INSERT INTO impressora (nome, potencia_w, valor, vida_util_h, manutencao_h) "
                           "VALUES ('Zeta', 200, 3000, 6000, 0.2)"));
        Impressora = static_cast<int>(Banco->UltimoId());
    }
    // Margin and printer come as TValor so a case can store NULL in either column. The bound
    // values are listed in the order of the placeholders :n, :m, :i, :g and must stay in that
    // order. Weight, time, labour and extras are fixed, and the product test checks those same
    // numbers.
    int Produto(const QString& nome, const TValor& margem, const TValor& impressora) {
        (*Banco).Exec(
            QStringLiteral("INSERT INTO produto (nome, material_id, impressora_id, peso_g, tempo_h, "
                           "mao_obra_min, extras, margem) VALUES (:n, :m, :i, 42, 1.5, 10, 3, :g)"),
            {nome, Material, impressora, margem});
        return static_cast<int>(Banco->UltimoId());
    }
};

// Starting point for the tests: cost parameters from NovoParams, every other field as TItemDoc
// leaves it, so no description until a test sets one.
TItemDoc ItemNovo() {
    TItemDoc i;
    i.P = NovoParams();
    return i;
}

} // namespace

// QtTest runs each private slot as a test and feeds a slot the rows of its namesake ending in
// _data. Each test builds its own TCatalogo ahead of the dialog, so the database also outlives the
// dialog.
class TesteDlgItem : public QObject {
    Q_OBJECT

private slots:
    void escolha_do_produto_data() {
        QTest::addColumn<QString>("qtd");
        QTest::addColumn<bool>("margemNula");
        QTest::addColumn<double>("margem");
        QTest::addColumn<int>("impressora"); // 0 sem, 1 a do catálogo, 2 excluída
        QTest::addColumn<double>("qtdEsperada");
        // With margemNula true the margin column is not used; the expected value comes from
        // ParamsPadrao instead.
        QTest::newRow("0,5 vira 1, margem da loja") << QStringLiteral("0,5") << true << 0.0 << 1 << 1.0;
        // A stored margin of 0 is a real value and must not be swapped for the shop's default,
        // which is only for NULL.
        QTest::newRow("3 fica, margem 0") << QStringLiteral("3") << false << 0.0 << 1 << 3.0;
        QTest::newRow("margem própria") << QStringLiteral("2") << false << 35.0 << 0 << 2.0;
        QTest::newRow("impressora excluída") << QStringLiteral("1") << true << 0.0 << 2 << 1.0;
    }
    void escolha_do_produto() {
        QFETCH(QString, qtd);
        QFETCH(bool, margemNula);
        QFETCH(double, margem);
        QFETCH(int, impressora);
        QFETCH(double, qtdEsperada);
        TCatalogo c;
        int imp = impressora == 0 ? 0 : c.Impressora;
        if (impressora == 2) {
            (*c.Banco).Exec(QStringLiteral("INSERT INTO impressora (nome, potencia_w) VALUES ('Some', 90)"));
            // The id is kept because the product must be stored pointing at this printer before
            // the printer is deleted.
            imp = static_cast<int>(c.Banco->UltimoId());
        }
        const int prod = c.Produto(QStringLiteral("Suporte"), margemNula ? TValor::Nulo() : TValor(margem),
                                   imp == 0 ? TValor::Nulo() : TValor(imp));
        // Has to run after the product insert. The choice must then cope with a printer that is
        // gone: power is expected to be 0, not the 90 W it had.
        if (impressora == 2) (*c.Banco).Exec(QStringLiteral("DELETE FROM impressora WHERE id = :id"), {imp});

        TDlgItem d;
        d.Preparar(ItemNovo(), true);
        QVERIFY(MostrarAtivo(d));
        // Typed before the product is chosen, so the checks show what the choice does to a
        // quantity already on screen: 0,5 ends as 1, while 3 stays 3.
        Digitar(d.FParams->EdQtd, qtd);
        d.CbProduto->SelecionarId(prod);
        const TParamsCusto p = d.FParams->Params();
        QCOMPARE(d.EdDescricao->text(), QStringLiteral("Suporte"));
        QCOMPARE(p.Quantidade, qtdEsperada);
        QCOMPARE(p.MargemPct, margemNula ? ParamsPadrao(*Banco).MargemPct : margem);
        QCOMPARE(p.PrecoKg, 123.0); // preço de hoje, mesmo de material inativo
        QCOMPARE(p.PesoG, 42.0);
        QCOMPARE(p.TempoH, 1.5);
        QCOMPARE(p.MaoObraMin, 10.0);
        QCOMPARE(p.Extras, 3.0);
        QCOMPARE(p.PotenciaW, impressora == 1 ? 200.0 : 0.0);
        QCOMPARE(p.ValorImpressora, impressora == 1 ? 3000.0 : 0.0);
        QCOMPARE(p.ManutencaoH, impressora == 1 ? 0.2 : 0.0);
        // O resumo acompanha a escolha.
        QCOMPARE(d.FResumo->Preco()->text(), FormatarMoeda(Calcular(p).PrecoUnit));
        // Voltar a "peça personalizada" mantém o que está na tela.
        d.CbProduto->setCurrentIndex(0);
        // Compares the whole parameter set, so any field reset by leaving the product would fail
        // here.
        QCOMPARE(d.FParams->Params(), p);
        // Salvo: o item guarda o produto e a cópia dos parâmetros.
        d.CbProduto->SelecionarId(prod);
        // The product was selected again just before this; saving from the first entry would not
        // store its id. Since p was read before the round trip, the check on P also proves that
        // choosing twice gives the same numbers.
        d.ExecutarSalvar();
        QCOMPARE(d.Item().ProdutoId, prod);
        QCOMPARE(d.Item().P, p);
    }

    // Produto excluído depois: o combo mostra a peça personalizada e o item guarda o produto 0.
    void item_de_produto_excluido() {
        TCatalogo c;
        TGravadorSistema g;
        TItemDoc item = ItemNovo();
        item.ProdutoId = c.Produto(QStringLiteral("Chaveiro"), TValor::Nulo(), TValor::Nulo());
        item.Descricao = QStringLiteral("Chaveiro gravado");
        // Weight 8 and labour 5 differ on purpose from the product's 42 and 10, so values taken
        // from the catalogue could not pass for the item's own copy.
        item.P.PesoG = 8;
        item.P.MaoObraMin = 5;
        item.P.Quantidade = 20;
        item.Id = 77;
        (*c.Banco).Exec(QStringLiteral("DELETE FROM produto"));
        TDlgItem d;
        // The second argument tells a new item (true) from an existing one (false), which gives
        // the title checked next.
        d.Preparar(item, false);
        QCOMPARE(d.windowTitle(), QStringLiteral("Editar item"));
        QCOMPARE(d.CbProduto->currentText(), QStringLiteral("— Peça personalizada —"));
        QCOMPARE(d.FParams->Params().PesoG, 8.0);
        QCOMPARE(d.FParams->Params().Quantidade, 20.0);
        d.ExecutarSalvar();
        QVERIFY(g.Mensagens.isEmpty());
        QCOMPARE(d.Item().ProdutoId, 0);
        // The item's own id must survive the save even though its product link is cleared.
        QCOMPARE(d.Item().Id, 77);
        QCOMPARE(d.Item().Descricao, QStringLiteral("Chaveiro gravado"));
    }

    // Follows one dialog through ticking, typing, a refused save, unticking and an accepted save.
    // The steps depend on each other, so their order matters. The dialog has to be shown because
    // visibility and focus are checked along the way.
    void preco_manual() {
        TCatalogo c;
        TGravadorSistema g;
        TDlgItem d;
        d.Preparar(ItemNovo(), true);
        QVERIFY(MostrarAtivo(d));
        QVERIFY(d.EdPrecoManual->Caixa()->isHidden());
        d.EdDescricao->setText(QStringLiteral("Peça"));
        Digitar(d.FParams->EdPeso, QStringLiteral("50"));
        // Taken before the box is ticked, as the reference for both the suggested manual price and
        // the summary after unticking.
        const double calculado = Calcular(d.FParams->Params()).PrecoUnit;
        QVERIFY(calculado > 0);
        QTest::mouseClick(d.CkManual, Qt::LeftButton);
        QVERIFY(d.EdPrecoManual->Caixa()->isVisible());
        // Ticking fills the field with the calculated price rounded to cents, so the user starts
        // from the current price and not from zero.
        QCOMPARE(d.EdPrecoManual->Valor(), ArredondarCentavos(calculado));
        QCOMPARE(d.focusWidget(), d.EdPrecoManual);
        Digitar(d.EdPrecoManual, QStringLiteral("99,9"));
        QCOMPARE(d.FResumo->Preco()->text(), QStringLiteral("R$ 99,90"));
        // Zero with the box ticked must block the save: a message, focus back on the price and the
        // dialog still open.
        Digitar(d.EdPrecoManual, QStringLiteral("0"));
        d.ExecutarSalvar();
        QCOMPARE(g.Mensagens.last().Texto, QStringLiteral("Informe o preço unitário."));
        QCOMPARE(d.focusWidget(), d.EdPrecoManual);
        QVERIFY(d.isVisible());
        // Desmarcado: caixa some, o resumo volta ao calculado, o valor digitado vai junto com o item.
        Digitar(d.EdPrecoManual, QStringLiteral("45"));
        QTest::mouseClick(d.CkManual, Qt::LeftButton);
        QVERIFY(d.EdPrecoManual->Caixa()->isHidden());
        QCOMPARE(d.FResumo->Preco()->text(), FormatarMoeda(calculado));
        d.ExecutarSalvar();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.Item().PrecoManual);
        // The typed 45 is kept although PrecoManual is false, so code that uses the item must look
        // at the flag before the value.
        QCOMPARE(d.Item().PrecoUnitManual, 45.0);
    }

    void validacao_data() {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("maoObra");
        QTest::addColumn<QString>("mensagem");
        // An empty mensagem means the save must succeed; otherwise it is the exact text expected.
        QTest::newRow("sem descrição")
            << QString() << QStringLiteral("10") << QStringLiteral("Informe a descrição do item.");
        QTest::newRow("sem nada") << QStringLiteral("Peça") << QStringLiteral("0")
                                  << QStringLiteral("Informe peso, tempo ou um preço manual para o item.");
        // Labour of 10 with weight, time and extras at zero is enough to save.
        QTest::newRow("só mão de obra") << QStringLiteral("Peça") << QStringLiteral("10") << QString();
    }
    void validacao() {
        QFETCH(QString, descricao);
        QFETCH(QString, maoObra);
        QFETCH(QString, mensagem);
        TCatalogo c;
        TGravadorSistema g;
        TDlgItem d;
        d.Preparar(ItemNovo(), true);
        QVERIFY(MostrarAtivo(d));
        d.EdDescricao->setText(descricao);
        // Clears the other cost inputs so that maoObra alone decides between the second and third
        // rows.
        for (TEditModerno* e :
             {d.FParams->EdPeso, d.FParams->EdHoras, d.FParams->EdMinutos, d.FParams->EdExtras})
            Digitar(e, QStringLiteral("0"));
        Digitar(d.FParams->EdMaoObra, maoObra);
        d.ExecutarSalvar();
        // The empty check comes first because last() on an empty list is invalid.
        QCOMPARE(g.Mensagens.isEmpty() ? QString() : g.Mensagens.last().Texto, mensagem);
        if (!mensagem.isEmpty())
            QCOMPARE(d.focusWidget(), descricao.isEmpty() ? static_cast<QWidget*>(d.EdDescricao)
                                                          : static_cast<QWidget*>(d.FParams->EdPeso));
        // A QDialog starts with result Rejected, so a refused save leaves that value; only an
        // accepted one changes it.
        QCOMPARE(d.result(), mensagem.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    // Executar trabalha numa cópia: cancelar não muda o item; salvar devolve o editado.
    void executar_devolve_so_com_ok() {
        TCatalogo c;
        TGravadorSistema g;
        TItemDoc item = ItemNovo();
        item.Descricao = QStringLiteral("Original");
        item.P.PesoG = 10;
        const TItemDoc antes = item;
        // Cancel runs first, while the item still equals antes; the saving pass then changes it
        // for good.
        for (const bool salvar : {false, true}) {
            // Queued before Executar because that call blocks in its modal loop. The timer fires
            // inside the loop and reaches the dialog through activeModalWidget, as Executar
            // creates it itself.
            QTimer::singleShot(0, [salvar] {
                auto* d = qobject_cast<TDlgItem*>(QApplication::activeModalWidget());
                QVERIFY(d);
                d->EdDescricao->setText(QStringLiteral("Mudada"));
                if (salvar)
                    d->ExecutarSalvar();
                else
                    d->reject();
            });
            QCOMPARE(TDlgItem::Executar(item, false), salvar);
            QCOMPARE(item.Descricao, salvar ? QStringLiteral("Mudada") : antes.Descricao);
            if (!salvar) QCOMPARE(item, antes);
        }
    }

    void ordem_do_tab() {
        TCatalogo c;
        TDlgItem d;
        d.Preparar(ItemNovo(), true);
        QVERIFY(MostrarAtivo(d));
        // Ticking shows the manual price field, which must then be the last stop of the Tab chain.
        QTest::mouseClick(d.CkManual, Qt::LeftButton);
        const QList<QWidget*> ordem = OrdemDoTab(d, d.CbProduto);
        QString falha;
        // EmOrdemVisual describes the first problem in falha, which becomes the failure message.
        QVERIFY2(EmOrdemVisual(ordem, falha), qPrintable(falha));
        QCOMPARE(ordem.last(), static_cast<QWidget*>(d.EdPrecoManual));
        QVERIFY(ordem.contains(d.FParams->EdImpostos));
    }

    // O card do resumo (372 × 490) mostra a linha da margem inteira, também num prejuízo.
    void resumo_cabe_no_card() {
        TCatalogo c;
        TDlgItem d;
        d.Preparar(ItemNovo(), true);
        QVERIFY(MostrarAtivo(d));
        d.EdDescricao->setText(QStringLiteral("Peça"));
        // A heavy piece, a negative margin and a manual price of R$ 1 force a loss, giving the
        // summary long negative figures to fit.
        Digitar(d.FParams->EdPeso, QStringLiteral("1500"));
        Digitar(d.FParams->EdMargem, QStringLiteral("-180"));
        QTest::mouseClick(d.CkManual, Qt::LeftButton);
        Digitar(d.EdPrecoManual, QStringLiteral("1"));
        TRotulo* m = d.FResumo->Margem();
        QVERIFY(m->text().contains(QLatin1Char('-')));
        const QRect card = d.FResumo->rect();
        const QRect linha = m->geometry();
        // The margin line must end at least 6 scaled pixels above the card's bottom edge; on
        // failure its position and size are printed.
        QVERIFY2(card.adjusted(0, 0, 0, -EscalaDpi(6)).contains(linha),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(linha.x())
                                .arg(linha.y())
                                .arg(linha.width())
                                .arg(linha.height())));
        // The label must be as tall as its text needs at this width, or the text would be cut off.
        QVERIFY(linha.height() >= m->heightForWidth(linha.width()));
        // Duas linhas, quebradas depois do ponto: nenhum valor partido ao meio.
        const QStringList linhas = m->text().split(QLatin1Char('\n'));
        QCOMPARE(linhas.size(), 2);
        QVERIFY(linhas[0].endsWith(QStringLiteral("sobre o preço  \u00B7")));
        QVERIFY(linhas[1].startsWith(QStringLiteral("lucro total R$ -")));
        // The second line has to fit the width by itself, otherwise word wrap would add a third
        // line that the split on line breaks cannot see.
        QVERIFY(QFontMetrics(m->font()).horizontalAdvance(linhas[1]) <= linha.width());
        // Nada se sobrepõe: o total fica acima da margem e o preço acima do total.
        QVERIFY(d.FResumo->Total()->geometry().bottom() < linha.top());
        QVERIFY(d.FResumo->Preco()->geometry().bottom() < d.FResumo->Total()->geometry().top());
    }

    // Pelo canal do documento: a nota mostra a tarifa e o que a loja recebe; um preço manual logo acima
    // de uma faixa (zona morta) avisa o topo da faixa que rende mais; o item volta com a tarifa.
    void preco_pelo_canal_data() {
        QTest::addColumn<double>("manual");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<double>("tarifa");
        // The three figures agree: 70,00 less the 18,00 fee leaves 52,00.
        QTest::newRow("70,00") << 70.0
                               << QStringLiteral("Shopee: tarifa R$ 18,00 · você recebe R$ 52,00 por peça")
                               << 18.00;
        // The fee of 27,76 leaves 56,24 of the 84,00, and the note points to 79,99 as the better
        // price. The fee is still stored with the item.
        QTest::newRow("84,00 na zona morta")
            << 84.0 << QStringLiteral("A R$ 79,99 você recebe mais do que a R$ 84,00") << 27.76;
        QTest::newRow("120,00") << 120.0
                                << QStringLiteral("Shopee: tarifa R$ 36,80 · você recebe R$ 83,20 por peça")
                                << 36.80;
    }
    void preco_pelo_canal() {
        QFETCH(double, manual);
        QFETCH(QString, nota);
        QFETCH(double, tarifa);
        TCatalogo c;
        // Asked for a fixed date, so the expected fees do not depend on the day the test runs. The
        // table is passed to the dialog by address and is declared first, so it outlives it.
        const TTabelaCanal shopee =
            TabelaDoCanal(*Banco, CanalPorNome(*Banco, QStringLiteral("Shopee")), QDate(2026, 9, 1));
        TDlgItem d;
        TItemDoc item = ItemNovo();
        item.Descricao = QStringLiteral("Vaso");
        // Extras give the item a cost without weight or time.
        item.P.Extras = 10;
        d.Preparar(item, false, &shopee, 0);
        // This dialog is not shown, so the box and the price are set directly instead of by mouse
        // and keyboard.
        d.CkManual->setChecked(true);
        d.EdPrecoManual->DefinirValor(manual);
        QCOMPARE(d.LbCanal->text(), nota);
        // Compares two yes/no answers, so it checks both ways: the alert colour must appear with
        // the better-price note and must be absent from the ordinary fee note.
        QCOMPARE(d.LbCanal->palette().color(QPalette::WindowText) == ParaQColor(CorAlerta),
                 nota.startsWith(QLatin1String("A R$")));
        TGravadorSistema g;
        d.ExecutarSalvar();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Item().TarifaUnit, tarifa);
        QCOMPARE(d.Item().PrecoUnitManual, manual);
    }
};

// Generates main with a Qt application. The moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TesteDlgItem)
#include "teste_dlg_item.moc"
