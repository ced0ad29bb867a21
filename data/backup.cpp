#include "data/backup.h"

#include "data/banco.h"
#include "platform/ao_sair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace {

QString MotivoBackup(const EBanco& e) {
    switch (e.Codigo()) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return QStringLiteral("Não há espaço livre no disco de destino, ou a gravação falhou.");
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("A pasta de destino não permite gravação.");
    default:
        return e.Mensagem();
    }
}

} // namespace

void FazerBackup(const QString& destino) {
    const QFileInfo info(destino);
    const QString pasta = info.absolutePath();
    const QString falha =
        QStringLiteral("Não foi possível gravar o backup em %1.").arg(QDir::toNativeSeparators(destino));
    const QString intacto = QStringLiteral("\nO backup anterior, se havia, não foi alterado.");
    if (!QDir().mkpath(pasta))
        throw EBanco(falha + QStringLiteral("\n\nA pasta de destino não pôde ser criada.") + intacto);
    // Nome único ao lado do destino: a troca de nome fica no mesmo disco e não pega uma sobra antiga.
    const QString temporario = pasta + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
                               QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    TAoSair limpar([&temporario] { QFile::remove(temporario); });
    try {
        Banco->Exec(QStringLiteral("VACUUM INTO :arquivo"), {QDir::toNativeSeparators(temporario)});
    } catch (const EBanco& e) {
        throw EBanco(falha + QStringLiteral("\n\n") + MotivoBackup(e) + intacto, e.Codigo());
    }
    // QFile::rename não substitui um arquivo existente; o rename do sistema troca de uma vez.
    std::error_code erro;
    std::filesystem::rename(std::filesystem::path(temporario.toStdU16String()),
                            std::filesystem::path(info.absoluteFilePath().toStdU16String()), erro);
    if (erro)
        throw EBanco(falha + QStringLiteral("\n\nA cópia nova não pôde tomar o lugar da anterior.") +
                     intacto);
    limpar.Cancelar();
}
