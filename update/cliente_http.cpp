#include "update/cliente_http.h"

#include "core/espera_rede.h"
#include "update/info_versao.h"
#include "update/versao.h"

#include <QIODevice>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>

namespace {

// O que fica esperando leitura na resposta é limitado: com o disco lento, a rede espera em vez de a
// memória crescer.
constexpr qint64 kBufferLeitura = 256 * 1024;
constexpr qsizetype kBloco = 64 * 1024;

QString GrandeDemais(qint64 maximo) {
    return QStringLiteral("O servidor mandou mais do que os %1 bytes esperados; nada foi aproveitado.")
        .arg(maximo);
}

QString NomeSistema() {
    const QString nucleo = QSysInfo::kernelType();
    if (nucleo == QLatin1String("winnt")) return QStringLiteral("Windows");
    if (nucleo == QLatin1String("linux")) return QStringLiteral("Linux");
    if (nucleo == QLatin1String("darwin")) return QStringLiteral("macOS");
    return QSysInfo::productType();
}

} // namespace

QString AgenteUsuario() {
    return QStringLiteral("Filavanto/") + VersaoAtual() + QStringLiteral(" (") + NomeSistema() +
           QLatin1Char(')');
}

TClienteHttp::TClienteHttp(int conexaoMs, int respostaMs) : FConexaoMs(conexaoMs), FRespostaMs(respostaMs) {}

std::unique_ptr<TClienteHttp> CriarClienteHttp(const TLimitesTempo& limites) {
    return std::make_unique<TClienteHttp>(limites.ConexaoMs, limites.RespostaMs);
}

QNetworkRequest TClienteHttp::Requisicao(const QUrl& url) const {
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, AgenteUsuario());
    // Redirecionamentos são seguidos, mas nunca de https para http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return req;
}

// Espera a resposta nesta thread; esgotar um prazo ou ser interrompido vira EAtualizacao.
void TClienteHttp::Esperar(QNetworkReply& resposta) {
    const TFimEspera fim = EsperarResposta(resposta, FConexaoMs, FRespostaMs);
    if (fim != TFimEspera::feTerminou) throw EAtualizacao(MensagemEspera(fim));
}

// O status HTTP da resposta, ou a falha de rede como exceção. Uma resposta que chegou com status
// diferente de 200 é devolvida, não lançada: quem chama decide a mensagem.
int TClienteHttp::Status(QNetworkReply& resposta) {
    const QNetworkReply::NetworkError erro = resposta.error();
    if (erro == QNetworkReply::TooManyRedirectsError || erro == QNetworkReply::InsecureRedirectError)
        throw EAtualizacao(resposta.errorString());
    const QVariant status = resposta.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200) return status.toInt();
    if (erro != QNetworkReply::NoError) throw EAtualizacao(resposta.errorString());
    return status.toInt();
}

TClienteHttp::TResposta TClienteHttp::Obter(const QUrl& url) {
    std::unique_ptr<QNetworkReply> r(FRede.get(Requisicao(url)));
    bool grandeDemais = false;
    QObject::connect(r.get(), &QNetworkReply::downloadProgress, r.get(), [&](qint64 recebidos, qint64 total) {
        if (FMaximo >= 0 && (recebidos > FMaximo || total > FMaximo)) {
            grandeDemais = true;
            r->abort();
        }
    });
    Esperar(*r);
    if (grandeDemais) throw EAtualizacao(GrandeDemais(FMaximo));
    TResposta resposta;
    resposta.Status = Status(*r);
    resposta.Corpo = r->readAll();
    return resposta;
}

int TClienteHttp::Baixar(const QUrl& url, QIODevice& destino,
                         const std::function<void(qint64, qint64)>& aoReceber) {
    std::unique_ptr<QNetworkReply> r(FRede.get(Requisicao(url)));
    r->setReadBufferSize(kBufferLeitura);
    QByteArray bloco(kBloco, Qt::Uninitialized);
    QString erroEscrita;
    qint64 gravados = 0;
    // Tudo o que chega é lido na hora (para a rede não parar); só o corpo de um 200 vai para o arquivo e
    // é avisado, bloco a bloco, com o total anunciado pelo servidor (-1 sem Content-Length).
    const auto drenar = [&] {
        const bool aceita = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        const QVariant anunciado = r->header(QNetworkRequest::ContentLengthHeader);
        while (r->bytesAvailable() > 0) {
            const qint64 n = r->read(bloco.data(), bloco.size());
            if (n <= 0) break;
            if (!erroEscrita.isEmpty() || !aceita) continue;
            if (FMaximo >= 0 && gravados + n > FMaximo) {
                erroEscrita = GrandeDemais(FMaximo);
                r->abort();
                return;
            }
            if (destino.write(bloco.constData(), n) != n) {
                erroEscrita = destino.errorString();
                r->abort();
                return;
            }
            gravados += n;
            if (aoReceber) aoReceber(gravados, anunciado.isValid() ? anunciado.toLongLong() : -1);
        }
    };
    QObject::connect(r.get(), &QNetworkReply::readyRead, r.get(), drenar);
    Esperar(*r);
    drenar();
    if (!erroEscrita.isEmpty()) throw EAtualizacao(erroEscrita);
    return Status(*r);
}
