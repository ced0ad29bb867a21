// O estilo do programa: barras de rolagem finas sem setas (geometria, cores sob o mouse e ao arrastar,
// o arraste e o clique no trilho) e o estilo instalado pela TAplicacao em todas as rolagens do programa.
#include "ui/aplicacao.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/estilo.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/tema.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QtTest>

namespace {

enum TEstadoBarra { ebRepouso, ebMouse, ebArrastando };

// Barra de 200 (ou 200 de largura, deitada) com metade do conteúdo à vista.
QStyleOptionSlider Opcao(Qt::Orientation orientacao, TEstadoBarra estado, int valor = 0) {
    QStyleOptionSlider o;
    o.orientation = orientacao;
    o.rect = orientacao == Qt::Vertical ? QRect(0, 0, EscalaDpi(12), 200) : QRect(0, 0, 200, EscalaDpi(12));
    o.minimum = 0;
    o.maximum = 100;
    o.pageStep = 100;
    o.sliderPosition = o.sliderValue = valor;
    o.state = QStyle::State_Enabled;
    if (orientacao == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
    if (estado == ebMouse) o.state |= QStyle::State_MouseOver;
    if (estado == ebArrastando) {
        o.state |= QStyle::State_Sunken;
        o.activeSubControls = QStyle::SC_ScrollBarSlider;
    }
    return o;
}

TCor Cor(QWidget* w, QPoint p) {
    return DeQColor(w->grab().toImage().pixelColor(p));
}

// Fundo de cor conhecida com uma barra em pé encostada à esquerda: o que não é cursor mostra o fundo.
struct TBarraNaTela {
    QWidget Fundo;
    QScrollBar* Barra;
    static constexpr TCor CorDoFundo = CorFundoApp;
    explicit TBarraNaTela(QStyle* estilo) {
        Fundo.setAutoFillBackground(true);
        QPalette p = Fundo.palette();
        p.setColor(QPalette::Window, ParaQColor(CorDoFundo));
        Fundo.setPalette(p);
        Fundo.resize(100, 220);
        Barra = new QScrollBar(Qt::Vertical, &Fundo);
        Barra->setStyle(estilo);
        Barra->setRange(0, 100);
        Barra->setPageStep(100);
        Barra->setGeometry(0, 0, EscalaDpi(12), 200);
        Fundo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Fundo));
        // o mouse começa longe da barra
        Mover(80, 210);
        QTRY_VERIFY(!Barra->underMouse());
    }
    // Pela janela, como o mouse de verdade: assim entram a entrada e a saída da barra.
    void Mover(int x, int y) { QTest::mouseMove(Fundo.windowHandle(), QPoint(x, y)); }
    void Apertar(int x, int y) { QTest::mousePress(Fundo.windowHandle(), Qt::LeftButton, {}, QPoint(x, y)); }
    void Soltar(int x, int y) { QTest::mouseRelease(Fundo.windowHandle(), Qt::LeftButton, {}, QPoint(x, y)); }
    TCor Em(int x, int y) { return Cor(&Fundo, QPoint(x, y)); }
};

} // namespace

