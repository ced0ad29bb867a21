#include "update/atualizacao.h"

#include "platform/instalador.h"
#include "platform/pastas.h"
#include "platform/tarefas.h"
#include "update/assinatura.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// O arquivo de versão assinado tem endereço próprio: as versões de antes da assinatura continuam lendo
// o versao.json de sempre (e por ele chegam a esta), que não muda de formato.
const QString kUrlPadrao = QStringLiteral("https://filavanto.com.br/versao-assinada.json");
constexpr qint64 TamanhoMaximoArquivoVersao = 64 * 1024;
const QString kServidorRespondeu = QStringLiteral("O servidor respondeu %1.");
const QString kCorrompido =
    QStringLiteral("O arquivo baixado não confere com a versão publicada (pode ter sido "
                   "corrompido no download). Tente novamente.");
const QString kInterrompido = QStringLiteral("Operação interrompida.");
constexpr qsizetype kTamanhoMaximoVersaoNoNome = 64;
constexpr qint64 kBlocoLeitura = 256 * 1024;

quint64 MarcaDoRelogio() {
    QElapsedTimer t;
    t.start();
    return quint64(t.msecsSinceReference());
}

QString Sha256DoArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw EAtualizacao(f.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray bloco(kBlocoLeitura, Qt::Uninitialized);
    for (;;) {
        if (TarefaInterrompida()) throw EAtualizacao(kInterrompido);
        const qint64 n = f.read(bloco.data(), bloco.size());
        if (n < 0) throw EAtualizacao(f.errorString());
        if (n == 0) break;
        hash.addData(QByteArrayView(bloco.constData(), n));
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Um GET ao servidor de atualizações: com o agente de usuário e redirecionamentos para qualquer
// servidor (o instalador pode estar numa CDN), nunca de https para http.
TChamadaHttp ChamadaAtualizacao(const QUrl& url, const TLimitesRede& limites, qint64 tamanhoMaximo) {
    TChamadaHttp c;
    c.Url = url;
    c.Cabecalhos = {{"User-Agent", AgenteUsuario().toUtf8()}};
    c.Limites = limites;
    c.Redirecionamento = TRedirecionamento::rdSemRebaixar;
    c.TamanhoMaximo = tamanhoMaximo;
    return c;
}

// O status da resposta, ou a falha de rede como EAtualizacao. Uma resposta que chegou com status
// diferente de 200 é devolvida, não lançada: quem chama decide a mensagem.
int StatusOuFalha(const TRetornoHttp& r) {
    if (!r.Respondeu || r.RedirecionamentoRecusado) throw EAtualizacao(r.Erro);
    if (r.Status != 200) return r.Status;
    if (!r.Erro.isEmpty()) throw EAtualizacao(r.Erro);
    return r.Status;
}

TInfoVersao ConsultarVersao(const TLimitesRede& limites) {
    const QString url = AcrescentarMarcaTempo(UrlAtualizacao(), MarcaDoRelogio());
    const TRetornoHttp r = ExecutarHttp(ChamadaAtualizacao(QUrl(url), limites, TamanhoMaximoArquivoVersao));
    const int status = StatusOuFalha(r);
    if (status != 200) throw EAtualizacao(kServidorRespondeu.arg(status));
    return LerVersaoPublicada(r.Corpo);
}

// Baixa para `destino` e confere o resumo; lança na falha (o arquivo fica para quem chamou apagar).
void BaixarInstalador(const TInfoVersao& info, const QString& destino, TRelatorioProgresso& relatorio,
                      const TLimitesRede& limites) {
    if (QFile::exists(destino) || QFileInfo(destino).isSymLink()) {
        QFile antigo(destino);
        if (!antigo.remove()) throw EAtualizacao(antigo.errorString());
    }
    // O tamanho vem do arquivo de versão assinado: o servidor não manda mais do que isso para o disco.
    if (info.Tamanho <= 0) throw EAtualizacao(QStringLiteral("Arquivo de versão incompleto."));
    {
        // Arquivo novo de fato (falha se alguém o criou no meio tempo, mesmo como atalho) e só do dono.
        QFile arquivo(destino);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw EAtualizacao(arquivo.errorString());
        TChamadaHttp chamada = ChamadaAtualizacao(QUrl(info.Url), limites, info.Tamanho);
        chamada.Destino = &arquivo;
        chamada.AoReceber = [&relatorio](qint64 recebidos, qint64 total) {
            relatorio.Receber(total, recebidos);
        };
        const int status = StatusOuFalha(ExecutarHttp(chamada));
        if (!arquivo.flush()) throw EAtualizacao(arquivo.errorString());
        arquivo.close();
        if (status != 200) throw EAtualizacao(kServidorRespondeu.arg(status));
    }
    relatorio.Concluir();
    if (!InstaladorConfere(destino, info.Sha256)) throw EAtualizacao(kCorrompido);
}

} // namespace

QString UrlAtualizacao() {
#ifdef FILAVANTO_TESTES
    // Os testes apontam para o servidor falso deles; o programa que se instala só fala com o site.
    const QString url = qEnvironmentVariable("FILAVANTO_URL_ATUALIZACAO");
    return url.isEmpty() ? kUrlPadrao : url;
#else
    return kUrlPadrao;
#endif
}

QString AcrescentarMarcaTempo(const QString& url, quint64 marca) {
    const QLatin1String separador =
        url.contains(QLatin1Char('?')) ? QLatin1String("&t=") : QLatin1String("?t=");
    return url + separador + QString::number(marca);
}

TInfoVersao LerVersaoPublicada(const QByteArray& corpo) {
    return LerInfoVersao(QString::fromUtf8(AbrirVersaoAssinada(corpo)));
}

bool InstaladorConfere(const QString& arquivo, const QString& sha256) {
    return Sha256DoArquivo(arquivo).compare(sha256, Qt::CaseInsensitive) == 0;
}

QString ArquivoInstalador(const QString& versao) {
    // A versão vem do servidor: nada nela pode mudar a pasta do arquivo.
    QString nome = versao.left(kTamanhoMaximoVersaoNoNome);
    for (QChar& c : nome) {
        const bool permitido = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                               (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                               (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('.') ||
                               c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!permitido) c = QLatin1Char('_');
    }
    // Na pasta de cache só do usuário: na temporária, que todos veem, outro usuário poderia trocar o
    // arquivo entre a conferência e a instalação.
    return QDir(PastaCache()).filePath(QStringLiteral("Filavanto-Setup-") + nome + ExtensaoInstalador());
}

void VerificarAtualizacao(TAoVerificar aoTerminar, const TLimitesRede& limites) {
    IniciarTarefa(
        [aoTerminar = std::move(aoTerminar), limites] {
            TResultadoVerificacao resultado = TResultadoVerificacao::rvFalha;
            TInfoVersao info;
            QString erro;
            try {
                info = ConsultarVersao(limites);
                resultado = CompararVersoes(info.Versao, VersaoAtual()) > 0
                                ? TResultadoVerificacao::rvDisponivel
                                : TResultadoVerificacao::rvAtualizado;
            } catch (...) {
                info = TInfoVersao();
                erro = MensagemDaExcecao();
            }
            PostarNaInterface([aoTerminar, resultado, info, erro] { aoTerminar(resultado, info, erro); });
        },
        "Atualizacao");
}

void BaixarAtualizacao(const TInfoVersao& info, TAoProgresso aoProgresso, TAoBaixar aoTerminar,
                       const TLimitesRede& limites) {
    IniciarTarefa(
        [info, aoProgresso = std::move(aoProgresso), aoTerminar = std::move(aoTerminar), limites] {
            const QString destino = ArquivoInstalador(info.Versao);
            bool ok = false;
            QString erro;
            try {
                TRelatorioProgresso relatorio(aoProgresso);
                BaixarInstalador(info, destino, relatorio, limites);
                ok = true;
            } catch (...) {
                erro = MensagemDaExcecao();
            }
            // Nada pela metade nem reprovado fica no disco; se nem apagar der, o erro original é o que conta.
            if (!ok) QFile::remove(destino);
            PostarNaInterface([aoTerminar, ok, destino, erro] { aoTerminar(ok, destino, erro); });
        },
        "Atualizacao");
}

bool IniciarInstalador(const QString& arquivo, const TInfoVersao& info) {
    static const QStringList argumentos = {QStringLiteral("/SILENT"), QStringLiteral("/SUPPRESSMSGBOXES"),
                                           QStringLiteral("/NORESTART"), QStringLiteral("/SP-"),
                                           QStringLiteral("/ATUALIZAR=1")};
    // Entre o download e o "Instalar agora" podem passar horas: o arquivo é conferido de novo.
    try {
        if (!InstaladorConfere(arquivo, info.Sha256)) return false;
    } catch (const EAtualizacao&) {
        return false;
    }
    return EntregarInstalador(arquivo, {info.Sha256, info.Versao}, argumentos);
}
