/*
 * Builds the form that records a failed print of an order item and shows its cost while the user
 * types. The constructor loads the document into FDoc, and the item lookup and the preview work on
 * that copy. A new item runs AoMudarItem, which refills grams and hours and then calls
 * AtualizarPrevia; typing in those two fields goes straight to AtualizarPrevia. Validar and Salvar
 * both take their data from Falha(), so the record that is checked is built the same way as the
 * one that is stored.
 */
#include "screens/documentos/dlg_falha.h"

#include "core/catalogo.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/card.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

TDlgFalha::TDlgFalha(int documentoId, int itemId, QWidget* pai) : TDlgBase(pai) {
    FDoc = CarregarDocumento(*Banco, documentoId);
    DefinirTamanho(620, 500);
    DefinirCabecalho(
        QStringLiteral("Registrar falha"),
        QStringLiteral("Pedido %1  \u00B7  o que se perdeu entra no custo real").arg(CodigoDocumento(FDoc)),
        Glifo(0xE7BA));
    CbItem = CriarCombo(FCorpo, 28, 20, 564, QStringLiteral("Item que falhou *"));
    for (const TItemDoc& i : FDoc.Itens)
        CbItem->AdicionarId(i.Descricao, i.Id);
    // A positive itemId wins; otherwise the first item is taken, and 0 stands for a document
    // without items, because front() must not be called on an empty list.
    CbItem->SelecionarId(itemId > 0 ? itemId : (FDoc.Itens.empty() ? 0 : FDoc.Itens.front().Id));
    EdGramas = CriarEdit(FCorpo, 28, 94, 170, QStringLiteral("Filamento perdido"), true, QStringLiteral("g"));
    EdGramas->DefinirCasas(-1);
    EdHoras = CriarEdit(FCorpo, 214, 94, 150, QStringLiteral("Horas perdidas"), true, QStringLiteral("h"));
    EdHoras->DefinirCasas(-1);
    CbMotivo = CriarCombo(FCorpo, 380, 94, 212, QStringLiteral("Motivo"));
    // The reasons have no ids of their own, so they share id 0 and Falha() reads the choice by its
    // text.
    for (const QString& m : MotivosDeFalha())
        CbMotivo->AdicionarId(m, 0);
    CbMotivo->setCurrentIndex(0);
    EdDetalhe = CriarEdit(FCorpo, 28, 168, 564, QStringLiteral("O que houve"));
    EdDetalhe->setPlaceholderText(QStringLiteral("Opcional: a placa, a camada, o que mudar da próxima vez"));

    TCard* previa = CriarCard(FCorpo, 28, 246, 564, 84);
    previa->DefinirCorFundo(CorPerigoSuave);
    previa->DefinirCorBorda(CorNenhuma);
    LbCusto = CriarRotulo(previa, 18, 12, QString(), 11, CorPerigo, true);
    // Duas linhas: com nomes longos de material e de impressora, a segunda parte desce em vez de sumir.
    LbEfeitos = CriarNota(previa, 18, 40, 528, 36, QString(), CorTextoSuave);

    // Connected only after the combos are filled, so filling them does not run the slots; the
    // direct call to AoMudarItem below does the first load.
    connect(CbItem, &QComboBox::currentIndexChanged, this, &TDlgFalha::AoMudarItem);
    for (TEditModerno* e : {EdGramas, EdHoras})
        connect(e, &QLineEdit::textChanged, this, &TDlgFalha::AtualizarPrevia);
    AoMudarItem();
}

bool TDlgFalha::Executar(int documentoId, int itemId) {
    TDlgFalha d(documentoId, itemId);
    return d.exec() == QDialog::Accepted;
}

// The pointer refers into FDoc.Itens, so it holds only while that list is unchanged. It is null
// when no item has the selected id.
const TItemDoc* TDlgFalha::ItemEscolhido() const {
    for (const TItemDoc& i : FDoc.Itens)
        if (i.Id == CbItem->IdSelecionado()) return &i;
    return nullptr;
}

void TDlgFalha::AoMudarItem() {
    // De começo, uma peça inteira perdida.
    const TItemDoc* i = ItemEscolhido();
    // O nome da impressora do item, lido uma vez: a prévia o repete a cada tecla.
    TImpressoraInfo impressora;
    // The name must be in place before the fields change, since their textChanged already draws
    // the preview with it. It stays empty without a printer or when loading fails, and the preview
    // then leaves out the hours line.
    FImpressora = i && i->ImpressoraId > 0 && CarregarImpressora(*Banco, i->ImpressoraId, impressora)
                      ? impressora.Nome
                      : QString();
    EdGramas->DefinirValor(i ? i->P.PesoG : 0);
    EdHoras->DefinirValor(i ? i->P.TempoH : 0);
    // Needed even though the fields signal changes: QLineEdit emits textChanged only when the text
    // differs, so two items with equal grams and hours would leave the old preview standing.
    AtualizarPrevia();
}

void TDlgFalha::AtualizarPrevia() {
    const TItemDoc* i = ItemEscolhido();
    if (!i) {
        LbCusto->setText(QString());
        LbEfeitos->setText(QString());
        return;
    }
    // Negative input counts as zero in the preview: -5 g is costed as 0 g and adds no material
    // part.
    const double g = std::max(0.0, EdGramas->Valor());
    const double h = std::max(0.0, EdHoras->Valor());
    const TCustoFalha c = CustoDaFalha(*i, g, h);
    LbCusto->setText(QStringLiteral("Custo da falha: %1").arg(FormatarMoeda(c.Total())));
    QStringList efeitos = {
        QStringLiteral("material %1, energia %2, máquina %3")
            .arg(FormatarMoeda(c.Material), FormatarMoeda(c.Energia), FormatarMoeda(c.Maquina))};
    if (g > 0 && i->MaterialId > 0)
        efeitos << QStringLiteral("%1 \u2212%2").arg(i->MaterialNome, FormatarPeso(g));
    if (h > 0 && !FImpressora.isEmpty())
        efeitos << QStringLiteral("%1 +%2").arg(FImpressora, FormatarHoras(h));
    // Cada parte numa linha só: a quebra fica entre elas.
    for (QString& e : efeitos)
        e.replace(QLatin1Char(' '), QChar(0x00A0));
    LbEfeitos->setText(efeitos.join(QStringLiteral("  \u00B7  ")));
}

TFalha TDlgFalha::Falha() const {
    return {FDoc.Id,          CbItem->IdSelecionado(), EdGramas->Valor(),
            EdHoras->Valor(), CbMotivo->currentText(), EdDetalhe->text()};
}

bool TDlgFalha::Validar() {
    const TProblemaCadastro p = ConferirFalha(*Banco, Falha());
    // A problem naming neither "horas" nor "item" points to the grams field. The casts give the
    // branches one common pointer type, which the conditional operator needs.
    QWidget* campo = p.Campo == QLatin1String("horas")  ? static_cast<QWidget*>(EdHoras)
                     : p.Campo == QLatin1String("item") ? static_cast<QWidget*>(CbItem)
                                                        : static_cast<QWidget*>(EdGramas);
    return Exigir(p.Ok(), p.Mensagem, campo);
}

void TDlgFalha::Salvar() {
    RegistrarFalha(*Banco, Falha());
}
