/*
 * Opens one of four stock dialogs for a material and saves its picture. The word before the colon
 * picks the dialog and the rest is the material id, which is checked in the database before a
 * dialog is built. An id that fails gives 2; otherwise the result is that of GravarCaptura.
 */
#include "tools/captura_estoque.h"

#include "core/catalogo.h"
#include "data/banco.h"
#include "screens/estoque/dlg_ajuste_estoque.h"
#include "screens/estoque/dlg_entrada_filamento.h"
#include "screens/estoque/dlg_extrato_estoque.h"
#include "screens/estoque/dlg_pesar_bobina.h"
#include "tools/captura_dialogo.h"

#include <QApplication>
#include <QTextStream>

#include <memory>

namespace {

// CapturarEstoque picks the dialog by index in this list, and index 3 is its final else, so order
// here and branches there change together.
const QStringList& Tipos() {
    static const QStringList t = {QStringLiteral("entrada"), QStringLiteral("pesagem"),
                                  QStringLiteral("ajuste"), QStringLiteral("extrato")};
    return t;
}

} // namespace

bool EhChaveEstoque(const QString& chave) {
    return Tipos().contains(chave.section(QLatin1Char(':'), 0, 0)) && chave.count(QLatin1Char(':')) == 1;
}

int CapturarEstoque(TFrmPrincipal&, const QString& chave, const QString& arquivo) {
    const QString tipo = chave.section(QLatin1Char(':'), 0, 0);
    bool ok = false;
    const int id = chave.section(QLatin1Char(':'), 1).toInt(&ok);
    // "entrada:" and "entrada:abc" stop here too, since toInt leaves ok false.
    if (!ok || !MaterialExiste(*Banco, id)) {
        QTextStream(stderr)
            << QStringLiteral("Não existe material com o id %1.").arg(chave.section(QLatin1Char(':'), 1))
            << Qt::endl;
        return 2;
    }
    std::unique_ptr<TDlgBase> dlg;
    if (tipo == Tipos()[0])
        dlg = std::make_unique<TDlgEntradaFilamento>(id);
    else if (tipo == Tipos()[1])
        dlg = std::make_unique<TDlgPesarBobina>(id);
    else if (tipo == Tipos()[2])
        dlg = std::make_unique<TDlgAjusteEstoque>(id);
    else
        dlg = std::make_unique<TDlgExtratoEstoque>(id);
    // Sem modal: a captura não tem ninguém para fechar o diálogo.
    dlg->setModal(false);
    dlg->show();
    // Lets the pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    return GravarCaptura(dlg.get(), arquivo);
}
