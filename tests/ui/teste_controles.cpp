/*
 * Checks the button, card and menu item controls mostly by what they paint: a widget is rendered
 * with grab() and pixels or bounding boxes of the image are compared with expected colours and
 * sizes. Small helpers send enter, leave and mouse events straight to a widget, so hover and
 * pressed states do not depend on the real cursor. Each test builds its own controls; within a
 * test the steps build on the state left by the earlier ones.
 */
#include "ui/botao.h"
#include "ui/card.h"
#include "ui/desenho.h"
#include "ui/icones.h"
#include "ui/item_menu.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// grab() renders the widget at the moment of the call, so a state change shows up without waiting
// for a paint event.
TCor Pixel(QWidget* w, int x, int y) {
    return DeQColor(w->grab().toImage().pixelColor(x, y));
}

void Entrar(QWidget* w) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &e);
}

void Sair(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Colunas de uma linha com a cor dada (a largura de uma pílula, por exemplo).
int ColunasComCor(const QImage& img, int y, TCor cor) {
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += DeQColor(img.pixelColor(x, y)) == cor;
    return n;
}

// Caixa dos pixels diferentes do fundo, a partir da coluna x0 (bordas suavizadas incluídas).
QRect CaixaFora(const QImage& img, TCor fundo, int x0 = 0) {
    // Starts null, and uniting with a null rectangle gives the other one, so the result is the
    // exact bounding box, or an empty one when no pixel differs.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x < img.width(); ++x)
            if (DeQColor(img.pixelColor(x, y)) != fundo) r |= QRect(x, y, 1, 1);
    return r;
}

// Sends whichever mouse event type it is given, at a fixed point (10, 10), without the click
// timing of the window system. On a release the held-buttons argument is empty because the button
// is already up.
void Soltar(QWidget* w, QEvent::Type tipo, Qt::MouseButton botao) {
    const QPointF p(10, 10);
    QMouseEvent e(tipo, p, w->mapToGlobal(p), botao,
                  tipo == QEvent::MouseButtonRelease ? Qt::NoButton : botao, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TesteControles : public QObject {
    Q_OBJECT

private slots:
    // A tabela de cores por estilo e estado, com as misturas de pressionado e desabilitado.
    void coresBotao_data() {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("pressionado");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<uint>("fundo");
        QTest::addColumn<uint>("borda");
        QTest::addColumn<uint>("texto");
        const int pri = int(TEstiloBotao::ebPrimario), sec = int(TEstiloBotao::ebSecundario),
                  per = int(TEstiloBotao::ebPerigo), suc = int(TEstiloBotao::ebSucesso),
                  fan = int(TEstiloBotao::ebFantasma), sua = int(TEstiloBotao::ebSuave);
        QTest::newRow("primário") << pri << false << false << true << 0x4F46E5u << CorNenhuma << 0xFFFFFFu;
        QTest::newRow("primário hover")
            << pri << true << false << true << 0x4338CAu << CorNenhuma << 0xFFFFFFu;
        QTest::newRow("secundário") << sec << false << false << true << 0xFFFFFFu << 0xD0D5DBu << 0x101828u;
        QTest::newRow("secundário hover")
            << sec << true << false << true << 0xF8FAFCu << 0xD0D5DBu << 0x101828u;
        QTest::newRow("perigo hover") << per << true << false << true << 0xFEF3F2u << 0xFECDCAu << 0xD92D2Du;
        QTest::newRow("sucesso hover 12%")
            << suc << true << false << true << 0x038845u << CorNenhuma << 0xFFFFFFu;
        QTest::newRow("fantasma usa o fundo")
            << fan << false << false << true << 0xF9FAFBu << CorNenhuma << 0x4F46E5u;
        QTest::newRow("fantasma hover")
            << fan << true << false << true << 0xEEF2FFu << CorNenhuma << 0x4F46E5u;
        QTest::newRow("suave hover") << sua << true << false << true << 0xD9E0FCu << CorNenhuma << 0x4F46E5u;
        QTest::newRow("fora da lista = secundário")
            << 99 << false << false << true << 0xFFFFFFu << 0xD0D5DBu << 0x101828u;
        // 0x4F46E5 6% para o preto: 74,26 66,04 215,46
        QTest::newRow("primário pressionado")
            << pri << false << true << true << 0x4A42D7u << CorNenhuma << 0xFFFFFFu;
        // desabilitado sobre #F9FAFB: fundo e texto 55%, borda 50%
        QTest::newRow("primário desabilitado")
            << pri << false << false << false << MisturarCor(0x4F46E5, 0xF9FAFB, 0.55) << CorNenhuma
            << MisturarCor(0xFFFFFF, 0xF9FAFB, 0.55);
        // Each part is mixed with the grey behind: the border's red 208 goes half way to 249,
        // about 228.
        QTest::newRow("secundário desabilitado")
            << sec << false << false << false << MisturarCor(0xFFFFFF, 0xF9FAFB, 0.55)
            << MisturarCor(0xD0D5DB, 0xF9FAFB, 0.5) << MisturarCor(0x101828, 0xF9FAFB, 0.55);
    }
    void coresBotao() {
        QFETCH(int, estilo);
        QFETCH(bool, hover);
        QFETCH(bool, pressionado);
        QFETCH(bool, habilitado);
        QFETCH(uint, fundo);
        QFETCH(uint, borda);
        QFETCH(uint, texto);
        // The last argument is the colour behind the button: the resting ghost style returns it as
        // its fill and the disabled rows mix with it.
        const TCoresBotao c = CoresBotao(TEstiloBotao(estilo), hover, pressionado, habilitado, 0xF9FAFB);
        QCOMPARE(c.Fundo, TCor(fundo));
        QCOMPARE(c.Borda, TCor(borda));
        QCOMPARE(c.Texto, TCor(texto));
    }

    // O que o botão pinta de fato, lido dos pixels do próprio controle, num card cinza.
    void botaoPintado() {
        TCard card;
        card.DefinirCorFundo(0xF9FAFB);
        card.resize(300, 100);
        TBotao* b = new TBotao(&card);
        b->DefinirEstilo(TEstiloBotao::ebPrimario);
        b->setGeometry(10, 10, 120, 38);
        card.show();
        // Half way down the 38 px height and clear of the corners; no caption is set, so this
        // point shows the plain fill.
        QCOMPARE(Pixel(b, 20, 19), TCor(0x4F46E5));
        QCOMPARE(Pixel(b, 0, 0), TCor(0xF9FAFB)); // canto arredondado mostra o card

        Entrar(b);
        QCOMPARE(Pixel(b, 20, 19), TCor(0x4338CA));
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(20, 19));
        // Pressed darkens the hover colour, not the resting one, since the mouse is still over the
        // button: red 67 becomes about 63.
        QCOMPARE(Pixel(b, 20, 19), MisturarCor(0x4338CA, 0x000000, 0.06));
        // sair com o botão do mouse apertado limpa o pressionado na hora
        Sair(b);
        QVERIFY(!b->Pressionado());
        QCOMPARE(Pixel(b, 20, 19), TCor(0x4F46E5));

        b->setEnabled(false);
        QCOMPARE(Pixel(b, 20, 19), MisturarCor(0x4F46E5, 0xF9FAFB, 0.55));

        // fantasma num card: em repouso só o fundo do card
        b->setEnabled(true);
        b->DefinirEstilo(TEstiloBotao::ebFantasma);
        QCOMPARE(Pixel(b, 20, 19), TCor(0xF9FAFB));
        QCOMPARE(Pixel(b, 4, 19), TCor(0xF9FAFB));
    }

    void cliques() {
        TBotao b;
        b.resize(100, 38);
        b.show();
        QSignalSpy spy(&b, &TBotao::Clicado);
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(spy.count(), 1);
        QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(spy.count(), 1);
        // soltar fora do botão não clica
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
        // QTest delivers the release to the same button even though x = 200 lies beyond its 100 px
        // width, as happens when the mouse is dragged out while held.
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(spy.count(), 1);
        // clique duplo rápido são dois cliques
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                               QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            Soltar(&b, t, Qt::LeftButton);
        // Qt sends a double-click event in place of the second press, so the button has to treat
        // it as a press: 1 + 2 = 3.
        QCOMPARE(spy.count(), 3);
        // Clicking must not take the focus away from the field being edited.
        QCOMPARE(b.focusPolicy(), Qt::NoFocus);
    }

    void larguraAjustada() {
        TBotao b;
        b.resize(120, 38);
        b.DefinirCaption(QStringLiteral("Salvar"));
        b.AjustarLargura();
        const int soTexto = LarguraTexto(b.font(), QStringLiteral("Salvar")) + 32;
        QCOMPARE(b.width(), soTexto);
        b.DefinirIcone(Glifo(0xE73E));
        b.AjustarLargura();
        QCOMPARE(b.width(), soTexto + 24);

        // só ícone: quadrado, com o ícone centrado ("+" é simétrico na fonte)
        b.DefinirCaption(QString());
        b.DefinirIcone(Glifo(0xE710));
        b.DefinirEstilo(TEstiloBotao::ebSuave);
        b.resize(120, 36);
        b.AjustarLargura();
        // With no caption the width follows the height, 36, instead of the text formula.
        QCOMPARE(b.width(), 36);
        // a tinta do ícone: o que difere do fundo suave longe da borda arredondada
        QImage img = b.grab().toImage().copy(4, 4, 28, 28);
        const QRect tinta = CaixaFora(img, 0xEEF2FF).translated(4, 4);
        QVERIFY(!tinta.isEmpty());
        // 35 is the last column of the 36 px square, so both sides are margins: ink from 10 to 25
        // leaves 10 and 10. One pixel of slack covers odd widths and smoothed edges.
        QVERIFY2(qAbs(tinta.left() - (35 - tinta.right())) <= 1, "ícone fora do centro");
        QVERIFY2(qAbs(tinta.top() - (35 - tinta.bottom())) <= 1, "ícone fora do centro");
        QVERIFY(tinta.width() <= 16);
    }

    // "&" marca a letra de atalho: some do texto, a letra ganha o sublinhado e vira Alt + letra;
    // "&&" é um "&" comum, sem atalho.
    void atalhoNaLegenda() {
        // The caption has to be set before AjustarLargura, which measures it. The button comes in
        // by reference because its width and shortcut are checked afterwards.
        auto pintar = [](const QString& legenda, TBotao& b) {
            b.resize(120, 38);
            b.DefinirCaption(legenda);
            b.AjustarLargura();
            return b.grab().toImage();
        };
        TBotao comAtalho, semAtalho, eComercial;
        const QImage a = pintar(QStringLiteral("&Sim"), comAtalho);
        const QImage s = pintar(QStringLiteral("Sim"), semAtalho);
        pintar(QStringLiteral("P&&D"), eComercial);
        // Equal sizes are also what lets the loop below compare the two images pixel by pixel.
        QCOMPARE(comAtalho.width(), semAtalho.width());
        QCOMPARE(comAtalho.Atalho(), QKeySequence(Qt::ALT | Qt::Key_S));
        QVERIFY(semAtalho.Atalho().isEmpty());
        QVERIFY(eComercial.Atalho().isEmpty());
        QCOMPARE(eComercial.width(), LarguraTexto(eComercial.font(), QStringLiteral("P&D")) + 32);
        // The marks before N and O vanish, the pair becomes one "&" and the lone one at the end is
        // dropped.
        QCOMPARE(TextoSemAtalho(QStringLiteral("&Não && &OK&")), QStringLiteral("Não & OK"));
        // A única diferença é o traço sob o "S", abaixo das letras.
        QRect diferenca;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != s.pixel(x, y)) diferenca |= QRect(x, y, 1, 1);
        const QFontMetrics fm(comAtalho.font());
        // Left edge of the centred text; the underline must start here and end with the S, give or
        // take 1 px.
        const int inicio = (comAtalho.width() - fm.horizontalAdvance(QStringLiteral("Sim"))) / 2;
        QVERIFY(!diferenca.isEmpty());
        QVERIFY(diferenca.height() <= 2);
        // Baseline of vertically centred text, less 2 px of slack: with height 18 and ascent 14 in
        // a 38 px button, 10 + 14 - 2 = 22, so the stroke starts at 23 or lower.
        QVERIFY(diferenca.top() > (comAtalho.height() - fm.height()) / 2 + fm.ascent() - 2);
        QVERIFY(diferenca.left() >= inicio - 1);
        QVERIFY(diferenca.right() <= inicio + fm.horizontalAdvance(QLatin1Char('S')) + 1);
    }

    // Contador: sem pílula em 0; 22 px para 5; para 1234 a largura do texto + 12.
    void itemMenuContador() {
        TItemMenu m;
        m.resize(240, 42);
        m.DefinirCaption(QStringLiteral("Pedidos"));
        m.DefinirIcone(Glifo(0xE7BF));
        m.DefinirContador(0);
        QCOMPARE(ColunasComCor(m.grab().toImage(), 21, 0xF97316), 0);
        m.DefinirContador(5);
        QImage img = m.grab().toImage();
        // Starting at column 150 leaves the icon and the caption out of the box, so only the pill
        // is measured.
        const QRect pilula = CaixaFora(img, 0x0F172A, 150);
        QCOMPARE(pilula.width(), 22);
        // QRect::right() is the last column included: 217 here, so the 22 px pill covers 196 to
        // 217.
        QCOMPARE(pilula.right(), 240 - 12 - 10 - 1);
        QCOMPARE(pilula.height(), 20);
        m.DefinirContador(1234);
        const QFont f = CriarFonte(8, true);
        QCOMPARE(CaixaFora(m.grab().toImage(), 0x0F172A, 150).width(),
                 LarguraTexto(f, QStringLiteral("1234")) + 12);
        m.DefinirAtivo(true);
        img = m.grab().toImage();
        QCOMPARE(ColunasComCor(img, 21, 0xF97316), 0);
        QVERIFY(ColunasComCor(img, 21, 0x4338CA) > 0);
        QCOMPARE(DeQColor(img.pixelColor(14, 21)), TCor(0x4F46E5)); // fundo do item ativo
        // The highlight stops short of the item's edge: column 5 still has the menu background.
        QCOMPARE(DeQColor(img.pixelColor(5, 21)), TCor(0x0F172A));
    }

    void itemMenuRepintaSoQuandoMuda() {
        TItemMenu m;
        m.resize(240, 42);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.DefinirContador(3);
        // Lets the paint for 3 happen before the filter is installed, otherwise it would be
        // counted below.
        QCoreApplication::processEvents();
        struct TContaPinturas : QObject {
            int N = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                N += e->type() == QEvent::Paint;
                return false;
            }
        } conta;
        m.installEventFilter(&conta);
        m.DefinirContador(3);
        QCoreApplication::processEvents();
        QCOMPARE(conta.N, 0);
        m.DefinirContador(4);
        // A repaint may arrive only when the event loop runs, so the count is polled.
        QTRY_COMPARE(conta.N, 1);
    }

    // Filhos que se pintam mostram o fundo do card, não o da página.
    void corFundoPai() {
        QWidget pagina;
        pagina.setAutoFillBackground(true);
        QPalette pal = pagina.palette();
        pal.setColor(QPalette::Window, ParaQColor(CorFundoApp));
        pagina.setPalette(pal);
        TCard* card = new TCard(&pagina);
        card->DefinirCorFundo(0xF9FAFB);
        QWidget* solto = new QWidget(card); // contêiner sem fundo próprio dentro do card
        TBotao* b = new TBotao(solto);
        TBotao* fora = new TBotao(&pagina);
        QCOMPARE(CorFundoPai(b), TCor(0xF9FAFB));
        // The card's own colour does not count: the question is what lies behind it.
        QCOMPARE(CorFundoPai(card), CorFundoApp);
        QCOMPARE(CorFundoPai(fora), CorFundoApp);
        QCOMPARE(CorFundoPai(&pagina), CorFundoApp); // sem pai
        QCOMPARE(CorFundoPai(nullptr), CorFundoApp);
    }
};

QTEST_MAIN(TesteControles)
#include "teste_controles.moc"
