// O código Pix "copia e cola" (payments/pix.h) com nomes, cidades, identificadores, chaves aceitas e
// valores quaisquer: o resultado é sempre ASCII imprimível, lido como campos EMV (id, tamanho, valor)
// do começo ao fim, com os campos na ordem e o CRC certo, calculado aqui de forma independente.
#include "payments/pix.h"
#include "tests/fuzz/alvo.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace {

// CRC-16/CCITT-FALSE (polinômio 0x1021, início 0xFFFF), byte a byte.
quint16 Crc(const QByteArray& bytes) {
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<quint16>(static_cast<quint8>(c)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = static_cast<quint16>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

struct TCampo {
    QByteArray Id;
    QByteArray Valor;
};

// Campos EMV de ponta a ponta; qualquer sobra ou tamanho impossível quebra a regra.
QList<TCampo> LerTlv(const QByteArray& t, const QByteArray& onde) {
    QList<TCampo> campos;
    qsizetype i = 0;
    while (i < t.size()) {
        Exigir(i + 4 <= t.size(),
               QStringLiteral("%1: cabeçalho de campo cortado em %2").arg(QString::fromLatin1(onde)).arg(i));
        const QByteArray id = t.mid(i, 2), tam = t.mid(i + 2, 2);
        static const QRegularExpression doisAlgarismos(QStringLiteral("^[0-9]{2}$"));
        Exigir(doisAlgarismos.match(QString::fromLatin1(id)).hasMatch() &&
                   doisAlgarismos.match(QString::fromLatin1(tam)).hasMatch(),
               QStringLiteral("%1: id ou tamanho não numérico em %2").arg(QString::fromLatin1(onde)).arg(i));
        const int n = tam.toInt();
        Exigir(i + 4 + n <= t.size(), QStringLiteral("%1: campo %2 passa do fim")
                                          .arg(QString::fromLatin1(onde), QString::fromLatin1(id)));
        campos.append({id, t.mid(i + 4, n)});
        i += 4 + n;
    }
    return campos;
}

QByteArray Ids(const QList<TCampo>& campos) {
    QByteArray ids;
    for (const TCampo& c : campos)
        ids += c.Id + ' ';
    return ids.trimmed();
}

void Conferir(const QString& payload, const QString& chave, double valor) {
    for (const QChar c : payload)
        Exigir(c.unicode() >= 0x20 && c.unicode() <= 0x7E,
               QStringLiteral("caractere fora do ASCII imprimível (U+%1) em %2")
                   .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                   .arg(payload));
    const QByteArray p = payload.toLatin1();
    const QList<TCampo> campos = LerTlv(p, "código");
    // o valor só vai quando há centavos a cobrar; sem ele quem paga digita o valor (bem no meio
    // centavo, os dois servem)
    const bool comValor = Ids(campos).contains(" 54 ");
    Exigir(comValor ? valor > 0.0049 : valor < 0.0051,
           QStringLiteral("valor %1 %2 o campo 54")
               .arg(valor, 0, 'g', 17)
               .arg(comValor ? QStringLiteral("com") : QStringLiteral("sem")));
    const QByteArray ordem = comValor ? "00 26 52 53 54 58 59 60 62 63" : "00 26 52 53 58 59 60 62 63";
    Exigir(Ids(campos) == ordem, QStringLiteral("campos %1, esperados %2")
                                     .arg(QString::fromLatin1(Ids(campos)), QString::fromLatin1(ordem)));
    auto campo = [&campos](const char* id) {
        for (const TCampo& c : campos)
            if (c.Id == id) return c.Valor;
        return QByteArray();
    };
    Exigir(campo("00") == "01" && campo("52") == "0000" && campo("53") == "986" && campo("58") == "BR",
           QStringLiteral("campo fixo trocado: %1").arg(payload));
    const QList<TCampo> conta = LerTlv(campo("26"), "26");
    Exigir(Ids(conta) == "00 01" && conta.at(0).Valor == "br.gov.bcb.pix" &&
               conta.at(1).Valor == chave.toLatin1(),
           QStringLiteral("conta (26) errada: %1").arg(QString::fromLatin1(campo("26"))));
    if (comValor) {
        static const QRegularExpression decimal(QStringLiteral("^[0-9]+\\.[0-9]{2}$"));
        const QString v = QString::fromLatin1(campo("54"));
        Exigir(decimal.match(v).hasMatch(), QStringLiteral("valor (54) mal escrito: %1").arg(v));
        Exigir(std::fabs(v.toDouble() - valor) <= 0.005 + std::fabs(valor) * 1e-12,
               QStringLiteral("valor (54) %1 para %2").arg(v).arg(valor, 0, 'g', 17));
    }
    Exigir(!campo("59").isEmpty() && campo("59").size() <= 25,
           QStringLiteral("nome (59) com %1").arg(campo("59").size()));
    Exigir(!campo("60").isEmpty() && campo("60").size() <= 15,
           QStringLiteral("cidade (60) com %1").arg(campo("60").size()));
    const QList<TCampo> adicional = LerTlv(campo("62"), "62");
    static const QRegularExpression txid(QStringLiteral("^([A-Za-z0-9]{1,25}|\\*\\*\\*)$"));
    Exigir(Ids(adicional) == "05" && txid.match(QString::fromLatin1(adicional.at(0).Valor)).hasMatch(),
           QStringLiteral("identificador (62) errado: %1").arg(QString::fromLatin1(campo("62"))));
    // o CRC cobre tudo até "6304", inclusive
    Exigir(p.size() >= 8 && p.mid(p.size() - 8, 4) == "6304",
           QStringLiteral("sem 6304 no fim: %1").arg(payload));
    const QByteArray crc = QByteArray::number(Crc(p.left(p.size() - 4)), 16).toUpper().rightJustified(4, '0');
    Exigir(p.right(4) == crc, QStringLiteral("CRC %1, devia ser %2")
                                  .arg(QString::fromLatin1(p.right(4)), QString::fromLatin1(crc)));
}

} // namespace

// Entrada: tipo da chave (um byte), chave, nome, cidade, identificador e valor, separados por 0x1F; o
// valor em texto ou, com exatamente 8 bytes, o double cru.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    TCampos e(dados, tamanho);
    const QByteArray tipoByte = e.Proximo();
    const QString tipo = TiposChavePix().at(tipoByte.isEmpty() ? 0 : static_cast<quint8>(tipoByte.at(0)) % 4);
    const QString chave = e.Texto(), nome = e.Texto(), cidade = e.Texto(), identificador = e.Texto();
    const QByteArray bytesValor = e.Proximo();
    double valor = 0;
    if (bytesValor.size() == 8)
        std::memcpy(&valor, bytesValor.constData(), sizeof valor);
    else
        valor = bytesValor.toDouble();
    if (!std::isfinite(valor)) return 0;

    QString erro;
    if (!ValidarChavePix(tipo, chave, erro)) return 0; // o programa não gera código com chave recusada
    const QString normalizada = NormalizarChavePix(tipo, chave);
    QString payload;
    try {
        payload = GerarPayloadPix(normalizada, nome, cidade, identificador, valor);
    } catch (const EPix& ex) {
        // só um valor absurdo (mais de 99 algarismos) não cabe
        Exigir(std::fabs(valor) >= 1e90, QStringLiteral("recusado sem motivo: %1").arg(ex.Mensagem()));
        return 0;
    }
    Conferir(payload, normalizada, valor);
    return 0;
}
