/*
 * Draws the dashboard: indicator cards, the revenue chart, low filament, quick actions, amounts to
 * collect, the MEI limit, maintenance and two document lists. Construir creates the widgets once,
 * Atualizar reads the data and Exibir puts it into them. Dispor then computes the geometry, both
 * after new data and whenever the scroll area's viewport changes size. Cards that can be hidden
 * must have their visibility settled before Dispor runs, because the rows below move up or down
 * with them.
 */
#include "screens/pag_dashboard.h"

#include "core/cobrar.h"
#include "core/documento.h"
#include "core/fila.h"
#include "core/formatacao.h"
#include "core/mei.h"
#include "core/painel.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/relogio.h"
#include "screens/cadastros/dlg_cliente.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/documentos/dlg_resultados.h"
#include "screens/estoque/card_acabando.h"
#include "screens/manutencao/card_manutencao.h"
#include "screens/pagamentos/card_a_receber.h"
#include "screens/pagamentos/card_limite_mei.h"
#include "ui/area_rolavel.h"
#include "ui/card.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/grafico_barras.h"
#include "ui/grupo_botoes.h"
#include "ui/icone_circulo.h"
#include "ui/icones.h"
#include "ui/painel.h"
#include "ui/rotulo.h"
#include "ui/tema.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct TDefKpi {
    const char16_t* Legenda;
    char16_t Glifo;
    TCor Icone;
    TCor Fundo;
};

// The position in this table is the indicator's identity: Construir pairs entry i with FKpis[i],
// and Exibir writes the values by fixed index. Changing the order here means changing it there
// too.
const TDefKpi kKpis[] = {
    {u"FATURAMENTO DO MÊS", 0xE8C7, CorPrimaria, CorPrimariaSuave},
    {u"PEDIDOS EM ANDAMENTO", 0xE90F, CorDestaque, CorDestaqueSuave},
    {u"ORÇAMENTOS EM ABERTO", 0xE8A5, CorInfo, CorInfoSuave},
    {u"A RECEBER", 0xE823, CorSucesso, CorSucessoSuave},
};

// These sizes are unscaled units; Dispor passes them through EscalaDpi before mixing them with
// pixel widths.
constexpr int kEspaco = 20;
constexpr int kAlturaKpi = 128;
constexpr int kAlturaMeio = 262;
constexpr int kAlturaFaixa = 56; // faixa do título dos cards de lista
constexpr int kAlturaLinhaLista = 42;
// As listas de baixo pedem o cabeçalho e quatro linhas antes que o meio encolha; abaixo disso a
// página rola.
constexpr int kAlturaListas = kAlturaFaixa + 38 + 4 * kAlturaLinhaLista + 10;
constexpr int kAlturaCobrar = 218; // a fileira de "A receber e a responder" e do limite do MEI

// Narrow windows can make the subtractions in the callers go below zero, so negative sizes are cut
// to 0.
void Posicionar(QWidget* w, int x, int y, int largura, int altura) {
    w->setGeometry(x, y, std::max(largura, 0), std::max(altura, 0));
}

} // namespace

TPagDashboard::TPagDashboard(QWidget* pai) : TPagina(pai) {}

