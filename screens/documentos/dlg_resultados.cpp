/*
 * Shows the results of a date range: four summary figures and a list of orders. The constructor
 * sets the default dates, builds the cards and the grid, connects the signals and calls Atualizar
 * once. From then on a changed date, or an order changed through a double click, runs Atualizar
 * again. It queries the totals and the rows separately, but for the same range, and keeps the
 * totals in FResultado, which Resultado() exposes. The dialog has no save action.
 */
#include "screens/documentos/dlg_resultados.h"

#include "core/formatacao.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/documentos/dlg_documento.h"
#include "ui/card.h"
#include "ui/data_moderna.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/icones.h"
#include "ui/painel.h"
#include "ui/rotulo.h"

namespace {

// Um número do período: a legenda, o valor e a linha de detalhe.
void CriarNumero(QWidget* pai, int x, const QString& legenda, TRotulo*& valor, TRotulo*& detalhe) {
    // Creates both labels empty and hands them back through the pointer references, so Atualizar
    // can fill them later. The callers place the cards 224 apart, the width of 212 plus a gap of
    // 12: 28, 252, 476, 700. The last one ends at 912, level with the list below.
    TCard* c = CriarCard(pai, x, 86, 212, 124);
    CriarRotulo(c, 16, 14, legenda, 8, CorTextoSuave, true);
    valor = CriarRotulo(c, 16, 34, QString(), 15, CorTexto, true);
    detalhe = CriarNota(c, 16, 66, 184, 52, QString(), CorTextoSuave);
}

} // namespace

TDlgResultados::TDlgResultados(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(960, 620);
    DefinirCabecalho(QStringLiteral("Resultados"),
                     QStringLiteral("O custo orçado ao lado do real e a taxa de falha medida no período"),
                     Glifo(0xE9D2));
    // There is nothing to save, so the base dialog's cancel button remains as the way to close.
    FBtSalvar->hide();
    FBtCancelar->DefinirCaption(QStringLiteral("Fechar"));
    FBtCancelar->AjustarLargura();
    DtDe = CriarData(FCorpo, 28, 14, 160, QStringLiteral("De"));
    DtAte = CriarData(FCorpo, 204, 14, 160, QStringLiteral("Até"));
    const QDate hoje = Hoje();
    // Covers the current month so far and the two before it: on 20 May the range starts on 1
    // March, and in January it starts on 1 November of the previous year. Going to day 1 first
    // keeps month lengths from shifting the start.
    DtDe->setDate(QDate(hoje.year(), hoje.month(), 1).addMonths(-2));
    DtAte->setDate(hoje);
    CriarNota(
        FCorpo, 384, 38, 548, 40,
        QStringLiteral("Os pedidos emitidos no período (menos os cancelados); as falhas e a taxa medida "
                       "pelas datas em que aconteceram."),
        CorTextoSuave);
    CriarNumero(FCorpo, 28, QStringLiteral("PEDIDOS"), LbPedidos, LbDetalhePedidos);
    CriarNumero(FCorpo, 252, QStringLiteral("CUSTO ORÇADO"), LbOrcado, LbDetalheOrcado);
    CriarNumero(FCorpo, 476, QStringLiteral("CUSTO REAL"), LbReal, LbDetalheReal);
    CriarNumero(FCorpo, 700, QStringLiteral("TAXA DE FALHA"), LbTaxa, LbDetalheTaxa);

    TCard* lista = CriarCard(FCorpo, 28, 226, 884, 222);
    DefinirMargemInterna(lista, 1, 1, 1, 8);
    FGrade = new TGrade(lista);
    Encaixar(FGrade, TAlinhamento::alCliente);
    FGrade->DefinirAlturaLinha(36);
    FGrade->DefinirTextoVazio(QStringLiteral("Nenhum pedido no período"));
    // The order of these columns is the order of the values given to AddLinha in Atualizar; change
    // both together.
    FGrade->AddColuna(QStringLiteral("Pedido"), {}, TTipoColuna::tcForte, 10, Qt::AlignLeft,
                      TCorteColuna::ccInteira);
    FGrade->AddColuna(QStringLiteral("Cliente"), {}, TTipoColuna::tcTexto, 24);
    FGrade->AddColuna(QStringLiteral("Total"), {}, TTipoColuna::tcMoeda, 12, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Custo orçado"), {}, TTipoColuna::tcMoeda, 12, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Custo real"), {}, TTipoColuna::tcMoedaForte, 12, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Lucro real"), {}, TTipoColuna::tcMoeda, 12, Qt::AlignRight);
    // Without a valid row the dialog is not opened, and the figures are read again only when it
    // returns true.
    connect(FGrade, &TGrade::DuploClique, this, [this] {
        if (const int id = FGrade->IdSelecionado();
            id > 0 && TDlgDocumento::Executar(id, TipoPedido, nullptr))
            Atualizar();
    });
    // Connected after the default dates are set, so that setDate does not run Atualizar while the
    // labels and the grid are still missing.
    for (TDataModerna* d : {DtDe, DtAte})
        connect(d, &QDateEdit::dateChanged, this, &TDlgResultados::Atualizar);
    Atualizar();
}

