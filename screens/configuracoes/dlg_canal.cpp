/*
 * Fills the shared record dialog with the fields of a sales channel. Loading copies a stored
 * channel into the controls, while checking and saving both rebuild the record from those same
 * controls, so what is validated is also what gets written.
 */
#include "screens/configuracoes/dlg_canal.h"

#include "core/canais.h"
#include "data/banco.h"
#include "ui/check_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"

#include <QPlainTextEdit>

TDlgCanal::TDlgCanal(QWidget* pai)
    : TDlgCadastro(pai, QStringLiteral("Novo canal de venda"), QStringLiteral("Editar canal de venda"),
                   QStringLiteral("Um marketplace ou outro lugar onde a loja vende"), 0xE719) {
    DefinirTamanho(620, 400);
    EdNome = CriarEdit(FCorpo, 28, 20, 400, QStringLiteral("Nome do canal *"));
    CkAtivo = CriarCheck(FCorpo, 448, 52, 150, QStringLiteral("Canal ativo"));
    CkAtivo->setChecked(true);
    MmObs = CriarMemo(FCorpo, 28, 100, 564, 150,
                      QStringLiteral("Observação (aparece com as tarifas: categoria, plano, onde conferir)"));
    LigarCampo(QStringLiteral("nome"), EdNome);
    LigarCampo(QStringLiteral("ativo"), CkAtivo);
}

int TDlgCanal::Executar(int id) {
    return ExecutarCadastro<TDlgCanal>(id);
}

bool TDlgCanal::CarregarRegistro(int id) {
    TCanal c;
    // When the channel can't be loaded, the method leaves before any control is changed.
    if (!CarregarCanal(*Banco, id, c)) return false;
    EdNome->setText(c.Nome);
    CkAtivo->setChecked(c.Ativo);
    MmObs->setPlainText(c.Observacao);
    return true;
}

TCanal TDlgCanal::Registro() const {
    return {FId, EdNome->text(), CkAtivo->isChecked(), MmObs->toPlainText()};
}

TProblemaCadastro TDlgCanal::ConferirRegistro() const {
    return ValidarCanal(*Banco, Registro());
}

int TDlgCanal::GravarRegistro() {
    // A named copy and not a temporary, because the returned id is read from it after SalvarCanal
    // has received it.
    TCanal c = Registro();
    SalvarCanal(*Banco, c);
    return c.Id;
}

QString TDlgCanal::NomeDoRegistro() const {
    return EdNome->text();
}
