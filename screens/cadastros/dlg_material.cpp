/*
 * Edits one material and also runs the stock operations on it. Typed data follows the usual path:
 * load into the fields, then Registro for the check and the save. Stock is only displayed here;
 * the entry, weighing and adjustment buttons go through Agir, which first makes sure the material
 * has an id, runs the other dialog, and then reads price and stock back from the database. FMexeu
 * remembers that such an operation took effect, so Executar can report it even if the form is
 * cancelled.
 */
#include "screens/cadastros/dlg_material.h"

#include "core/catalogo.h"
#include "core/estoque.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "screens/estoque/dlg_ajuste_estoque.h"
#include "screens/estoque/dlg_entrada_filamento.h"
#include "screens/estoque/dlg_extrato_estoque.h"
#include "screens/estoque/dlg_pesar_bobina.h"
#include "screens/estoque/pintura_estoque.h"
#include "ui/botao.h"
#include "ui/card.h"
#include "ui/check_moderno.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

namespace {

constexpr char16_t kGlifo = 0xE790;

} // namespace

// The price per kg is divided by 1000 for one gram and by 10 for 100 g: 89.90 gives 0.0899 and
// 8.99. The gram cost is formatted with four decimals because two would lose most of such a small
// amount.
QString TextoCustoGrama(double precoKg) {
    return QStringLiteral("Custo por grama: %1   \u00B7   Peça de 100 g: %2")
        .arg(QStringLiteral("R$ ") + FormatarMascara(precoKg / 1000, 4, 4, false),
             FormatarMoeda(precoKg / 10));
}

TDlgMaterial::TDlgMaterial(QWidget* pai)
    : TDlgCadastro(pai, QStringLiteral("Novo material"), QStringLiteral("Editar material"),
                   QStringLiteral("Filamento ou resina usado na produção"), kGlifo) {
    DefinirTamanho(620, 620);
    EdNome = CriarEdit(FCorpo, 28, 20, 564, QStringLiteral("Nome *  (ex.: PLA Preto Fosco)"));
    CbTipo = CriarCombo(FCorpo, 28, 94, 170, QStringLiteral("Tipo"));
    // All types get the id 0, so the text is what tells them apart: CarregarRegistro selects by
    // text and Registro reads currentText().
    for (const QString& t : TiposMaterial())
        CbTipo->AdicionarId(t, 0);
    EdMarca = CriarEdit(FCorpo, 215, 94, 180, QStringLiteral("Marca"));
    EdCor = CriarEdit(FCorpo, 412, 94, 180, QStringLiteral("Cor"));
    EdPreco = CriarEdit(FCorpo, 28, 168, 180, QStringLiteral("Preço pago por kg *"), true, {},
                        QStringLiteral("R$"));
    EdPreco->DefinirCasas(2);
    EdMinimo = CriarEdit(FCorpo, 225, 168, 170, QStringLiteral("Estoque mínimo"), true, QStringLiteral("g"));
    EdMinimo->DefinirCasas(0);
    EdMinimo->setToolTip(
        QStringLiteral("Abaixo dele, o painel mostra o material em \"Filamento acabando\"."));
    CkAtivo = CriarCheck(FCorpo, 412, 200, 180, QStringLiteral("Material ativo"));
    CkAtivo->setChecked(true);

    TCard* previa = CriarCard(FCorpo, 28, 246, 564, 52);
    previa->DefinirCorFundo(CorPrimariaSuave);
    previa->DefinirCorBorda(CorNenhuma);
    LbCustoGrama = CriarRotulo(previa, 18, 15, QString(), 10, CorPrimaria, true);

    // O estoque: o número do livro e as ações que lançam nele.
    TCard* estoque = CriarCard(FCorpo, 28, 314, 564, 128);
    estoque->DefinirCorFundo(CorCabecalho);
    CriarRotulo(estoque, 18, 14, QStringLiteral("ESTOQUE"), 8, CorTextoSuave, true);
    LbEstoque = CriarRotulo(estoque, 18, 32, QString(), 16, CorTexto, true);
    LbDetalheEstoque = CriarRotulo(estoque, 170, 42, QString(), 9, CorTextoSuave, false);
    // Places a button on the card's row at y 74, keeping the width CriarBotao gave it and scaling
    // the other measures. An x of 0 is provisional; the loop below sets the final position.
    const auto botao = [estoque](const QString& texto, char16_t glifo, TEstiloBotao estilo, int x,
                                 std::function<void()> acao) {
        TBotao* b = CriarBotao(estoque, texto, Glifo(glifo), estilo, std::move(acao));
        b->setGeometry(EscalaDpi(x), EscalaDpi(74), b->width(), EscalaDpi(36));
        return b;
    };
    BtEntrada = botao(QStringLiteral("Entrada de filamento"), 0xE710, TEstiloBotao::ebSuave, 18,
                      [this] { AcaoEntrada(); });
    BtPesar =
        botao(QStringLiteral("Pesar bobina"), 0xE9D9, TEstiloBotao::ebSecundario, 0, [this] { AcaoPesar(); });
    BtAjustar =
        botao(QStringLiteral("Ajustar"), 0xE70F, TEstiloBotao::ebSecundario, 0, [this] { AcaoAjustar(); });
    BtExtrato =
        botao(QStringLiteral("Extrato"), 0xE8FD, TEstiloBotao::ebFantasma, 0, [this] { AcaoExtrato(); });
    // Lado a lado, com 8 entre eles.
    for (TBotao* b : {BtPesar, BtAjustar, BtExtrato})
        b->move(b == BtPesar     ? BtEntrada->geometry().right() + 1 + EscalaDpi(8)
                : b == BtAjustar ? BtPesar->geometry().right() + 1 + EscalaDpi(8)
                                 : BtAjustar->geometry().right() + 1 + EscalaDpi(8),
                b->y());

    // Connected before any record is loaded, so a price that changes the text on loading also
    // updates the cost per gram. The call that follows covers the initial state.
    connect(EdPreco, &QLineEdit::textChanged, this, &TDlgMaterial::AtualizarPrevia);
    AtualizarPrevia();
    LigarCampo(QStringLiteral("nome"), EdNome);
    LigarCampo(QStringLiteral("preco_kg"), EdPreco);
    LigarCampo(QStringLiteral("estoque_minimo_g"), EdMinimo);
}

