/*
 * Exercises the form widgets by driving them with synthetic keys, clicks and focus changes, then
 * comparing text, selection, geometry and painted pixels with fixed expectations. Tests that need
 * real focus build their fields on the card of a TJanela and must show it before moving the focus,
 * while the others use bare widgets or a plain parent. Where one behaviour has several cases, a
 * function ending in _data supplies rows and its partner runs once per row. Colours are judged
 * from grabbed images, so the helpers below turn a widget into pixel values or a single darkness
 * figure.
 */
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/rotulo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

namespace {

// Renders the whole widget, children included, on each call, so it shows the state at that moment.
// The coordinates are the widget's own, with 0,0 at its top left corner.
TCor Pixel(QWidget* w, int x, int y) {
    return DeQColor(w->grab().toImage().pixelColor(x, y));
}

// Janela ativa com campos de verdade, para foco, Tab e Enter se comportarem como no programa.
struct TJanela {
    QDialog Dialogo;
    TCard* Card;
    TJanela() {
        Dialogo.resize(600, 400);
        Card = CriarCard(&Dialogo, 0, 0, 600, 400);
    }
    // Focus only becomes real in an active window: until then hasFocus() stays false even after
    // setFocus(). The wait can time out, so callers wrap the result in QVERIFY and stop there
    // instead of failing later on a focus check.
    bool Mostrar() {
        Dialogo.show();
        QApplication::setActiveWindow(&Dialogo);
        return QTest::qWaitForWindowActive(&Dialogo);
    }
};

// Tom mais escuro (0 a 255) entre os pixels da imagem: o texto é o que há de mais escuro num campo.
int TomMaisEscuro(const QImage& img) {
    // Starts at the lightest tone, so an empty image yields 255. Everything in the image counts,
    // borders and icons as well as text, which makes the result a lower bound on how dark any of
    // them is.
    int menor = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            menor = std::min(menor, qGray(img.pixel(x, y)));
    return menor;
}

} // namespace

// Each test builds its own widgets as locals, so no state passes from one test or row to the next
// and they can run in any order. Qt Test finds the tests through the private slots; a new case
// must go there to be run.
class TesteFormulario : public QObject {
    Q_OBJECT

private slots:
    // The columns must be declared before the rows, and each row streams its values in that same
    // order and with exactly those types. The number 12.5, for instance, goes in as text because
    // it is typed key by key.
    void filtroNumerico_data() {
        QTest::addColumn<bool>("numerico");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<bool>("selecionarTudo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ponto vira vírgula")
            << true << QString() << false << QStringLiteral("12.5") << QStringLiteral("12,5");
        // Only the extra separator is dropped, not what follows it: from 1,2,3 the second comma
        // disappears and the 3 still enters, giving 1,23.
        QTest::newRow("segunda vírgula ignorada")
            << true << QString() << false << QStringLiteral("1,2,3") << QStringLiteral("1,23");
        QTest::newRow("segundo ponto ignorado")
            << true << QString() << false << QStringLiteral("1.2.3") << QStringLiteral("1,23");
        QTest::newRow("letras e espaço descartados")
            << true << QString() << false << QStringLiteral("a1 b2%") << QStringLiteral("12");
        // The filter looks at characters, not at whether the result is a valid number, so 5-1
        // stays as typed.
        QTest::newRow("menos em qualquer lugar")
            << true << QString() << false << QStringLiteral("5-1") << QStringLiteral("5-1");
        // The comma already in the field is inside the selection that typing replaces, so it must
        // not count against the new one: 1,5 becomes a lone comma, then the 7 follows.
        QTest::newRow("vírgula trocando a seleção que tem vírgula")
            << true << QStringLiteral("1,5") << true << QStringLiteral(",7") << QStringLiteral(",7");
        // With selecionarTudo false the cursor sits at the end and nothing is selected. The
        // existing comma therefore stays, the typed one is refused and the text remains 1,5.
        QTest::newRow("vírgula com seleção sem vírgula")
            << true << QStringLiteral("1,5") << false << QStringLiteral(",") << QStringLiteral("1,5");
        QTest::newRow("campo de texto não filtra")
            << false << QString() << false << QStringLiteral("a1.5") << QStringLiteral("a1.5");
    }
    void filtroNumerico() {
        QFETCH(bool, numerico);
        QFETCH(QString, inicial);
        QFETCH(bool, selecionarTudo);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        TEditModerno e;
        e.DefinirNumerico(numerico);
        // setText puts the starting value in without any key event, so only the characters of
        // digitado are typed. The widget needs no window here because keyClicks delivers the
        // events straight to it.
        e.setText(inicial);
        if (selecionarTudo)
            e.selectAll();
        else
            e.end(false);
        QTest::keyClicks(&e, digitado);
        QCOMPARE(e.text(), esperado);
    }

