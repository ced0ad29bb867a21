/*
 * Records a newly bought spool of a material and previews its effect while the user types. The
 * constructor loads the material and the price setting once, and the preview works from that copy.
 * Entrada turns the fields into one record that the preview, the validation and the saving share,
 * so a new field has to be added there to reach them.
 */
#include "screens/estoque/dlg_entrada_filamento.h"

#include "core/estoque.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "ui/card.h"
#include "ui/data_moderna.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

TDlgEntradaFilamento::TDlgEntradaFilamento(int materialId, QWidget* pai) : TDlgBase(pai) {
    CarregarMaterial(*Banco, materialId, FMaterial);
    // Chooses how the price per kg is worked out: true averages the purchase with the stock, false
    // takes the last purchase. The preview names the one in use.
    FMedia = Banco->Config().PrecoMedioEstoque;
    DefinirTamanho(560, 470);
    DefinirCabecalho(QStringLiteral("Entrada de filamento"), FMaterial.Nome, Glifo(0xE710));
    EdGramas = CriarEdit(FCorpo, 28, 20, 160, QStringLiteral("Filamento *"), true, QStringLiteral("g"));
    EdGramas->DefinirCasas(-1);
    EdGramas->setToolTip(QStringLiteral("O peso do filamento, sem o carretel (o que diz a etiqueta)."));
    EdTara = CriarEdit(FCorpo, 204, 20, 150, QStringLiteral("Carretel vazio"), true, QStringLiteral("g"));
    EdTara->DefinirCasas(-1);
    EdTara->setToolTip(QStringLiteral("O peso do carretel sem filamento: a pesagem da bobina o desconta."));
    EdPreco = CriarEdit(FCorpo, 370, 20, 162, QStringLiteral("Preço pago"), true, {}, QStringLiteral("R$"));
    EdPreco->DefinirCasas(2);
    DtCompra = CriarData(FCorpo, 28, 94, 160, QStringLiteral("Data da compra"));
    DtCompra->setDate(Hoje());
    EdFornecedor = CriarEdit(FCorpo, 204, 94, 328, QStringLiteral("Fornecedor"));
    EdLote = CriarEdit(FCorpo, 28, 168, 504, QStringLiteral("Cor / lote"));
    // The material's own colour is a starting text that can be edited for this spool.
    EdLote->setText(FMaterial.Cor);

    TCard* previa = CriarCard(FCorpo, 28, 246, 504, 52);
    previa->DefinirCorFundo(CorPrimariaSuave);
    previa->DefinirCorBorda(CorNenhuma);
    LbPrevia = CriarRotulo(previa, 18, 17, QString(), 9, CorPrimaria, true);

    // Just these two fields change the preview; tare, date, supplier and lot do not enter its
    // text.
    for (TEditModerno* e : {EdGramas, EdPreco})
        connect(e, &QLineEdit::textChanged, this, &TDlgEntradaFilamento::AtualizarPrevia);
    EdGramas->DefinirValor(1000);
    EdTara->DefinirValor(0);
    EdPreco->DefinirValor(0);
    // Fills the label even if setting the starting values above emitted no text change.
    AtualizarPrevia();
}

bool TDlgEntradaFilamento::Executar(int materialId) {
    TDlgEntradaFilamento d(materialId);
    return d.exec() == QDialog::Accepted;
}

TEntradaFilamento TDlgEntradaFilamento::Entrada() const {
    return {FMaterial.Id,     EdGramas->Valor(),    EdPreco->Valor(), EdTara->Valor(),
            DtCompra->date(), EdFornecedor->text(), EdLote->text()};
}

// With 200 g in stock and 1000 g typed, the first part goes from 200 g to 1200 g. A negative
// amount counts as zero here, so the preview does not show the stock falling; Validar still
// receives the number as typed.
void TDlgEntradaFilamento::AtualizarPrevia() {
    const TEntradaFilamento e = Entrada();
    QString texto = QStringLiteral("Estoque: %1 \u2192 %2")
                        .arg(FormatarPeso(FMaterial.EstoqueG),
                             FormatarPeso(FMaterial.EstoqueG + std::max(0.0, e.Gramas)));
    // The price part needs both a weight and a price. With the price left at 0, the preview shows
    // the stock alone.
    if (e.Gramas > 0 && e.Preco > 0) {
        const double kg = PrecoKgDaCompra(FMaterial.EstoqueG, FMaterial.PrecoKg, e.Gramas, e.Preco, FMedia);
        texto += QStringLiteral("   \u00B7   preço do kg: %1 \u2192 %2 (%3)")
                     .arg(FormatarMoeda(FMaterial.PrecoKg), FormatarMoeda(kg),
                          FMedia ? QStringLiteral("média do estoque") : QStringLiteral("última compra"));
    }
    LbPrevia->setText(texto);
}

// The field named by the problem is passed on with the message; anything other than price or tare
// goes to the grams.
bool TDlgEntradaFilamento::Validar() {
    const TProblemaCadastro p = ValidarEntrada(Entrada());
    QWidget* campo = p.Campo == QLatin1String("preco")  ? static_cast<QWidget*>(EdPreco)
                     : p.Campo == QLatin1String("tara") ? static_cast<QWidget*>(EdTara)
                                                        : static_cast<QWidget*>(EdGramas);
    return Exigir(p.Ok(), p.Mensagem, campo);
}

void TDlgEntradaFilamento::Salvar() {
    RegistrarEntrada(*Banco, Entrada());
}
