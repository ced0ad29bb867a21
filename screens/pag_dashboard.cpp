#include "screens/pag_dashboard.h"

#include "core/documento.h"
#include "core/formatacao.h"
#include "core/painel.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/cadastros/dlg_cliente.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/estoque/card_acabando.h"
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

namespace {

struct TDefKpi {
    const char16_t* Legenda;
    char16_t Glifo;
    TCor Icone;
    TCor Fundo;
};

const TDefKpi kKpis[] = {
    {u"FATURAMENTO DO MÊS", 0xE8C7, CorPrimaria, CorPrimariaSuave},
    {u"PEDIDOS EM ANDAMENTO", 0xE90F, CorDestaque, CorDestaqueSuave},
    {u"ORÇAMENTOS EM ABERTO", 0xE8A5, CorInfo, CorInfoSuave},
    {u"A RECEBER", 0xE823, CorSucesso, CorSucessoSuave},
};

constexpr int kEspaco = 20;
constexpr int kAlturaKpi = 128;
constexpr int kAlturaMeio = 262;
constexpr int kAlturaFaixa = 56; // faixa do título dos cards de lista

void Posicionar(QWidget* w, int x, int y, int largura, int altura) {
    w->setGeometry(x, y, std::max(largura, 0), std::max(altura, 0));
}

} // namespace

TPagDashboard::TPagDashboard(QWidget* pai) : TPagina(pai) {}

void TPagDashboard::Construir() {
    DefinirTitulo(QStringLiteral("Painel"), QStringLiteral("Visão geral do seu negócio de impressão 3D"));
    for (size_t i = 0; i < FKpis.size(); ++i) {
        TKpi& k = FKpis[i];
        k.Card = new TCard(FCorpo);
        k.Icone = new TIconeCirculo(k.Card);
        k.Icone->setGeometry(EscalaDpi(20), EscalaDpi(20), EscalaDpi(40), EscalaDpi(40));
        k.Icone->Glifo = Glifo(kKpis[i].Glifo);
        k.Icone->CorIcone = kKpis[i].Icone;
        k.Icone->CorFundo = kKpis[i].Fundo;
        k.Legenda = CriarRotulo(k.Card, 72, 30, QString::fromUtf16(kKpis[i].Legenda), 9, CorTextoSuave, true);
        k.Valor = CriarRotulo(k.Card, 20, 66, QStringLiteral("\u2014"), 18, CorTexto, true);
        k.Detalhe = CriarRotulo(k.Card, 20, 100, QString(), 9, CorTextoSuave, false);
    }

    FCardGrafico = new TCard(FCorpo);
    CriarRotulo(FCardGrafico, 20, 18, QStringLiteral("Faturamento \u2014 últimos 6 meses"), 11, CorTexto,
                true);
    FLbGrafico = CriarRotulo(FCardGrafico, 20, 42, QString(), 9, CorTextoSuave, false);
    FGrafico = new TGraficoBarras(FCardGrafico);

    FCardAcabando = new TCardAcabando(FCorpo);
    FCardAcabando->OnVerTodos = [this] { AbrirPagina(QStringLiteral("materiais")); };
    FCardAcabando->OnMudou = [this] { Atualizar(); };

    FCardAcoes = new TCard(FCorpo);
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
    for (size_t i = 0; i < AcoesRapidas.size(); ++i)
        AcoesRapidas[i] = CriarBotao(FCardAcoes, QString::fromUtf16(acoes[i].Texto), Glifo(acoes[i].Glifo),
                                     TEstiloBotao::ebSuave, acoes[i].Acao);

    FCardEntregas =
        CriarCardLista(QStringLiteral("Próximas entregas"), QStringLiteral("pedidos"), FGradeEntregas);
    FGradeEntregas->DefinirTextoVazio(QStringLiteral("Nenhum pedido em andamento"));
    FGradeEntregas->AddColuna(QStringLiteral("Pedido"), QStringLiteral("codigo"), TTipoColuna::tcForte, 11);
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
    FGradeOrcamentos->AddColuna(QStringLiteral("Número"), QStringLiteral("codigo"), TTipoColuna::tcForte, 11);
    FGradeOrcamentos->AddColuna(QStringLiteral("Cliente"), QStringLiteral("cliente"), TTipoColuna::tcTexto,
                                20);
    FGradeOrcamentos->AddColuna(QStringLiteral("Status"), QStringLiteral("status"), TTipoColuna::tcStatus,
                                13);
    FGradeOrcamentos->AddColuna(QStringLiteral("Total"), QStringLiteral("total"), TTipoColuna::tcMoeda, 11,
                                Qt::AlignRight);
    connect(FGradeOrcamentos, &TGrade::DuploClique, this,
            [this] { AbrirDocumento(FGradeOrcamentos, TipoOrcamento); });

    FCorpo->installEventFilter(this);
}