void TPagDashboard::Construir() {
    DefinirTitulo(QStringLiteral("Painel"), QStringLiteral("Visão geral do seu negócio de impressão 3D"));
    // Numa janela baixa a página rola, em vez de espremer as listas de baixo.
    FConteudo = CriarAreaRolavel(FCorpo, 800, 600, &FArea);
    // Dispor always makes the content as wide as the viewport, so there is nothing to scroll
    // sideways.
    FArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (size_t i = 0; i < FKpis.size(); ++i) {
        TKpi& k = FKpis[i];
        k.Card = new TCard(FConteudo);
        k.Icone = new TIconeCirculo(k.Card);
        k.Icone->setGeometry(EscalaDpi(20), EscalaDpi(20), EscalaDpi(40), EscalaDpi(40));
        k.Icone->Glifo = Glifo(kKpis[i].Glifo);
        k.Icone->CorIcone = kKpis[i].Icone;
        k.Icone->CorFundo = kKpis[i].Fundo;
        k.Legenda = CriarRotulo(k.Card, 72, 30, QString::fromUtf16(kKpis[i].Legenda), 9, CorTextoSuave, true);
        // Num card estreito a legenda quebra em duas linhas, centradas no ícone.
        k.Legenda->DefinirAutoTamanho(false);
        k.Legenda->setWordWrap(true);
        // The dash stays in place until the first Exibir brings a value.
        k.Valor = CriarRotulo(k.Card, 20, 66, QStringLiteral("\u2014"), 18, CorTexto, true);
        k.Detalhe = CriarRotulo(k.Card, 20, 100, QString(), 9, CorTextoSuave, false);
    }

    FCardGrafico = new TCard(FConteudo);
    CriarRotulo(FCardGrafico, 20, 18, QStringLiteral("Faturamento \u2014 últimos 6 meses"), 11, CorTexto,
                true);
    FLbGrafico = CriarRotulo(FCardGrafico, 20, 42, QString(), 9, CorTextoSuave, false);
    FGrafico = new TGraficoBarras(FCardGrafico);
    FBtResultados = CriarBotao(FCardGrafico, QStringLiteral("Resultados"), QString(),
                               TEstiloBotao::ebFantasma, [] { TDlgResultados::Executar(); });
    FBtResultados->setToolTip(QStringLiteral("O custo orçado ao lado do real e a taxa de falha medida"));

    FCardAcabando = new TCardAcabando(FConteudo);
    FCardAcabando->OnVerTodos = [this] { AbrirPagina(QStringLiteral("materiais")); };
    // A change made from this card can affect other figures on the page, so everything is read
    // again and not only this card.
    FCardAcabando->OnMudou = [this] { Atualizar(); };

    FCardAcoes = new TCard(FConteudo);
    CriarRotulo(FCardAcoes, 20, 18, QStringLiteral("Ações rápidas"), 11, CorTexto, true);
    const struct {
        const char16_t* Texto;
        char16_t Glifo;
        std::function<void()> Acao;
    } acoes[] = {
        {u"Calcular preço", 0xE8EF, [this] { AbrirPagina(QStringLiteral("calculadora")); }},
        {u"Novo orçamento", 0xE8A5,
         [this] {
             if (TDlgDocumento::Executar(0, TipoOrcamento, nullptr)) Atualizar();
         }},
        {u"Novo pedido", 0xE7BF,
         [this] {
             if (TDlgDocumento::Executar(0, TipoPedido, nullptr)) Atualizar();
         }},
        {u"Novo cliente", 0xE77B, [] { TDlgCliente::Executar(0); }},
    };
    // The loop runs over the buttons and indexes the table above, so the table needs at least as
    // many entries as AcoesRapidas has places.
    for (size_t i = 0; i < AcoesRapidas.size(); ++i)
        AcoesRapidas[i] = CriarBotao(FCardAcoes, QString::fromUtf16(acoes[i].Texto), Glifo(acoes[i].Glifo),
                                     TEstiloBotao::ebSuave, acoes[i].Acao);

    // CriarCardLista also creates the grid and stores it in the last argument, so the columns can
    // be added only after this call. Their order is the one in which Exibir passes v[0] to v[4].
    FCardEntregas =
        CriarCardLista(QStringLiteral("Próximas entregas"), QStringLiteral("pedidos"), FGradeEntregas);
    FGradeEntregas->DefinirTextoVazio(QStringLiteral("Nenhum pedido em andamento"));
    FGradeEntregas->AddColuna(QStringLiteral("Pedido"), QStringLiteral("codigo"), TTipoColuna::tcForte, 11,
                              Qt::AlignLeft, TCorteColuna::ccInteira);
    FGradeEntregas->AddColuna(QStringLiteral("Cliente"), QStringLiteral("cliente"), TTipoColuna::tcTexto, 20);
    FGradeEntregas->AddColuna(QStringLiteral("Entrega"), QStringLiteral("prazo"), TTipoColuna::tcData, 11);
    FGradeEntregas->AddColuna(QStringLiteral("Status"), QStringLiteral("status"), TTipoColuna::tcStatus, 16);
    FGradeEntregas->AddColuna(QStringLiteral("Total"), QStringLiteral("total"), TTipoColuna::tcMoeda, 11,
                              Qt::AlignRight);
    connect(FGradeEntregas, &TGrade::DuploClique, this,
            [this] { AbrirDocumento(FGradeEntregas, TipoPedido); });

    FCardOrcamentos =
        CriarCardLista(QStringLiteral("Últimos orçamentos"), QStringLiteral("orcamentos"), FGradeOrcamentos);
    FGradeOrcamentos->DefinirTextoVazio(QStringLiteral("Nenhum orçamento emitido ainda"));
    FGradeOrcamentos->AddColuna(QStringLiteral("Número"), QStringLiteral("codigo"), TTipoColuna::tcForte, 11,
                                Qt::AlignLeft, TCorteColuna::ccInteira);
    FGradeOrcamentos->AddColuna(QStringLiteral("Cliente"), QStringLiteral("cliente"), TTipoColuna::tcTexto,
                                20);
    FGradeOrcamentos->AddColuna(QStringLiteral("Status"), QStringLiteral("status"), TTipoColuna::tcStatus,
                                13);
    FGradeOrcamentos->AddColuna(QStringLiteral("Total"), QStringLiteral("total"), TTipoColuna::tcMoeda, 11,
                                Qt::AlignRight);
    connect(FGradeOrcamentos, &TGrade::DuploClique, this,
            [this] { AbrirDocumento(FGradeOrcamentos, TipoOrcamento); });

    FCardCobrar = new TCardAReceber(FConteudo);
    FCardCobrar->OnVerLista = [this] { AbrirPagina(QStringLiteral("cobrar")); };
    // This card supplies the document type together with the id, while the two grids below each
    // open a fixed type.
    FCardCobrar->OnAbrirDocumento = [this](int id, const QString& tipo) {
        if (TDlgDocumento::Executar(id, tipo, nullptr)) Atualizar();
    };
    FCardMei = new TCardLimiteMei(FConteudo);
    FCardMei->OnAbrir = [this] { AbrirPagina(QStringLiteral("mei")); };
    FCardManutencao = new TCardManutencao(FConteudo);
    FCardManutencao->OnVerTodas = [this] { AbrirPagina(QStringLiteral("impressoras")); };
    FCardManutencao->OnMudou = [this] { Atualizar(); };

    // Installed last because eventFilter calls Dispor, which uses every card created above; a
    // resize arriving earlier would find pointers not yet set.
    FArea->viewport()->installEventFilter(this);
}