    void pontoDoTecladoNumerico() {
        TEditModerno e;
        e.DefinirNumerico(true);
        QTest::keyClicks(&e, QStringLiteral("3"));
        // The keypad modifier marks this as the numeric keypad's point key, a different event from
        // the typed dot covered by the filter rows. It must also come out as a comma.
        QTest::keyClick(&e, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(&e, QStringLiteral("25"));
        QCOMPARE(e.text(), QStringLiteral("3,25"));
        // Ctrl+letra fora da lista não entra nem faz nada; Ctrl+A seleciona
        QTest::keyClick(&e, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(e.text(), QStringLiteral("3,25"));
        // Control combinations arrive as key presses too, so a filter that refused every non-digit
        // would also block select all. This guards the shortcut.
        QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(e.selectedText(), QStringLiteral("3,25"));
    }

    // A casas of zero or more fixes the number of decimals, while -1 writes as many as the value
    // needs, up to four: 3.0 gives 3 and 2.125 gives 2,125.
    void escreverValor_data() {
        QTest::addColumn<int>("casas");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("2 casas") << 2 << 3.0 << QStringLiteral("3,00");
        QTest::newRow("-1 inteiro") << -1 << 3.0 << QStringLiteral("3");
        QTest::newRow("-1 três casas") << -1 << 2.125 << QStringLiteral("2,125");
        // The fifth decimal rounds instead of being cut off: 2.123456 becomes 2,1235, not 2,1234.
        QTest::newRow("-1 corta em quatro") << -1 << 2.123456 << QStringLiteral("2,1235");
        QTest::newRow("sem milhar") << -1 << 1234567.5 << QStringLiteral("1234567,5");
        // A half rounds away from zero. Rounding half to even would turn 2.5 into 2 and fail this
        // row.
        QTest::newRow("0 casas") << 0 << 2.5 << QStringLiteral("3");
        QTest::newRow("negativo") << 2 << -1.5 << QStringLiteral("-1,50");
        // At four decimals the value rounds to zero, and the sign has to go with it, otherwise the
        // field would show -0.
        QTest::newRow("quase zero negativo") << -1 << -0.00001 << QStringLiteral("0");
    }
    void escreverValor() {
        QFETCH(int, casas);
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        TEditModerno e;
        e.DefinirCasas(casas);
        e.DefinirValor(valor);
        QCOMPARE(e.text(), esperado);
    }

    // The meaning of a dot depends on the rest of the text. In 1.234,5 there is a comma, so the
    // dot separates thousands and is removed; in 1234.56 it stands alone and is read as the
    // decimal separator.
    void reformatarAoSair_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("casas");
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("milhar sai") << QStringLiteral("1.234,5") << -1 << false << QStringLiteral("1234,5");
        QTest::newRow("ponto decimal")
            << QStringLiteral("1234.56") << -1 << false << QStringLiteral("1234,56");
        QTest::newRow("R$ sai") << QStringLiteral("R$ 10") << -1 << false << QStringLiteral("10");
        QTest::newRow("não número vira 0") << QStringLiteral("abc") << -1 << false << QStringLiteral("0");
        // Blank input is kept apart from invalid input: abc turns into 0, but an empty or
        // all-space field is left exactly as it was, even with two decimals set.
        QTest::newRow("vazio fica vazio") << QString() << 2 << false << QString();
        QTest::newRow("só espaços fica") << QStringLiteral("  ") << 2 << false << QStringLiteral("  ");
        QTest::newRow("casas 2") << QStringLiteral("3") << 2 << false << QStringLiteral("3,00");
        QTest::newRow("somente leitura não reescreve")
            << QStringLiteral("1.234,5") << -1 << true << QStringLiteral("1.234,5");
    }
    void reformatarAoSair() {
        QFETCH(QString, texto);
        QFETCH(int, casas);
        QFETCH(bool, somenteLeitura);
        QFETCH(QString, esperado);
        TJanela j;
        TEditModerno* a = CriarEdit(j.Card, 10, 10, 200, QStringLiteral("Valor"), true);
        TEditModerno* b = CriarEdit(j.Card, 10, 80, 200, QStringLiteral("Outro"), true);
        a->DefinirCasas(casas);
        a->setText(texto);
        QVERIFY(j.Mostrar());
        a->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(a->hasFocus());
        // Read-only is switched on only after the field has the focus, so that the moment of
        // leaving, which triggers the rewriting, happens in the state under test.
        a->DefinirSomenteLeitura(somenteLeitura);
        // Moving the focus to the second field is what makes the first one reformat. The text is
        // compared only once the move is confirmed.
        b->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(b->hasFocus());
        QCOMPARE(a->text(), esperado);
    }

    // Enter anda para o próximo campo (dando a volta no fim) e nunca fecha o diálogo.
    void enterMoveOFoco() {
        TJanela j;
        TEditModerno* a = CriarEdit(j.Card, 10, 10, 200, QStringLiteral("Nome"));
        CriarBotao(j.Card, QStringLiteral("Salvar"), QString(), TEstiloBotao::ebPrimario,
                   nullptr); // sem foco
        TComboModerno* c = CriarCombo(j.Card, 10, 80, 200, QStringLiteral("Tipo"));
        TEditModerno* b = CriarEdit(j.Card, 10, 150, 200, QStringLiteral("Peso"), true);
        // A default button wired to accept() is the trap: in a QDialog an Enter that reaches the
        // dialog clicks it, which would hide the window and set the result to 1.
        QPushButton* padrao = new QPushButton(QStringLiteral("OK"), &j.Dialogo);
        padrao->setDefault(true);
        padrao->move(400, 300);
        QObject::connect(padrao, &QPushButton::clicked, &j.Dialogo, &QDialog::accept);
        QSignalSpy retorno(a, &QLineEdit::returnPressed);
        QVERIFY(j.Mostrar());
        a->setFocus();
        QTRY_VERIFY(a->hasFocus());
        QTest::keyClick(a, Qt::Key_Return);
        // The Salvar button was created between the two fields but takes no focus, so Enter skips
        // it and lands on the combo. There is no wait, so the move must happen while the key is
        // being handled.
        QVERIFY(c->hasFocus());
        c->setFocus();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(padrao->hasFocus()); // o próximo na ordem do Tab
        QVERIFY(j.Dialogo.isVisible());
        // Zero shows that accept() never ran. The empty spy below adds that the line edit did not
        // emit returnPressed either, so code connected to that signal would not react to Enter in
        // these fields.
        QCOMPARE(j.Dialogo.result(), 0);
        QCOMPARE(retorno.count(), 0);
    }

    void selecionarAoEntrar() {
        TJanela j;
        TEditModerno* a = CriarEdit(j.Card, 10, 10, 200, QString(), true);
        TEditModerno* b = CriarEdit(j.Card, 10, 80, 200, QString(), true);
        b->setText(QStringLiteral("12345"));
        QVERIFY(j.Mostrar());
        a->setFocus();
        QTRY_VERIFY(a->hasFocus());
        // um clique que só põe o cursor seleciona tudo na entrada
        const QPoint meio = b->rect().center();
        // A mouse press normally places the cursor and clears any selection, so selecting on focus
        // alone would be undone by the same click. The whole text must still be selected after the
        // release.
        QTest::mouseClick(b, Qt::LeftButton, {}, meio);
        QTRY_VERIFY(b->hasFocus());
        QCOMPARE(b->selectedText(), QStringLiteral("12345"));
        // o segundo clique, já dentro do campo, põe o cursor normalmente
        QTest::mouseClick(b, Qt::LeftButton, {}, meio);
        QCOMPARE(b->selectedText(), QString());
    }

    // The rows share a list of PLA (10), PETG (20) and ágata (30). A match leaves three items; a
    // text that is not found is appended as a fourth, at index 3 with id 0.
    void selecionarTexto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<int>("id");
        QTest::newRow("mesma caixa") << QStringLiteral("PLA") << 0 << 3 << 10;
        // Case is ignored only for the letters A to Z. So pla finds PLA, while ÁGATA does not find
        // ágata in the next row and becomes a new item.
        QTest::newRow("outra caixa A-Z") << QStringLiteral("pla") << 0 << 3 << 10;
        QTest::newRow("acento em outra caixa não casa") << QStringLiteral("ÁGATA") << 3 << 4 << 0;
        QTest::newRow("acento igual casa") << QStringLiteral("ágata") << 2 << 3 << 30;
        QTest::newRow("novo texto entra com id 0") << QStringLiteral("Resina") << 3 << 4 << 0;
        QTest::newRow("vazio limpa") << QString() << -1 << 3 << 0;
    }
    void selecionarTexto() {
        QFETCH(QString, texto);
        QFETCH(int, indice);
        QFETCH(int, quantidade);
        QFETCH(int, id);
        TComboModerno c;
        c.AdicionarId(QStringLiteral("PLA"), 10);
        c.AdicionarId(QStringLiteral("PETG"), 20);
        c.AdicionarId(QStringLiteral("ágata"), 30);
        // No row expects index 1, so starting there makes a call that does nothing fail in every
        // case.
        c.setCurrentIndex(1);
        c.SelecionarTexto(texto);
        QCOMPARE(c.currentIndex(), indice);
        QCOMPARE(c.count(), quantidade);
        QCOMPARE(c.IdSelecionado(), id);
    }

