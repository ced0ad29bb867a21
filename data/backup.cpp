#include "data/backup.h"

#include "data/banco.h"
#include "data/conversao.h"
#include "platform/ao_sair.h"
#include "platform/pastas.h"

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

// O caminho com as ligações simbólicas resolvidas, também para um arquivo que ainda não existe.
QString CaminhoReal(const QString& arquivo) {
    const QFileInfo info(arquivo);
    if (info.exists()) return info.canonicalFilePath();
    const QString pasta = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (pasta.isEmpty() ? info.absolutePath() : pasta) + QLatin1Char('/') + info.fileName();
}

// O backup por cima do próprio banco (ou do seu diário) trocaria o arquivo aberto: as gravações
// seguintes iriam para o arquivo antigo, já sem nome, e se perderiam.
bool EhOBancoAberto(TBanco& aberto, const QString& destino) {
    const QString alvo = CaminhoReal(destino);
    const QString banco = CaminhoReal(aberto.Caminho());
    for (const QString& sufixo :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        if (alvo == banco + sufixo) return true;
    return false;
}

} // namespace

void FazerBackup(TBanco& banco, const QString& destino) {
    const QFileInfo info(destino);
    const QString pasta = info.absolutePath();
    const QString falha =
        QStringLiteral("Não foi possível gravar o backup em %1.").arg(QDir::toNativeSeparators(destino));
    const QString intacto = QStringLiteral("\nO backup anterior, se havia, não foi alterado.");
    if (EhOBancoAberto(banco, destino))
        throw EBanco(falha +
                     QStringLiteral("\n\nEsse é o próprio banco de dados em uso: escolha outro arquivo."));
    if (!QDir().mkpath(pasta))
        throw EBanco(falha + QStringLiteral("\n\nA pasta de destino não pôde ser criada.") + intacto);
    // Nome único ao lado do destino: a troca de nome fica no mesmo disco e não pega uma sobra antiga.
    const QString temporario = pasta + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
                               QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    TAoSair limpar([&temporario] { QFile::remove(temporario); });
    // O cache grande do programa faz o VACUUM INTO segurar a cópia inteira na memória antes de gravar
    // (duas vezes mais lento); durante a cópia vale o tamanho padrão do SQLite, e depois o de antes.
    const int64_t cache = ValorParaInteiro(banco.Escalar(QStringLiteral("PRAGMA cache_size")));
    banco.Abrir(QStringLiteral("PRAGMA cache_size=-2000"));
    TAoSair voltarCache([&banco, cache] {
        try {
            banco.Abrir(QStringLiteral("PRAGMA cache_size=%1").arg(cache));
        } catch (...) {
        }
    });
    // A cópia leva o token e os clientes: nasce só do dono (o VACUUM INTO aceita um arquivo vazio).
    CriarArquivoPrivado(temporario);
    try {
        banco.Exec(QStringLiteral("VACUUM INTO :arquivo"), {QDir::toNativeSeparators(temporario)});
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
