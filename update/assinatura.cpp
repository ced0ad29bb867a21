/*
 * Releases a version manifest only when its Ed25519 signature matches a compiled-in key.
 * AbrirVersaoAssinada decodes both envelope fields and passes the raw bytes to
 * AssinaturaDeVersaoValida, which tries the accepted keys in turn through libsodium. Every
 * rejection of an envelope ends in the same exception.
 */
#include "update/assinatura.h"

#include "update/info_versao.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <sodium.h>

namespace {

using TChavePublica = std::array<unsigned char, crypto_sign_PUBLICKEYBYTES>;

// The array-reference parameter fixes the literal's length, so a key with a missing or extra digit
// does not compile.
constexpr TChavePublica ChaveDeHex(const char (&hex)[2 * crypto_sign_PUBLICKEYBYTES + 1]) {
    TChavePublica chave{};
    // Expects lowercase hex: "2f" gives 2 * 16 + 15 = 47.
    auto valor = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (size_t i = 0; i < chave.size(); ++i)
        chave[i] = static_cast<unsigned char>(valor(hex[2 * i]) * 16 + valor(hex[2 * i + 1]));
    return chave;
}

// A chave de quem publica as versões do programa.
constexpr TChavePublica kChaveProducao =
    ChaveDeHex("e830c993fcdabf900d89e35fba24465717f757abb32682f43fad29be3b89bbc5");

#ifdef FILAVANTO_TESTES
// A chave dos testes (a privada está em tests/suporte): só os builds de teste a aceitam.
constexpr TChavePublica kChaveTestes =
    ChaveDeHex("21eb68478a34ad6d4b97e5d8951912ed756093594415fae42f94ad5279deb881");
constexpr std::array<TChavePublica, 2> kChavesAceitas{kChaveProducao, kChaveTestes};
#else
constexpr std::array<TChavePublica, 1> kChavesAceitas{kChaveProducao};
#endif

const QString kSemAssinatura = QStringLiteral("A informação da versão não tem assinatura válida.");

QByteArray Base64Estrito(const QJsonValue& v) {
    if (!v.isString()) return {};
    // Characters outside Latin-1 become '?', which is not Base64, so they abort decoding too.
    const auto r =
        QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return r ? *r : QByteArray();
}

} // namespace

bool AssinaturaDeVersaoValida(QByteArrayView mensagem, QByteArrayView assinatura) {
    // sodium_init returns 1 when already initialised, so only negatives mean failure. The length
    // is checked here because the verify call receives only a pointer and reads a fixed number of
    // bytes.
    if (sodium_init() < 0 || assinatura.size() != crypto_sign_BYTES) return false;
    for (const TChavePublica& chave : kChavesAceitas)
        if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(assinatura.data()),
                                        reinterpret_cast<const unsigned char*>(mensagem.data()),
                                        static_cast<unsigned long long>(mensagem.size()), chave.data()) == 0)
            return true;
    return false;
}

QByteArray AbrirVersaoAssinada(const QByteArray& envelope) {
    const QJsonDocument doc = QJsonDocument::fromJson(envelope);
    const QJsonObject o = doc.object();
    const QByteArray manifesto = Base64Estrito(o.value(QLatin1String("manifesto")));
    const QByteArray assinatura = Base64Estrito(o.value(QLatin1String("assinatura")));
    // Malformed JSON gives an empty object, hence empty fields, and is refused here. The signature
    // covers the decoded manifest, so the envelope's spacing and key order do not affect it.
    if (!doc.isObject() || manifesto.isEmpty() || !AssinaturaDeVersaoValida(manifesto, assinatura))
        throw EAtualizacao(kSemAssinatura);
    return manifesto;
}