    void idsDoCombo() {
        TComboModerno c;
        QSignalSpy mudou(&c, &QComboBox::currentIndexChanged);
        QCOMPARE(c.IdSelecionado(), 0);
        c.AdicionarId(QStringLiteral("Ana"), 7);
        c.AdicionarId(QStringLiteral("Bia"), 9);
        // A plain QComboBox selects its first item as soon as one is inserted. Here filling must
        // leave the index at -1 and emit nothing, or loading a list would look like a choice made
        // by the user.
        QCOMPARE(c.currentIndex(), -1); // encher a lista não escolhe ninguém
        QCOMPARE(c.IdSelecionado(), 0);
        QCOMPARE(mudou.count(), 0);
        c.SelecionarId(9);
        QCOMPARE(c.currentText(), QStringLiteral("Bia"));
        QCOMPARE(c.IdSelecionado(), 9);
        // An unknown id clears the selection instead of keeping Bia. Since IdSelecionado() then
        // returns 0, zero means nothing chosen, the same value given to items added by text.
        c.SelecionarId(42);
        QCOMPARE(c.currentIndex(), -1);
        QCOMPARE(c.IdSelecionado(), 0);
    }

    // Itens desenhados pelo programa: 28 de altura, até 12 visíveis, destaque índigo suave.
    void itensDoCombo() {
        TComboModerno c;
        for (int i = 1; i <= 20; ++i)
            c.AdicionarId(QStringLiteral("Item %1").arg(i), i);
        QCOMPARE(c.maxVisibleItems(), 12);
        QCOMPARE(c.view()->sizeHintForRow(0), 28);
        QImage img(200, 28, QImage::Format_RGB32);
        // Black is neither of the expected colours, so a delegate that left the background
        // unpainted would be caught.
        img.fill(Qt::black);
        QStyleOptionViewItem opcao;
        opcao.rect = img.rect();
        opcao.state = QStyle::State_Enabled | QStyle::State_Selected;
        {
            QPainter p(&img);
            c.itemDelegate()->paint(&p, opcao, c.model()->index(0, 0));
        }
        // The point is at the far right of the row and halfway down, away from the short text on
        // the left, so it reads pure background.
        QCOMPARE(DeQColor(img.pixelColor(190, 14)), CorPrimariaSuave);
        opcao.state = QStyle::State_Enabled;
        {
            QPainter p(&img);
            c.itemDelegate()->paint(&p, opcao, c.model()->index(0, 0));
        }
        QCOMPARE(DeQColor(img.pixelColor(190, 14)), CorSuperficie);
    }

