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
    TBanco& banco = ctx.BancoComoEsta();
    const QString destino = QFileInfo(arquivo).absoluteFilePath();
    FazerBackup(banco, destino);
    ctx.Out << QDir::toNativeSeparators(destino) << Qt::endl;
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli backup ARQUIVO

Grava uma cópia completa do banco em ARQUIVO e mostra o caminho. É o mesmo backup do botão "Fazer
backup agora" das configurações: a cópia é escrita num arquivo novo na mesma pasta e só então toma
o lugar de ARQUIVO, de uma vez; se algo falhar, o arquivo que já existia fica como estava.
O próprio banco em uso não pode ser o destino. Uma falha sai com código 1 e o motivo. Não tem opções.
)";

const TRegistroComando registro("backup",
                                "backup ARQUIVO: grava uma cópia do banco (o anterior só é trocado "
                                "quando a cópia nova está completa)",
                                kAjuda, ComandoBackup);

} // namespace