// Builds a card with a title strip on top and a grid filling the rest. The grid comes back through
// the reference parameter, so the caller's member is set before the method returns.
TCard* TPagDashboard::CriarCardLista(const QString& titulo, const QString& chave, TGrade*& grade) {
    auto* card = new TCard(FConteudo);
    DefinirMargemInterna(card, 1, 1, 1, 10);
    auto* faixa = new TPainel(card, TAlinhamento::alTopo, CorNenhuma, kAlturaFaixa);
    CriarRotulo(faixa, 20, 17, titulo, 11, CorTexto, true);
    auto* grupo = new TGrupoBotoes(faixa, TAlinhamento::alDireita, 0, 10, true);
    DefinirMargemExterna(grupo, 0, 0, 12, 0);
    // The key is captured by copy, since the click comes long after the caller's string is gone.
    TBotao* verTodos = grupo->Adicionar(QStringLiteral("Ver todos"), QString(), TEstiloBotao::ebFantasma,
                                        [this, chave] { AbrirPagina(chave); });
    // 10 acima e 10 abaixo: o botão fica centrado na faixa, com a altura que sobra.
    verTodos->resize(verTodos->width(), EscalaDpi(kAlturaFaixa - 10 - 10));
    grade = new TGrade(card);
    Encaixar(grade, TAlinhamento::alCliente);
    grade->DefinirAlturaLinha(kAlturaLinhaLista);
    return card;
}