    // Anel de foco, borda índigo, somente leitura sem anel, e o prefixo empurrando o campo.
    void caixaPintada() {
        TJanela j;
        TEditModerno* a =
            CriarEdit(j.Card, 10, 10, 200, QString(), true, QStringLiteral("g"), QStringLiteral("R$"));
        TEditModerno* b = CriarEdit(j.Card, 10, 80, 200, QString());
        TCaixa* caixa = a->Caixa();
        QVERIFY(caixa);
        QVERIFY(j.Mostrar());
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        // Halfway down the left edge the columns read from outside in: 0 and 1 belong to the focus
        // ring, 2 is the border and 3 is the inside.
        const int meio = caixa->height() / 2;
        QCOMPARE(Pixel(caixa, 0, meio), TCor(0xFFFFFF)); // fundo do card, sem anel
        QCOMPARE(Pixel(caixa, 2, meio), TCor(0xD0D5DB));
        a->setFocus();
        // Waits on the box's own focus state, not on the field's, because the box is what paints
        // the ring and border checked next.
        QTRY_VERIFY(caixa->Foco());
        QCOMPARE(Pixel(caixa, 0, meio), TCor(0xD9E0FC));
        QCOMPARE(Pixel(caixa, 1, meio), TCor(0xD9E0FC));
        QCOMPARE(Pixel(caixa, 2, meio), TCor(0x4F46E5));
        QCOMPARE(Pixel(caixa, 3, meio), TCor(0xFFFFFF));
        // um clique na moldura (no prefixo) leva o foco ao campo
        b->setFocus();
        QTRY_VERIFY(!caixa->Foco());
        // The prefix starts 12 pixels in, so x = 14 falls on it and outside the field. The click
        // goes to the box, which has to pass the focus on.
        QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(14, meio));
        QTRY_VERIFY(a->hasFocus());
        // The field received the focus from the click just above, yet the ring and indigo border
        // must go. ClickFocus takes it out of the Tab order while a click can still enter it, for
        // example to copy the text.
        a->DefinirSomenteLeitura(true);
        QVERIFY(caixa->SomenteLeitura());
        QCOMPARE(a->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(Pixel(caixa, 0, meio), TCor(0xFFFFFF));
        QCOMPARE(Pixel(caixa, 2, meio), TCor(0xD0D5DB));
        QCOMPARE(Pixel(caixa, 5, 5), TCor(0xF2F4F7));

        // Twelve pixels of margin, the measured prefix, then a gap of six. The suffix mirrors this
        // on the right.
        const int esperado = 12 + LarguraTexto(caixa->font(), QStringLiteral("R$")) + 6;
        QCOMPARE(a->x(), esperado);
        // QRect::right() is the last column inside the rectangle, hence the extra 1. In a box 200
        // wide, a field at x 40 with width 130 ends at column 169 and leaves 200 - 169 - 1 = 30.
        QCOMPARE(caixa->width() - a->geometry().right() - 1,
                 12 + LarguraTexto(caixa->font(), QStringLiteral("g")) + 6);
        QCOMPARE(a->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(a->y(), (caixa->height() - a->height()) / 2);
    }

    // Campo desligado (edit, memo, lista, data): fundo e borda de desligado e o texto apagado, também
    // quando só o campo é desligado e a caixa em volta continua ligada.
    void desligados_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("soCampo");
        QTest::newRow("edit e caixa") << QStringLiteral("edit") << false;
        QTest::newRow("só o edit") << QStringLiteral("edit") << true;
        QTest::newRow("memo") << QStringLiteral("memo") << true;
        QTest::newRow("lista") << QStringLiteral("combo") << true;
        QTest::newRow("data") << QStringLiteral("data") << true;
    }
    void desligados() {
        QFETCH(QString, tipo);
        QFETCH(bool, soCampo);
        TJanela j;
        QWidget* campo = nullptr;
        QWidget* moldura = nullptr; // o que desenha fundo e borda
        // The edit and memo boxes keep two outer pixels for the focus ring, so their border is on
        // row 2. The combo and date field draw their own frame from row 0.
        int borda = 0;              // linha da borda de cima na moldura
        if (tipo == QLatin1String("edit")) {
            TEditModerno* e = CriarEdit(j.Card, 10, 10, 240, QString());
            e->setText(QStringLiteral("Texto de exemplo"));
            campo = e;
            moldura = e->Caixa();
            borda = 2;
        } else if (tipo == QLatin1String("memo")) {
            QPlainTextEdit* m = CriarMemo(j.Card, 10, 10, 240, 80, QString());
            m->setPlainText(QStringLiteral("Texto de exemplo"));
            campo = m;
            moldura = m->parentWidget();
            borda = 2;
        } else if (tipo == QLatin1String("combo")) {
            TComboModerno* c = CriarCombo(j.Card, 10, 10, 240, QString());
            c->AdicionarId(QStringLiteral("Texto de exemplo"), 1);
            c->SelecionarId(1);
            campo = moldura = c;
        } else {
            TDataModerna* d = CriarData(j.Card, 10, 10, 240, QString());
            d->setDate(QDate(2026, 3, 5));
            campo = moldura = d;
        }
        TEditModerno* outro = CriarEdit(j.Card, 300, 10, 100, QString()); // fica com o foco
        QVERIFY(j.Mostrar());
        // The field under test must not hold the focus, since its border would then be indigo and
        // not the normal CorBordaCampo expected below.
        outro->setFocus();
        QTRY_VERIFY(outro->hasFocus());
        const int meio = moldura->width() / 2;
        // Ligado, o texto é escuro: a medida enxerga o texto.
        QVERIFY(TomMaisEscuro(moldura->grab().toImage()) < 80);
        QCOMPARE(Pixel(moldura, meio, borda), CorBordaCampo);

        // Disabling a child does not disable its parent, so with soCampo true the box stays
        // enabled and must take its look from the field. For the combo and date field both
        // pointers are the same widget.
        campo->setEnabled(false);
        if (!soCampo) moldura->setEnabled(false);
        const QImage img = moldura->grab().toImage();
        QCOMPARE(DeQColor(img.pixelColor(meio, borda)), CorBordaDesabilitada);
        QCOMPARE(DeQColor(img.pixelColor(meio, borda + 1)), CorFundoDesabilitado);
        QCOMPARE(DeQColor(img.pixelColor(moldura->width() - 30, moldura->height() / 2)) == CorSuperficie,
                 false);
        // O texto continua lá, mas apagado: nada mais escuro que o texto de desligado.
        const int escuro = TomMaisEscuro(img);
        // The slack of 8 levels absorbs small differences from smoothed text edges. Together with
        // the limit of 230 below, it brackets the darkest tone: faded, but still drawn.
        QVERIFY2(escuro >= qGray(ParaQColor(CorTextoDesabilitado).rgb()) - 8,
                 qPrintable(QString::number(escuro)));
        QVERIFY(escuro < 230);
        // Ligado de novo, volta ao normal (a caixa acompanha o campo).
        campo->setEnabled(true);
        moldura->setEnabled(true);
        QCOMPARE(Pixel(moldura, meio, borda), CorBordaCampo);
        QVERIFY(TomMaisEscuro(moldura->grab().toImage()) < 80);
    }

