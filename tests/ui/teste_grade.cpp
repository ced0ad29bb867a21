#include "ui/desenho.h"
#include "ui/grade.h"
#include "ui/tema.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

// Grade visível de tamanho fixo (a área útil só tem tamanho depois de mostrada).
struct TGradeTeste {
    TGrade Grade;
    explicit TGradeTeste(int largura = 500, int altura = 300) {
        Grade.resize(largura, altura);
        Grade.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Grade));
    }
    // The weights 3, 1, 1 give 300, 100 and 100 px at the default width. The second argument is
    // the field name that CarregarDataSet looks up in the query.
    void Colunas() {
        Grade.AddColuna(QStringLiteral("Nome"), QStringLiteral("nome"), TTipoColuna::tcForte, 3);
        Grade.AddColuna(QStringLiteral("Status"), QStringLiteral("status"), TTipoColuna::tcStatus, 1);
        Grade.AddColuna(QStringLiteral("Total"), QStringLiteral("total"), TTipoColuna::tcMoeda, 1,
                        Qt::AlignRight);
    }
    // Linhas com ids 10, 20, 30...
    void Linhas(int n) {
        // Clears first, so each call replaces the rows. The selection is not reset here: Finalizar
        // decides where it lands, and finalizarMantemPosicao depends on that.
        Grade.Limpar();
        for (int i = 0; i < n; ++i)
            Grade.AddLinha(10 * (i + 1), {QStringLiteral("Linha %1").arg(i + 1), QStringLiteral("Rascunho"),
                                          double(i) * 10.5});
        Grade.Finalizar();
    }
    QImage Imagem() { return Grade.viewport()->grab().toImage(); }
};

TCor Cor(const QImage& img, int x, int y) {
    return DeQColor(img.pixelColor(x, y));
}

