#include "cli/comandos.h"
#include "data/backup.h"

#include <QDir>
#include <QFileInfo>

namespace {

// O mesmo backup do botão "Fazer backup agora": cópia num temporário ao lado, trocada de uma vez.
int ComandoBackup(TContextoCli& ctx) {
    const QString arquivo = ctx.Args.Posicional(QStringLiteral("o arquivo do backup"));
    ctx.Args.Terminar();
    ctx.Banco();
    const QString destino = QFileInfo(arquivo).absoluteFilePath();
    FazerBackup(destino);
    ctx.Out << QDir::toNativeSeparators(destino) << Qt::endl;
    return 0;
}

const TRegistroComando registro("backup",
                                "backup ARQUIVO: grava uma cópia do banco (o anterior só é trocado "
                                "quando a cópia nova está completa)",
                                ComandoBackup);

} // namespace
