/*
 * Keeps three levels of a sales channel in step: the channel grid, the combo of dated tables and
 * the grid of rules in the chosen table. Data comes from the open database and flows downward:
 * Carregar fills the channels and calls CarregarTabelas, which fills the combo and calls
 * CarregarLinhas, which fills FLinhas and the rule grid. While the two upper levels are refilled,
 * FCarregando mutes their change signals, and an explicit call then loads the next level. The
 * actions open a dialog or write to the database, then reload from the level they changed.
 */
#include "screens/configuracoes/aba_canais.h"

#include "core/canais.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/configuracoes/dlg_canal.h"
#include "screens/configuracoes/dlg_regra_tarifa.h"
#include "ui/card.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/dlg_base.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/grupo_botoes.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

#include <QScopedValueRollback>

namespace {

// An absent value gives the caller's text, while a stored 0 is still formatted as money, so "no
// limit" and zero stay distinct in the grid.
QString Dinheiro(const std::optional<double>& v, const QString& vazio) {
    return v ? FormatarMoeda(*v) : vazio;
}

// A data em que a tabela nova passa a valer.
class TDlgNovaTabela : public TDlgBase {
public:
    // Only asks for the date and writes nothing. NovaTabela reads DtVigencia after exec() returns
    // Accepted, while the dialog is still alive on its stack.
    TDlgNovaTabela() {
        DefinirTamanho(520, 260);
        DefinirCabecalho(
            QStringLiteral("Nova tabela de tarifas"),
            QStringLiteral("Quando o canal muda as tarifas: a tabela nova começa com a data dela"),
            Glifo(0xE787));
        DtVigencia = CriarData(FCorpo, 28, 20, 180, QStringLiteral("Passa a valer em"));
        DtVigencia->setDate(Hoje());
        CriarNota(
            FCorpo, 28, 96, 464, 60,
            QStringLiteral("Ela começa com as linhas que valem nessa data; edite as que mudaram. A tabela de "
                           "antes continua valendo até a véspera."),
            CorTextoSuave);
    }
    TDataModerna* DtVigencia;
};

} // namespace

