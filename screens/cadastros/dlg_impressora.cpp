/*
 * Edits one printer and shows, while the user types, what an hour of its use costs. The four
 * numeric fields feed AtualizarPrevia, which passes them with the configured kWh price to
 * CalcularPreviaImpressora and writes the two resulting texts into the labels. Loading fills the
 * fields from the database; Registro gathers them again for both the check and the save.
 */
#include "screens/cadastros/dlg_impressora.h"

#include "core/catalogo.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

namespace {

constexpr char16_t kGlifo = 0xE749;

// The number of decimals is set right at creation: 0 for watts and hours, 2 for money. The prefix
// comes last and is optional, so a field with only a prefix passes {} as its suffix.
TEditModerno* CampoNumerico(QWidget* pai, int x, int y, int largura, const QString& rotulo, int casas,
                            const QString& sufixo, const QString& prefixo = {}) {
    TEditModerno* e = CriarEdit(pai, x, y, largura, rotulo, true, sufixo, prefixo);
    e->DefinirCasas(casas);
    return e;
}

} // namespace

// Watts become kW before the kWh price applies, so each part is a cost per hour. With 120 W, a
// price of 3000, a life of 5000 h, maintenance of 0.50 and 0.90 per kWh: energy is 0.108,
// depreciation 0.60, and the total 1.208. It touches no widget or database, so it can be called
// with plain numbers.
TPreviaImpressora CalcularPreviaImpressora(double potenciaW, double valor, double vidaH, double manutH,
                                           double custoKwh) {
    const double energia = custoKwh * (potenciaW / 1000);
    // Vida útil 0: sem depreciação, em vez de dividir por zero.
    const double depreciacao = vidaH > 0 ? valor / vidaH : 0;
    TPreviaImpressora r;
    r.CustoHora = QStringLiteral("Custo da máquina: ") + FormatarMoeda(manutH + (energia + depreciacao)) +
                  QStringLiteral(" por hora");
    // The four values go in a single arg call, which replaces all the markers in one pass and
    // never rescans text already inserted.
    r.Detalhe = QStringLiteral("Energia %1  \u00B7  Depreciação %2  \u00B7  Manutenção %3   (kWh a %4)")
                    .arg(FormatarMoeda(energia), FormatarMoeda(depreciacao), FormatarMoeda(manutH),
                         FormatarMoeda(custoKwh));
    return r;
}

TDlgImpressora::TDlgImpressora(QWidget* pai)
    : TDlgCadastro(pai, QStringLiteral("Nova impressora"), QStringLiteral("Editar impressora"),
                   QStringLiteral("Usada para calcular energia, depreciação e manutenção"), kGlifo) {
    DefinirTamanho(620, 520);
    EdNome = CriarEdit(FCorpo, 28, 20, 360, QStringLiteral("Nome / apelido *"));
    EdModelo = CriarEdit(FCorpo, 405, 20, 187, QStringLiteral("Modelo"));
    EdPotencia = CampoNumerico(FCorpo, 28, 94, 170, QStringLiteral("Potência média"), 0, QStringLiteral("W"));
    EdValor = CampoNumerico(FCorpo, 215, 94, 180, QStringLiteral("Valor pago"), 2, {}, QStringLiteral("R$"));
    EdVida =
        CampoNumerico(FCorpo, 412, 94, 180, QStringLiteral("Vida útil estimada"), 0, QStringLiteral("h"));
    EdManut = CampoNumerico(FCorpo, 28, 168, 170, QStringLiteral("Manutenção por hora"), 2,
                            QStringLiteral("/h"), QStringLiteral("R$"));
    const QString dica =
        QStringLiteral("Bicos, correias, PEI, lubrificação... divididos pelas horas de uso.");
    // Qt keeps tooltips per widget, so the hint is given both to the input and to the widget that
    // Caixa() returns.
    EdManut->setToolTip(dica);
    EdManut->Caixa()->setToolTip(dica);
    CkAtivo = CriarCheck(FCorpo, 215, 200, 180, QStringLiteral("Impressora ativa"));
    // A new printer starts as active; CarregarRegistro overwrites this for an existing one.
    CkAtivo->setChecked(true);

    TCard* previa = CriarCard(FCorpo, 28, 246, 564, 86);
    previa->DefinirCorFundo(CorPrimariaSuave);
    previa->DefinirCorBorda(CorNenhuma);
    LbCustoHora = CriarRotulo(previa, 18, 14, QString(), 12, CorPrimaria, true);
    LbDetalhe = CriarRotulo(previa, 18, 46, QString(), 9, CorTextoSuave, false);

    // The labels and the four inputs must exist by now, since AtualizarPrevia uses all of them.
    // The direct call after the loop fills the preview before any text has changed.
    for (TEditModerno* e : {EdPotencia, EdValor, EdVida, EdManut})
        connect(e, &QLineEdit::textChanged, this, &TDlgImpressora::AtualizarPrevia);
    AtualizarPrevia();
    LigarCampo(QStringLiteral("nome"), EdNome);
    LigarCampo(QStringLiteral("potencia_w"), EdPotencia);
}

int TDlgImpressora::Executar(int id) {
    return ExecutarCadastro<TDlgImpressora>(id);
}

// When the record can't be read it returns false before touching a field, so the form keeps what
// it had.
bool TDlgImpressora::CarregarRegistro(int id) {
    TImpressoraInfo i;
    if (!CarregarImpressora(*Banco, id, i)) return false;
    EdNome->setText(i.Nome);
    EdModelo->setText(i.Modelo);
    EdPotencia->DefinirValor(i.PotenciaW);
    EdValor->DefinirValor(i.Valor);
    EdVida->DefinirValor(i.VidaUtilH);
    EdManut->DefinirValor(i.ManutencaoH);
    CkAtivo->setChecked(i.Ativo);
    return true;
}

// The kWh price is read from the configuration on each call, not kept in the dialog.
void TDlgImpressora::AtualizarPrevia() {
    const TPreviaImpressora p = CalcularPreviaImpressora(
        EdPotencia->Valor(), EdValor->Valor(), EdVida->Valor(), EdManut->Valor(), Banco->Config().CustoKwh);
    LbCustoHora->setText(p.CustoHora);
    LbDetalhe->setText(p.Detalhe);
}

TImpressoraInfo TDlgImpressora::Registro() const {
    TImpressoraInfo i;
    i.Id = FId;
    i.Nome = EdNome->text();
    i.Modelo = EdModelo->text();
    i.PotenciaW = EdPotencia->Valor();
    i.Valor = EdValor->Valor();
    i.VidaUtilH = EdVida->Valor();
    i.ManutencaoH = EdManut->Valor();
    i.Ativo = CkAtivo->isChecked();
    return i;
}

TProblemaCadastro TDlgImpressora::ConferirRegistro() const {
    return ValidarImpressora(Registro());
}

// The copy is not const and its id is read after the save, so a new printer returns the id it got
// there rather than the FId it started with.
int TDlgImpressora::GravarRegistro() {
    TImpressoraInfo i = Registro();
    SalvarImpressora(*Banco, i);
    return i.Id;
}

QString TDlgImpressora::NomeDoRegistro() const {
    return EdNome->text();
}