// Without a handler in OnAbrirPagina the request is simply ignored.
void TPagDashboard::AbrirPagina(const QString& chave) {
    if (OnAbrirPagina) OnAbrirPagina(chave);
}

// Does nothing without a selected row, and reads the dashboard again only when the dialog reports
// a change by returning true.
void TPagDashboard::AbrirDocumento(TGrade* grade, const QString& tipo) {
    const int id = grade->IdSelecionado();
    if (id > 0 && TDlgDocumento::Executar(id, tipo, nullptr)) Atualizar();
}

void TPagDashboard::Atualizar() {
    Exibir(CarregarDadosPainel(*Banco, Hoje(), Agora()));
}

// Fills every card from a set of data already read, without going to the database itself. The
// order matters at the end: contents first, then visibility, then Dispor, which depends on both.
void TPagDashboard::Exibir(const TDadosPainel& d) {
    const TResumoPainel& r = d.Resumo;
    FKpis[0].Valor->setText(FormatarMoeda(r.FaturamentoMes));
    DefinirDetalhe(FKpis[0], DetalheFaturamento(r));
    FKpis[1].Valor->setText(QString::number(r.PedidosAndamento));
    DefinirDetalhe(FKpis[1], r.PedidosAtrasados > 0
                                 ? QStringLiteral("%1 com entrega atrasada").arg(r.PedidosAtrasados)
                                 : QStringLiteral("Nenhuma entrega atrasada"));
    // Only the colour changes here. The size stays at the 9 used in Construir, so the cut
    // DefinirDetalhe has just made for the card's width still holds.
    AplicarFonte(FKpis[1].Detalhe, 9, r.PedidosAtrasados > 0 ? CorPerigo : CorTextoSuave, false);
    FKpis[2].Valor->setText(QString::number(r.OrcamentosAbertos));
    DefinirDetalhe(FKpis[2], FormatarMoeda(r.OrcamentosValor) + QStringLiteral(" em negociação"));
    FKpis[3].Valor->setText(FormatarMoeda(r.AReceber));
    DefinirDetalhe(FKpis[3], QStringLiteral("Saldo de pedidos não quitados"));

    QStringList rotulos;
    std::vector<double> valores;
    double soma = 0;
    for (const TMesPainel& m : r.Meses) {
        // QDate counts months from 1 and the list from 0, so January, month 1, takes position 0.
        rotulos << MesesAbreviados().at(m.Inicio.month() - 1);
        valores.push_back(m.Faturamento);
        soma += m.Faturamento;
    }
    FGrafico->Definir(rotulos, valores);
    FLbGrafico->setText(QStringLiteral("Total no período: ") + FormatarMoeda(soma));

    FGradeEntregas->Limpar();
    for (const TEntregaPainel& l : d.Entregas) {
        const auto& v = l.Valores;
        FGradeEntregas->AddLinha(l.Id, {v[0], v[1], v[2], v[3], v[4]});
    }
    FGradeEntregas->Finalizar();
    FGradeOrcamentos->CarregarDataSet(d.Orcamentos);

    // As três esperas mais longas e os totais da lista inteira, sem montar a lista.
    FCardCobrar->Exibir(d.ACobrar, d.TotaisACobrar);
    // The MEI card exists only when the data brings a limit. Its visibility is set in both
    // directions, so the card also disappears if a later reading has none.
    FCardMei->setVisible(d.Mei.has_value());
    if (d.Mei) FCardMei->Exibir(*d.Mei);
    FCardAcabando->Exibir(d.Acabando);
    FCardManutencao->Exibir(d.Manutencao);
    // Linhas reflects what Exibir has just received, so the visibility must be decided after that
    // call.
    FCardManutencao->setVisible(!FCardManutencao->Linhas().empty());
    Dispor();
}