    // A lista com foco não ganha o retângulo pontilhado dentro da borda índigo.
    void comboComFocoSemPontilhado() {
        TJanela j;
        TComboModerno* c = CriarCombo(j.Card, 10, 10, 240, QString());
        c->AdicionarId(QStringLiteral("PLA Preto"), 1);
        c->SelecionarId(1);
        QVERIFY(j.Mostrar());
        c->setFocus();
        QTRY_VERIFY(c->hasFocus());
        const QImage img = c->grab().toImage();
        QCOMPARE(DeQColor(img.pixelColor(c->width() / 2, 0)), CorPrimaria);
        // Dentro da borda, as beiradas da caixa do texto (4 a partir da borda) ficam lisas.
        for (int x = 4; x < c->width() - 28; ++x)
            for (int y : {4, c->height() - 5})
                QCOMPARE(DeQColor(img.pixelColor(x, y)), CorSuperficie);
        // The left edge completes the check. The right one is skipped for the same reason as
        // above.
        for (int y = 4; y < c->height() - 4; ++y)
            QCOMPARE(DeQColor(img.pixelColor(4, y)), CorSuperficie);
    }

    // Todo memo na letra dos campos (Inter, do tamanho dos edits), também no documento que desenha o texto.
    void fonteDoMemo() {
        QWidget pai;
        QFont outra = QFontDatabase::systemFont(QFontDatabase::FixedFont); // o memo não herda a do pai
        outra.setPointSizeF(13);
        // The parent gets a clearly different family and size, so a memo that merely inherited its
        // font would fail.
        pai.setFont(outra);
        TEditModerno* e = CriarEdit(&pai, 0, 0, 200, QString());
        QPlainTextEdit* m = CriarMemo(&pai, 0, 80, 300, 100, QString());
        for (const QFont& f : {m->font(), m->document()->defaultFont()}) {
            // QFontInfo reports the font actually used, not the one asked for, so a silent
            // substitution by the system also fails here.
            QCOMPARE(QFontInfo(f).family(), FonteTexto());
            QCOMPARE(f.pointSizeF(), e->font().pointSizeF());
            QCOMPARE(f.weight(), e->font().weight());
        }
    }

