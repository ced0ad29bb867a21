/*
 * Runs the common load, check and save steps of record dialogs, while derived classes supply the
 * fields and the storage. Preparar comes before showing the dialog and sets FId, which is 0 for a
 * new record.
 */
#include "screens/cadastros/dlg_cadastro.h"

#include "platform/sistema.h"
#include "ui/icones.h"

#include <QLineEdit>

TDlgCadastro::TDlgCadastro(QWidget* pai, const QString& tituloNovo, const QString& tituloEdicao,
                           const QString& subtitulo, char16_t glifo)
    : TDlgBase(pai), FTituloEdicao(tituloEdicao), FGlifo(glifo) {
    DefinirCabecalho(tituloNovo, subtitulo, Glifo(glifo));
}

void TDlgCadastro::Preparar(int id) {
    FId = id > 0 ? id : 0;
    if (FId == 0) {
        PrepararNovo();
    } else if (CarregarRegistro(FId)) {
        // Texto longo carregado mostra o começo, não o fim.
        for (QLineEdit* e : findChildren<QLineEdit*>())
            e->setCursorPosition(0);
        DefinirCabecalho(FTituloEdicao, NomeDoRegistro(), Glifo(FGlifo));
    }
    AoPreparar();
}

void TDlgCadastro::LigarCampo(const QString& coluna, QWidget* campo) {
    FCampos.insert(coluna, campo);
}

bool TDlgCadastro::Validar() {
    const TProblemaCadastro p = ConferirRegistro();
    // A column not registered with LigarCampo yields a null field here.
    return Exigir(p.Ok(), p.Mensagem, FCampos.value(p.Campo));
}

void TDlgCadastro::Salvar() {
    // Keeps the returned id, so after GravarSemFechar a new record has its id in FId for the next
    // save.
    FId = GravarRegistro();
}

bool TDlgCadastro::GravarSemFechar() {
    if (!Validar()) return false;
    try {
        Salvar();
    } catch (...) {
        MostrarErro(TextoFalhaSalvar(MensagemDaExcecao()));
        return false;
    }
    DefinirCabecalho(FTituloEdicao, NomeDoRegistro(), Glifo(FGlifo));
    return true;
}
