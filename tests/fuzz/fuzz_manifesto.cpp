// Leitor do arquivo de versão (update/info_versao.h) com qualquer texto: só recusa com EAtualizacao;
// o que aceita tem versão, instalador por https e resumo de 64 caracteres, e escrito de novo como
// JSON é lido igual.
#include "tests/fuzz/alvo.h"
#include "update/info_versao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

QByteArray Escrever(const TInfoVersao& info) {
    QJsonObject o;
    o.insert(QStringLiteral("versao"), info.Versao);
    o.insert(QStringLiteral("url"), info.Url);
    o.insert(QStringLiteral("sha256"), info.Sha256);
    o.insert(QStringLiteral("data"), info.Data);
    // um número JSON só guarda inteiros exatos até 2^53; além disso vai como texto
    if (std::llabs(info.Tamanho) < (1LL << 53))
        o.insert(QStringLiteral("tamanho"), info.Tamanho);
    else
        o.insert(QStringLiteral("tamanho"), QString::number(info.Tamanho));
    o.insert(QStringLiteral("novidades"), QJsonArray::fromStringList(info.Novidades));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QString json =
        QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    TInfoVersao info;
    try {
        info = LerInfoVersao(json);
    } catch (const EAtualizacao& e) {
        Exigir(!e.Mensagem().isEmpty(), QStringLiteral("recusa sem mensagem"));
        return 0;
    }
    Exigir(!info.Versao.isEmpty(), QStringLiteral("aceito sem versão"));
    Exigir(info.Sha256.size() == 64,
           QStringLiteral("aceito com resumo de %1 caracteres").arg(info.Sha256.size()));
    Exigir(EnderecoInstaladorAceito(info.Url) &&
               info.Url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive),
           QStringLiteral("aceito com instalador fora de https: %1").arg(info.Url));
    const QByteArray escrito = Escrever(info);
    TInfoVersao relido;
    try {
        relido = LerInfoVersao(QString::fromUtf8(escrito));
    } catch (const EAtualizacao& e) {
        FalhaDoAlvo(QStringLiteral("o que foi aceito, escrito de novo, foi recusado: %1 (%2)")
                        .arg(QString::fromUtf8(escrito), e.Mensagem()));
    }
    Exigir(relido == info,
           QStringLiteral("escrito de novo e lido diferente: %1").arg(QString::fromUtf8(escrito)));
    return 0;
}
