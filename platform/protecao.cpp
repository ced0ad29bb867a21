#include "platform/protecao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sodium.h>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr qsizetype kTamChave = crypto_secretbox_KEYBYTES;
constexpr QFileDevice::Permissions kSoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void IniciarSodium() {
    static const int rc = sodium_init(); // 1 = já iniciada, também serve
    if (rc < 0) throw EProtecao(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
}

// A chave em memória é apagada ao sair do escopo.
class TChave {
public:
    TChave() : FBytes(kTamChave, '\0') {}
    ~TChave() { sodium_memzero(FBytes.data(), static_cast<size_t>(FBytes.size())); }
    TChave(const TChave&) = delete;
    TChave& operator=(const TChave&) = delete;
    unsigned char* Dados() { return reinterpret_cast<unsigned char*>(FBytes.data()); }
    QByteArray& Bytes() { return FBytes; }

private:
    QByteArray FBytes;
};

bool LerChave(TChave& chave) {
    QFile f(ArquivoChaveLocal());
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.size() != kTamChave || f.read(chave.Bytes().data(), kTamChave) != kTamChave) return false;
    // quem afrouxou as permissões do arquivo não deveria ter conseguido; volta ao só-dono
    if ((f.permissions() & ~(kSoDono | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        f.setPermissions(kSoDono);
    return true;
}

// Força os dados do arquivo (ou da pasta: a entrada do nome) até o disco. Sem isso, uma queda de
// energia logo depois da troca de nome pode deixar uma chave vazia no lugar, e o token guardado
// não abre mais.
bool GravarNoDisco(const QString& caminho, int descritor = -1) {
#if defined(Q_OS_UNIX)
    if (descritor >= 0) return ::fsync(descritor) == 0;
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(caminho);
    Q_UNUSED(descritor);
    return true;
#endif
}

// Chave nova num arquivo temporário (já 0600), levada ao disco, que depois ganha o nome certo; se
// outro processo criar a chave no meio tempo, vale a dele.
void CriarChave(TChave& chave) {
    const QString arquivo = ArquivoChaveLocal();
    const QString pasta = QFileInfo(arquivo).absolutePath();
    const QString falha =
        QStringLiteral("Não foi possível criar a chave local de proteção em %1.").arg(pasta);
    if (!QDir().mkpath(pasta)) throw EProtecao(falha);
    randombytes_buf(chave.Dados(), kTamChave);
    QTemporaryFile tmp(pasta + QStringLiteral("/chave-local.XXXXXX"));
    if (!tmp.open() || !tmp.setPermissions(kSoDono) || tmp.write(chave.Bytes()) != kTamChave ||
        !tmp.flush() || !GravarNoDisco(tmp.fileName(), static_cast<int>(tmp.handle())))
        throw EProtecao(falha);
    tmp.close();
    // Um arquivo que não é uma chave (tamanho errado) não protege nada: é trocado.
    if (QFile::exists(arquivo) && QFileInfo(arquivo).size() != kTamChave) QFile::remove(arquivo);
    tmp.setAutoRemove(false);
    if (tmp.rename(arquivo)) {
        GravarNoDisco(pasta);
        return;
    }
    tmp.remove();
    if (!LerChave(chave)) throw EProtecao(falha);
}

} // namespace

QString ArquivoChaveLocal() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Filavanto/chave-local");
}

QByteArray ProtegerDadosUsuario(const QByteArray& dados) {
    IniciarSodium();
    TChave chave;
    if (!LerChave(chave)) CriarChave(chave);
    QByteArray saida(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + dados.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(saida.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(dados.constData()),
                              static_cast<unsigned long long>(dados.size()), nonce, chave.Dados()) != 0)
        throw EProtecao(QStringLiteral("Não foi possível proteger o dado."));
    return saida;
}

std::optional<QByteArray> DesprotegerDadosUsuario(const QByteArray& protegido) {
    constexpr qsizetype kMinimo = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (protegido.size() < kMinimo || sodium_init() < 0) return std::nullopt;
    TChave chave;
    if (!LerChave(chave)) // sem chave não há o que abrir; não cria uma só para ler
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(protegido.constData());
    QByteArray claro(protegido.size() - kMinimo, '\0');
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(claro.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(protegido.size() - crypto_secretbox_NONCEBYTES), nonce,
            chave.Dados()) != 0)
        return std::nullopt;
    return claro;
}
