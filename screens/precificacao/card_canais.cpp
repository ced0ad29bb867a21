/*
 * Shows what one piece would sell for on each sales channel and keeps track of the channel chosen
 * for the quote. DefinirTabelas stores the fee tables and refills the combo, then Exibir prices
 * the piece against each stored table and rebuilds the grid. Neither calls the other, so new
 * tables reach the grid only at the next Exibir. Combo and grid share the choice: picking a row
 * moves the combo, whose change emits CanalMudou.
 */
#include "screens/precificacao/card_canais.h"

#include "core/canais.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "ui/combo_moderno.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/rotulo.h"

#include <QScopedValueRollback>

QString AvisoDoCanal(const TTabelaCanal& t, const TPrecoNoCanal& p) {
    // The first matching case wins, so a row carries one notice at most. Direct sale having no
    // rules is normal and falls through to the later checks.
    if (p.SemRegras && t.CanalId != CanalVendaDireta)
        return QStringLiteral("Sem tarifa em %1: preço da venda direta").arg(FormatarData(t.Data));
    if (!p.Possivel) return QStringLiteral("Nenhum preço guarda a margem: tarifa e impostos passam de 100%");
    if (!p.SemFaixaPeso.isEmpty())
        return QStringLiteral("Sem faixa de peso para a peça: %1")
            .arg(p.SemFaixaPeso.join(QStringLiteral(", ")));
    if (p.DesviouZonaMorta)
        return QStringLiteral("Topo da faixa: no passo de R$ 0,50 seria %1, que rende menos")
            .arg(FormatarMoeda(p.PrecoNoPasso));
    return {};
}

TCardCanais::TCardCanais(QWidget* pai, int largura) : TCard(pai) {
    CriarRotulo(this, 24, 20, QStringLiteral("Preço por canal"), 12, CorTexto, true);
    LbData = CriarRotulo(this, 24, 46, QString(), 9, CorTextoSuave, false);
    // The combo ends 24 units from the right edge: with a width of 972 it starts at 688 and ends
    // at 948.
    CbCanal = CriarCombo(this, largura - 24 - 260, 10, 260, QStringLiteral("Canal do orçamento"));
    FGrade = new TGrade(this);
    FGrade->DefinirAlturaLinha(36);
    FGrade->DefinirTextoVazio(QStringLiteral("Nenhum canal ativo"));
    FGrade->AddColuna(QStringLiteral("Canal"), {}, TTipoColuna::tcForte, 22);
    FGrade->AddColuna(QStringLiteral("Preço"), {}, TTipoColuna::tcMoedaForte, 11, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Tarifa"), {}, TTipoColuna::tcMoeda, 10, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Você recebe"), {}, TTipoColuna::tcMoeda, 12, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Margem"), {}, TTipoColuna::tcTexto, 9, Qt::AlignRight);
    FGrade->AddColuna(QStringLiteral("Aviso"), {}, TTipoColuna::tcSuave, 36);
    DefinirMargemInterna(this, 1, 78, 1, 8);
    Encaixar(FGrade, TAlinhamento::alCliente);
    connect(CbCanal, &QComboBox::currentIndexChanged, this, [this] { emit CanalMudou(); });
    connect(FGrade, &TGrade::SelecaoMudou, this, [this] {
        // An id of zero or less is not a channel, and the comparison avoids selecting again what
        // the combo already shows.
        if (const int id = FGrade->IdSelecionado(); id > 0 && id != CbCanal->IdSelecionado())
            CbCanal->SelecionarId(id);
    });
    FSemCanal.CanalId = CanalVendaDireta;
}

void TCardCanais::DefinirTabelas(std::vector<TTabelaCanal> tabelas, double precoMinimo) {
    FTabelas = std::move(tabelas);
    FPrecoMinimo = precoMinimo;
    // Must be read before clear(), which loses the selection.
    const int antes = CanalId();
    {
        // Without the block, clearing and refilling would emit CanalMudou while the list is still
        // incomplete.
        QSignalBlocker bloqueio(CbCanal);
        CbCanal->clear();
        for (const TTabelaCanal& t : FTabelas)
            CbCanal->AdicionarId(t.Canal, t.CanalId);
        CbCanal->SelecionarId(antes > 0 ? antes : CanalVendaDireta);
        // Reached when neither the earlier channel nor direct sale is in the new list.
        if (CbCanal->currentIndex() < 0 && CbCanal->count() > 0) CbCanal->setCurrentIndex(0);
    }
    const QDate dia = FTabelas.empty() ? QDate() : FTabelas.front().Data;
    LbData->setText(
        QStringLiteral("Tarifas em vigor em %1 · confira na página de cada canal").arg(FormatarData(dia)));
}

void TCardCanais::Exibir(const TParamsCusto& p) {
    // Taken before Limpar so the row can be selected again after the rebuild.
    const int selecionado = FGrade->IdSelecionado();
    FGrade->Limpar();
    for (const TTabelaCanal& t : FTabelas) {
        const TPrecoNoCanal c = PrecoNoCanal(p, t, FPrecoMinimo);
        const TResultadoCusto& r = c.Resultado;
        const QString margem = r.PrecoUnit > 0 ? FormatarPercentual(MargemReal(r)) : QStringLiteral("—");
        if (c.Possivel)
            FGrade->AddLinha(t.CanalId,
                             {t.Canal, r.PrecoUnit, r.Tarifa, c.Recebe, margem, AvisoDoCanal(t, c)});
        else
            FGrade->AddLinha(t.CanalId, {t.Canal, TValor::Nulo(), TValor::Nulo(), TValor::Nulo(),
                                         QStringLiteral("—"), AvisoDoCanal(t, c)});
    }
    FGrade->Finalizar();
    FGrade->SelecionarId(selecionado > 0 ? selecionado : CanalId());
}

int TCardCanais::CanalId() const {
    return CbCanal->IdSelecionado();
}

// The reference points into FTabelas, so it must not be kept across a DefinirTabelas call.
const TTabelaCanal& TCardCanais::TabelaEscolhida() const {
    for (const TTabelaCanal& t : FTabelas)
        if (t.CanalId == CanalId()) return t;
    return FSemCanal;
}