// Creates and wires the widgets without reading the database: the grids stay empty until Carregar
// is called. The tab is a child of area, so Qt deletes it together with the page.
TAbaCanais::TAbaCanais(QWidget* area) : QObject(area) {
    TCard* canais =
        CriarCardTitulo(area, 0, 0, 1020, 372, QStringLiteral("Canais de venda"),
                        QStringLiteral("Onde a loja vende. A venda direta não tem tarifa e é o canal de "
                                       "todo documento novo."));
    // Os dois botões na ponta direita do cabeçalho do card.
    TBotao* novo = CriarBotao(canais, QStringLiteral("Novo canal"), Glifo(0xE710), TEstiloBotao::ebPrimario,
                              [this] { NovoCanal(); });
    // The right edge is fixed at 996 (a margin of 24 in the 1020 card) and the width is the
    // button's own, so a longer caption grows to the left.
    novo->setGeometry(EscalaDpi(996) - novo->width(), EscalaDpi(22), novo->width(), EscalaDpi(38));
    TBotao* editar = CriarBotao(canais, QStringLiteral("Editar canal"), Glifo(0xE70F),
                                TEstiloBotao::ebSecundario, [this] { EditarCanal(); });
    // Placed from the final x of the other button, with a gap of 8, so that one must get its
    // geometry first.
    editar->setGeometry(novo->x() - EscalaDpi(8) - editar->width(), EscalaDpi(22), editar->width(),
                        EscalaDpi(38));
    GradeCanais = new TGrade(canais);
    GradeCanais->setGeometry(EscalaDpi(1), EscalaDpi(80), EscalaDpi(1018), EscalaDpi(284));
    GradeCanais->DefinirAlturaLinha(34);
    GradeCanais->AddColuna(QStringLiteral("Canal"), {}, TTipoColuna::tcForte, 26);
    GradeCanais->AddColuna(QStringLiteral("Situação"), {}, TTipoColuna::tcStatus, 10);
    GradeCanais->AddColuna(QStringLiteral("Tabela em vigor"), {}, TTipoColuna::tcTexto, 14);
    GradeCanais->AddColuna(QStringLiteral("Observação"), {}, TTipoColuna::tcSuave, 50);
    // The guard matters while Carregar empties and refills this grid: a selection change in the
    // middle would load the tables of a passing row.
    connect(GradeCanais, &TGrade::SelecaoMudou, this, [this] {
        if (!FCarregando) CarregarTabelas();
    });
    connect(GradeCanais, &TGrade::DuploClique, this, [this] { EditarCanal(); });

    TCard* regras = CriarCard(area, 0, 388, 1020, 480);
    LbTitulo = CriarRotulo(regras, 24, 20, QString(), 12, CorTexto, true);
    LbObservacao = CriarNota(regras, 24, 46, 520, 40, QString(), CorTextoSuave);
    CbVigencia = CriarCombo(regras, 560, 14, 220, QStringLiteral("Tabela"));
    // Clearing a combo and adding its first item both change the current index. Without the guard,
    // CarregarTabelas would read the rules for a list that is still half filled.
    connect(CbVigencia, &QComboBox::currentIndexChanged, this, [this] {
        if (!FCarregando) CarregarLinhas();
    });
    BtNovaTabela = CriarBotao(regras, QStringLiteral("Nova tabela datada"), Glifo(0xE787),
                              TEstiloBotao::ebSuave, [this] { NovaTabela(); });
    BtNovaTabela->setGeometry(EscalaDpi(996) - BtNovaTabela->width(), EscalaDpi(38), BtNovaTabela->width(),
                              EscalaDpi(36));
    auto* botoesLinha = new TGrupoBotoes(regras, TAlinhamento::alNenhum, 8, 0, false);
    BtNovaLinha = botoesLinha->Adicionar(QStringLiteral("Nova linha"), Glifo(0xE710),
                                         TEstiloBotao::ebSecundario, [this] { NovaLinha(); });
    BtEditarLinha = botoesLinha->Adicionar(QStringLiteral("Editar linha"), Glifo(0xE70F),
                                           TEstiloBotao::ebSecundario, [this] { EditarLinha(); });
    BtExcluirLinha = botoesLinha->Adicionar(QStringLiteral("Excluir linha"), Glifo(0xE74D),
                                            TEstiloBotao::ebPerigo, [this] { ExcluirLinha(); });
    botoesLinha->setGeometry(EscalaDpi(24), EscalaDpi(94), EscalaDpi(600), EscalaDpi(40));
    GradeRegras = new TGrade(regras);
    GradeRegras->setGeometry(EscalaDpi(1), EscalaDpi(146), EscalaDpi(1018), EscalaDpi(326));
    GradeRegras->DefinirAlturaLinha(34);
    GradeRegras->DefinirTextoVazio(QStringLiteral("Sem tarifa: vende como a venda direta"));
    GradeRegras->AddColuna(QStringLiteral("Componente"), {}, TTipoColuna::tcForte, 17);
    GradeRegras->AddColuna(QStringLiteral("Preço de"), {}, TTipoColuna::tcMoeda, 10, Qt::AlignRight);
    // This column and the other optional ones are text rather than money, because a cell may hold
    // words or a dash when the rule has no such value.
    GradeRegras->AddColuna(QStringLiteral("até"), {}, TTipoColuna::tcTexto, 10, Qt::AlignRight);
    GradeRegras->AddColuna(QStringLiteral("Peso até"), {}, TTipoColuna::tcTexto, 9, Qt::AlignRight);
    GradeRegras->AddColuna(QStringLiteral("%"), {}, TTipoColuna::tcTexto, 7, Qt::AlignRight);
    GradeRegras->AddColuna(QStringLiteral("Fixo"), {}, TTipoColuna::tcMoeda, 9, Qt::AlignRight);
    GradeRegras->AddColuna(QStringLiteral("Teto"), {}, TTipoColuna::tcTexto, 9, Qt::AlignRight);
    GradeRegras->AddColuna(QStringLiteral("Mínimo"), {}, TTipoColuna::tcTexto, 9, Qt::AlignRight);
    GradeRegras->AddColuna(QStringLiteral("Metade abaixo de"), {}, TTipoColuna::tcTexto, 13, Qt::AlignRight);
    connect(GradeRegras, &TGrade::DuploClique, this, [this] { EditarLinha(); });
}