    void geometriaDosConstrutores() {
        QWidget pai;
        TEditModerno* e = CriarEdit(&pai, 20, 94, 300, QStringLiteral("Nome"));
        // The label takes 22 pixels, so y 94 puts the box at 116. The given width applies to the
        // box, whose height is fixed at 40.
        QCOMPARE(e->Caixa()->geometry(), QRect(20, 116, 300, 40));
        // Searched before further fields are added to the parent, while the label found can only
        // come from this call.
        TRotulo* r = pai.findChild<TRotulo*>();
        QVERIFY(r);
        QCOMPARE(r->pos(), QPoint(20, 94));
        QCOMPARE(r->text(), QStringLiteral("Nome"));
        TEditModerno* semRotulo = CriarEdit(&pai, 20, 10, 100, QString());
        // With no label text the edit's box starts at the given y itself, without the 22 pixel
        // offset.
        QCOMPARE(semRotulo->Caixa()->geometry().top(), 10);
        // The combo sits 24 below the given y even with an empty label. A labelled edit's border
        // also starts there, 22 for the label plus two ring pixels, so neighbours created with the
        // same y line up.
        QCOMPARE(CriarCombo(&pai, 20, 168, 300, QString())->geometry(), QRect(20, 192, 300, 36));
        QCOMPARE(CriarData(&pai, 20, 242, 150, QStringLiteral("Data"))->geometry(), QRect(20, 266, 150, 36));
        QPlainTextEdit* m = CriarMemo(&pai, 20, 300, 400, 112, QStringLiteral("Obs"));
        TCaixa* caixaMemo = qobject_cast<TCaixa*>(m->parentWidget());
        QVERIFY(caixaMemo);
        QCOMPARE(caixaMemo->geometry(), QRect(20, 322, 400, 112));
        // The text area is inset by 12 on each side and 8 above and below, leaving 376 by 96
        // inside the 400 by 112 box.
        QCOMPARE(m->geometry(), QRect(12, 8, 400 - 24, 112 - 16));
        QCOMPARE(CriarCheck(&pai, 28, 482, 250, QStringLiteral("Ativo"))->geometry(),
                 QRect(28, 482, 250, 24));
        // "&" e marcação aparecem como texto
        TRotulo* literal = CriarRotulo(&pai, 0, 0, QStringLiteral("P&D <b>x</b>"), 9, CorTexto, false);
        QCOMPARE(literal->textFormat(), Qt::PlainText);
        // The width must fit the full string, ampersand and tags included. Measuring it as rich
        // text would give a narrower label and clip it.
        QVERIFY(literal->width() >= LarguraTexto(literal->font(), QStringLiteral("P&D <b>x</b>")));
    }

