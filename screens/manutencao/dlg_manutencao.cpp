/*
 * Builds and runs the maintenance window of one printer: its hour counter, its maintenance cost
 * per hour and its task plan in a grid. The constructor lays out the controls and ends in
 * Recarregar, which reads the database and fills them. Each action on this printer's data writes
 * at once, sets FGravou and calls Recarregar again, so the window shows what is stored. Executar
 * hands that flag back, which tells the caller whether anything was written.
 */
#include "screens/manutencao/dlg_manutencao.h"

#include "core/formatacao.h"
#include "core/horas.h"
#include "data/banco.h"
#include "platform/erro.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/manutencao/dlg_ajuste_horas.h"
#include "screens/manutencao/dlg_manutencao_feita.h"
#include "screens/manutencao/dlg_tarefa.h"
#include "ui/card.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/grupo_botoes.h"
#include "ui/icones.h"
#include "ui/painel.h"
#include "ui/rotulo.h"

// The switch has no default, so a compiler that checks enum switches can warn when a situation is
// added. Until it gets a case of its own, such a value leaves the switch and reads "Em dia".
QString NomeDaSituacao(TSituacaoTarefa s) {
    switch (s) {
    case TSituacaoTarefa::stVencida:
        return QStringLiteral("Vencida");
    case TSituacaoTarefa::stVencendo:
        return QStringLiteral("Vencendo");
    case TSituacaoTarefa::stEmDia:
        break;
    }
    return QStringLiteral("Em dia");
}