void TAbaCanais::Carregar() {
    {
        // Restores the flag at the end of the block, also when a database call throws, so the
        // signals can't stay muted.
        QScopedValueRollback<bool> carregando(FCarregando, true);
        // Taken before Limpar, because the id comes from the grid that is about to be emptied.
        const int antes = CanalSelecionado();
        GradeCanais->Limpar();
        for (const TCanal& c : ListarCanais(*Banco, false)) {
            // An invalid date means that no table is in force today, and the cell then says "sem
            // tarifa".
            const QDate vigor = VigenciaEmVigor(TabelaDoCanal(*Banco, c.Id, Hoje()));
            GradeCanais->AddLinha(c.Id,
                                  {c.Nome, c.Ativo ? QStringLiteral("Ativo") : QStringLiteral("Inativo"),
                                   vigor.isValid() ? FormatarData(vigor) : QStringLiteral("sem tarifa"),
                                   QString(c.Observacao).replace(QLatin1Char('\n'), QLatin1Char(' '))});
        }
        GradeCanais->Finalizar();
        // The earlier channel is kept; without one, the direct sale is chosen. If that leaves no
        // row selected, for instance because the id is no longer listed, the first row is taken.
        GradeCanais->SelecionarId(antes > 0 ? antes : CanalVendaDireta);
        if (GradeCanais->LinhaSelecionada() < 0 && GradeCanais->Quantidade() > 0)
            GradeCanais->SelecionarLinha(0);
    }
    // Called by hand because the guard silenced the selection made above.
    CarregarTabelas();
}

// The callers treat a result of 0 or less as no channel selected.
int TAbaCanais::CanalSelecionado() const {
    return GradeCanais->IdSelecionado();
}

// Each combo item carries its date as ISO text. With no current item the text is empty and the
// date invalid, so callers test isValid() before relying on it.
QDate TAbaCanais::VigenciaSelecionada() const {
    return QDate::fromString(CbVigencia->currentData().toString(), Qt::ISODate);
}

void TAbaCanais::CarregarTabelas() {
    {
        QScopedValueRollback<bool> carregando(FCarregando, true);
        // Read before clear(). After a change of channel this is still the date chosen in the
        // previous one; it is kept if the new channel has a table with the same date.
        const QDate antes = VigenciaSelecionada();
        TCanal c;
        CarregarCanal(*Banco, CanalSelecionado(), c);
        LbTitulo->setText(QStringLiteral("Tarifas de ") + c.Nome);
        LbObservacao->setText(c.Observacao);
        const QDate vigor = VigenciaEmVigor(TabelaDoCanal(*Banco, c.Id, Hoje()));
        CbVigencia->clear();
        for (const QDate& v : VigenciasDoCanal(*Banco, c.Id))
            CbVigencia->addItem(
                QStringLiteral("a partir de %1%2")
                    .arg(FormatarData(v), v == vigor ? QStringLiteral(" (em vigor)") : QString()),
                DataISO(v));
        // Tries the earlier date, then the one in force. When neither is in the list, the first
        // item is taken.
        int indice = CbVigencia->findData(DataISO(antes.isValid() ? antes : vigor));
        if (indice < 0) indice = CbVigencia->findData(DataISO(vigor));
        CbVigencia->setCurrentIndex(indice >= 0 ? indice : 0);
        const bool temCanal = c.Id > 0;
        BtNovaTabela->setEnabled(temCanal);
        BtNovaLinha->setEnabled(temCanal);
    }
    // Runs even when the combo ends up empty, so that the rules of the previous channel leave the
    // grid.
    CarregarLinhas();
}

void TAbaCanais::CarregarLinhas() {
    // Reads all the rules of the channel and keeps those with exactly the chosen date. An invalid
    // date keeps none, which empties the grid and disables editing and deleting.
    FLinhas.clear();
    const QDate v = VigenciaSelecionada();
    for (const TRegraTarifa& r : RegrasDoCanal(*Banco, CanalSelecionado()))
        if (v.isValid() && r.Vigencia == v) FLinhas.push_back(r);
    GradeRegras->Limpar();
    const QString qualquer = QStringLiteral("qualquer");
    for (size_t i = 0; i < FLinhas.size(); ++i) {
        const TRegraTarifa& r = FLinhas[i];
        // The row id is the position counted from 1, but EditarLinha and ExcluirLinha use the grid
        // row, counted from 0, as the index into FLinhas. Rows must therefore be added in the
        // order of FLinhas.
        GradeRegras->AddLinha(
            static_cast<int>(i + 1),
            {r.Componente, r.PrecoDe, Dinheiro(r.PrecoAte, QStringLiteral("sem limite")),
             r.PesoAteG ? FormatarNumero(*r.PesoAteG, 0) + QStringLiteral(" g") : qualquer,
             FormatarPercentual(r.Percentual), r.Fixo, Dinheiro(r.TetoPercentual, QStringLiteral("—")),
             Dinheiro(r.Minimo, QStringLiteral("—")), Dinheiro(r.MetadeAbaixoDe, QStringLiteral("—"))});
    }
    GradeRegras->Finalizar();
    BtEditarLinha->setEnabled(!FLinhas.empty());
    BtExcluirLinha->setEnabled(!FLinhas.empty());
}

