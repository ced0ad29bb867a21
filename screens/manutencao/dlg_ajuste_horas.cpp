/*
 * Dialog that records a change to a printer's hour counter, either as the hours it had before or
 * as a manual adjustment. The constructor loads the printer and its initial hours, and AoMudarTipo
 * adapts the fields to the chosen movement. Validar and Salvar both take the data from Ajuste, so
 * what is checked is what is recorded.
 */
#include "screens/manutencao/dlg_ajuste_horas.h"

#include "core/formatacao.h"
#include "core/horas.h"
#include "data/banco.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

TDlgAjusteHoras::TDlgAjusteHoras(int impressoraId, QWidget* pai) : TDlgBase(pai) {
    CarregarImpressora(*Banco, impressoraId, FImpressora);
    FIniciais = HorasIniciais(*Banco, impressoraId);
    DefinirTamanho(560, 390);
    DefinirCabecalho(
        QStringLiteral("Ajustar horas"),
        QStringLiteral("%1  \u00B7  %2 no contador").arg(FImpressora.Nome, TextoHoras(FImpressora.Horas)),
        Glifo(0xE916));
    CbTipo = CriarCombo(FCorpo, 28, 20, 270, QStringLiteral("Movimento"));
    CbTipo->AdicionarId(QStringLiteral("Horas que ela já tinha"), 0);
    CbTipo->AdicionarId(QStringLiteral("Ajuste manual"), 1);
    // Sem horas de antes lançadas, o começo é dizer quantas ela já tem.
    CbTipo->setCurrentIndex(FIniciais > 0 || FImpressora.Horas != 0 ? 1 : 0);
    EdHoras = CriarEdit(FCorpo, 314, 20, 218, QStringLiteral("Horas *"), true, QStringLiteral("h"));
    EdHoras->DefinirCasas(-1);
    EdMotivo = CriarEdit(FCorpo, 28, 94, 504, QStringLiteral("Motivo"));
    FNota = CriarNota(FCorpo, 28, 168, 504, 60, QString(), CorTextoSuave);
    // Connected after the first selection, and then called once by hand: the handler uses EdHoras,
    // EdMotivo and FNota, which must all exist by then.
    connect(CbTipo, &QComboBox::currentIndexChanged, this, &TDlgAjusteHoras::AoMudarTipo);
    AoMudarTipo();
}

bool TDlgAjusteHoras::Executar(int impressoraId) {
    TDlgAjusteHoras d(impressoraId);
    // Blocks until the dialog closes; true only when it was accepted, so the caller knows whether
    // to reread.
    return d.exec() == QDialog::Accepted;
}

void TDlgAjusteHoras::AoMudarTipo() {
    const bool inicial = CbTipo->IdSelecionado() == 0;
    EdMotivo->setPlaceholderText(
        inicial ? QStringLiteral("Opcional: de onde veio o número (o contador da máquina)")
                : QStringLiteral("Obrigatório: por que o contador muda"));
    // The field starts from the total already recorded, so the user corrects that total instead of
    // working out a difference.
    if (inicial) EdHoras->DefinirValor(FIniciais);
    FNota->setText(inicial
                       ? QStringLiteral("As horas de impressão que a impressora já tinha antes de entrar no "
                                        "programa. Trocar o número lança só a diferença.")
                       : QStringLiteral("Positivo entra no contador; negativo (com \"-\" na frente) sai."));
}

TAjusteHoras TDlgAjusteHoras::Ajuste() const {
    // The second value is true for the initial hours, id 0, and false for a manual adjustment.
    return {FImpressora.Id, CbTipo->IdSelecionado() == 0, EdHoras->Valor(), EdMotivo->text()};
}

bool TDlgAjusteHoras::Validar() {
    const TProblemaCadastro p = ValidarAjusteHoras(Ajuste());
    // Only a problem in "motivo" points to the reason; whatever else fails points to the hours.
    return Exigir(p.Ok(), p.Mensagem,
                  p.Campo == QLatin1String("motivo") ? static_cast<QWidget*>(EdMotivo) : EdHoras);
}

void TDlgAjusteHoras::Salvar() {
    // Does not check again, so Validar must have accepted the same fields first.
    AjustarHoras(*Banco, Ajuste());
}
