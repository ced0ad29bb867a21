/*
 * Edits two separate records in one dialog: the shop's own MEI settings and the legal limit with
 * the date it starts to apply. The constructor loads both, taking the limit in force for the
 * current year. LerConfig and LerLimite rebuild them from the fields, and Validar and Salvar use
 * those same readers. Saving writes both records in a single transaction.
 */
#include "screens/pagamentos/dlg_config_mei.h"

#include "data/banco.h"
#include "platform/relogio.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/data_moderna.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"

namespace {

// O primeiro dia possível quer dizer "sem data": o MEI existe desde julho de 2009.
const QDate kSemAbertura(2009, 6, 30);

} // namespace

TDlgConfigMei::TDlgConfigMei(QWidget* pai) : TDlgBase(pai) {
    DefinirTamanho(560, 420);
    DefinirCabecalho(QStringLiteral("Configurações do MEI"),
                     QStringLiteral("Relatório mensal, DASN-SIMEI e limite do ano"), Glifo(0xE9D2));
    const TConfigMei c = CarregarConfigMei(*Banco);
    CkAtivo = CriarCheck(FCorpo, 28, 18, 500, QStringLiteral("A loja é MEI (mostra o limite no painel)"));
    CkAtivo->setChecked(c.Ativo);
    DtAbertura = CriarData(FCorpo, 28, 58, 160, QStringLiteral("Abertura do CNPJ"));
    // The special text is shown while the date equals the minimum, so the minimum, the date set
    // for a missing opening and the test in LerConfig must all use kSemAbertura.
    DtAbertura->setMinimumDate(kSemAbertura);
    DtAbertura->setSpecialValueText(QStringLiteral("Não informada"));
    DtAbertura->setMaximumDate(Hoje());
    DtAbertura->setDate(c.Abertura.isValid() ? c.Abertura : kSemAbertura);
    CbBase = CriarCombo(FCorpo, 204, 58, 324, QStringLiteral("Contar no mês"));
    CbBase->AdicionarId(RotuloBaseMei(BaseRecebimento), 1);
    CbBase->AdicionarId(RotuloBaseMei(BaseEmissao), 2);
    // The ids 1 and 2 exist only inside this combo; LerConfig maps them back, and both places must
    // agree. Anything but BaseEmissao selects the first entry.
    CbBase->SelecionarId(c.Base == BaseEmissao ? 2 : 1);

    const TLimiteMei l = LimiteMeiDoAno(*Banco, Hoje().year());
    CriarNota(
        FCorpo, 28, 136, 500, 36,
        QStringLiteral("O limite é da lei e pode mudar: grave o novo valor com a data em que passa a "
                       "valer. No ano da abertura vale o limite por mês vezes os meses desde a abertura."),
        CorTextoSuave);
    DtVigencia = CriarData(FCorpo, 28, 180, 150, QStringLiteral("Vale a partir de"));
    // Without a stored start date, the first of January of the current year is proposed, so the
    // limit covers the whole year.
    DtVigencia->setDate(l.Vigencia.isValid() ? l.Vigencia : QDate(Hoje().year(), 1, 1));
    EdAnual =
        CriarEdit(FCorpo, 194, 180, 160, QStringLiteral("Limite por ano"), true, {}, QStringLiteral("R$"));
    EdAnual->DefinirCasas(2);
    EdAnual->DefinirValor(l.Anual);
    EdMensal = CriarEdit(FCorpo, 370, 180, 158, QStringLiteral("Por mês (ano da abertura)"), true, {},
                         QStringLiteral("R$"));
    EdMensal->DefinirCasas(2);
    EdMensal->DefinirValor(l.Mensal);
}

bool TDlgConfigMei::Executar() {
    TDlgConfigMei d;
    return d.exec() == QDialog::Accepted;
}

TConfigMei TDlgConfigMei::LerConfig() const {
    TConfigMei c;
    c.Ativo = CkAtivo->isChecked();
    // The marker date becomes a null date again here, so it never leaves the dialog as if it were
    // a real opening.
    c.Abertura = DtAbertura->date() == kSemAbertura ? QDate() : DtAbertura->date();
    c.Base = CbBase->IdSelecionado() == 2 ? BaseEmissao : BaseRecebimento;
    return c;
}

TLimiteMei TDlgConfigMei::LerLimite() const {
    TLimiteMei l;
    l.Vigencia = DtVigencia->date();
    l.Anual = EdAnual->Valor();
    // The dialog has no field for the note, so it has to be fetched from the stored limit with the
    // same start date; otherwise saving that limit again would send an empty note.
    l.Mensal = EdMensal->Valor();
    // A observação da vigência que já existe fica; uma vigência nova não tem.
    for (const TLimiteMei& antes : ListarLimitesMei(*Banco))
        if (antes.Vigencia == l.Vigencia) l.Observacao = antes.Observacao;
    return l;
}

bool TDlgConfigMei::Validar() {
    const TProblemaCadastro c = ValidarConfigMei(LerConfig(), Hoje());
    // The settings are checked first, and a failure returns at once, so one problem is shown at a
    // time. Problems not about the base point to the opening date.
    if (!Exigir(c.Ok(), c.Mensagem,
                c.Campo == QLatin1String("base") ? static_cast<QWidget*>(CbBase)
                                                 : static_cast<QWidget*>(DtAbertura)))
        return false;
    const TProblemaCadastro l = ValidarLimiteMei(LerLimite());
    QWidget* campo = l.Campo == QLatin1String("anual")    ? static_cast<QWidget*>(EdAnual)
                     : l.Campo == QLatin1String("mensal") ? static_cast<QWidget*>(EdMensal)
                                                          : static_cast<QWidget*>(DtVigencia);
    return Exigir(l.Ok(), l.Mensagem, campo);
}

void TDlgConfigMei::Salvar() {
    // The transaction covers both writes and is confirmed only after the second, so an error in
    // the limit does not leave the settings confirmed alone.
    TTransacao t(*Banco);
    SalvarConfigMei(*Banco, LerConfig());
    SalvarLimiteMei(*Banco, LerLimite());
    t.Confirmar();
}
