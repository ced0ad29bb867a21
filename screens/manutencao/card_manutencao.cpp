/*
 * Shows upcoming and overdue maintenance tasks in a two-column grid inside a card. Atualizar reads
 * the tasks and hands them to Exibir, which can also be called directly with a ready list. Exibir
 * keeps them in FLinhas and adds one grid row per task in the same order, because the painters and
 * the double click find the task by row number. Navigation and rereading are left to the owner
 * through two optional callbacks.
 */
#include "screens/manutencao/card_manutencao.h"

#include "data/banco.h"
#include "screens/manutencao/dlg_manutencao.h"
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

TCardManutencao::TCardManutencao(QWidget* pai) : TCard(pai) {
    DefinirMargemInterna(this, 1, 1, 1, 10);
    auto* faixa = new TPainel(this, TAlinhamento::alTopo, CorNenhuma, kAlturaFaixa);
    CriarRotulo(faixa, 20, 17, QStringLiteral("Manutenção"), 11, CorTexto, true);
    auto* grupo = new TGrupoBotoes(faixa, TAlinhamento::alDireita, 0, 10, true);
    DefinirMargemExterna(grupo, 0, 0, 12, 0);
    TBotao* ver =
        grupo->Adicionar(QStringLiteral("Ver impressoras"), QString(), TEstiloBotao::ebFantasma, [this] {
            // Tested at the click, so the owner can assign it after construction or leave it
            // empty.
            if (OnVerTodas) OnVerTodas();
        });
    // The strip's 56 less 10 above and 10 below gives a button 36 high at 96 DPI.
    ver->resize(ver->width(), EscalaDpi(kAlturaFaixa - 10 - 10));
    FGrade = new TGrade(this);
    Encaixar(FGrade, TAlinhamento::alCliente);
    FGrade->DefinirAlturaLinha(46);
    FGrade->DefinirTextoVazio(QStringLiteral("Nenhuma manutenção vencendo"));
    // A tarefa com a impressora embaixo, e a situação.
    FGrade->AddColuna(QStringLiteral("Tarefa"), {}, TTipoColuna::tcForte, 17);
    FGrade->AddColuna(QStringLiteral("Situação"), {}, TTipoColuna::tcTexto, 10, Qt::AlignRight);
    FGrade->DefinirPintor(0, [this](QPainter& p, const QRect& r, int linha) {
        // A negative row becomes a huge number in size_t, so this one comparison covers both ends.
        if (size_t(linha) >= FLinhas.size()) return;
        const TTarefaDaImpressora& t = FLinhas[size_t(linha)];
        // Two lines share the cell: in a rectangle from 0 to 46 at 96 DPI, the task takes 4 to 23
        // and the printer 25 to 42.
        const int meio = r.top() + r.height() / 2;
        AplicarFonte(p, 10, CorTexto, true);
        DesenharTexto(p, Ret(r.left(), r.top() + EscalaDpi(4), Direita(r), meio), t.Tarefa.Descricao,
                      dtLinhaUnica | dtBase | dtReticencias);
        AplicarFonte(p, 8, CorTextoSuave, false);
        DesenharTexto(p, Ret(r.left(), meio + EscalaDpi(2), Direita(r), Base(r) - EscalaDpi(4)), t.Impressora,
                      dtLinhaUnica | dtTopo | dtReticencias);
    });
    FGrade->DefinirPintor(1, [this](QPainter& p, const QRect& r, int linha) {
        if (size_t(linha) >= FLinhas.size()) return;
        const TTarefaDaImpressora& t = FLinhas[size_t(linha)];
        AplicarFonte(p, 9, t.Situacao() == TSituacaoTarefa::stVencida ? CorPerigo : CorAlerta, true);
        DesenharTexto(p, r, TextoSituacao(t), dtLinhaUnica | dtCentroV | dtDireita | dtReticencias);
    });
    connect(FGrade, &TGrade::DuploClique, this, [this] {
        const int linha = FGrade->LinhaSelecionada();
        // Unlike in the painters, a negative row is expected here: it means no selection.
        if (linha < 0 || size_t(linha) >= FLinhas.size()) return;
        // The dialog is for the whole printer, so it takes the printer's id, not the task's.
        // OnMudou runs only if the dialog returns true.
        if (TDlgManutencao::Executar(FLinhas[size_t(linha)].Tarefa.ImpressoraId) && OnMudou) OnMudou();
    });
}

void TCardManutencao::Atualizar() {
    Exibir(TarefasDeManutencao(*Banco, true));
}

void TCardManutencao::Exibir(std::vector<TTarefaDaImpressora> linhas) {
    // Replaced before the grid is filled, since the painters read from here and not from the cell
    // texts.
    FLinhas = std::move(linhas);
    FGrade->Limpar();
    for (const TTarefaDaImpressora& t : FLinhas)
        FGrade->AddLinha(
            t.Tarefa.Id,
            {QString(t.Tarefa.Descricao + QStringLiteral(" \u00B7 ") + t.Impressora), TextoSituacao(t)});
    FGrade->Finalizar();
}