// Watches the viewport and not the page, because a scroll bar that appears also takes width away
// without the page changing size. The event still goes on to the base class.
bool TPagDashboard::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == FArea->viewport() && evento->type() == QEvent::Resize) Dispor();
    return TPagina::eventFilter(objeto, evento);
}

// The whole text is kept in DetalheInteiro because the label may hold only the parts that fit.
// When the card widens, DisporKpi starts again from the whole text and recovers what had been cut.
void TPagDashboard::DefinirDetalhe(TKpi& k, const QString& texto) {
    k.DetalheInteiro = texto;
    // The 40 units are the margins of 20 on each side. With no width to work with, the text goes
    // in uncut until a layout fixes it.
    const int largura = k.Card->width() - EscalaDpi(40);
    k.Detalhe->setText(largura > 0 ? PartesQueCabem(k.Detalhe->font(), texto, largura) : texto);
    // The tooltip appears only when something was cut; otherwise it would just repeat the label.
    k.Detalhe->setToolTip(k.Detalhe->text() == texto ? QString() : texto);
}

void TPagDashboard::DisporKpi(TKpi& k, int largura) {
    // The legend starts at 72, after the icon, and leaves 16 on the right: a card 230 wide at 100%
    // scale leaves 230 - 88 = 142 for it.
    const int l = std::max(0, largura - EscalaDpi(72 + 16));
    // The height depends on how the text wraps at this width, so the resize has to come before the
    // centring, which uses half of the new height around the icon's middle at 40.
    k.Legenda->resize(l, k.Legenda->heightForWidth(l));
    // Centrada no ícone (de 20 a 60), em uma linha ou duas.
    k.Legenda->move(EscalaDpi(72), EscalaDpi(40) - k.Legenda->height() / 2);
    DefinirDetalhe(k, k.DetalheInteiro);
}

void TPagDashboard::DisporAcoes(int largura, int altura) {
    // Uma embaixo da outra; no card baixo, duas a duas.
    const bool duasColunas = altura < EscalaDpi(56 + 50 * int(AcoesRapidas.size()));
    const int colunas = duasColunas ? 2 : 1;
    const int g = EscalaDpi(10);
    // Takes off the margins of 20 on each side and the gaps between columns: a width of 300 in two
    // columns gives (300 - 40 - 10) / 2 = 125.
    const int w = (largura - EscalaDpi(40) - (colunas - 1) * g) / colunas;
    for (size_t k = 0; k < AcoesRapidas.size(); ++k) {
        // Fills row by row: with two columns, button 3 falls in column 1 of row 1.
        const int coluna = int(k) % colunas;
        const int linha = int(k) / colunas;
        Posicionar(AcoesRapidas[k], EscalaDpi(20) + coluna * (w + g), EscalaDpi(56 + 50 * linha), w,
                   EscalaDpi(44));
    }
}

