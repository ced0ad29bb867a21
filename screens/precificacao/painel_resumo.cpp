#include "screens/precificacao/painel_resumo.h"

#include "core/formatacao.h"
#include "ui/barra_composicao.h"
#include "ui/formulario.h"
#include "ui/icone_circulo.h"
#include "ui/painel.h"
#include "ui/rotulo.h"

#include <QPainter>

namespace {

// Índices de CoresComposicao.
enum TParteComposicao {
    pcMaterial,
    pcEnergia,
    pcMaquina,
    pcFalhas,
    pcMaoObra,
    pcExtras,
    pcLucro,
    pcImpostos
};

struct TLinhaResumo {
    int Y;
    int YCompacto; // no card baixo (diálogos de item e produto)
    const char16_t* Rotulo;
    int Cor; // índice em CoresComposicao; −1 sem bolinha
    bool Negrito;
};

constexpr TLinhaResumo kLinhasResumo[TPainelResumo::kLinhas] = {
    {84, 80, u"Material", pcMaterial, false},
    {112, 106, u"Energia elétrica", pcEnergia, false},
    {140, 132, u"Máquina (depreciação + manutenção)", pcMaquina, false},
    {168, 158, u"Perdas e falhas", pcFalhas, false},
    {196, 184, u"Mão de obra", pcMaoObra, false},
    {224, 210, u"Insumos extras", pcExtras, false},
    {268, 248, u"Custo unitário", -1, true},
    {296, 274, u"Lucro", pcLucro, false},
    {324, 300, u"Impostos e taxas", pcImpostos, false},
};

// Posições de baixo do card: separadores, preço, total e a linha da margem.
struct TBaseResumo {
    int Sep1, Sep2, RotPreco, Preco, RotTotal, Total, Margem;
};
constexpr TBaseResumo kBasePlena = {256, 358, 374, 394, 448, 446, 478};
// Abaixo desta altura a linha da margem (que pode ocupar duas linhas num prejuízo) não caberia:
// as linhas ficam 26 em vez de 28 apart e o bloco do preço sobe. O card da calculadora (520) ainda
// usa as posições plenas: a margem em duas linhas termina perto de 508.
constexpr int kAlturaPlena = 520;
constexpr TBaseResumo kBaseCompacta = {238, 330, 342, 360, 412, 410, 440};
constexpr int kLinhaLucro = 7;

// Rótulo de largura fixa alinhado à direita, com a borda direita a 24 da borda do card.
TRotulo* RotuloValor(QWidget* card, int y, int largura, int altura, double pontos, bool negrito) {
    TRotulo* r = new TRotulo(card);
    r->DefinirAutoTamanho(false);
    AplicarFonte(r, pontos, CorTexto, negrito);
    // No topo, como a legenda ao lado: as duas linhas de base coincidem.
    r->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int direita = card->width() - EscalaDpi(24);
    r->setGeometry(direita - EscalaDpi(largura), EscalaDpi(y), EscalaDpi(largura), EscalaDpi(altura));
    return r;
}

void PintarTexto(QWidget* w, TCor cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ParaQColor(cor));
    w->setPalette(p);
}

} // namespace

TPainelResumo::TPainelResumo(QWidget* pai) : TCard(pai) {}