// Sends a move with no button pressed straight to the widget, without touching the real cursor. It
// is delivered before returning, so Hover() can be read on the next line.
void Mover(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TesteGrade : public QObject {
    Q_OBJECT

private slots:
    void larguras_data() {
        QTest::addColumn<QList<int>>("pesos");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QList<int>>("esperadas");
        QTest::addColumn<QList<int>>("noDobro"); // depois de a grade passar ao dobro da largura
        const int m = EscalaDpi(30);
        QTest::newRow("3,1,1 em 500")
            << QList<int>{3, 1, 1} << 500 << QList<int>{300, 100, 100} << QList<int>{600, 200, 200};
        // O peso 0 ainda ganha o mínimo, tirado da coluna de texto ao lado.
        QTest::newRow("1,0 em 500") << QList<int>{1, 0} << 500 << QList<int>{470, m} << QList<int>{970, m};
        // A divisão trunca; a última coluna fecha a largura.
        QTest::newRow("1,1,1 em 301")
            << QList<int>{1, 1, 1} << 301 << QList<int>{100, 100, 101} << QList<int>{200, 200, 202};
        QTest::newRow("mínimos em 60")
            << QList<int>{1, 1, 1} << 60 << QList<int>{m, m, m} << QList<int>{40, 40, 40};
        QTest::newRow("uma coluna") << QList<int>{5} << 420 << QList<int>{420} << QList<int>{840};
    }
    void larguras() {
        QFETCH(QList<int>, pesos);
        QFETCH(int, largura);
        QFETCH(QList<int>, esperadas);
        QFETCH(QList<int>, noDobro);
        TGradeTeste t(largura);
        for (int p : pesos)
            t.Grade.AddColuna(QStringLiteral("C"), QString(), TTipoColuna::tcTexto, p);
        QCOMPARE(t.Grade.viewport()->width(), largura);
        QList<int> obtidas;
        for (int c = 0; c < pesos.size(); ++c)
            obtidas << t.Grade.LarguraColuna(c);
        QCOMPARE(obtidas, esperadas);
        // Um novo tamanho refaz as larguras.
        t.Grade.resize(largura * 2, 300);
        QCOMPARE(t.Grade.viewport()->width(), largura * 2);
        obtidas.clear();
        for (int c = 0; c < pesos.size(); ++c)
            obtidas << t.Grade.LarguraColuna(c);
        QCOMPARE(obtidas, noDobro);
    }

    // Nada que importa cortado: numa grade estreita, código, data, dinheiro e situação aparecem
    // inteiros (o texto que a grade desenha, não pixels); o nome cede e termina em "…"; as larguras
    // fecham a largura da grade. Sem lugar nem assim, a situação vira ponto com o texto na dica.
    void semCorte_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("ponto"); // a situação vira ponto
        QTest::addColumn<bool>("nomeCortado");
        // Nos pesos cabe tudo: ninguém cede, as larguras são as dos pesos.
        QTest::newRow("larga") << 1400 << false << false;
        // 11 de 69 de 760 px não cabem "PED-2026-000123" nem "R$ 1.234.567,89": o nome cede.
        QTest::newRow("estreita") << 760 << false << true;
        // Com o nome no mínimo ainda falta: a pílula vira ponto, os valores continuam inteiros.
        QTest::newRow("apertada") << 560 << true << true;
    }
    void semCorte() {
        QFETCH(int, largura);
        QFETCH(bool, ponto);
        QFETCH(bool, nomeCortado);
        TGradeTeste t(largura);
        TGrade& g = t.Grade;
        g.AddColuna(QStringLiteral("Pedido"), {}, TTipoColuna::tcForte, 11, Qt::AlignLeft,
                    TCorteColuna::ccInteira);
        g.AddColuna(QStringLiteral("Cliente"), {}, TTipoColuna::tcTexto, 20);
        g.AddColuna(QStringLiteral("Entrega"), {}, TTipoColuna::tcData, 11);
        g.AddColuna(QStringLiteral("Status"), {}, TTipoColuna::tcStatus, 16);
        g.AddColuna(QStringLiteral("Total"), {}, TTipoColuna::tcMoeda, 11, Qt::AlignRight);
        const QString nome = QStringLiteral("Valéria Ferreira Rodrigues da Silva");
        g.AddLinha(1, {QStringLiteral("PED-2026-000123"), nome, QStringLiteral("2026-12-24"),
                       QStringLiteral("Pós-processamento"), 1234567.89});
        g.AddLinha(2, {QStringLiteral("PED-7"), QStringLiteral("Ana"), QStringLiteral("2027-01-05"),
                       QStringLiteral("Em produção"), -5.0});
        g.Finalizar();
        int soma = 0;
        for (int c = 0; c < 5; ++c)
            soma += g.LarguraColuna(c);
        QCOMPARE(soma, largura);
        for (int linha = 0; linha < 2; ++linha)
            for (const int c : {0, 2, 4})
                QCOMPARE(g.TextoVisivel(linha, c),
                         TGrade::TextoCelula(g.Colunas()[size_t(c)].Tipo, g.Valor(linha, c)));
        QCOMPARE(g.StatusComoPonto(3), ponto);
        QCOMPARE(g.TextoVisivel(0, 3), ponto ? QString() : QStringLiteral("Pós-processamento"));
        QCOMPARE(g.TextoVisivel(0, 1) != nome, nomeCortado);
        if (nomeCortado) QVERIFY(g.TextoVisivel(0, 1).endsWith(QChar(0x2026)));
        if (!nomeCortado) QCOMPARE(g.LarguraColuna(1), largura * 20 / 69); // os pesos, intactos
        // A dica sobre o que não aparece inteiro.
        auto dica = [&](int coluna) {
            const QPoint p = g.RetCelula(1, coluna).center();
            QHelpEvent e(QEvent::ToolTip, p, g.viewport()->mapToGlobal(p));
            QApplication::sendEvent(g.viewport(), &e);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        if (nomeCortado) QCOMPARE(dica(1), nome);
        if (ponto) QCOMPARE(dica(3), QStringLiteral("Pós-processamento"));
        QToolTip::hideText();
    }

    // The column type travels as an int and is cast back in textoCelula, which calls the static
    // TextoCelula without building a grid.
    void textoCelula_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<TValor>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("texto") << int(TTipoColuna::tcTexto) << TValor(QStringLiteral("Ana"))
                               << QStringLiteral("Ana");
        QTest::newRow("texto de inteiro") << int(TTipoColuna::tcSuave) << TValor(42) << QStringLiteral("42");
        QTest::newRow("status") << int(TTipoColuna::tcStatus) << TValor(QStringLiteral("Pago"))
                                << QStringLiteral("Pago");
        QTest::newRow("moeda") << int(TTipoColuna::tcMoeda) << TValor(1234.5)
                               << QStringLiteral("R$ 1.234,50");
        // A number that arrives as text is read with the point as decimal mark: 10.5 becomes R$
        // 10,50.
        QTest::newRow("moeda de texto")
            << int(TTipoColuna::tcMoedaForte) << TValor(QStringLiteral("10.5")) << QStringLiteral("R$ 10,50");
        // Nulo é vazio, não "R$ 0,00".
        QTest::newRow("moeda nula") << int(TTipoColuna::tcMoeda) << TValor::Nulo() << QString();
        QTest::newRow("moeda vazia") << int(TTipoColuna::tcMoedaForte) << TValor() << QString();
        QTest::newRow("data") << int(TTipoColuna::tcData) << TValor(QStringLiteral("2024-03-05"))
                              << QStringLiteral("05/03/2024");
        // An empty date text shows a dash, while a null date, in the next row, shows nothing.
        QTest::newRow("data texto vazio")
            << int(TTipoColuna::tcData) << TValor(QString()) << QStringLiteral("—");
        QTest::newRow("data nula") << int(TTipoColuna::tcData) << TValor::Nulo() << QString();
        QTest::newRow("número") << int(TTipoColuna::tcNumero) << TValor(1234.567)
                                << QStringLiteral("1.234,57");
        // Rounds instead of truncating, so 1234.6 gives 1.235, with the thousands point.
        QTest::newRow("inteiro") << int(TTipoColuna::tcInteiro) << TValor(1234.6) << QStringLiteral("1.235");
        // Decimals appear only when there are some: 12.5 gives 12,5% and 30 gives 30%.
        QTest::newRow("percentual") << int(TTipoColuna::tcPercent) << TValor(12.5) << QStringLiteral("12,5%");
        QTest::newRow("percentual inteiro")
            << int(TTipoColuna::tcPercent) << TValor(30) << QStringLiteral("30%");
    }
    void textoCelula() {
        QFETCH(int, tipo);
        QFETCH(TValor, valor);
        QFETCH(QString, texto);
        QCOMPARE(TGrade::TextoCelula(TTipoColuna(tipo), valor), texto);
    }

    // Recarregar mantém a posição da seleção; com menos linhas volta à primeira.
    void finalizarMantemPosicao_data() {
        QTest::addColumn<int>("antes");
        QTest::addColumn<int>("selecionada");
        QTest::addColumn<int>("depois");
        QTest::addColumn<int>("esperada");
        QTest::newRow("mesmo tamanho") << 5 << 3 << 5 << 3;
        QTest::newRow("mais linhas") << 5 << 4 << 8 << 4;
        // Position 4 does not exist among 2 rows, and the selection goes to the first one, not to
        // the nearest, which would be 1.
        QTest::newRow("menos que a posição") << 5 << 4 << 2 << 0;
        QTest::newRow("exatamente a última") << 5 << 4 << 5 << 4;
        // With no rows left the position is -1, and the test then expects id 0.
        QTest::newRow("vazia") << 5 << 2 << 0 << -1;
    }
    void finalizarMantemPosicao() {
        QFETCH(int, antes);
        QFETCH(int, selecionada);
        QFETCH(int, depois);
        QFETCH(int, esperada);
        TGradeTeste t;
        t.Colunas();
        t.Linhas(antes);
        t.Grade.SelecionarLinha(selecionada);
        QCOMPARE(t.Grade.LinhaSelecionada(), selecionada);
        t.Linhas(depois);
        QCOMPARE(t.Grade.LinhaSelecionada(), esperada);
        // Linhas numbers the ids from the position, so position 3 must answer id 40; an empty grid
        // answers 0.
        QCOMPARE(t.Grade.IdSelecionado(), esperada < 0 ? 0 : 10 * (esperada + 1));
    }

    void vazia() {
        TGradeTeste t;
        t.Colunas();
        QCOMPARE(t.Grade.Quantidade(), 0);
        // A grid without data still keeps one blank row, and the current row rests on it.
        // LinhaSelecionada must not report that row as data, hence the -1 below.
        QCOMPARE(t.Grade.TotalLinhas(), 2); // cabeçalho e a linha em branco
        QCOMPARE(t.Grade.LinhaAtual(), 1);
        QCOMPARE(t.Grade.LinhaSelecionada(), -1);
        QCOMPARE(t.Grade.IdSelecionado(), 0);
        // Nada muda ao pedir linhas e ids que não existem.
        t.Grade.SelecionarLinha(0);
        t.Grade.SelecionarId(0);
        QCOMPARE(t.Grade.LinhaSelecionada(), -1);
        QVERIFY(t.Grade.Valor(0, 0).EhNulo());
        QCOMPARE(t.Grade.TextoVazio(), QStringLiteral("Nenhum registro encontrado"));
    }

    void selecionar() {
        TGradeTeste t;
        t.Colunas();
        t.Linhas(4);
        // Created after the load, so it counts only the selection changes made from here on.
        QSignalSpy mudou(&t.Grade, &TGrade::SelecaoMudou);
        t.Grade.SelecionarId(30);
        QCOMPARE(t.Grade.LinhaSelecionada(), 2);
        t.Grade.SelecionarId(99); // ninguém tem: fica onde estava
        // The valid positions are 0 to 3, so 4 is just past the end. Neither it nor -1 clears the
        // selection.
        t.Grade.SelecionarLinha(4);
        t.Grade.SelecionarLinha(-1);
        QCOMPARE(t.Grade.LinhaSelecionada(), 2);
        // Only the jump to id 30 moved anything; the three ignored requests must not emit the
        // signal.
        QCOMPARE(mudou.count(), 1);
        // Id repetido: a primeira linha que o tem.
        t.Grade.AddLinha(20, {QStringLiteral("outra")});
        // Without clearing first, the new row joins the four existing ones, so id 20 is now at
        // positions 1 and 4.
        t.Grade.Finalizar();
        t.Grade.SelecionarId(20);
        QCOMPARE(t.Grade.LinhaSelecionada(), 1);
    }

    // Valor answers null for a row or column outside the data, on either side, instead of failing.
    void valor() {
        TGradeTeste t;
        t.Colunas();
        t.Grade.AddLinha(1, {QStringLiteral("curta")}); // menos valores que colunas
        t.Grade.Finalizar();
        QCOMPARE(t.Grade.Valor(0, 0), TValor(QStringLiteral("curta")));
        QVERIFY(t.Grade.Valor(0, 1).EhNulo()); // coluna além dos valores da linha
        QVERIFY(t.Grade.Valor(1, 0).EhNulo()); // linha além do fim
        QVERIFY(t.Grade.Valor(-1, 0).EhNulo());
        QVERIFY(t.Grade.Valor(0, -1).EhNulo());
    }

    void carregarDataSet() {
        TGradeTeste t;
        t.Colunas();
        // The query below has no such field, so the column must stay null without disturbing the
        // others.
        t.Grade.AddColuna(QStringLiteral("Extra"), QStringLiteral("nao_existe"), TTipoColuna::tcTexto, 1);
        // Nomes das colunas em outra caixa: a busca não diferencia.
        TConsulta ds({QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("Total")},
                     {{TValor(7), TValor(QStringLiteral("Ana")), TValor(12.5)},
                      {TValor(9), TValor(QStringLiteral("Bia")), TValor::Nulo()}});
        t.Grade.CarregarDataSet(ds);
        QCOMPARE(t.Grade.Quantidade(), 2);
        // Counts the header as well: 1 + 2 rows.
        QCOMPARE(t.Grade.TotalLinhas(), 3);
        QCOMPARE(t.Grade.IdDaLinha(1), 9);
        QCOMPARE(t.Grade.Valor(0, 0), TValor(QStringLiteral("Ana")));
        QVERIFY(t.Grade.Valor(0, 1).EhNulo()); // "status" não veio na consulta
        QCOMPARE(t.Grade.Valor(0, 2), TValor(12.5));
        QVERIFY(t.Grade.Valor(0, 3).EhNulo());
        // After the load the first row is selected, so its id is already available.
        QCOMPARE(t.Grade.IdSelecionado(), 7);

        // Sem campo "id", todas as linhas ficam com id 0; a carga substitui as linhas anteriores.
        t.Grade.CarregarDataSet(TConsulta({QStringLiteral("nome")}, {{TValor(QStringLiteral("Caio"))}}));
        QCOMPARE(t.Grade.Quantidade(), 1);
        QCOMPARE(t.Grade.IdDaLinha(0), 0);
        QCOMPARE(t.Grade.IdSelecionado(), 0);
        QCOMPARE(t.Grade.LinhaSelecionada(), 0);
    }

    // Rolagem de três linhas por chamada, presa entre a primeira e a última página; seleção parada.
    void rolar() {
        // Cabeçalho + 5 linhas inteiras visíveis.
        TGradeTeste t(500, EscalaDpi(38) + 5 * EscalaDpi(44) + EscalaDpi(10));
        t.Colunas();
        t.Linhas(20);
        // The height holds the header, five whole rows and 10 px more; the row cut off at the
        // bottom does not count as visible.
        QCOMPARE(t.Grade.LinhasVisiveis(), 5);
        QCOMPARE(t.Grade.LinhaTopo(), 1);
        // A negative amount goes down, and three rows take the top from 1 to 4.
        t.Grade.Rolar(-120);
        QCOMPARE(t.Grade.LinhaTopo(), 4);
        // Only the sign matters: -1 moves as far as -120 does.
        t.Grade.Rolar(-1);
        QCOMPARE(t.Grade.LinhaTopo(), 7);
        for (int i = 0; i < 10; ++i)
            t.Grade.Rolar(-120);
        // Header plus 20 rows make 21 grid rows, and the last page shows five of them, so the top
        // stops at 16.
        QCOMPARE(t.Grade.LinhaTopo(), 21 - 5);
        t.Grade.Rolar(120);
        QCOMPARE(t.Grade.LinhaTopo(), 13);
        for (int i = 0; i < 10; ++i)
            t.Grade.Rolar(120);
        // The smallest top is 1, because grid row 0 is the header and does not scroll.
        QCOMPARE(t.Grade.LinhaTopo(), 1);
        QCOMPARE(t.Grade.LinhaSelecionada(), 0);
        // A roda do mouse faz o mesmo, sem mover a seleção.
        QWheelEvent roda(QPointF(50, 100), t.Grade.mapToGlobal(QPointF(50, 100)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent to the viewport, where a real wheel event over the rows arrives; -120 is one notch
        // towards the user.
        QApplication::sendEvent(t.Grade.viewport(), &roda);
        QCOMPARE(t.Grade.LinhaTopo(), 4);
        QCOMPARE(t.Grade.LinhaSelecionada(), 0);
        // Com poucas linhas não há para onde rolar.
        t.Linhas(3);
        QCOMPARE(t.Grade.LinhaTopo(), 1);
        t.Grade.Rolar(-120);
        QCOMPARE(t.Grade.LinhaTopo(), 1);
    }

    // As telas enchem e selecionam antes de a grade aparecer: nada deve rolar se a linha cabe.
    void selecionarAntesDeMostrar() {
        // Uses a bare TGrade because TGradeTeste shows the grid in its constructor, and here the
        // filling and the selection must come before show.
        TGrade g;
        g.resize(500, EscalaDpi(38) + 6 * EscalaDpi(44));
        g.AddColuna(QStringLiteral("Nome"), QString(), TTipoColuna::tcTexto, 1);
        for (int i = 0; i < 10; ++i)
            g.AddLinha(i + 1, {QStringLiteral("x")});
        g.Finalizar();
        g.SelecionarLinha(4);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Data row 4 is grid row 5, and six rows fit, so nothing may have scrolled although the
        // size was not final at selection time.
        QCOMPARE(g.LinhaTopo(), 1);
        QCOMPARE(g.LinhasVisiveis(), 6);
        QCOMPARE(g.LinhaSelecionada(), 4);
    }

    // Setas, páginas, Home e End movem a seleção e a mantêm à vista; Enter e Delete seguem adiante.
    void teclado() {
        TGradeTeste t(500, EscalaDpi(38) + 5 * EscalaDpi(44));
        t.Colunas();
        t.Linhas(20);
        QSignalSpy teclas(&t.Grade, &TGrade::TeclaPressionada);
        t.Grade.setFocus();
        QTest::keyClick(&t.Grade, Qt::Key_Down);
        QCOMPARE(t.Grade.LinhaSelecionada(), 1);
        QTest::keyClick(&t.Grade, Qt::Key_PageDown);
        // One page is the five visible rows: 1 + 5 = 6.
        QCOMPARE(t.Grade.LinhaSelecionada(), 6);
        // Data row 6 is grid row 7, which must lie between the top row and the last whole visible
        // one.
        QVERIFY(t.Grade.LinhaTopo() <= 7 && 7 < t.Grade.LinhaTopo() + t.Grade.LinhasVisiveis());
        QTest::keyClick(&t.Grade, Qt::Key_End);
        QCOMPARE(t.Grade.LinhaSelecionada(), 19);
        QCOMPARE(t.Grade.LinhaTopo(), 21 - 5);
        // At the last row Down changes nothing, and neither does Up at the first one below; the
        // selection does not wrap around.
        QTest::keyClick(&t.Grade, Qt::Key_Down);
        QCOMPARE(t.Grade.LinhaSelecionada(), 19);
        QTest::keyClick(&t.Grade, Qt::Key_Home);
        QCOMPARE(t.Grade.LinhaSelecionada(), 0);
        QCOMPARE(t.Grade.LinhaTopo(), 1);
        QTest::keyClick(&t.Grade, Qt::Key_Up);
        QCOMPARE(t.Grade.LinhaSelecionada(), 0);

        // Built by hand because keyClick does not hand back the event. Not being accepted is what
        // lets Enter and Delete go on to the parent.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&t.Grade, &enter);
        QVERIFY(!enter.isAccepted());
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&t.Grade, &del);
        QVERIFY(!del.isAccepted());
        // Six navigation keys plus Enter and Delete. The signal comes for each key press, even for
        // the Down and Up that moved nothing.
        QCOMPARE(teclas.count(), 8);
        QCOMPARE(teclas.last().at(0).toInt(), int(Qt::Key_Delete));
    }

    void cliques() {
        TGradeTeste t;
        t.Colunas();
        t.Linhas(3);
        QSignalSpy duplo(&t.Grade, &TGrade::DuploClique);
        // Grid row 3 is data row 2, which is the position expected after the click.
        const QPoint linha3 = t.Grade.RetCelula(3, 0).center();
        QTest::mouseClick(t.Grade.viewport(), Qt::LeftButton, {}, linha3);
        QCOMPARE(t.Grade.LinhaSelecionada(), 2);
        QVERIFY(t.Grade.hasFocus());
        // Clique no cabeçalho não muda a seleção.
        QTest::mouseClick(t.Grade.viewport(), Qt::LeftButton, {}, t.Grade.RetCelula(0, 0).center());
        QCOMPARE(t.Grade.LinhaSelecionada(), 2);
        // A double click selects as well: grid row 1 is the first data row, with id 10, and the
        // signal fires only once.
        QTest::mouseDClick(t.Grade.viewport(), Qt::LeftButton, {}, t.Grade.RetCelula(1, 1).center());
        QCOMPARE(duplo.count(), 1);
        QCOMPARE(t.Grade.IdSelecionado(), 10);
    }

    // Fundos da linha selecionada, da linha sob o mouse e do cabeçalho, lidos da própria pintura.
    void pintura() {
        TGradeTeste t;
        t.Colunas();
        t.Linhas(4);
        // Data row 1 is grid row 2, the one expected with the selection colour below.
        t.Grade.SelecionarLinha(1);
        // Um ponto sem texto: perto da borda direita da coluna "Nome".
        const auto fundo = [&](int linhaGrade) {
            const QRect r = t.Grade.RetCelula(linhaGrade, 0);
            // Takes a new image on each call, so every check sees the current selection and hover.
            return Cor(t.Imagem(), Direita(r) - 3, r.top() + 3);
        };
        QCOMPARE(fundo(0), CorCabecalho);
        QCOMPARE(fundo(1), CorSuperficie);
        QCOMPARE(fundo(2), CorPrimariaSuave);
        Mover(t.Grade.viewport(), t.Grade.RetCelula(3, 1).center());
        // Hover counts grid rows, so it gives the same number that was passed to RetCelula.
        QCOMPARE(t.Grade.Hover(), 3);
        QCOMPARE(fundo(3), CorHover);
        // A selecionada não ganha o destaque do mouse.
        Mover(t.Grade.viewport(), t.Grade.RetCelula(2, 1).center());
        QCOMPARE(fundo(2), CorPrimariaSuave);
        // The row the mouse left must be repainted in its normal colour.
        QCOMPARE(fundo(3), CorSuperficie);
        // Sobre o cabeçalho o destaque some; ao sair da grade também.
        Mover(t.Grade.viewport(), t.Grade.RetCelula(4, 1).center());
        QCOMPARE(t.Grade.Hover(), 4);
        Mover(t.Grade.viewport(), t.Grade.RetCelula(0, 1).center());
        QCOMPARE(t.Grade.Hover(), -1);
        Mover(t.Grade.viewport(), t.Grade.RetCelula(4, 1).center());
        // Sent explicitly, since the synthetic moves do not make the real cursor leave the grid.
        QEvent sair(QEvent::Leave);
        QApplication::sendEvent(t.Grade.viewport(), &sair);
        QCOMPARE(t.Grade.Hover(), -1);
        QCOMPARE(fundo(4), CorSuperficie);

        // Linha de um pixel no pé do cabeçalho e de cada linha de dados.
        const QImage img = t.Imagem();
        const QRect c = t.Grade.RetCelula(1, 0);
        // Base is the first y below the cell, so Base - 1 is the cell's own last pixel row, where
        // the line is drawn.
        QCOMPARE(Cor(img, 5, Base(t.Grade.RetCelula(0, 0)) - 1), CorLinha);
        QCOMPARE(Cor(img, 5, Base(c) - 1), CorLinha);
        QCOMPARE(Cor(img, 5, Base(c) - 2), CorSuperficie);
        // The next pixel already belongs to grid row 2, the selected one, so its background starts
        // right under the line.
        QCOMPARE(Cor(img, 5, Base(c)), CorPrimariaSuave);
        // Abaixo da última linha, só branco.
        QCOMPARE(Cor(img, 5, Base(t.Grade.RetCelula(4, 0)) + 2), CorSuperficie);
    }

    // Pílula de status: alinhada à esquerda começa 14 px dentro da célula; centrada, fica no meio.
    void pilulaStatus_data() {
        QTest::addColumn<int>("alinhamento");
        QTest::newRow("esquerda") << int(Qt::AlignLeft);
        QTest::newRow("centro") << int(Qt::AlignHCenter);
    }
    void pilulaStatus() {
        QFETCH(int, alinhamento);
        TGradeTeste t;
        t.Grade.AddColuna(QStringLiteral("Nome"), QString(), TTipoColuna::tcTexto, 1);
        t.Grade.AddColuna(QStringLiteral("Status"), QString(), TTipoColuna::tcStatus, 1,
                          Qt::AlignmentFlag(alinhamento));
        t.Grade.AddLinha(1, {QStringLiteral("x"), QStringLiteral("Rascunho")});
        // The first row is selected after Finalizar and has a coloured background, which would
        // confuse the search for non-white pixels; this second row stays white.
        t.Grade.AddLinha(2, {QStringLiteral("y"), QStringLiteral("Rascunho")});
        t.Grade.Finalizar();
        const QImage img = t.Imagem();
        const QRect r = t.Grade.RetCelula(2, 1); // linha não selecionada: fundo branco
        const int y = r.center().y();
        int esquerda = -1, direita = -1;
        // Bordas suavizadas contam: tudo que não é o branco da célula.
        for (int x = r.left(); x < Direita(r); ++x)
            if (Cor(img, x, y) != CorSuperficie) {
                // The first coloured pixel fixes the left edge, while the right edge is
                // overwritten until the last one.
                if (esquerda < 0) esquerda = x;
                direita = x;
            }
        QVERIFY(esquerda > 0);
        // Three pixels in is past the smoothed edge, where the pill has its plain fill.
        QCOMPARE(Cor(img, esquerda + 3, y), CoresStatus(QStringLiteral("Rascunho")).Fundo);
        if (alinhamento == Qt::AlignLeft) {
            QCOMPARE(esquerda - r.left(), EscalaDpi(14));
        } else {
            // Direita is the first x outside the cell, hence the -1. In a cell from 250 to 500, a
            // pill from 340 to 409 leaves 90 on each side.
            const int folgaEsq = esquerda - r.left(), folgaDir = Direita(r) - 1 - direita;
            // An odd remainder cannot be split evenly, so the two gaps may differ by one pixel.
            QVERIFY2(std::abs(folgaEsq - folgaDir) <= 1,
                     qPrintable(QStringLiteral("%1 x %2").arg(folgaEsq).arg(folgaDir)));
        }
    }

    // Vazia: o cabeçalho, a lupa e a mensagem centradas; nada da linha em branco selecionada.
    void pinturaVazia() {
        TGradeTeste t;
        t.Colunas();
        t.Linhas(0);
        const QImage img = t.Imagem();
        const int topo = t.Grade.AlturaCabecalho();
        QCOMPARE(Cor(img, 5, 5), CorCabecalho);
        // Each one grows into the smallest rectangle around its coloured pixels. A pixel less than
        // 70 px below the header goes to the icon, the others to the message.
        QRect icone, texto;
        for (int y = topo; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const TCor c = Cor(img, x, y);
                QVERIFY2(c != CorPrimariaSuave, "a linha em branco não aparece selecionada");
                if (c == CorSuperficie) continue;
                (y < topo + EscalaDpi(70) ? icone : texto) |= QRect(x, y, 1, 1);
            }
        QVERIFY(!icone.isEmpty());
        QVERIFY(!texto.isEmpty());
        // The icon starts at least 20 px below the header, and the message must end before 100.
        QVERIFY(icone.top() >= topo + EscalaDpi(20));
        QVERIFY(texto.bottom() < topo + EscalaDpi(100));
        QVERIFY(std::abs(icone.center().x() - img.width() / 2) <= 2);
        QVERIFY(std::abs(texto.center().x() - img.width() / 2) <= 2);
        // Mensagem própria da tela.
        t.Grade.DefinirTextoVazio(QStringLiteral("Nenhum item"));
        QRect curto;
        const QImage img2 = t.Imagem();
        // Starts below the icon, so that only the message enters the measurement.
        for (int y = topo + EscalaDpi(70); y < img2.height(); ++y)
            for (int x = 0; x < img2.width(); ++x)
                if (Cor(img2, x, y) != CorSuperficie) curto |= QRect(x, y, 1, 1);
        // The new message is shorter than the default one, so a narrower rectangle shows that it
        // was really painted.
        QVERIFY(curto.width() < texto.width());
    }
};

// Creates the QApplication the widgets need. The moc file is included after it because the
// Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TesteGrade)
#include "teste_grade.moc"
