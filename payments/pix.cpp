#include "payments/pix.h"

#include "core/cpf_cnpj.h"
#include "core/custo.h"
#include "core/formatacao.h"

#include <algorithm>

namespace {

const QString kGuiPix = QStringLiteral("br.gov.bcb.pix");

// As duas metades andam juntas, posição por posição.
const QString kComAcento = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ");
const QString kSemAcento = QStringLiteral("aaaaaeeeeiiiiooooouuuucnAAAAAEEEEIIIIOOOOOUUUUCN");

bool Alfanumerico(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

QString OuPadrao(const QString& texto, const QString& padrao) {
    return texto.isEmpty() ? padrao : texto;
}

// Valor no formato "0.00" invariante, com o mesmo arredondamento do que aparece no documento.
QString ValorPix(double valor) {
    QString t = FormatarNumero(valor, 2);
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

} // namespace

const QStringList& TiposChavePix() {
    static const QStringList tipos{QStringLiteral("CPF/CNPJ"), QStringLiteral("Celular"),
                                   QStringLiteral("E-mail"), QStringLiteral("Chave aleatória")};
    return tipos;
}

QString RemoverAcentos(const QString& texto) {
    QString saida;
    saida.reserve(texto.size());
    for (QChar c : texto) {
        const qsizetype i = kComAcento.indexOf(c);
        if (i >= 0) c = kSemAcento.at(i);
        if (c.unicode() >= 32 && c.unicode() <= 126) saida += c;
    }
    return saida;
}

QString NormalizarChavePix(const QString& tipo, const QString& chave) {
    const QString t = chave.trimmed();
    // CNPJ com letras vai no código como está, em maiúsculas e sem pontuação.
    if (tipo == TiposChavePix().at(0)) return NormalizarCpfCnpj(t);
    if (tipo == TiposChavePix().at(1)) {
        QString d = SomenteDigitos(t);
        // Sem o código do país (DDD + número): o Pix quer "+55".
        if (d.size() == 10 || d.size() == 11) d.prepend(QStringLiteral("55"));
        return QLatin1Char('+') + d;
    }
    return t.toLower();
}

bool ValidarChavePix(const QString& tipo, const QString& chave, QString& erro) {
    erro.clear();
    const QString n = NormalizarChavePix(tipo, chave);
    if (chave.trimmed().isEmpty())
        erro = QStringLiteral("Informe a chave Pix.");
    else if (tipo == TiposChavePix().at(0))
        ValidarCpfCnpj(n, erro, true);
    else if (tipo == TiposChavePix().at(1) && n.size() != 14)
        erro = QStringLiteral("Informe o celular com DDD (ex.: 48 99999-9999).");
    else if (tipo == TiposChavePix().at(2) &&
             (n.indexOf(QLatin1Char('@')) <= 0 || !n.contains(QLatin1Char('.'))))
        erro = QStringLiteral("E-mail inválido.");
    else if (tipo == TiposChavePix().at(3) && n.size() != 36)
        erro = QStringLiteral(
            "A chave aleatória tem 36 caracteres (ex.: 123e4567-e89b-12d3-a456-426614174000).");
    // Os tamanhos do código contam caracteres e o leitor do banco conta bytes: fora do ASCII
    // imprimível os dois não batem (e chave Pix nenhuma tem acento nem espaço).
    else if (std::any_of(n.begin(), n.end(),
                         [](QChar c) { return c.unicode() <= 0x20 || c.unicode() >= 0x7F; }))
        erro = QStringLiteral("A chave Pix só pode ter letras sem acento, números e símbolos, sem espaços.");
    else if (n.size() > TamanhoMaximoChavePix)
        erro = QStringLiteral("A chave Pix pode ter no máximo %1 caracteres.").arg(TamanhoMaximoChavePix);
    return erro.isEmpty();
}

QString CampoEMV(const QString& id, const QString& valor) {
    // Com três algarismos o leitor do banco perderia o alinhamento dos campos seguintes.
    if (valor.size() > 99)
        throw EPix(QStringLiteral("O campo %1 do código Pix passa de 99 caracteres.").arg(id));
    return id + QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
}

uint16_t CRC16Pix(const QString& texto) {
    uint16_t crc = 0xFFFF;
    for (const char b : texto.toUtf8()) {
        crc ^= static_cast<uint16_t>(static_cast<uint8_t>(b) << 8);
        for (int i = 0; i < 8; ++i)
            crc =
                (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

QString GerarPayloadPix(const QString& chave, const QString& nome, const QString& cidade,
                        const QString& identificador, double valor) {
    if (chave.size() > TamanhoMaximoChavePix)
        throw EPix(
            QStringLiteral("A chave Pix pode ter no máximo %1 caracteres.").arg(TamanhoMaximoChavePix));

    const QString n = OuPadrao(RemoverAcentos(nome).trimmed().left(25), QStringLiteral("RECEBEDOR"));
    const QString c = OuPadrao(RemoverAcentos(cidade).trimmed().left(15), QStringLiteral("BRASIL"));
    QString id;
    for (QChar ch : identificador)
        if (Alfanumerico(ch)) id += ch;
    id = OuPadrao(id.left(25), QStringLiteral("***"));

    QString p = CampoEMV(QStringLiteral("00"), QStringLiteral("01")) +
                CampoEMV(QStringLiteral("26"),
                         CampoEMV(QStringLiteral("00"), kGuiPix) + CampoEMV(QStringLiteral("01"), chave)) +
                CampoEMV(QStringLiteral("52"), QStringLiteral("0000")) +
                CampoEMV(QStringLiteral("53"), QStringLiteral("986"));
    // Sem valor o campo fica de fora e quem paga digita o valor; um valor que arredonda a zero centavo
    // também (um "0.00" no código não se paga).
    if (ArredondarCentavos(valor) >= 0.01) p += CampoEMV(QStringLiteral("54"), ValorPix(valor));
    p += CampoEMV(QStringLiteral("58"), QStringLiteral("BR")) + CampoEMV(QStringLiteral("59"), n) +
         CampoEMV(QStringLiteral("60"), c) +
         CampoEMV(QStringLiteral("62"), CampoEMV(QStringLiteral("05"), id)) + QStringLiteral("6304");
    return p + QStringLiteral("%1").arg(CRC16Pix(p), 4, 16, QLatin1Char('0')).toUpper();
}
