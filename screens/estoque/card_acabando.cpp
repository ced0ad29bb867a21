/*
 * Builds the dashboard card that lists materials running low. Atualizar reads them from the
 * database as of today and hands them to Exibir, which keeps them in FLinhas and adds one grid row
 * per entry. The two cell painters then read FLinhas by row number and ignore the text stored in
 * the grid, so the vector and the rows must stay in the same order. Clicks leave through the
 * OnVerTodos and OnMudou callbacks, which may be unset.
 */
#include "screens/estoque/card_acabando.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/cadastros/dlg_material.h"
#include "screens/estoque/pintura_estoque.h"
#include "ui/desenho.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/grupo_botoes.h"
#include "ui/painel.h"
#include "ui/rotulo.h"

namespace {

constexpr int kAlturaFaixa = 56; // como os outros cards de lista do painel

} // namespace

// The minimum is left out when the material has none, so the text may hold the coverage alone.
QString DetalheAcabando(const TEstoqueMaterial& e) {
    QStringList partes;
    if (e.Material.EstoqueMinimoG > 0)
        partes << QStringLiteral("mín. ") + FormatarPeso(e.Material.EstoqueMinimoG);
    // A negative count of days means there was no use to measure by, so zero still reads as a real
    // coverage.
    const int dias = e.DiasDeCobertura();
    partes << (dias < 0 ? QStringLiteral("sem uso em 30 dias")
                        : QStringLiteral("dura ") + TextoCobertura(dias));
    return partes.join(QStringLiteral("  \u00B7  "));
}

TCardAcabando::TCardAcabando(QWidget* pai) : TCard(pai) {
    DefinirMargemInterna(this, 1, 1, 1, 10);
    auto* faixa = new TPainel(this, TAlinhamento::alTopo, CorNenhuma, kAlturaFaixa);
    CriarRotulo(faixa, 20, 17, QStringLiteral("Filamento acabando"), 11, CorTexto, true);
    auto* grupo = new TGrupoBotoes(faixa, TAlinhamento::alDireita, 0, 10, true);
    DefinirMargemExterna(grupo, 0, 0, 12, 0);
    TBotao* verTodos =
        grupo->Adicionar(QStringLiteral("Ver todos"), QString(), TEstiloBotao::ebFantasma, [this] {
            if (OnVerTodos) OnVerTodos();
        });
    // 56 minus 10 above and 10 below leaves a button 36 units high before DPI scaling.
    verTodos->resize(verTodos->width(), EscalaDpi(kAlturaFaixa - 10 - 10));
    FGrade = new TGrade(this);
    Encaixar(FGrade, TAlinhamento::alCliente);
    FGrade->DefinirAlturaLinha(46);
    FGrade->DefinirTextoVazio(QStringLiteral("Nenhum material abaixo do mínimo"));
    // Duas colunas só (o card é estreito): o nome com o mínimo e a cobertura embaixo, e o estoque.
    FGrade->AddColuna(QStringLiteral("Material"), {}, TTipoColuna::tcForte, 17);
    FGrade->AddColuna(QStringLiteral("Estoque"), {}, TTipoColuna::tcTexto, 8, Qt::AlignRight);
    FGrade->DefinirPintor(0, [this](QPainter& p, const QRect& r, int linha) {
        // A repaint may ask for a row that FLinhas does not hold; the cast also turns a negative
        // row into a huge number, so this one test covers both ends.
        if (size_t(linha) >= FLinhas.size()) return;
        const TEstoqueMaterial& e = FLinhas[size_t(linha)];
        // The row is split at its middle: the name sits on the upper half's baseline and the
        // detail starts just under it.
        const int meio = r.top() + r.height() / 2;
        AplicarFonte(p, 10, CorTexto, true);
        DesenharTexto(p, Ret(r.left(), r.top() + EscalaDpi(4), Direita(r), meio), e.Material.Nome,
                      dtLinhaUnica | dtBase | dtReticencias);
        AplicarFonte(p, 8, CorTextoSuave, false);
        DesenharTexto(p, Ret(r.left(), meio + EscalaDpi(2), Direita(r), Base(r) - EscalaDpi(4)),
                      DetalheAcabando(e), dtLinhaUnica | dtTopo | dtReticencias);
    });
    FGrade->DefinirPintor(1, [this](QPainter& p, const QRect& r, int linha) {
        if (size_t(linha) < FLinhas.size()) PintarNumeroEstoque(p, r, FLinhas[size_t(linha)], Qt::AlignRight);
    });
    connect(FGrade, &TGrade::DuploClique, this, [this] {
        const int id = FGrade->IdSelecionado();
        // The order matters: without a selected row the dialog does not open, and OnMudou runs
        // only after the dialog returns a positive id.
        if (id > 0 && TDlgMaterial::Executar(id) > 0 && OnMudou) OnMudou();
    });
}

void TCardAcabando::Atualizar() {
    Exibir(MateriaisAcabando(*Banco, Hoje()));
}

void TCardAcabando::Exibir(std::vector<TEstoqueMaterial> linhas) {
    // FLinhas is replaced before the grid is refilled, since the painters look up their data
    // there.
    FLinhas = std::move(linhas);
    FGrade->Limpar();
    for (const TEstoqueMaterial& e : FLinhas)
        FGrade->AddLinha(e.Material.Id,
                         {QString(e.Material.Nome + QStringLiteral(" \u00B7 ") + DetalheAcabando(e)),
                          FormatarPeso(e.Material.EstoqueG)});
    FGrade->Finalizar();
}
