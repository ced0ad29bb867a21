/*
 * Checks a downloaded .deb with the system's dpkg tools and installs it with apt-get.
 * ConferirPacoteDeb runs first on the download, before a password is asked for, and again inside
 * InstalarPacoteConferido on a private copy. Once the copy is made the original is not read again,
 * so changing it later has no effect on what gets installed. The digest, name and version checks
 * must all come before apt-get. Results travel back as a reason text, empty on success, or as a
 * TFimInstalacao with its reason.
 */
#include "atualizador/pacote_deb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kNomePacote = QStringLiteral("filavanto");

// Codigo stays -1 when the program did not start or was killed by a signal, so it cannot be
// mistaken for a real exit code; Ok means exit code 0.
struct TSaidaPrograma {
    bool Ok = false;
    int Codigo = -1;
    QString Saida;
    QString Erro;
};

// Um programa do sistema; a saída, que pode ser grande (dpkg-deb --contents), só é guardada se pedida.
TSaidaPrograma Rodar(const QString& nome, const QStringList& argumentos, bool guardarSaida = true) {
    QProcess p;
    if (!guardarSaida) p.setStandardOutputFile(QProcess::nullDevice());
    p.start(ProgramaDoSistema(nome), argumentos);
    if (!p.waitForStarted()) return {false, -1, QString(), nome + QStringLiteral(" não encontrado")};
    p.waitForFinished(-1);
    TSaidaPrograma r;
    r.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Ok = r.Codigo == 0;
    if (guardarSaida) r.Saida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.Erro = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

QString Sha256(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

// A cópia que será instalada, numa pasta que só quem roda abre (criada agora, com nome sorteado).
bool Copiar(const QString& origem, const QString& destino) {
    QFile de(origem), para(destino);
    if (!de.open(QIODevice::ReadOnly) || !para.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    QByteArray bloco(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = de.read(bloco.data(), bloco.size());
        if (n < 0) return false;
        if (n == 0) break;
        if (para.write(bloco.constData(), n) != n) return false;
    }
    // Written data may still sit in QFile's buffer, so a full disk can show up only here and must
    // count as a failed copy.
    return para.flush();
}

// For packages that fail a check: main turns fiRecusado into exit code 3, which the step without
// privileges reports as riInvalido instead of riFalhou.
TInstalacaoConferida Recusado(const QString& motivo) {
    return {TFimInstalacao::fiRecusado, motivo + QStringLiteral("\nNada foi instalado.")};
}

} // namespace

QString ProgramaDoSistema(const QString& nome) {
#ifdef FILAVANTO_TESTES
    if (const QString pasta = qEnvironmentVariable("FILAVANTO_TESTE_PROGRAMAS"); !pasta.isEmpty())
        return QDir(pasta).filePath(nome);
#endif
    return QStringLiteral("/usr/bin/") + nome;
}

QString ConferirPacoteDeb(const QString& arquivo) {
    const QFileInfo info(arquivo);
    // Tested first because isFile follows links and would accept one that points to a regular
    // file.
    if (info.isSymLink()) return QStringLiteral("É um atalho, não o arquivo baixado.");
    if (!info.isFile()) return QStringLiteral("O arquivo não existe.");
    if (!info.fileName().endsWith(QLatin1String(".deb")))
        return QStringLiteral("O nome não termina em .deb.");
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("Sem permissão de leitura: ") + f.errorString();
    f.close();
    const TSaidaPrograma nome =
        Rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), arquivo, QStringLiteral("Package")});
    if (!nome.Ok) return QStringLiteral("O dpkg-deb não o lê como pacote: ") + nome.Erro;
    if (nome.Saida != kNomePacote)
        return QStringLiteral("É o pacote \"%1\", não o do Filavanto.").arg(nome.Saida);
    // Listing the contents makes dpkg-deb read the data to the end; the Package field comes from
    // the control part near the start and can be read even from a truncated download.
    const TSaidaPrograma conteudo =
        Rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), arquivo}, false);
    if (!conteudo.Ok) return QStringLiteral("O conteúdo está incompleto ou danificado: ") + conteudo.Erro;
    return QString();
}

TInstalacaoConferida InstalarPacoteConferido(const QString& arquivo, const TPacoteEsperado& esperado) {
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/filavanto-instalar-XXXXXX"));
    // The name ends in .deb because ConferirPacoteDeb demands it of the copy too. The folder and
    // the copy are removed when this function returns, after apt-get has finished.
    const QString copia = pasta.filePath(QStringLiteral("filavanto.deb"));
    if (!pasta.isValid() || QFileInfo(arquivo).isSymLink() || !Copiar(arquivo, copia))
        return {TFimInstalacao::fiFalhou,
                QStringLiteral("Não foi possível copiar o pacote para conferi-lo.")};
    if (Sha256(copia).compare(esperado.Sha256, Qt::CaseInsensitive) != 0)
        return Recusado(QStringLiteral("O pacote não confere com o resumo (SHA-256) da versão publicada."));
    if (const QString motivo = ConferirPacoteDeb(copia); !motivo.isEmpty()) return Recusado(motivo);
    const TSaidaPrograma versao =
        Rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), copia, QStringLiteral("Version")});
    if (versao.Saida != esperado.Versao)
        return Recusado(QStringLiteral("O pacote é da versão %1, não da %2 publicada.")
                            .arg(versao.Saida, esperado.Versao));
    // Sem o pacote instalado o dpkg-query sai com 1 e qualquer versão serve.
    const TSaidaPrograma instalada =
        Rodar(QStringLiteral("dpkg-query"),
              {QStringLiteral("--show"), QStringLiteral("--showformat=${Version}"), kNomePacote});
    // Debian's ordering compares numeric parts as numbers: 1.10.0 is greater than 1.9.0, though
    // not as text. An equal version is not "gt", so 1.9.0 over 1.9.0 is refused too.
    if (instalada.Ok && !instalada.Saida.isEmpty() &&
        !Rodar(QStringLiteral("dpkg"),
               {QStringLiteral("--compare-versions"), esperado.Versao, QStringLiteral("gt"), instalada.Saida})
             .Ok)
        return Recusado(QStringLiteral("A versão %1 não é mais nova que a instalada (%2).")
                            .arg(esperado.Versao, instalada.Saida));
    // The absolute path makes apt-get take the argument as a file, not as a package name; -y is
    // there because nobody can answer its question at this point.
    const TSaidaPrograma apt =
        Rodar(QStringLiteral("apt-get"),
              {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("--reinstall"), copia});
    if (!apt.Ok)
        return {TFimInstalacao::fiFalhou,
                QStringLiteral("A instalação falhou (apt-get saiu com %1).").arg(apt.Codigo)};
    return {TFimInstalacao::fiInstalado, QString()};
}