void TAbaCanais::NovoCanal() {
    const int id = TDlgCanal::Executar(0);
    if (id <= 0) return;
    // The reload comes first because the new id is not in the grid before it. The selection that
    // follows runs with FCarregando off, so a change signal from it loads the new channel's
    // tables.
    Carregar();
    GradeCanais->SelecionarId(id);
}

void TAbaCanais::EditarCanal() {
    const int id = CanalSelecionado();
    if (id <= 0) {
        MostrarInfo(QStringLiteral("Selecione um canal."));
        return;
    }
    if (TDlgCanal::Executar(id) > 0) Carregar();
}

void TAbaCanais::NovaTabela() {
    const int canal = CanalSelecionado();
    if (canal <= 0) return;
    TDlgNovaTabela d;
    if (d.exec() != QDialog::Accepted) return;
    const QDate data = d.DtVigencia->date();
    try {
        // A refusal arrives as EFilavanto: its message is shown and the method leaves before the
        // reload, with the combo as it was.
        CopiarTabela(*Banco, canal, data);
    } catch (const EFilavanto& e) {
        MostrarAviso(e.Mensagem());
        return;
    }
    // CarregarTabelas keeps the table chosen before, so the new one has to be selected afterwards;
    // that index change loads its rows through the signal.
    CarregarTabelas();
    CbVigencia->setCurrentIndex(CbVigencia->findData(DataISO(data)));
}

void TAbaCanais::NovaLinha() {
    const int canal = CanalSelecionado();
    if (canal <= 0) return;
    // Sem tabela ainda, a primeira começa hoje.
    const QDate v = VigenciaSelecionada().isValid() ? VigenciaSelecionada() : Hoje();
    // The index -1 stands for a row not yet in FLinhas; EditarLinha passes a real index instead.
    if (!TDlgRegraTarifa::Executar(canal, v, FLinhas, -1)) return;
    // Reloads from the tables and not just the rows, because the first row of a channel also
    // brings a new date into the combo.
    CarregarTabelas();
    CbVigencia->setCurrentIndex(CbVigencia->findData(DataISO(v)));
    GradeRegras->SelecionarLinha(GradeRegras->Quantidade() - 1);
}

void TAbaCanais::EditarLinha() {
    const int i = GradeRegras->LinhaSelecionada();
    if (i < 0) {
        MostrarInfo(QStringLiteral("Selecione uma linha da tabela."));
        return;
    }
    if (!TDlgRegraTarifa::Executar(CanalSelecionado(), VigenciaSelecionada(), FLinhas, i)) return;
    // The table stays the same, so reading its rows again is enough, and the selection goes back
    // to the same position.
    CarregarLinhas();
    GradeRegras->SelecionarLinha(i);
}

void TAbaCanais::ExcluirLinha() {
    const int i = GradeRegras->LinhaSelecionada();
    if (i < 0) {
        MostrarInfo(QStringLiteral("Selecione uma linha da tabela."));
        return;
    }
    if (!Perguntar(QStringLiteral("Excluir a linha \"%1\"?\nDocumentos já gravados não mudam.")
                       .arg(DescreverRegra(FLinhas[static_cast<size_t>(i)]))))
        return;
    // Works on a copy, so FLinhas changes only when it is read again after the save. SalvarTabela
    // gets the whole remaining list: with three rows and i = 1, it receives rows 0 and 2.
    std::vector<TRegraTarifa> linhas = FLinhas;
    linhas.erase(linhas.begin() + i);
    SalvarTabela(*Banco, CanalSelecionado(), VigenciaSelecionada(), linhas);
    // Rebuilds the combo too, since removing the only row of a table can leave its date without
    // rules.
    CarregarTabelas();
}
