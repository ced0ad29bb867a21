/*
 * Lets the user create or edit one client in a form built on TDlgCadastro. CarregarRegistro copies
 * the stored record into the fields and Registro does the reverse; the check and the save each
 * work from the TCliente that Registro builds. FId, held by the base, ties the form to its record.
 */
#include "screens/cadastros/dlg_cliente.h"

#include "core/clientes.h"
#include "data/banco.h"
#include "screens/bloco_endereco.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"

#include <QPlainTextEdit>

TDlgCliente::TDlgCliente(QWidget* pai)
    : TDlgCadastro(pai, QStringLiteral("Novo cliente"), QStringLiteral("Editar cliente"),
                   QStringLiteral("Dados de contato e endereço para orçamentos e entregas"), 0xE77B) {
    DefinirTamanho(720, 612);
    EdNome = CriarEdit(FCorpo, 28, 20, 664, QStringLiteral("Nome completo / Razão social *"));
    EdDocumento = CriarEdit(FCorpo, 28, 94, 210, QStringLiteral("CPF / CNPJ"));
    EdTelefone = CriarEdit(FCorpo, 255, 94, 200, QStringLiteral("Telefone / WhatsApp"));
    EdEmail = CriarEdit(FCorpo, 472, 94, 220, QStringLiteral("E-mail"));
    // The six widths fill two rows as wide as the name field: 140 + 390 + 100 and 250 + 290 + 90
    // both make 630, and two gaps of 17 bring each to 664.
    FEndereco =
        std::make_unique<TBlocoEndereco>(FCorpo, 28, 168, std::array<int, 6>{140, 390, 100, 250, 290, 90}, 17,
                                         QStringLiteral("Rua / Logradouro"));
    MmObs = CriarMemo(FCorpo, 28, 316, 664, 110, QStringLiteral("Observações"));
    LigarCampo(QStringLiteral("nome"), EdNome);
    LigarCampo(QStringLiteral("documento"), EdDocumento);
    LigarCampo(QStringLiteral("email"), EdEmail);
}

// Defined here because std::unique_ptr needs the complete TBlocoEndereco to delete it, and the
// header only declares that class.
TDlgCliente::~TDlgCliente() = default;

int TDlgCliente::Executar(int id) {
    return ExecutarCadastro<TDlgCliente>(id);
}

bool TDlgCliente::CarregarRegistro(int id) {
    TCliente c;
    if (!CarregarCliente(*Banco, id, c)) return false;
    EdNome->setText(c.Nome);
    EdDocumento->setText(c.Documento);
    EdTelefone->setText(c.Telefone);
    EdEmail->setText(c.Email);
    FEndereco->Exibir(c.Endereco);
    MmObs->setPlainText(c.Observacao);
    return true;
}

TCliente TDlgCliente::Registro() const {
    TCliente c;
    c.Id = FId;
    c.Nome = EdNome->text();
    c.Documento = EdDocumento->text();
    c.Telefone = EdTelefone->text();
    c.Email = EdEmail->text();
    c.Endereco = FEndereco->Ler();
    c.Observacao = MmObs->toPlainText();
    return c;
}

TProblemaCadastro TDlgCliente::ConferirRegistro() const {
    return ValidarCliente(Registro());
}

// The id is read from c after the save, not from FId, so an id assigned while saving is the one
// returned.
int TDlgCliente::GravarRegistro() {
    TCliente c = Registro();
    SalvarCliente(*Banco, c);
    return c.Id;
}

QString TDlgCliente::NomeDoRegistro() const {
    return EdNome->text();
}
