/*
 * Turns the published version JSON into a TInfoVersao or throws EAtualizacao, so a caller gets
 * either a record whose required fields passed the checks or no record. LerInfoVersao parses the
 * text, converts the fields leniently through ComoTexto and ComoInteiro, and only then applies the
 * strict checks, with EnderecoInstaladorAceito deciding on the address. Nothing is kept between
 * calls.
 */
#include "update/info_versao.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QUrl>

namespace {

const QString kRespostaInvalida = QStringLiteral("Resposta de versão inválida.");
const QString kIncompleto = QStringLiteral("Arquivo de versão incompleto.");
constexpr qsizetype kTamanhoSha256 = 64;

// Valor JSON como texto: texto sem mudança, número como escrito, null ou ausente vazio.
QString ComoTexto(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // toInteger gives 0 for a number with a fraction, so 2.0 compares equal and becomes "2",
        // while 2.4 is compared with 0 and falls through to the shortest form that reads back the
        // same, "2.4".
        if (d == double(v.toInteger())) return QString::number(v.toInteger());
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

qint64 ComoInteiro(const QJsonValue& v) {
    // A fractional number gives 0 here, and so does a string below that does not parse or
    // overflows qint64, just like a missing key; " 1024 " gives 1024.
    if (v.isDouble()) return v.toInteger();
    if (v.isString()) return v.toString().trimmed().toLongLong();
    return 0;
}

[[maybe_unused]] bool ServidorLocal(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    // Only a literal IP address parses here; any other host name leaves the address null and is
    // refused without a DNS lookup.
    const QHostAddress endereco(host);
    return !endereco.isNull() && endereco.isLoopback();
}

} // namespace

bool EnderecoInstaladorAceito(const QString& url) {
    if (url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) return true;
#ifdef FILAVANTO_TESTES
    if (qEnvironmentVariable("FILAVANTO_ATUALIZACAO_HTTP_LOCAL") != QLatin1String("1")) return false;
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) && ServidorLocal(QUrl(url));
#else
    return false;
#endif
}

TInfoVersao LerInfoVersao(const QString& json) {
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) throw EAtualizacao(kRespostaInvalida);
    const QJsonObject o = doc.object();

    TInfoVersao info;
    info.Versao = ComoTexto(o.value(QLatin1String("versao")));
    info.Url = ComoTexto(o.value(QLatin1String("url")));
    info.Sha256 = ComoTexto(o.value(QLatin1String("sha256")));
    info.Data = ComoTexto(o.value(QLatin1String("data")));
    info.Tamanho = ComoInteiro(o.value(QLatin1String("tamanho")));
    const QJsonValue novidades = o.value(QLatin1String("novidades"));
    // A value that is not an array, even a single string, leaves the list empty without failing
    // the read.
    if (novidades.isArray()) {
        for (const QJsonValue& n : novidades.toArray())
            info.Novidades.append(ComoTexto(n));
    }

    // Os caracteres do resumo não são conferidos aqui: um resumo que não é hexadecimal só não vai bater.
    if (info.Versao.isEmpty() || !EnderecoInstaladorAceito(info.Url) || info.Sha256.size() != kTamanhoSha256)
        throw EAtualizacao(kIncompleto);
    return info;
}
