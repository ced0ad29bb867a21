#pragma once

// O arquivo de versão como o site o publica, assinado com a chave de teste. A chave privada de teste
// está aqui e em chave_versao_teste.pem (a mesma, no formato do openssl); só os builds de teste aceitam
// a pública dela.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <sodium.h>

inline const QByteArray kSementeChaveTeste =
    QByteArray::fromHex("1eca1fa0022097043fa047ad63901711384340fb91240824789112309c6d6d97");

// A assinatura Ed25519 de `mensagem` com a chave de teste (ou com a de `semente`).
inline QByteArray AssinaturaTeste(const QByteArray& mensagem,
                                  const QByteArray& semente = kSementeChaveTeste) {
    unsigned char publica[crypto_sign_PUBLICKEYBYTES];
    unsigned char privada[crypto_sign_SECRETKEYBYTES];
    if (sodium_init() < 0 || semente.size() != crypto_sign_SEEDBYTES) return {};
    crypto_sign_seed_keypair(publica, privada, reinterpret_cast<const unsigned char*>(semente.constData()));
    QByteArray assinatura(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(assinatura.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(mensagem.constData()),
                         static_cast<unsigned long long>(mensagem.size()), privada);
    sodium_memzero(privada, sizeof privada);
    return assinatura;
}

// O envelope publicado: o arquivo de versão e a assinatura, em Base64.
inline QByteArray EnvelopeVersao(const QByteArray& manifesto, const QByteArray& assinatura) {
    QJsonObject o;
    o.insert(QStringLiteral("manifesto"), QString::fromLatin1(manifesto.toBase64()));
    o.insert(QStringLiteral("assinatura"), QString::fromLatin1(assinatura.toBase64()));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

inline QByteArray AssinarVersao(const QByteArray& manifesto) {
    return EnvelopeVersao(manifesto, AssinaturaTeste(manifesto));
}