// Preparar must run before exec, as it fills the form. The result is the id if the dialog was
// accepted or if an action took effect: open material 12, register an entry, then cancel, and ok
// is false but FMexeu is true, so 12 comes back.
int TDlgMaterial::Executar(int id) {
    TDlgMaterial d;
    d.Preparar(id);
    const bool ok = d.exec() == QDialog::Accepted;
    return ok || d.FMexeu ? d.Id() : 0;
}

void TDlgMaterial::PrepararNovo() {
    CbTipo->setCurrentIndex(0);
}

bool TDlgMaterial::CarregarRegistro(int id) {
    TMaterialInfo m;
    if (!CarregarMaterial(*Banco, id, m)) return false;
    EdNome->setText(m.Nome);
    CbTipo->SelecionarTexto(m.Tipo);
    EdMarca->setText(m.Marca);
    EdCor->setText(m.Cor);
    EdPreco->DefinirValor(m.PrecoKg);
    EdMinimo->DefinirValor(m.EstoqueMinimoG);
    CkAtivo->setChecked(m.Ativo);
    return true;
}

// Fills the stock card once the form is prepared, because AtualizarEstoque depends on FId to know
// which material to read.
void TDlgMaterial::AoPreparar() {
    AtualizarEstoque();
}

void TDlgMaterial::AtualizarPrevia() {
    LbCustoGrama->setText(TextoCustoGrama(EdPreco->Valor()));
}