void TDlgResultados::Executar() {
    TDlgResultados d;
    d.exec();
}

void TDlgResultados::Atualizar() {
    FResultado = ResultadosDoPeriodo(*Banco, DtDe->date(), DtAte->date());
    // A reference to the member, not a copy; it must not be used across another assignment to
    // FResultado.
    const TResultadoPeriodo& r = FResultado;
    LbPedidos->setText(QString::number(r.Pedidos));
    LbDetalhePedidos->setText(QStringLiteral("%1 faturados").arg(FormatarMoeda(r.Faturamento)));
    LbOrcado->setText(FormatarMoeda(r.CustoOrcado));
    LbDetalheOrcado->setText(QStringLiteral("lucro orçado %1").arg(FormatarMoeda(r.LucroOrcado)));
    LbReal->setText(FormatarMoeda(r.CustoReal()));
    // Red only when the real cost is strictly above the budgeted one: 120 against 100 turns red,
    // 100 against 100 does not. The colour is set on each run, so it also goes back to normal.
    AplicarFonte(LbReal, 15, r.CustoReal() > r.CustoOrcado ? CorPerigo : CorTexto, true);
    LbDetalheReal->setText(
        QStringLiteral("falhas %1\ntarifas %2\nlucro real %3")
            .arg(FormatarMoeda(r.Falhas), FormatarMoeda(r.Tarifas), FormatarMoeda(r.LucroReal())));
    // A negative value means there is no rate to show and gives a dash. Zero is a real measurement
    // and is shown as a percentage.
    const double taxa = r.TaxaMedida();
    LbTaxa->setText(taxa < 0 ? QStringLiteral("\u2014") : FormatarPercentual(taxa));
    AplicarFonte(LbTaxa, 15, taxa > r.TaxaConfigurada ? CorPerigo : CorTexto, true);
    LbDetalheTaxa->setText(QStringLiteral("%1 perdidos de %2\nconfigurada %3")
                               .arg(FormatarPeso(r.GramasPerdidos), FormatarPeso(r.GramasImpressos),
                                    FormatarPercentual(r.TaxaConfigurada)));
    FGrade->Limpar();
    // The range comes from the result instead of the date fields, so the list matches the totals
    // above it. At most kPedidosListados rows are requested; the totals are not summed from these
    // rows, so that limit does not cut them.
    for (const TPedidoResultado& p : PedidosDoPeriodo(*Banco, r.De, r.Ate, kPedidosListados))
        FGrade->AddLinha(p.Id, {FormatarCodigo(TipoPedido, p.Numero), p.Cliente, p.Total, p.CustoOrcado,
                                p.CustoReal, p.LucroReal});
    FGrade->Finalizar();
}
