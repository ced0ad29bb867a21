// Seções da galeria com os controles básicos: botões, card, menu, gráficos, status e ícones,
// campos de formulário.
#include "core/formatacao.h"
#include "tools/galeria.h"
#include "ui/barra_composicao.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/desenho.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/grafico_barras.h"
#include "ui/icone_circulo.h"
#include "ui/icones.h"
#include "ui/item_menu.h"
#include "ui/rotulo.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// Section width before DPI scaling. The positions in the sections below are worked out against it,
// for example the three cards: 360 + 20 + 360 + 20 + 376 = 1136.
constexpr int kLargura = 1136;

// Estados que o mouse daria, sem mouse de verdade.
void SimularHover(QWidget* w) {
    // sendEvent runs the handler before it returns, so the event can live on the stack and the
    // widget is already in its new state when the next line runs.
    QEnterEvent e(QPointF(4, 4), QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(w, &e);
}

// Enters the widget first, as a real mouse would, then presses the left button. No release is
// sent, so no click is completed and nothing here ends the pressed state before the picture.
void SimularPressionado(QWidget* w) {
    SimularHover(w);
    const QPointF p(4, 4);
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Takes the height in unscaled units and scales it here; a caller that passed a scaled value would
// have it scaled twice.
TCard* CardDaSecao(QWidget* pai, int altura) {
    TCard* c = new TCard(pai);
    c->setFixedSize(EscalaDpi(kLargura), EscalaDpi(altura));
    return c;
}

QWidget* CriarBotoes(QWidget* pai) {
    // The texts stay as pointers to literals and become QString only when a control is made.
    struct TLinha {
        TEstiloBotao Estilo;
        const char16_t* Nome;
        const char16_t* Texto;
        char16_t Icone;
    };
    const TLinha linhas[] = {
        {TEstiloBotao::ebPrimario, u"Primário", u"Salvar", 0xE73E},
        {TEstiloBotao::ebSecundario, u"Secundário", u"Editar", 0xE70F},
        {TEstiloBotao::ebPerigo, u"Perigo", u"Excluir", 0xE74D},
        {TEstiloBotao::ebSucesso, u"Sucesso", u"Instalar agora", 0xE73E},
        {TEstiloBotao::ebFantasma, u"Fantasma", u"Empresa", 0xE825},
        {TEstiloBotao::ebSuave, u"Suave", u"Converter em pedido", 0xE72A},
    };
    const char16_t* estados[] = {u"Repouso", u"Sob o mouse", u"Pressionado", u"Desabilitado", u"Só ícone"};
    // 44 for the column titles, six rows of 52 and 8 below give 364. The 6 is written by hand, so
    // a new entry in linhas needs it raised or the last row falls outside the card.
    TCard* card = CardDaSecao(pai, 44 + 6 * 52 + 8);
    // Columns start at 140, 340, 540, 740 and 940. The buttons below use the same formula, which
    // keeps each one under its title.
    for (int c = 0; c < 5; ++c)
        CriarRotulo(card, 140 + c * 200, 16, QString::fromUtf16(estados[c]).toUpper(), 8, CorTextoSuave,
                    true);
    int y = 44;
    for (const TLinha& l : linhas) {
        CriarRotulo(card, 20, y + 10, QString::fromUtf16(l.Nome), 10, CorTextoSuave, false);
        for (int c = 0; c < 5; ++c) {
            // The last column passes an empty text, which leaves the button with its glyph alone.
            const bool soIcone = c == 4;
            TBotao* b = CriarBotao(card, soIcone ? QString() : QString::fromUtf16(l.Texto), Glifo(l.Icone),
                                   l.Estilo, nullptr);
            b->move(EscalaDpi(140 + c * 200), EscalaDpi(y));
            // The index has to follow the order of estados: 1 is under the mouse, 2 pressed, 3
            // disabled. Columns 0 and 4 are left at rest.
            if (c == 1)
                SimularHover(b);
            else if (c == 2)
                SimularPressionado(b);
            else if (c == 3)
                b->setEnabled(false);
        }
        y += 52;
    }
    return card;
}

// Three cards side by side with gaps of 20, starting at 0, 380 and 760. The last is 376 wide
// instead of 360 so that it ends on the section's right edge.
QWidget* CriarCards(QWidget* pai) {
    QWidget* w = new QWidget(pai);
    w->setFixedSize(EscalaDpi(kLargura), EscalaDpi(150));
    TCard* a = CriarCard(w, 0, 0, 360, 150);
    CriarRotulo(a, 20, 18, QStringLiteral("Card branco"), 12, CorTexto, true);
    CriarRotulo(a, 20, 44, QStringLiteral("Raio 12, borda #E4E7EC; os cantos mostram a página."), 9,
                CorTextoSuave, false);
    CriarBotao(a, QStringLiteral("Fantasma"), Glifo(0xE825), TEstiloBotao::ebFantasma, nullptr)
        ->move(EscalaDpi(20), EscalaDpi(90));
    CriarBotao(a, QStringLiteral("Secundário"), QString(), TEstiloBotao::ebSecundario, nullptr)
        ->move(EscalaDpi(180), EscalaDpi(90));

    TCard* b = CriarCard(w, 380, 0, 360, 150);
    // With a background other than the default, a child that filled its rounded corners with a
    // fixed colour would stand out here.
    b->DefinirCorFundo(CorCabecalho);
    CriarRotulo(b, 20, 18, QStringLiteral("Card #F9FAFB"), 12, CorTexto, true);
    CriarRotulo(b, 20, 44, QStringLiteral("Os filhos mostram a cor do card nos cantos."), 9, CorTextoSuave,
                false);
    CriarBotao(b, QStringLiteral("Fantasma"), Glifo(0xE825), TEstiloBotao::ebFantasma, nullptr)
        ->move(EscalaDpi(20), EscalaDpi(90));
    CriarBotao(b, QStringLiteral("Primário"), Glifo(0xE710), TEstiloBotao::ebPrimario, nullptr)
        ->move(EscalaDpi(180), EscalaDpi(90));

    TCard* c = CriarCard(w, 760, 0, 376, 150);
    c->DefinirCorBorda(CorNenhuma);
    CriarRotulo(c, 20, 18, QStringLiteral("Card sem borda"), 12, CorTexto, true);
    // A label that read this text as rich text would swallow the tags and show the word in bold.
    CriarRotulo(c, 20, 44, QStringLiteral("Texto com & e <b>marcas</b> aparece como está."), 9, CorTextoSuave,
                false);
    return w;
}

QWidget* CriarMenu(QWidget* pai) {
    QWidget* w = new QWidget(pai);
    // Two rows of 42 plus a margin of 12 above and below, 108 in all.
    w->setFixedSize(EscalaDpi(kLargura), EscalaDpi(2 * 42 + 24));
    // A plain child QWidget does not fill its background from the palette unless this is on, and
    // the items would then lie on the page colour.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ParaQColor(CorMenu));
    w->setPalette(p);
    struct TItem {
        const char16_t* Texto;
        char16_t Icone;
        bool Ativo;
        bool Hover;
        int Contador;
    };
    // Besides the single states, the list covers a counter on an item at rest, a four-digit
    // counter, and a counter together with the active state.
    const TItem itens[] = {
        {u"Painel (repouso)", 0xE80F, false, false, 0},  {u"Calculadora (mouse)", 0xE8EF, false, true, 0},
        {u"Orçamentos (ativo)", 0xE8A5, true, false, 0}, {u"Pedidos", 0xE7BF, false, false, 5},
        {u"Clientes", 0xE716, false, false, 1234},       {u"Produtos (ativo)", 0xE7B8, true, false, 5},
    };
    int i = 0;
    for (const TItem& it : itens) {
        TItemMenu* m = new TItemMenu(w);
        m->DefinirCaption(QString::fromUtf16(it.Texto));
        m->DefinirIcone(Glifo(it.Icone));
        m->DefinirAtivo(it.Ativo);
        m->DefinirContador(it.Contador);
        // Fills three columns row by row. Clientes has index 4, so it goes to column 1, row 1, at
        // x = 12 + 370 = 382 and y = 12 + 42 = 54. Rows are as far apart as the items are tall, so
        // they touch.
        m->setGeometry(EscalaDpi(12 + (i % 3) * 370), EscalaDpi(12 + (i / 3) * 42), EscalaDpi(260),
                       EscalaDpi(42));
        if (it.Hover) SimularHover(m);
        ++i;
    }
    return w;
}

QWidget* CriarGraficos(QWidget* pai) {
    TCard* card = CardDaSecao(pai, 300);
    CriarRotulo(card, 20, 16, QStringLiteral("50, 100 e 0,5 (A = 170)"), 9, CorTextoSuave, true);
    TGraficoBarras* a = new TGraficoBarras(card);
    a->setGeometry(EscalaDpi(20), EscalaDpi(50), EscalaDpi(300), EscalaDpi(220));
    // The third value is only 0.5% of the largest, which shows how a bar with almost no height is
    // drawn.
    a->Definir({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {50, 100, 0.5});

    CriarRotulo(card, 360, 16, QStringLiteral("Sete valores em 400 px (fenda 57, barra 31), seis rótulos"), 9,
                CorTextoSuave, true);
    TGraficoBarras* b = new TGraficoBarras(card);
    b->setGeometry(EscalaDpi(360), EscalaDpi(50), EscalaDpi(400), EscalaDpi(220));
    // Six labels go with seven values, so the last value has no label of its own. Seven slots in
    // 400 px give 400 / 7 = 57.1, hence the 57 in the caption. The zero and the fraction 999.6 sit
    // among large values.
    b->Definir({QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"), QStringLiteral("out"),
                QStringLiteral("nov"), QStringLiteral("dez")},
               {1234, 999.6, 15000, 0, 50, 320, 8700});

    CriarRotulo(card, 800, 16, QStringLiteral("Todos zero"), 9, CorTextoSuave, true);
    TGraficoBarras* c = new TGraficoBarras(card);
    c->setGeometry(EscalaDpi(800), EscalaDpi(50), EscalaDpi(316), EscalaDpi(220));
    // With nothing but zeros there is no positive maximum to scale the bars by.
    c->Definir({QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua")}, {0, 0, 0});
    return card;
}

// Draws three bars, each beside its caption, to show an ordinary split, an empty one and a full
// one.
QWidget* CriarComposicao(QWidget* pai) {
    TCard* card = CardDaSecao(pai, 130);
    struct TBarra {
        const char16_t* Nome;
        std::vector<TSegmento> Segmentos;
    };
    // The values are amounts and need not add up to 100: in the first bar they total 33.2, so 12.4
    // is about 37% of it, and in the last a lone 10 is the whole.
    const TBarra barras[] = {
        {u"Material, energia, depreciação, mão de obra, lucro",
         {{12.4, CorPrimaria}, {3.1, 0xF97316}, {2.2, 0x176FD4}, {6, 0x6B41D9}, {9.5, CorSucesso}}},
        {u"Tudo zero ou negativo: só a trilha", {{0, CorPrimaria}, {-4, CorSucesso}}},
        {u"Um segmento com 100%", {{10, CorPrimaria}}},
    };
    int y = 18;
    for (const TBarra& b : barras) {
        CriarRotulo(card, 20, y - 2, QString::fromUtf16(b.Nome), 9, CorTextoSuave, false);
        TBarraComposicao* barra = new TBarraComposicao(card);
        barra->setGeometry(EscalaDpi(400), EscalaDpi(y), EscalaDpi(400), EscalaDpi(12));
        barra->Definir(b.Segmentos);
        // Bars start at 18, 54 and 90, and the last ends at 102 in a card of 130. A fourth would
        // start at 126 and be cut off.
        y += 36;
    }
    return card;
}

// Pílulas de cada grupo de cor, ladrilhos de ícone e a tabela inteira de ícones.
class TPainelStatusIcones : public QWidget {
public:
    // The tiles are child widgets placed once here, while the pills and the icon table are drawn
    // in paintEvent. The two share the panel by fixed heights: pills from 12, tiles at 76, table
    // from 140. Moving one band means checking the others.
    explicit TPainelStatusIcones(QWidget* pai) : QWidget(pai) {
        setFixedSize(EscalaDpi(kLargura), EscalaDpi(320));
        struct TLadrilho {
            char16_t Glifo;
            TCor Icone;
            TCor Fundo;
        };
        const TLadrilho ladrilhos[] = {{0xE8C7, CorPrimaria, CorPrimariaSuave},
                                       {0xE90F, 0xF97316, 0xFFF7ED},
                                       {0xE8A5, 0x176FD4, 0xEFF8FF},
                                       {0xE823, 0x039A4E, 0xECFDF3},
                                       {0xE946, 0xD92D2D, 0xFEF3F2}};
        int x = 20;
        for (const TLadrilho& l : ladrilhos) {
            TIconeCirculo* i = new TIconeCirculo(this);
            i->Glifo = Glifo(l.Glifo);
            i->CorIcone = l.Icone;
            i->CorFundo = l.Fundo;
            i->move(EscalaDpi(x), EscalaDpi(76));
            x += 60;
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect todo = rect();
        DesenharRetArredondado(p, todo, EscalaDpi(12), CorSuperficie, CorLinha);
        const char16_t* status[] = {u"Enviado",    u"Em produção", u"Aprovado",          u"Pago",
                                    u"Pronto",     u"Cancelado",   u"Atrasado",          u"Aguardando",
                                    u"Vence hoje", u"Convertido",  u"Pós-processamento", u"Rascunho",
                                    u"Inativo"};
        int x = EscalaDpi(20), y = EscalaDpi(12);
        for (const char16_t* s : status) {
            const QString t = QString::fromUtf16(s);
            // LarguraTexto measures with the painter's current font, so the font is set before the
            // width is taken, again on each turn.
            AplicarFonte(p, 8, CorTexto, true);
            const int l = LarguraTexto(p.font(), t) + EscalaDpi(30);
            // A pill that would pass the right margin, at 1116 of 1136, starts a new row 30 lower.
            // Two rows end at 68; a third would start at 72 and run into the tiles at 76.
            if (x + l > width() - EscalaDpi(20)) {
                x = EscalaDpi(20);
                y += EscalaDpi(30);
            }
            DesenharStatus(p, x, Ret(0, y, width(), y + EscalaDpi(26)), t, false);
            x += l + EscalaDpi(10);
        }
        // tabela de ícones: código que as telas usam e o glifo desenhado
        int i = 0;
        for (const TIconeMapeado& m : TabelaIcones()) {
            // Eleven columns of 100 put the last cell from 1020 to 1112, inside the panel. Rows
            // start at 140, 198 and 256, and the third ends at 306 of 320. There is room for 33
            // icons; from the 34th on, the panel's fixed height has to grow.
            const int col = i % 11, lin = i / 11;
            const int cx = EscalaDpi(20 + col * 100), cy = EscalaDpi(140 + lin * 58);
            DesenharRetArredondado(p, Ret(cx, cy, cx + EscalaDpi(92), cy + EscalaDpi(50)), EscalaDpi(8),
                                   CorCabecalho, CorNenhuma);
            DesenharIcone(p, Ret(cx, cy + EscalaDpi(4), cx + EscalaDpi(92), cy + EscalaDpi(30)),
                          Glifo(m.Codigo), CorTexto, 14);
            AplicarFonte(p, 7, CorTextoSuave, false);
            // The cast makes arg format the code as a number instead of a character: four
            // hexadecimal digits padded with zeros, so 0xE73E becomes "U+E73E". toUpper raises the
            // digits, which arg writes in lower case.
            DesenharTexto(p, Ret(cx, cy + EscalaDpi(30), cx + EscalaDpi(92), cy + EscalaDpi(48)),
                          QStringLiteral("U+%1").arg(uint(m.Codigo), 4, 16, QLatin1Char('0')).toUpper(),
                          dtLinhaUnica | dtCentroH | dtCentroV);
            ++i;
        }
    }
};

// Gives the panel the function form that the registration expects; the panel sets its own fixed
// size in its constructor.
QWidget* CriarStatusIcones(QWidget* pai) {
    return new TPainelStatusIcones(pai);
}

// Columns start at 20, 296, 572 and 848, that is, fields of 260 with gaps of 16, and the rows are
// 74 apart. The last field is 268 wide so that it ends at 1116, 20 short of the card's edge.
QWidget* CriarCampos(QWidget* pai) {
    TCard* card = CardDaSecao(pai, 370);
    TEditModerno* repouso = CriarEdit(card, 20, 20, 260, QStringLiteral("Em repouso"));
    repouso->setText(QStringLiteral("Maria Souza & Filhos"));
    TEditModerno* foco = CriarEdit(card, 296, 20, 260, QStringLiteral("Em foco"));
    // PrepararCampos finds the field by this exact name. If the two strings differ, nothing fails,
    // but the image loses the focus ring.
    foco->setObjectName(QStringLiteral("campo_em_foco"));
    foco->setText(QStringLiteral("Peça personalizada"));
    TEditModerno* leitura = CriarEdit(card, 572, 20, 260, QStringLiteral("Somente leitura"));
    leitura->setText(QStringLiteral("ORC-0042"));
    leitura->DefinirSomenteLeitura(true);
    TEditModerno* vazio = CriarEdit(card, 848, 20, 268, QStringLiteral("Vazio, com dica"));
    vazio->setPlaceholderText(QStringLiteral("Pesquisar..."));

    TEditModerno* preco =
        CriarEdit(card, 20, 94, 200, QStringLiteral("Preço por kg"), true, QString(), QStringLiteral("R$"));
    preco->DefinirCasas(2);
    preco->DefinirValor(1234.5);
    TEditModerno* peso = CriarEdit(card, 236, 94, 200, QStringLiteral("Peso"), true, QStringLiteral("g"));
    peso->DefinirValor(12.5);
    TEditModerno* margem = CriarEdit(card, 452, 94, 200, QStringLiteral("Margem"), true, QStringLiteral("%"),
                                     QStringLiteral("+"));
    margem->DefinirValor(100);

    TComboModerno* material = CriarCombo(card, 20, 168, 260, QStringLiteral("Material"));
    // Only the first entry names std::pair; it fixes the element type, and the other braces are
    // converted to it.
    for (const auto& [t, id] : {std::pair{u"PLA Preto", 1}, {u"PETG Azul", 2}, {u"Resina cinza", 3}})
        material->AdicionarId(QString::fromUtf16(t), id);
    material->SelecionarId(2);
    TComboModerno* nenhum = CriarCombo(card, 296, 168, 260, QStringLiteral("Sem seleção"));
    // The list has an item but SelecionarId is not called, unlike in the combos on either side.
    nenhum->AdicionarId(QStringLiteral("Consumidor final"), 1);
    TComboModerno* desab = CriarCombo(card, 572, 168, 260, QStringLiteral("Desabilitada"));
    desab->AdicionarId(QStringLiteral("Pix"), 1);
    desab->SelecionarId(1);
    desab->setEnabled(false);
    TDataModerna* data = CriarData(card, 848, 168, 150, QStringLiteral("Emissão"));
    // A fixed date keeps this field the same in every run, which today's date would not.
    data->setDate(QDate(2025, 3, 5));

    // 536 is two columns and the gap between them, 260 + 16 + 260. The three check boxes stand
    // beside it in the third column, 30 apart.
    QPlainTextEdit* memo = CriarMemo(card, 20, 242, 536, 100, QStringLiteral("Observações para o cliente"));
    memo->setPlainText(QStringLiteral("Entrega combinada para sexta-feira.\nPeças em PLA preto, acabamento "
                                      "lixado e pintura fosca."));
    CriarCheck(card, 572, 264, 260, QStringLiteral("Definir preço manualmente"));
    CriarCheck(card, 572, 294, 260, QStringLiteral("Ativo"))->setChecked(true);
    TCheckModerno* d = CriarCheck(card, 572, 324, 260, QStringLiteral("Desabilitada"));
    d->setChecked(true);
    d->setEnabled(false);
    return card;
}

// Receives the card that CriarCampos returned, after the window is shown. findChildren also
// searches below the direct children, so the field may sit inside a container.
void PrepararCampos(QWidget* conteudo) {
    // O anel é desenhado à força: numa imagem fora da tela nenhuma janela tem o foco de verdade, e só
    // um campo por vez o teria.
    for (TEditModerno* foco : conteudo->findChildren<TEditModerno*>(QStringLiteral("campo_em_foco")))
        foco->Caixa()->MostrarFoco(true);
}

// The point of this constant is the side effect of its initializer, which fills the section list
// before GerarGaleria reads it. The && chain goes on only while each call returns true, as
// RegistrarSecaoGaleria does. The first number of each entry is its place on the page; 40, 90 and
// 100 belong to the sections expected from elsewhere.
const bool registradas =
    RegistrarSecaoGaleria({10, QStringLiteral("botoes"), QStringLiteral("Botões"), &CriarBotoes}) &&
    RegistrarSecaoGaleria({20, QStringLiteral("cards"), QStringLiteral("Cards"), &CriarCards}) &&
    RegistrarSecaoGaleria(
        {30, QStringLiteral("menu"), QStringLiteral("Itens do menu lateral"), &CriarMenu}) &&
    RegistrarSecaoGaleria(
        {50, QStringLiteral("graficos"), QStringLiteral("Gráfico de barras"), &CriarGraficos}) &&
    RegistrarSecaoGaleria(
        {60, QStringLiteral("composicao"), QStringLiteral("Barra de composição"), &CriarComposicao}) &&
    RegistrarSecaoGaleria(
        {70, QStringLiteral("status"), QStringLiteral("Status, ladrilhos e ícones"), &CriarStatusIcones}) &&
    RegistrarSecaoGaleria({80, QStringLiteral("campos"), QStringLiteral("Campos de formulário"), &CriarCampos,
                           &PrepararCampos});

} // namespace
