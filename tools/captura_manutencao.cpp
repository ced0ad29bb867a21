/*
 * Opens one of the maintenance, failure or results dialogs and saves its picture. The key's first
 * word decides both the dialog and the kind of record its id refers to: an order, a task or a
 * printer. That record is looked up before the dialog is built, and a failed lookup returns 2.
 */
#include "tools/captura_manutencao.h"

#include "core/catalogo.h"
#include "core/documento.h"
#include "core/manutencao.h"
#include "data/banco.h"
#include "screens/documentos/dlg_falha.h"
#include "screens/documentos/dlg_resultados.h"
#include "screens/manutencao/dlg_ajuste_horas.h"
#include "screens/manutencao/dlg_manutencao.h"
#include "screens/manutencao/dlg_manutencao_feita.h"
#include "screens/manutencao/dlg_tarefa.h"
#include "tools/captura_dialogo.h"

#include <QApplication>
#include <QTextStream>

#include <memory>

namespace {

const QStringList& Tipos() {
    static const QStringList t = {QStringLiteral("manutencao"), QStringLiteral("horas"),
                                  QStringLiteral("tarefa"), QStringLiteral("feito"), QStringLiteral("falha")};
    return t;
}

int Desconhecido(const QString& oque, const QString& id) {
    QTextStream(stderr) << QStringLiteral("Não existe %1 com o id %2.").arg(oque, id) << Qt::endl;
    return 2;
}

} // namespace

// "resultados" stands alone because it takes no id; the other words need exactly one colon.
bool EhChaveManutencao(const QString& chave) {
    if (chave == QLatin1String("resultados")) return true;
    return Tipos().contains(chave.section(QLatin1Char(':'), 0, 0)) && chave.count(QLatin1Char(':')) == 1;
}

int CapturarManutencao(TFrmPrincipal&, const QString& chave, const QString& arquivo) {
    const QString tipo = chave.section(QLatin1Char(':'), 0, 0);
    const QString texto = chave.section(QLatin1Char(':'), 1);
    // Text that is not a number becomes 0, and the lookup is then made with id 0. The message
    // still quotes the text as it was given.
    const int id = texto.toInt();
    std::unique_ptr<TDlgBase> dlg;
    // Both structures only receive what the existence checks load; the dialogs are given the id
    // alone.
    TImpressoraInfo imp;
    TTarefaManutencao tarefa;
    if (tipo == QLatin1String("resultados")) {
        dlg = std::make_unique<TDlgResultados>();
    } else if (tipo == QLatin1String("falha")) {
        // A document of another type is refused just like an id that does not exist.
        if (TipoDoDocumento(*Banco, id) != TipoPedido) return Desconhecido(QStringLiteral("pedido"), texto);
        dlg = std::make_unique<TDlgFalha>(id);
    } else if (tipo == QLatin1String("feito")) {
        if (!CarregarTarefa(*Banco, id, tarefa)) return Desconhecido(QStringLiteral("tarefa"), texto);
        dlg = std::make_unique<TDlgManutencaoFeita>(id);
    } else {
        // The three words left all carry a printer id, even "tarefa", which opens a new task for
        // that printer.
        if (!CarregarImpressora(*Banco, id, imp)) return Desconhecido(QStringLiteral("impressora"), texto);
        if (tipo == QLatin1String("manutencao"))
            dlg = std::make_unique<TDlgManutencao>(id);
        else if (tipo == QLatin1String("horas"))
            dlg = std::make_unique<TDlgAjusteHoras>(id);
        else
            dlg = std::make_unique<TDlgTarefa>(id, 0);
    }
    // Sem modal: a captura não tem ninguém para fechar o diálogo.
    dlg->setModal(false);
    dlg->show();
    QApplication::processEvents();
    return GravarCaptura(dlg.get(), arquivo);
}