    void encaixe() {
        QWidget pai;
        pai.resize(500, 300);
        // The margins are left, top, right and bottom. In a 500 by 300 parent they leave x from 10
        // to 490 and y from 0 to 295 for docking.
        DefinirMargemInterna(&pai, 10, 0, 10, 5);
        QWidget* topo = CriarPainel(&pai, TAlinhamento::alTopo, 0xFFFFFF, 50);
        QWidget* base = CriarPainel(&pai, TAlinhamento::alBase, 0xFFFFFF, 30);
        QWidget* esq = CriarPainel(&pai, TAlinhamento::alEsquerda, 0xFFFFFF, 100);
        // Created after the left panel on purpose, to show that top and bottom panels are placed
        // before the side ones whatever the creation order: once shown, it spans the full 480.
        QWidget* oculto = CriarPainel(&pai, TAlinhamento::alTopo, 0xFFFFFF, 40);
        QWidget* dir = CriarPainel(&pai, TAlinhamento::alDireita, 0xFFFFFF, 60);
        QWidget* resto = CriarPainel(&pai, TAlinhamento::alCliente, 0xFFFFFF, 0);
        oculto->hide();
        pai.show();
        QCOMPARE(topo->geometry(), QRect(10, 0, 480, 50));
        QCOMPARE(base->geometry(), QRect(10, 265, 480, 30));
        QCOMPARE(esq->geometry(), QRect(10, 50, 100, 215));
        QCOMPARE(dir->geometry(), QRect(430, 50, 60, 215));
        // The client panel gets what remains: x from 110 to 430 between the side panels, and y
        // from 50 to 265. The hidden panel reserves no space.
        QCOMPARE(resto->geometry(), QRect(110, 50, 320, 215));
        // aparecer um painel encaixado e mudar a altura de outro rearranjam o pai
        oculto->show();
        // The shown panel adds 40 at the top, so the rest starts at 90 and keeps 265 - 90 = 175.
        // Nothing waits for the event loop, so the rearranging must finish within the call.
        QCOMPARE(resto->geometry(), QRect(110, 90, 320, 175));
        topo->resize(topo->width(), 20);
        QCOMPARE(oculto->geometry(), QRect(10, 20, 480, 40));
        pai.resize(600, 300);
        // The top now takes 20 + 40 = 60, leaving 205 of height. The right panel moves to 600 - 10
        // - 60 = 530, so the width is 530 - 110 = 420.
        QCOMPARE(resto->geometry(), QRect(110, 60, 420, 205));
        QCOMPARE(pai.palette().color(QPalette::Window) == topo->palette().color(QPalette::Window), false);
        // A child QWidget does not paint its own palette background unless this is on; without it
        // the panel's colour would be set but never seen.
        QVERIFY(topo->autoFillBackground());
    }
};

// Creates the QApplication that widgets need before any of them is built, then runs the slots. The
// moc file is included after the class because Q_OBJECT is used in a source file, not in a header.
QTEST_MAIN(TesteFormulario)
#include "teste_formulario.moc"
