#include "atualizador/pacote_deb.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kNomePacote = QStringLiteral("filavanto");

struct TDpkgDeb {
    bool Ok = false;
    QString Saida;
    QString Erro;
};

// O dpkg-deb do sistema; a saída de --contents, que pode ser grande, só importa pelo código.
TDpkgDeb DpkgDeb(const QStringList& argumentos, bool guardarSaida) {
    QProcess p;
    if (!guardarSaida) p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("dpkg-deb"), argumentos);
    if (!p.waitForStarted()) return {false, QString(), QStringLiteral("dpkg-deb não encontrado")};
    p.waitForFinished(-1);
    TDpkgDeb r;
    r.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (guardarSaida) r.Saida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.Erro = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

} // namespace

QString ConferirPacoteDeb(const QString& arquivo) {
    const QFileInfo info(arquivo);
    if (info.isSymLink()) return QStringLiteral("É um atalho, não o arquivo baixado.");
    if (!info.isFile()) return QStringLiteral("O arquivo não existe.");
    if (!info.fileName().endsWith(QLatin1String(".deb")))
        return QStringLiteral("O nome não termina em .deb.");
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("Sem permissão de leitura: ") + f.errorString();
    f.close();
    const TDpkgDeb nome = DpkgDeb({QStringLiteral("--field"), arquivo, QStringLiteral("Package")}, true);
    if (!nome.Ok) return QStringLiteral("O dpkg-deb não o lê como pacote: ") + nome.Erro;
    if (nome.Saida != kNomePacote)
        return QStringLiteral("É o pacote \"%1\", não o do Filavanto.").arg(nome.Saida);
    const TDpkgDeb conteudo = DpkgDeb({QStringLiteral("--contents"), arquivo}, false);
    if (!conteudo.Ok) return QStringLiteral("O conteúdo está incompleto ou danificado: ") + conteudo.Erro;
    return QString();
}
