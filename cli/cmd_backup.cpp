#include "cli/comandos.h"
#include "data/backup.h"

#include <QDir>
#include <QFileInfo>

namespace {

// O mesmo backup do botão "Fazer backup agora": cópia num temporário ao lado, trocada de uma vez.
int ComandoBackup(TContextoCli& ctx) {
    const QString arquivo = ctx.Args.Posicional(QStringLiteral("o arquivo do backup"));
    ctx.Args.Terminar();
    // O arquivo como está: nem a verificação da partida (o VACUUM INTO já lê todas as linhas) nem
    // migração, e um banco que não existe não é criado só para ser copiado.
    ctx.BancoComoEsta();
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