TDlgManutencao::TDlgManutencao(int impressoraId, QWidget* pai) : TDlgBase(pai) {
    // This first load gives FImpressora its Id, which Recarregar and the actions use from then on
    // instead of the constructor's parameter.
    CarregarImpressora(*Banco, impressoraId, FImpressora);
    DefinirTamanho(940, 600);
    // Nothing waits for a final save here, because the actions write when they are clicked. The
    // remaining button therefore only closes the window and undoes nothing.
    FBtSalvar->hide();
    FBtCancelar->DefinirCaption(QStringLiteral("Fechar"));
    FBtCancelar->AjustarLargura();

    // Em cima, o contador e a manutenção por hora; embaixo, o plano.
    TCard* contador = CriarCard(FCorpo, 28, 16, 330, 112);
    CriarRotulo(contador, 18, 14, QStringLiteral("HORAS DE IMPRESSÃO"), 8, CorTextoSuave, true);
    LbHoras = CriarRotulo(contador, 18, 34, QString(), 18, CorTexto, true);
    LbVida = CriarRotulo(contador, 18, 76, QString(), 9, CorTextoSuave, false);
    TBotao* ajustar = CriarBotao(contador, QStringLiteral("Ajustar"), Glifo(0xE70F), TEstiloBotao::ebFantasma,
                                 [this] { AjustarHoras(); });
    // Aligned by the right edge, 12 units inside the 330-unit card. The button's width is already
    // in pixels, so only the constants go through EscalaDpi.
    ajustar->setGeometry(EscalaDpi(330 - 12) - ajustar->width(), EscalaDpi(10), ajustar->width(),
                         EscalaDpi(32));

    TCard* custo = CriarCard(FCorpo, 374, 16, 538, 112);
    CriarRotulo(custo, 18, 14, QStringLiteral("MANUTENÇÃO POR HORA"), 8, CorTextoSuave, true);
    LbConfigurada = CriarRotulo(custo, 18, 36, QString(), 11, CorTexto, true);
    LbMedida = CriarNota(custo, 18, 62, 330, 40, QString(), CorTextoSuave);
    // Created without a caption: Recarregar gives it the text, visibility and position, since all
    // three depend on the measured value.
    BtUsarMedida =
        CriarBotao(custo, QString(), Glifo(0xE8FB), TEstiloBotao::ebSuave, [this] { UsarMedida(); });
    BtUsarMedida->setToolTip(QStringLiteral("A manutenção por hora da impressora passa a ser a medida"));

    TCard* plano = CriarCard(FCorpo, 28, 144, 884, 312);
    DefinirMargemInterna(plano, 1, 1, 1, 8);
    auto* faixa = new TPainel(plano, TAlinhamento::alTopo, CorNenhuma, 54);
    CriarRotulo(faixa, 18, 16, QStringLiteral("Plano de manutenção"), 12, CorTexto, true);
    auto* botoes = new TGrupoBotoes(faixa, TAlinhamento::alDireita, 8, 9, false);
    DefinirMargemExterna(botoes, 0, 0, 2, 0);
    BtFeito = botoes->Adicionar(QStringLiteral("Feito"), Glifo(0xE73E), TEstiloBotao::ebPrimario,
                                [this] { Feito(); });
    botoes->Adicionar(QStringLiteral("Nova tarefa"), Glifo(0xE710), TEstiloBotao::ebSecundario,
                      [this] { NovaTarefa(); });
    botoes->Adicionar(QStringLiteral("Editar"), Glifo(0xE70F), TEstiloBotao::ebSecundario,
                      [this] { EditarTarefa(); });
    botoes->Adicionar(QStringLiteral("Excluir"), Glifo(0xE74D), TEstiloBotao::ebPerigo,
                      [this] { ExcluirTarefa(); });
    // Recarregar adds the rows by position, so the order of these columns must match the order of
    // the values it passes to AddLinha.
    FGrade = new TGrade(plano);
    Encaixar(FGrade, TAlinhamento::alCliente);
    FGrade->DefinirAlturaLinha(40);
    FGrade->DefinirTextoVazio(QStringLiteral("Nenhuma tarefa. Clique em \"Nova tarefa\"."));
    FGrade->AddColuna(QStringLiteral("Tarefa"), {}, TTipoColuna::tcForte, 28);
    FGrade->AddColuna(QStringLiteral("A cada"), {}, TTipoColuna::tcTexto, 9, Qt::AlignRight,
                      TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Última vez"), {}, TTipoColuna::tcSuave, 18);
    FGrade->AddColuna(QStringLiteral("Faltam"), {}, TTipoColuna::tcTexto, 12, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Situação"), {}, TTipoColuna::tcStatus, 11);
    FGrade->AddColuna(QStringLiteral("Custo"), {}, TTipoColuna::tcMoeda, 10, Qt::AlignRight);
    connect(FGrade, &TGrade::DuploClique, this, [this] { EditarTarefa(); });

    AdicionarBotao(
        QStringLiteral("Usar nas impressoras novas"), Glifo(0xE8C8), TEstiloBotao::ebFantasma,
        [this] { UsarComoSugestao(); }, true)
        ->setToolTip(QStringLiteral("As impressoras cadastradas depois recebem este plano"));
    Recarregar();
}

// The result is Gravou and not the outcome of exec, because the user leaves through the close
// button even after several changes were written.
bool TDlgManutencao::Executar(int impressoraId) {
    TDlgManutencao d(impressoraId);
    d.exec();
    return d.Gravou();
}

void TDlgManutencao::Recarregar() {
    CarregarImpressora(*Banco, FImpressora.Id, FImpressora);
    DefinirCabecalho(QStringLiteral("Manutenção"),
                     JuntarTextos({FImpressora.Nome, FImpressora.Modelo}, QStringLiteral("  \u00B7  ")),
                     Glifo(0xE90F));
    LbHoras->setText(TextoHoras(FImpressora.Horas));
    // Without a positive useful life there is nothing to take a percentage of, so the label says
    // so instead.
    LbVida->setText(FImpressora.VidaUtilH > 0
                        ? QStringLiteral("%1 da vida útil de %2")
                              .arg(FormatarPercentual(VidaUsadaPct(FImpressora.Horas, FImpressora.VidaUtilH)),
                                   TextoHoras(FImpressora.VidaUtilH))
                        : QStringLiteral("Sem vida útil no cadastro"));
    LbConfigurada->setText(QStringLiteral("Configurada: %1/h").arg(FormatarMoeda(FImpressora.ManutencaoH)));
    const TManutencaoMedida m = ManutencaoMedida(*Banco, FImpressora.Id, Hoje());
    LbMedida->setText(m.Medida()
                          ? QStringLiteral("Medida nos últimos 12 meses: %1/h (%2 gastos em %3 de "
                                           "impressão)")
                                .arg(FormatarMoeda(m.PorHora()), FormatarMoeda(m.Gasto), TextoHoras(m.Horas))
                          : QStringLiteral("Sem horas impressas nos últimos 12 meses: nada a medir ainda."));
    BtUsarMedida->setVisible(m.Medida());
    BtUsarMedida->DefinirCaption(QStringLiteral("Usar %1/h").arg(FormatarMoeda(m.PorHora())));
    BtUsarMedida->AjustarLargura();
    // Placed after AjustarLargura, because the left edge comes from the final width: the button
    // ends 16 units before the right edge of the 538-unit card, whatever the caption's length.
    BtUsarMedida->setGeometry(EscalaDpi(538 - 16) - BtUsarMedida->width(), EscalaDpi(60),
                              BtUsarMedida->width(), EscalaDpi(36));

    // Read before Limpar empties the grid. It is a row position and not a task id, so after an
    // exclusion the selection lands on the task that took the place of the excluded one.
    const int anterior = FGrade->LinhaSelecionada();
    FPlano = PlanoDaImpressora(*Banco, FImpressora.Id);
    FGrade->Limpar();
    for (const TTarefaDaImpressora& t : FPlano) {
        // A task can have a counter without a date, since TDlgTarefa edits the hours of the last
        // time but has no date field. In that case only the hours are shown.
        const QString ultima = t.Tarefa.FeitaEm.isValid()
                                   ? QStringLiteral("%1 \u00B7 %2")
                                         .arg(FormatarData(t.Tarefa.FeitaEm), TextoHoras(t.Tarefa.FeitaHoras))
                                   : QStringLiteral("com %1").arg(TextoHoras(t.Tarefa.FeitaHoras));
        // A negative remainder means the interval has run out, and the sign becomes a word: -12 is
        // shown as "passou" followed by 12 hours. Exactly zero reads "agora".
        const double faltam = t.Faltam();
        const QString falta = faltam < 0    ? QStringLiteral("passou %1").arg(TextoHoras(-faltam))
                              : faltam == 0 ? QStringLiteral("agora")
                                            : TextoHoras(faltam);
        FGrade->AddLinha(t.Tarefa.Id, {t.Tarefa.Descricao, TextoHoras(t.Tarefa.IntervaloH), ultima, falta,
                                       NomeDaSituacao(t.Situacao()), t.Tarefa.Custo});
    }
    FGrade->Finalizar();
    // With rows 0 to 4 and the last one excluded, clamp(4, 0, 3) selects row 3. The test for an
    // empty grid is needed because the upper limit would be -1, below the lower one, and
    // std::clamp is undefined for that.
    if (FGrade->Quantidade() > 0) FGrade->SelecionarLinha(std::clamp(anterior, 0, FGrade->Quantidade() - 1));
}

// Tells the user when no row is chosen but still returns the id, so callers must test for a value
// above 0 before using it.
int TDlgManutencao::TarefaSelecionada() {
    const int id = FGrade->IdSelecionado();
    if (id <= 0) MostrarInfo(QStringLiteral("Selecione uma tarefa."));
    return id;
}

void TDlgManutencao::Feito() {
    // The order of the condition matters: the dialog opens only after a valid id, and the reload
    // happens only if it was confirmed.
    if (const int id = TarefaSelecionada(); id > 0 && TDlgManutencaoFeita::Executar(id)) {
        FGravou = true;
        Recarregar();
    }
}

void TDlgManutencao::NovaTarefa() {
    // Task id 0 makes TDlgTarefa start a new task.
    if (!TDlgTarefa::Executar(FImpressora.Id, 0)) return;
    FGravou = true;
    Recarregar();
    // Recarregar has just restored the earlier selection; this moves it to the last row.
    FGrade->SelecionarLinha(FGrade->Quantidade() - 1);
}

void TDlgManutencao::EditarTarefa() {
    if (const int id = TarefaSelecionada(); id > 0 && TDlgTarefa::Executar(FImpressora.Id, id)) {
        FGravou = true;
        Recarregar();
    }
}

// The leading :: in the call picks the free function that works on the database. Inside the class
// the bare name would find this method, which takes no arguments.
void TDlgManutencao::ExcluirTarefa() {
    const int id = TarefaSelecionada();
    if (id <= 0 ||
        !Perguntar(QStringLiteral("Excluir a tarefa do plano?\nO que já foi feito fica no histórico.")))
        return;
    ::ExcluirTarefa(*Banco, id);
    FGravou = true;
    Recarregar();
}

// The counter also feeds the used life and the hours left for the tasks, so the whole window is
// reloaded and not just the hour label.
void TDlgManutencao::AjustarHoras() {
    if (!TDlgAjusteHoras::Executar(FImpressora.Id)) return;
    FGravou = true;
    Recarregar();
}

void TDlgManutencao::UsarMedida() {
    try {
        // If this throws, the message is shown and the method leaves before touching FGravou, so a
        // failed attempt is not reported as a change.
        UsarManutencaoMedida(*Banco, FImpressora.Id, Hoje());
    } catch (...) {
        MostrarErro(MensagemDaExcecao());
        return;
    }
    FGravou = true;
    Recarregar();
}

// Leaves FGravou alone and does not reload: the plan is stored as the suggestion for printers
// registered later, and nothing shown for this one changes.
void TDlgManutencao::UsarComoSugestao() {
    if (!Perguntar(
            QStringLiteral("As impressoras cadastradas daqui em diante recebem este plano (as tarefas, os "
                           "intervalos e os custos)?")))
        return;
    DefinirSugestoesPeloPlano(*Banco, FImpressora.Id);
    MostrarInfo(QStringLiteral("Pronto: as próximas impressoras cadastradas recebem este plano."));
}
