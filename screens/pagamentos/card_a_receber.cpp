/*
 * Fills a panel card with a summary line and a grid of documents that still have money to come in
 * or an answer pending. The constructor builds the widgets and ties the button and the double
 * click to two callbacks that the owner may set. Exibir then replaces the summary, the stored
 * items and the grid rows together, while resizeEvent alone decides the sizes. The grid rows
 * follow the order of FItens, and that shared order is how a clicked row leads back to its
 * document.
 */
#include "screens/pagamentos/card_a_receber.h"

#include "core/formatacao.h"
#include "screens/pagamentos/pag_cobrar.h"
#include "ui/botao.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/rotulo.h"

TCardAReceber::TCardAReceber(QWidget* pai) : TCard(pai) {
    CriarRotulo(this, 20, 18, QStringLiteral("A receber e a responder"), 11, CorTexto, true);
    LbResumo = CriarRotulo(this, 20, 42, QString(), 9, CorTextoSuave, false);
    // The width comes from resizeEvent, so the label must not resize itself to its text.
    LbResumo->DefinirAutoTamanho(false);
    BtVerLista = CriarBotao(this, QStringLiteral("Ver lista"), QString(), TEstiloBotao::ebFantasma, [this] {
        if (OnVerLista) OnVerLista();
    });
    Grade = new TGrade(this);
    Grade->DefinirAlturaLinha(34);
    Grade->DefinirTextoVazio(QStringLiteral("Nada a cobrar nem a responder"));
    Grade->AddColuna(QStringLiteral("Cliente"), {}, TTipoColuna::tcTexto, 20);
    Grade->AddColuna(QStringLiteral("Documento"), {}, TTipoColuna::tcForte, 13);
    Grade->AddColuna(QStringLiteral("A receber"), {}, TTipoColuna::tcMoedaForte, 13, Qt::AlignRight);
    Grade->AddColuna(QStringLiteral("Esperando"), {}, TTipoColuna::tcTexto, 12);
    connect(Grade, &TGrade::DuploClique, this, [this] {
        const int linha = Grade->LinhaSelecionada();
        // A double click with no row selected gives a negative index, and an unset callback leaves
        // nothing to call.
        if (linha < 0 || linha >= static_cast<int>(FItens.size()) || !OnAbrirDocumento) return;
        const TACobrar& a = FItens[static_cast<size_t>(linha)];
        OnAbrirDocumento(a.DocumentoId, a.Tipo);
    });
}

void TCardAReceber::Exibir(const std::vector<TACobrar>& lista, const TTotaisACobrar& t) {
    LbResumo->setText(QStringLiteral("%1 pedido(s) com saldo: %2  \u00B7  %3 orçamento(s) sem resposta: %4")
                          .arg(t.Pedidos)
                          .arg(FormatarMoeda(t.Saldo))
                          .arg(t.Orcamentos)
                          .arg(FormatarMoeda(t.ValorOrcamentos)));
    FItens = lista;
    Grade->Limpar();
    // Rows go in exactly in the order of FItens; sorting or skipping one here would make the
    // double click open another document.
    for (const TACobrar& a : FItens)
        Grade->AddLinha(a.DocumentoId, {a.Cliente, a.Codigo, a.Valor, TextoEspera(a.Dias)});
    Grade->Finalizar();
}

void TCardAReceber::resizeEvent(QResizeEvent* evento) {
    TCard::resizeEvent(evento);
    BtVerLista->move(width() - BtVerLista->width() - EscalaDpi(12), EscalaDpi(10));
    LbResumo->setGeometry(EscalaDpi(20), EscalaDpi(42), std::max(0, width() - EscalaDpi(40)),
                          LbResumo->fontMetrics().height() + EscalaDpi(4));
    Grade->setGeometry(1, EscalaDpi(70), std::max(0, width() - 2),
                       std::max(0, height() - EscalaDpi(70) - EscalaDpi(8)));
}