// Reads the material again from the database instead of using the form, so the figures shown are
// the stored ones. With no id, or with a record that can't be read, it shows zero and disables the
// statement button.
void TDlgMaterial::AtualizarEstoque() {
    TMaterialInfo m;
    if (FId <= 0 || !CarregarMaterial(*Banco, FId, m)) {
        LbEstoque->setText(FormatarPeso(0));
        LbDetalheEstoque->setText(
            QStringLiteral("Material novo: a primeira entrada de filamento grava o cadastro."));
        BtExtrato->setEnabled(false);
        return;
    }
    // The list passed in holds just this material, and front() relies on getting its entry back;
    // on an empty vector it would be undefined.
    const TEstoqueMaterial e = SituacaoDoEstoque(*Banco, {m}, Hoje()).front();
    LbEstoque->setText(FormatarPeso(m.EstoqueG));
    // The || is evaluated before the ?:, so a negative stock or one that is running out takes the
    // stock colour, and the rest use the normal text colour.
    AplicarFonte(LbEstoque, 16, m.EstoqueG < 0 || e.Acabando() ? CorDoEstoque(e) : CorTexto, true);
    QStringList partes;
    // Reservations and spools appear only when above zero, and coverage only when it isn't
    // negative. The 30-day usage is always listed, so the joined text is never empty.
    if (e.Reservado > 0) partes << QStringLiteral("%1 reservado").arg(FormatarPeso(e.Reservado));
    partes << QStringLiteral("%1 nos últimos 30 dias").arg(FormatarPeso(e.Uso30Dias));
    if (e.DiasDeCobertura() >= 0) partes << QStringLiteral("dá para ") + TextoCobertura(e.DiasDeCobertura());
    const size_t bobinas = BobinasEmUso(*Banco, m.Id).size();
    if (bobinas > 0) partes << QStringLiteral("%1 bobina(s) em uso").arg(bobinas);
    LbDetalheEstoque->setText(partes.join(QStringLiteral("  \u00B7  ")));
    BtExtrato->setEnabled(true);
}

// Takes a plain function pointer, which is why the dialogs' static Executar functions can be
// passed directly. A failed save or an action that returns false stops here, before FMexeu is set
// or anything is refreshed.
bool TDlgMaterial::Agir(bool (*acao)(int materialId)) {
    if (FId <= 0 && !GravarSemFechar()) return false;
    if (!acao(FId)) return false;
    FMexeu = true;
    // A compra pode ter mudado o preço do kg: o campo mostra o que ficou gravado.
    EdPreco->DefinirValor(PrecoKgDoMaterial(*Banco, FId));
    AtualizarEstoque();
    return true;
}

bool TDlgMaterial::AcaoEntrada() {
    return Agir(&TDlgEntradaFilamento::Executar);
}

bool TDlgMaterial::AcaoPesar() {
    return Agir(&TDlgPesarBobina::Executar);
}

bool TDlgMaterial::AcaoAjustar() {
    return Agir(&TDlgAjusteEstoque::Executar);
}

// Does not go through Agir: there is no save beforehand and no refresh afterwards. The FId test
// also covers direct calls, since the disabled button only stops clicks.
void TDlgMaterial::AcaoExtrato() {
    if (FId > 0) TDlgExtratoEstoque::Executar(FId);
}

// EstoqueG is not filled in, because the form doesn't edit the stock.
TMaterialInfo TDlgMaterial::Registro() const {
    TMaterialInfo m;
    m.Id = FId;
    m.Nome = EdNome->text();
    m.Tipo = CbTipo->currentText();
    m.Marca = EdMarca->text();
    m.Cor = EdCor->text();
    m.PrecoKg = EdPreco->Valor();
    m.EstoqueMinimoG = EdMinimo->Valor();
    m.Ativo = CkAtivo->isChecked();
    return m;
}

TProblemaCadastro TDlgMaterial::ConferirRegistro() const {
    return ValidarMaterial(Registro());
}

// Agir needs a valid id after saving a new material, so the id is taken from m once SalvarMaterial
// has run.
int TDlgMaterial::GravarRegistro() {
    TMaterialInfo m = Registro();
    SalvarMaterial(*Banco, m);
    return m.Id;
}

QString TDlgMaterial::NomeDoRegistro() const {
    return EdNome->text();
}