// Places the rows from top to bottom, each starting where the previous one ended plus the gap. It
// must be able to run at any time with the current contents, since both Exibir and a resize call
// it.
void TPagDashboard::Dispor() {
    const QMargins m; // a área rolável já fica dentro das margens do corpo
    const int esq = m.left();
    const int a = FArea->viewport()->width() - m.left() - m.right();
    // Before the viewport has a width there is nothing to divide, so the layout waits for the next
    // resize.
    if (a < 1) return;
    const int g = EscalaDpi(kEspaco);
    // Four cards and three gaps: with 1060 available and a gap of 20, each gets (1060 - 60) / 4 =
    // 250. The number is fixed here, so another indicator would need this line changed.
    const int w = (a - 3 * g) / 4;
    for (size_t i = 0; i < FKpis.size(); ++i) {
        Posicionar(FKpis[i].Card, esq + int(i) * (w + g), 0, w, EscalaDpi(kAlturaKpi));
        DisporKpi(FKpis[i], w);
    }

    // Numa janela baixa o meio encolhe para as listas mostrarem algumas linhas.
    const int y = EscalaDpi(kAlturaKpi) + g;
    // O gráfico, o filamento acabando e as ações rápidas, na altura de sempre: numa janela baixa a
    // página rola.
    const int alturaMeio = EscalaDpi(kAlturaMeio);
    // The middle row splits what is left after two gaps into 45%, 34% and the remainder. With 1040
    // available and gaps of 20, that is 450, 340 and 210; the last card takes the remainder so
    // rounding never leaves the right edge short.
    const int c = (a - 2 * g) * 45 / 100;
    Posicionar(FCardGrafico, esq, y, c, alturaMeio);
    // The coordinates are relative to the card: 72 units on top for the title, the total and the
    // button, and 16 below, which make up the 88 taken off.
    Posicionar(FGrafico, EscalaDpi(20), EscalaDpi(72), c - EscalaDpi(40), alturaMeio - EscalaDpi(88));
    FBtResultados->move(c - EscalaDpi(12) - FBtResultados->width(), EscalaDpi(12));
    const int larguraAcabando = (a - 2 * g) * 34 / 100;
    Posicionar(FCardAcabando, esq + c + g, y, larguraAcabando, alturaMeio);
    const int larguraAcoes = (a - 2 * g) - c - larguraAcabando;
    Posicionar(FCardAcoes, esq + c + larguraAcabando + 2 * g, y, larguraAcoes, alturaMeio);
    DisporAcoes(larguraAcoes, alturaMeio);

    // "A receber e a responder" embaixo do gráfico e o limite do MEI embaixo das ações (sem MEI, o
    // primeiro ocupa a largura toda).
    const int y3 = y + alturaMeio + g;
    const int alturaCobrar = EscalaDpi(kAlturaCobrar);
    // isHidden reports only an explicit hide. isVisible would also be false while the page itself
    // is not on screen, and the row would be laid out as if there were no MEI card.
    const bool mei = !FCardMei->isHidden();
    // With 1040 available and a gap of 20, the first card gets 1020 * 66 / 100 = 673 and the MEI
    // card the other 347.
    const int c3 = (a - g) * 66 / 100;
    Posicionar(FCardCobrar, esq, y3, mei ? c3 : a, alturaCobrar);
    Posicionar(FCardMei, esq + c3 + g, y3, a - c3 - g, alturaCobrar);

    int y2 = y3 + alturaCobrar + g;
    // A manutenção vencendo, quando há, numa fileira própria: até três tarefas à vista.
    if (!FCardManutencao->isHidden()) {
        // The height follows the number of tasks up to three: two tasks give 56 + 38 + 10 + 46 * 2
        // = 196 units. When this card is hidden, y2 does not move and the lists take its place.
        const int linhas = std::min<int>(3, int(FCardManutencao->Linhas().size()));
        const int alturaManutencao = EscalaDpi(kAlturaFaixa + 38 + 10 + 46 * linhas);
        Posicionar(FCardManutencao, esq, y2, a, alturaManutencao);
        y2 += alturaManutencao + g;
    }
    // The lists take the height left over, but never less than 56 + 38 + 168 + 10 = 272 units. At
    // 100% scale without the maintenance row, y2 is 668: a viewport of 1000 leaves them 332, while
    // one below 940 keeps them at 272 and the page scrolls.
    const int h = std::max(EscalaDpi(kAlturaListas), FArea->viewport()->height() - m.bottom() - y2);
    // The second list gets the remainder, so an odd pixel is not lost: 1041 with a gap of 20 gives
    // 510 and 511.
    const int metade = (a - g) / 2;
    Posicionar(FCardEntregas, esq, y2, metade, h);
    Posicionar(FCardOrcamentos, esq + metade + g, y2, a - metade - g, h);
    // The content takes the height really used, which is what lets the area decide whether to
    // scroll. If a scroll bar then changes the viewport's width, the resize comes back through
    // eventFilter and the layout is redone.
    FConteudo->resize(FArea->viewport()->width(), y2 + h + m.bottom());
}