class TesteEstilo : public QObject {
    Q_OBJECT

private slots:
    // Espessura do cursor por estado, centrado de través; nenhuma seta nem "primeiro/último".
    void geometria_data() {
        QTest::addColumn<int>("orientacao");
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("espessura");
        for (const auto& [nome, o] :
             {std::pair{"em pé", Qt::Vertical}, std::pair{"deitada", Qt::Horizontal}}) {
            QTest::addRow("%s, repouso", nome) << int(o) << int(ebRepouso) << 8;
            QTest::addRow("%s, sob o mouse", nome) << int(o) << int(ebMouse) << 12;
            QTest::addRow("%s, arrastando", nome) << int(o) << int(ebArrastando) << 12;
        }
    }
    void geometria() {
        QFETCH(int, orientacao);
        QFETCH(int, estado);
        QFETCH(int, espessura);
        TEstiloPrograma estilo;
        QCOMPARE(estilo.pixelMetric(QStyle::PM_ScrollBarExtent), EscalaDpi(12));
        const auto o = Opcao(Qt::Orientation(orientacao), TEstadoBarra(estado));
        const bool empe = o.orientation == Qt::Vertical;
        for (QStyle::SubControl seta : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
                                        QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast})
            QVERIFY(estilo.subControlRect(QStyle::CC_ScrollBar, &o, seta).isEmpty());
        const QRect cursor = estilo.subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider);
        QCOMPARE(empe ? cursor.width() : cursor.height(), EscalaDpi(espessura));
        const int recuo = (EscalaDpi(12) - EscalaDpi(espessura)) / 2;
        QCOMPARE(empe ? cursor.left() : cursor.top(), recuo);
        // Metade do conteúdo à vista: metade do trilho, que é a barra inteira (sem setas tomando lugar).
        QCOMPARE(empe ? cursor.top() : cursor.left(), 0);
        QCOMPARE(empe ? cursor.height() : cursor.width(), 100);
        QCOMPARE(estilo.subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove), o.rect);
        // No fim da faixa o cursor encosta no fim do trilho, e o resto é página de cima.
        const auto fim = Opcao(o.orientation, TEstadoBarra(estado), 100);
        const QRect noFim = estilo.subControlRect(QStyle::CC_ScrollBar, &fim, QStyle::SC_ScrollBarSlider);
        QCOMPARE(empe ? noFim.bottom() : noFim.right(), 199);
        const QRect acima = estilo.subControlRect(QStyle::CC_ScrollBar, &fim, QStyle::SC_ScrollBarSubPage);
        QCOMPARE(empe ? acima.height() : acima.width(), 100);
        // O clique vale pela faixa inteira, também na beirada ao lado do cursor fino.
        const QPoint beirada = empe ? QPoint(0, 50) : QPoint(50, 0);
        QCOMPARE(estilo.hitTestComplexControl(QStyle::CC_ScrollBar, &o, beirada), QStyle::SC_ScrollBarSlider);
        const QPoint ondeEraSeta = empe ? QPoint(6, 195) : QPoint(195, 6);
        QCOMPARE(estilo.hitTestComplexControl(QStyle::CC_ScrollBar, &o, ondeEraSeta),
                 QStyle::SC_ScrollBarAddPage);
    }

    // Na tela: trilho transparente, cursor fino na cor da borda; sob o mouse engrossa, e sobre o
    // cursor escurece; arrastando, fica escuro e grosso mesmo com o mouse fora da barra.
    void coresEArraste() {
        TEstiloPrograma estilo;
        TBarraNaTela t(&estilo);
        const int meio = EscalaDpi(12) / 2;
        QCOMPARE(t.Em(meio, 50), CorRolagem);
        QCOMPARE(t.Em(0, 50), t.CorDoFundo);     // fino: a beirada mostra o fundo
        QCOMPARE(t.Em(meio, 150), t.CorDoFundo); // trilho transparente

        t.Mover(meio, 150);
        QTRY_VERIFY(t.Barra->underMouse());
        QTRY_COMPARE(t.Em(0, 50), CorRolagem); // grosso, sem escurecer: o mouse está no trilho
        t.Mover(meio, 50);
        QTRY_COMPARE(t.Em(meio, 50), CorRolagemAtiva);
        QCOMPARE(t.Em(0, 50), CorRolagemAtiva);

        // Arrastar: o valor segue o mouse (metade do conteúdo em 100 pixels de curso).
        t.Apertar(meio, 50);
        t.Mover(meio, 100);
        QTRY_COMPARE(t.Barra->value(), 50);
        t.Mover(60, 100); // fora da barra, ainda segurando
        QCOMPARE(t.Barra->value(), 50);
        QCOMPARE(t.Em(meio, 120), CorRolagemAtiva);
        QCOMPARE(t.Em(0, 120), CorRolagemAtiva);
        t.Soltar(60, 100);
        QTRY_VERIFY(!t.Barra->underMouse());
        QTRY_COMPARE(t.Em(meio, 120), CorRolagem);
        QCOMPARE(t.Em(0, 120), t.CorDoFundo);

        // Clique no trilho onde ficava a seta de baixo: página, não um passo.
        t.Barra->setValue(0);
        t.Barra->setSingleStep(1);
        t.Apertar(meio, 198);
        t.Soltar(meio, 198);
        QTRY_COMPARE(t.Barra->value(), 100);
    }

    // Sem nada para rolar (um memo curto) a barra não desenha nada.
    void semConteudoNaoDesenha() {
        TEstiloPrograma estilo;
        TBarraNaTela t(&estilo);
        t.Barra->setRange(0, 0);
        QCOMPARE(t.Em(EscalaDpi(12) / 2, 50), t.CorDoFundo);
    }

    // O canto entre a barra em pé e a deitada não ganha quadro: mostra o fundo como o trilho.
    void cantoTransparente() {
        TEstiloPrograma estilo;
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(ParaQColor(CorFundoApp));
        QStyleOption o;
        o.rect = img.rect();
        o.state = QStyle::State_Enabled;
        {
            QPainter p(&img);
            estilo.drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &o, &p);
        }
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QCOMPARE(DeQColor(img.pixelColor(x, y)), CorFundoApp);
    }

    // A TAplicacao instala o estilo uma vez: a grade, o memo, a lista aberta do combo e as áreas de
    // rolagem (página de configurações) ganham a barra fina sem nenhum ajuste por controle.
    void instaladoNaAplicacao() {
        QVERIFY(qobject_cast<TEstiloPrograma*>(QApplication::style()));
        QWidget janela;
        janela.resize(600, 400);
        auto* grade = new TGrade(&janela);
        grade->setGeometry(0, 0, 300, 200);
        grade->AddColuna(QStringLiteral("Nome"), QStringLiteral("nome"), TTipoColuna::tcTexto, 1);
        for (int i = 0; i < 40; ++i)
            grade->AddLinha(i + 1, {QStringLiteral("Linha %1").arg(i)});
        grade->Finalizar();
        QPlainTextEdit* memo = CriarMemo(&janela, 320, 0, 260, 120, QString());
        auto* area = new QScrollArea(&janela);
        area->setGeometry(320, 200, 260, 180);
        auto* conteudo = new QWidget;
        conteudo->resize(200, 1000);
        area->setWidget(conteudo);
        TComboModerno* combo = CriarCombo(&janela, 0, 220, 200, QString());
        for (int i = 0; i < 30; ++i)
            combo->AdicionarId(QStringLiteral("Item %1").arg(i), i);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        for (QScrollBar* b : {grade->verticalScrollBar(), memo->verticalScrollBar(),
                              area->verticalScrollBar(), combo->view()->verticalScrollBar()}) {
            QVERIFY(qobject_cast<TEstiloPrograma*>(b->style()));
            QStyleOptionSlider o;
            o.initFrom(b);
            o.orientation = Qt::Vertical;
            QVERIFY(b->style()
                        ->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarAddLine, b)
                        .isEmpty());
        }
        QCOMPARE(grade->verticalScrollBar()->width(), EscalaDpi(12));
        // Atrás do trilho transparente da grade, a faixa do cabeçalho vai até a borda.
        const QImage g = grade->grab().toImage();
        QCOMPARE(DeQColor(g.pixelColor(grade->width() - 1, grade->AlturaCabecalho() / 2)), CorCabecalho);
        QCOMPARE(DeQColor(g.pixelColor(grade->width() - 1, grade->AlturaCabecalho() - 1)), CorLinha);
        QCOMPARE(DeQColor(g.pixelColor(grade->width() - 1, grade->AlturaCabecalho() + 20)), CorSuperficie);
        QCOMPARE(area->verticalScrollBar()->width(), EscalaDpi(12));
        // A lista do combo abre como lista e segue o mouse.
        QCOMPARE(combo->style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, combo), 0);
        QCOMPARE(combo->style()->styleHint(QStyle::SH_ComboBox_ListMouseTracking, nullptr, combo), 1);
        // senha: um ponto por letra
        TEditModerno* senha = CriarEdit(&janela, 320, 140, 200, QString());
        senha->setEchoMode(QLineEdit::Password);
        senha->setText(QStringLiteral("APP"));
        QCOMPARE(senha->displayText(), QStringLiteral("\u2022\u2022\u2022"));
    }
};

// Com a aplicação do programa, que instala o estilo como na partida.
int main(int argc, char** argv) {
    TAplicacao app(argc, argv);
    TesteEstilo t;
    return QTest::qExec(&t, argc, argv);
}
#include "teste_estilo.moc"
