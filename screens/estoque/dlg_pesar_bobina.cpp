/*
 * Corrects a material's stock from the weight of a spool on the scale. Choosing a spool fills and
 * locks its tare, and any change in the weights runs the forecast again and rewrites the two
 * preview labels. Pesagem gathers the fields for the preview, the validation and the saving. The
 * forecast is computed anew for validation, not taken from the preview.
 */
#include "screens/estoque/dlg_pesar_bobina.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/card.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

#include <algorithm>

namespace {

QString NomeBobina(const TBobina& b) {
    return JuntarTextos({QStringLiteral("Bobina nº %1").arg(b.Id), FormatarData(b.CompradaEm), b.Fornecedor,
                         b.CorLote, QStringLiteral("restam %1").arg(FormatarPeso(b.RestanteG))},
                        QStringLiteral("  \u00B7  "));
}

// Adds the plus that a positive correction would otherwise lack: 50 g becomes "+50 g", while zero
// gets no sign.
QString ComSinal(double gramas) {
    return (gramas > 0 ? QStringLiteral("+") : QString()) + FormatarPeso(gramas);
}

} // namespace

TDlgPesarBobina::TDlgPesarBobina(int materialId, QWidget* pai) : TDlgBase(pai) {
    CarregarMaterial(*Banco, materialId, FMaterial);
    FBobinas = BobinasEmUso(*Banco, materialId);
    DefinirTamanho(560, 430);
    DefinirCabecalho(QStringLiteral("Pesar bobina"), FMaterial.Nome, Glifo(0xE9D9));
    CbBobina = CriarCombo(FCorpo, 28, 20, 504, QStringLiteral("Bobina na balança"));
    // With no spool in use the combo still gets one entry, with id 0, which stands for the whole
    // stock. AoEscolherBobina finds no spool under that id and leaves the tare open for typing.
    if (FBobinas.empty())
        CbBobina->AdicionarId(QStringLiteral("Nenhuma bobina cadastrada: o estoque inteiro"), 0);
    for (const TBobina& b : FBobinas)
        CbBobina->AdicionarId(NomeBobina(b), b.Id);
    CbBobina->setCurrentIndex(0);
    EdBalanca =
        CriarEdit(FCorpo, 28, 94, 200, QStringLiteral("Peso na balança *"), true, QStringLiteral("g"));
    EdBalanca->DefinirCasas(-1);
    EdTara = CriarEdit(FCorpo, 244, 94, 180, QStringLiteral("Carretel vazio"), true, QStringLiteral("g"));
    EdTara->DefinirCasas(-1);

    TCard* previa = CriarCard(FCorpo, 28, 176, 504, 78);
    previa->DefinirCorFundo(CorCabecalho);
    LbLiquido = CriarRotulo(previa, 18, 16, QString(), 9, CorTextoSuave, false);
    LbDiferenca = CriarRotulo(previa, 18, 42, QString(), 10, CorTexto, true);

    connect(CbBobina, &QComboBox::currentIndexChanged, this, &TDlgPesarBobina::AoEscolherBobina);
    for (TEditModerno* e : {EdBalanca, EdTara})
        connect(e, &QLineEdit::textChanged, this, &TDlgPesarBobina::AtualizarPrevia);
    // The first entry was selected before the signals were connected, so this call loads its tare
    // and draws the first preview.
    AoEscolherBobina();
}

bool TDlgPesarBobina::Executar(int materialId) {
    TDlgPesarBobina d(materialId);
    return d.exec() == QDialog::Accepted;
}

TPesagem TDlgPesarBobina::Pesagem() const {
    return {FMaterial.Id, CbBobina->IdSelecionado(), EdBalanca->Valor(), EdTara->Valor()};
}

void TDlgPesarBobina::AoEscolherBobina() {
    // A tara da bobina cadastrada vem dela; sem bobina, o dono informa.
    const int id = CbBobina->IdSelecionado();
    const auto b =
        std::find_if(FBobinas.begin(), FBobinas.end(), [id](const TBobina& x) { return x.Id == id; });
    if (b != FBobinas.end()) EdTara->DefinirValor(b->TaraG);
    // Locked for a registered spool and opened again otherwise, so the state follows each choice.
    EdTara->DefinirSomenteLeitura(b != FBobinas.end());
    // Needed even though the tare field triggers the preview: two spools with the same tare leave
    // its text unchanged, and no signal would come.
    AtualizarPrevia();
}

void TDlgPesarBobina::AtualizarPrevia() {
    const TPesagem p = Pesagem();
    const TResultadoPesagem r = PreverPesagem(*Banco, p);
    const TProblemaCadastro problema = ValidarPesagem(p, r);
    // A scale reading below the tare gives a negative net weight, shown here as zero. The
    // validation above already received the unclamped result.
    LbLiquido->setText(QStringLiteral("Filamento na bobina: %1   \u00B7   o programa esperava %2")
                           .arg(FormatarPeso(std::max(0.0, r.LiquidoG)), FormatarPeso(r.EsperadoG)));
    TCor cor = CorTexto;
    QString texto;
    // The empty field is tested before the problem, so a dialog just opened shows an instruction
    // in a soft colour instead of an error in red.
    if (EdBalanca->text().trimmed().isEmpty()) {
        texto = QStringLiteral("Ponha a bobina na balança e digite o peso que ela mostra.");
        cor = CorTextoSuave;
    } else if (!problema.Ok()) {
        texto = problema.Mensagem;
        cor = CorPerigo;
    } else if (r.DiferencaG == 0) {
        texto = QStringLiteral("Bate com o estoque: nada a corrigir.");
        cor = CorSucesso;
    } else {
        // With 800 g in stock and a difference of −50 g, the text announces a correction of −50 g
        // and a stock of 750 g. The difference is applied to the material's whole stock, not to
        // the spool's remainder. A loss is shown in the alert colour and a gain in the normal one.
        texto = QStringLiteral("Correção de %1 no estoque (fica %2)")
                    .arg(ComSinal(r.DiferencaG), FormatarPeso(FMaterial.EstoqueG + r.DiferencaG));
        cor = r.DiferencaG < 0 ? CorAlerta : CorTexto;
    }
    // The note is added to both outcomes without a problem, so a spool can be marked as finished
    // even when the stock needs no correction.
    if (problema.Ok() && r.Acabou && !EdBalanca->text().trimmed().isEmpty())
        texto += QStringLiteral("   \u00B7   a bobina fica como acabada");
    LbDiferenca->setText(texto);
    AplicarFonte(LbDiferenca, 10, cor, true);
}

bool TDlgPesarBobina::Validar() {
    const TPesagem p = Pesagem();
    const TProblemaCadastro problema = ValidarPesagem(p, PreverPesagem(*Banco, p));
    // Problems other than the tare point to the scale weight.
    return Exigir(problema.Ok(), problema.Mensagem,
                  problema.Campo == QLatin1String("tara") ? static_cast<QWidget*>(EdTara) : EdBalanca);
}

void TDlgPesarBobina::Salvar() {
    PesarBobina(*Banco, Pesagem());
}
