// A 150 % (comum nos notebooks das lojas) uma borda de 1 px lógico não pode virar 1,5 pixel do
// aparelho: uma fileira cheia e outra meio misturada com o fundo. Cada controle é capturado a 1,5× e,
// no meio de cada lado, o caminho de fora para dentro só pode passar por cores inteiras: fundo de
// fora, halo, borda, preenchimento. Uma cor intermediária é uma fileira meio pintada.
#include "ui/botao.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/item_menu.h"
#include "ui/tema.h"

#include <QtTest>

#include <initializer_list>

namespace {

bool Perto(QColor a, TCor b) {
    const QColor c = ParaQColor(b);
    return std::abs(a.red() - c.red()) <= 2 && std::abs(a.green() - c.green()) <= 2 &&
           std::abs(a.blue() - c.blue()) <= 2;
}

// Caminha `passos` pixels do aparelho a partir de cada borda, no meio do lado, e devolve a primeira
// cor fora da lista (vazio quando todas estão nela).
QString CorMisturada(QWidget& w, std::initializer_list<TCor> cores, int passos = 8) {
    const QImage img = w.grab().toImage();
    const int mx = img.width() / 2, my = img.height() / 2;
    struct TLado {
        const char* Nome;
        int X0, Y0, Dx, Dy;
    };
    const TLado lados[] = {{"topo", mx, 0, 0, 1},
                           {"base", mx, img.height() - 1, 0, -1},
                           {"esquerda", 0, my, 1, 0},
                           {"direita", img.width() - 1, my, -1, 0}};
    for (const TLado& l : lados)
        for (int i = 0; i < passos; ++i) {
            const QColor c = img.pixelColor(l.X0 + i * l.Dx, l.Y0 + i * l.Dy);
            bool conhecida = false;
            for (TCor k : cores)
                conhecida = conhecida || Perto(c, k);
            if (!conhecida)
                return QStringLiteral("%1, pixel %2: %3").arg(QLatin1String(l.Nome)).arg(i).arg(c.name());
        }
    return {};
}

void PintarFundoApp(QWidget& w) {
    w.setAutoFillBackground(true);
    QPalette p = w.palette();
    p.setColor(QPalette::Window, ParaQColor(CorFundoApp));
    w.setPalette(p);
}

} // namespace

class TesteNitidez : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_SCALE_FACTOR", "1.5"); }

private slots:
    void escala() { QCOMPARE(QWidget().devicePixelRatioF(), 1.5); }

    void botao() {
        QWidget fundo;
        PintarFundoApp(fundo);
        TBotao* b = new TBotao(&fundo);
        b->DefinirEstilo(TEstiloBotao::ebSecundario);
        b->setGeometry(3, 3, 121, 37); // posição e tamanho ímpares: meio pixel a 1,5×
        QCOMPARE(CorMisturada(*b, {CorFundoApp, CorBordaCampo, CorBranco}), QString());
    }

    void caixa() {
        QWidget fundo;
        TCard* card = CriarCard(&fundo, 0, 0, 300, 120);
        TEditModerno* e = CriarEdit(card, 11, 9, 201, QStringLiteral("Nome"));
        TCaixa* c = e->Caixa();
        QCOMPARE(CorMisturada(*c, {CorSuperficie, CorBordaCampo}), QString());
        c->MostrarFoco(true);
        QCOMPARE(CorMisturada(*c, {CorPrimariaClara, CorPrimaria, CorSuperficie}), QString());
    }

    void card() {
        QWidget fundo;
        PintarFundoApp(fundo);
        TCard* card = CriarCard(&fundo, 5, 7, 301, 151);
        QCOMPARE(CorMisturada(*card, {CorFundoApp, card->CorBorda(), card->CorFundo()}), QString());
    }

    void item_menu_ativo() {
        TItemMenu item;
        item.DefinirCaption(QString());
        item.resize(250, 42);
        item.DefinirAtivo(true);
        QCOMPARE(CorMisturada(item, {CorMenu, CorPrimaria}, 16), QString());
    }
};

QTEST_MAIN(TesteNitidez)
#include "teste_nitidez.moc"