TCard* TPagDashboard::CriarCardLista(const QString& titulo, const QString& chave, TGrade*& grade) {
    auto* card = new TCard(FCorpo);
    DefinirMargemInterna(card, 1, 1, 1, 10);
    auto* faixa = new TPainel(card, TAlinhamento::alTopo, CorNenhuma, kAlturaFaixa);
    CriarRotulo(faixa, 20, 17, titulo, 11, CorTexto, true);
    auto* grupo = new TGrupoBotoes(faixa, TAlinhamento::alDireita, 0, 10, true);
    DefinirMargemExterna(grupo, 0, 0, 12, 0);
    TBotao* verTodos = grupo->Adicionar(QStringLiteral("Ver todos"), QString(), TEstiloBotao::ebFantasma,
                                        [this, chave] { AbrirPagina(chave); });
    // 10 acima e 10 abaixo: o botão fica centrado na faixa, com a altura que sobra.
    verTodos->resize(verTodos->width(), EscalaDpi(kAlturaFaixa - 10 - 10));
    grade = new TGrade(card);
    Encaixar(grade, TAlinhamento::alCliente);
    grade->DefinirAlturaLinha(42);
    return card;
}

void TPagDashboard::AbrirPagina(const QString& chave) {
    if (OnAbrirPagina) OnAbrirPagina(chave);
}

void TPagDashboard::AbrirDocumento(TGrade* grade, const QString& tipo) {
    const int id = grade->IdSelecionado();
    if (id > 0 && TDlgDocumento::Executar(id, tipo, nullptr)) Atualizar();
}

void TPagDashboard::Atualizar() {
    const TResumoPainel r = CarregarResumoPainel(*Banco, Hoje());
    FKpis[0].Valor->setText(FormatarMoeda(r.FaturamentoMes));
    FKpis[0].Detalhe->setText(DetalheFaturamento(r));
    FKpis[1].Valor->setText(QString::number(r.PedidosAndamento));
    FKpis[1].Detalhe->setText(r.PedidosAtrasados > 0
                                  ? QStringLiteral("%1 com entrega atrasada").arg(r.PedidosAtrasados)
                                  : QStringLiteral("Nenhuma entrega atrasada"));
    AplicarFonte(FKpis[1].Detalhe, 9, r.PedidosAtrasados > 0 ? CorPerigo : CorTextoSuave, false);
    FKpis[2].Valor->setText(QString::number(r.OrcamentosAbertos));
    FKpis[2].Detalhe->setText(FormatarMoeda(r.OrcamentosValor) + QStringLiteral(" em negociação"));
    FKpis[3].Valor->setText(FormatarMoeda(r.AReceber));
    FKpis[3].Detalhe->setText(QStringLiteral("Saldo de pedidos não quitados"));

    QStringList rotulos;
    std::vector<double> valores;
    double soma = 0;
    for (const TMesPainel& m : r.Meses) {
        rotulos << MesesAbreviados().at(m.Inicio.month() - 1);
        valores.push_back(m.Faturamento);
        soma += m.Faturamento;
    }
    FGrafico->Definir(rotulos, valores);
    FLbGrafico->setText(QStringLiteral("Total no período: ") + FormatarMoeda(soma));

    FGradeEntregas->CarregarDataSet(ProximasEntregas(*Banco));
    FGradeOrcamentos->CarregarDataSet(OrcamentosRecentes(*Banco));
    FCardAcabando->Atualizar();
    Dispor();
}

bool TPagDashboard::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == FCorpo && evento->type() == QEvent::Resize) Dispor();
    return TPagina::eventFilter(objeto, evento);
}

void TPagDashboard::Dispor() {
    const QMargins m = MargemInterna(FCorpo);
    const int esq = m.left();
    const int a = FCorpo->width() - m.left() - m.right();
    if (a < 1) return;
    const int g = EscalaDpi(kEspaco);
    const int w = (a - 3 * g) / 4;
    for (size_t i = 0; i < FKpis.size(); ++i)
        Posicionar(FKpis[i].Card, esq + int(i) * (w + g), 0, w, EscalaDpi(kAlturaKpi));

    const int y = EscalaDpi(kAlturaKpi) + g;
    const int alturaMeio = EscalaDpi(kAlturaMeio);
    // O gráfico, o filamento acabando e as ações rápidas.
    const int c = (a - 2 * g) * 45 / 100;
    Posicionar(FCardGrafico, esq, y, c, alturaMeio);
    Posicionar(FGrafico, EscalaDpi(20), EscalaDpi(72), c - EscalaDpi(40), EscalaDpi(174));
    const int larguraAcabando = (a - 2 * g) * 34 / 100;
    Posicionar(FCardAcabando, esq + c + g, y, larguraAcabando, alturaMeio);
    const int larguraAcoes = (a - 2 * g) - c - larguraAcabando;
    Posicionar(FCardAcoes, esq + c + larguraAcabando + 2 * g, y, larguraAcoes, alturaMeio);
    for (size_t k = 0; k < AcoesRapidas.size(); ++k)
        Posicionar(AcoesRapidas[k], EscalaDpi(20), EscalaDpi(56 + 50 * int(k)), larguraAcoes - EscalaDpi(40),
                   EscalaDpi(44));

    const int y2 = y + alturaMeio + g;
    const int h = std::max(EscalaDpi(200), FCorpo->height() - m.bottom() - y2);
    const int metade = (a - g) / 2;
    Posicionar(FCardEntregas, esq, y2, metade, h);
    Posicionar(FCardOrcamentos, esq + metade + g, y2, a - metade - g, h);
}