void TPainelResumo::Construir() {
    const int w = width();
    const bool compacto = height() < EscalaDpi(kAlturaPlena);
    const TBaseResumo& b = compacto ? kBaseCompacta : kBasePlena;
    CriarRotulo(this, 24, 20, QStringLiteral("Composição do preço"), 11, CorTexto, true);
    FBarra = new TBarraComposicao(this);
    FBarra->setGeometry(EscalaDpi(24), EscalaDpi(54), w - EscalaDpi(48), EscalaDpi(12));

    for (int i = 0; i < kLinhas; ++i) {
        const TLinhaResumo& l = kLinhasResumo[i];
        const int y = compacto ? l.YCompacto : l.Y;
        const QString rotulo = QString::fromUtf16(l.Rotulo);
        if (l.Cor >= 0) {
            TIconeCirculo* bolinha = new TIconeCirculo(this);
            bolinha->CorFundo = CoresComposicao[l.Cor];
            bolinha->setGeometry(EscalaDpi(24), EscalaDpi(y + 6), EscalaDpi(10), EscalaDpi(10));
            CriarRotulo(this, 42, y, rotulo, 10, CorTextoSuave, l.Negrito);
        } else {
            CriarRotulo(this, 24, y, rotulo, 10, CorTexto, l.Negrito);
        }
        FValores[i] = RotuloValor(this, y, 150, 22, 10, l.Negrito);
    }
    FSeparadores = {b.Sep1, b.Sep2};

    CriarRotulo(this, 24, b.RotPreco, QStringLiteral("PREÇO SUGERIDO POR UNIDADE"), 8, CorTextoSuave, true);
    FPreco = CriarRotulo(this, 22, b.Preco, FormatarMoeda(0), 26, CorPrimaria, true);
    FRotTotal = CriarRotulo(this, 24, b.RotTotal, QStringLiteral("Total"), 10, CorTextoSuave, false);
    FTotal = RotuloValor(this, b.Total, 200, 26, 12, true);
    // Largura do card: um prejuízo (sinais e valores maiores) quebra em duas linhas em vez de vazar.
    FMargem = CriarRotulo(this, 24, b.Margem, QString(), 9, CorSucesso, true);
    FMargem->DefinirAutoTamanho(false);
    FMargem->setWordWrap(true);
    FMargem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FMargem->resize(w - EscalaDpi(48), FMargem->heightForWidth(w - EscalaDpi(48)));
    update();
}

void TPainelResumo::Exibir(const TResultadoCusto& r) {
    // "Impostos e taxas": os impostos e, vendendo por um canal, a tarifa dele.
    const double impostosETaxas = r.Impostos + r.Tarifa;
    const double valores[kLinhas] = {r.Material, r.Energia,   CustoMaquina(r), r.Falhas,      r.MaoObra,
                                     r.Extras,   r.CustoUnit, r.Lucro,         impostosETaxas};
    for (int i = 0; i < kLinhas; ++i)
        FValores[i]->setText(FormatarMoeda(valores[i]));
    const TCor corLucro = r.Lucro < 0 ? CorPerigo : CorSucesso;
    PintarTexto(FValores[kLinhaLucro], corLucro);

    FPreco->setText(FormatarMoeda(r.PrecoUnit));
    FRotTotal->setText(QStringLiteral("Total (%1 un.)").arg(FormatarQuantidade(r.Quantidade)));
    FTotal->setText(FormatarMoeda(PrecoTotal(r)));
    QString margem = QStringLiteral("Margem real de %1 sobre o preço  ·  lucro total %2")
                         .arg(FormatarPercentual(MargemReal(r)), FormatarMoeda(LucroTotal(r)));
    // Sem espaço para uma linha: quebra depois do ponto, nunca no meio de um valor ("R$" | "7.247,64").
    if (LarguraTexto(FMargem->font(), margem) > FMargem->width())
        margem.replace(QStringLiteral("  ·  "), QStringLiteral("  ·\n"));
    FMargem->setText(margem);
    PintarTexto(FMargem, corLucro);
    FMargem->resize(FMargem->width(), FMargem->heightForWidth(FMargem->width()));

    // Prejuízo não ocupa espaço na barra.
    FBarra->Definir({{r.Material, CoresComposicao[pcMaterial]},
                     {r.Energia, CoresComposicao[pcEnergia]},
                     {CustoMaquina(r), CoresComposicao[pcMaquina]},
                     {r.Falhas, CoresComposicao[pcFalhas]},
                     {r.MaoObra, CoresComposicao[pcMaoObra]},
                     {r.Extras, CoresComposicao[pcExtras]},
                     {r.Lucro > 0 ? r.Lucro : 0, CoresComposicao[pcLucro]},
                     {impostosETaxas, CoresComposicao[pcImpostos]}});
}

void TPainelResumo::paintEvent(QPaintEvent* e) {
    TCard::paintEvent(e);
    QPainter p(this);
    const int x0 = EscalaDpi(24);
    for (int y : FSeparadores)
        LinhaFinaTopo(p, x0, x0 + width() - EscalaDpi(48), EscalaDpi(y), CorLinha);
}
