/*
 * Exercises Pix code generation through its public functions and through the `pix` command line.
 * Some tests compare a whole code with a fixed literal, CRC included. Others take the code apart
 * with LerCampos and check single fields, so a wrong length shows up as a failed read. Key tests
 * run normalization and validation on the same input, then feed accepted keys to GerarPayloadPix.
 * The fixtures share constant keys and codes, and the cases keep no state between them.
 */
#include "payments/pix.h"
#include "tests/suporte/ambiente.h"

#include <QMap>
#include <QtTest>

namespace {

// Already in normal form, 36 characters in lower case, so tests hand it to GerarPayloadPix
// directly. The expected literals depend on its length and content: 22 + 36 gives the 58 in
// "2658", and another key would change every CRC written beside it.
const QString kChave = QStringLiteral("123e4567-e89b-12d3-a456-426614174000");
// O código de R$ 150,00 para a chave CNPJ 12.ABC.345/01DE-35 (exemplo da Receita).
const QString kCodigoCnpj = QStringLiteral(
    "00020126360014br.gov.bcb.pix011412ABC34501DE355204000053039865406150.005802BR5921Oficina Impressoes 3D"
    "6013Florianopolis62110507PED00126304E720");

// Lê os campos de primeiro nível do código conferindo cada tamanho: um tamanho errado
// desalinha o resto e a leitura falha.
QMap<QString, QString> LerCampos(const QString& codigo) {
    // An empty map is the failure signal, but an empty input gives one too. A caller that expects
    // some field to be absent must therefore check separately that the read worked.
    QMap<QString, QString> campos;
    qsizetype i = 0;
    while (i < codigo.size()) {
        // Fewer than four characters left cannot hold an id and a length, so the tail counts as an
        // error instead of being ignored.
        if (i + 4 > codigo.size()) return {};
        const QString id = codigo.mid(i, 2);
        bool ok = false;
        const int tam = codigo.mid(i + 2, 2).toInt(&ok);
        // The length may not run past the end, and a repeated id is refused because insert would
        // silently replace the first value and hide the duplicate.
        if (!ok || i + 4 + tam > codigo.size() || campos.contains(id)) return {};
        campos.insert(id, codigo.mid(i + 4, tam));
        // Skips two id characters, two length characters and the value. In "000201" the id is 00,
        // the length 2 and the value "01", so the next field starts at index 6.
        i += 4 + tam;
    }
    return campos;
}

} // namespace

// Qt Test calls each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The names and types in QFETCH must match the columns added there, and each row
// must stream its values in column order.
class TestePix : public QObject {
    Q_OBJECT

private slots:
    void exemplos_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("identificador");
        // Values streamed into this column must be doubles, hence 150.0 and 0.0: Qt Test does not
        // convert an int and aborts on the type mismatch.
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("esperado");
        // Ends inside field 54: "5406" announces six characters and the final "1" is the first of
        // them. The rows continue with "50.00", so this prefix only fits rows worth 150.00 that
        // use kChave.
        const QString cabeca = QStringLiteral("00020126580014br.gov.bcb.pix0136") + kChave +
                               QStringLiteral("52040000530398654061");
        QTest::newRow("completo") << QStringLiteral("Oficina Impressões 3D")
                                  << QStringLiteral("Florianópolis") << QStringLiteral("PED0012") << 150.0
                                  << cabeca + QStringLiteral(
                                                  "50.005802BR5921Oficina Impressoes 3D6013Florianopolis"
                                                  "62110507PED0012630479CD");
        // Name and city fall back to RECEBEDOR and BRASIL, with lengths 09 and 06 to match. With a
        // zero value field 54 is left out altogether, so 5303986 is followed directly by 5802BR.
        QTest::newRow("sem nome, cidade nem valor")
            << QString() << QString() << QStringLiteral("Novo") << 0.0
            << QStringLiteral("00020126580014br.gov.bcb.pix0136") + kChave +
                   QStringLiteral("5204000053039865802BR5909RECEBEDOR6006BRASIL62080504Novo6304AFF9");
        // CRCs cujo hexadecimal começa com zero: os quatro algarismos ficam
        QTest::newRow("crc 0D0A") << QStringLiteral("Oficina Impressões 3D")
                                  << QStringLiteral("Florianópolis") << QStringLiteral("PED0106") << 150.0
                                  << cabeca + QStringLiteral(
                                                  "50.005802BR5921Oficina Impressoes 3D6013Florianopolis"
                                                  "62110507PED010663040D0A");
        // The hyphen of PED-0186 is dropped before the length is taken, which leaves seven
        // characters: 0507 inside field 62, whose own length is 4 + 7 = 11.
        QTest::newRow("crc 0048") << QStringLiteral("Oficina Impressões 3D")
                                  << QStringLiteral("Florianópolis") << QStringLiteral("PED-0186") << 150.0
                                  << cabeca + QStringLiteral(
                                                  "50.005802BR5921Oficina Impressoes 3D6013Florianopolis"
                                                  "62110507PED018663040048");
    }
    void exemplos() {
        QFETCH(QString, nome);
        QFETCH(QString, cidade);
        QFETCH(QString, identificador);
        QFETCH(double, valor);
        QFETCH(QString, esperado);
        QCOMPARE(GerarPayloadPix(kChave, nome, cidade, identificador, valor), esperado);
    }

    void crc() {
        // The usual check value for CRC-16 with polynomial 0x1021 and initial value 0xFFFF. With
        // no bytes to process, the initial value comes out unchanged, which is what the empty
        // string below verifies.
        QCOMPARE(CRC16Pix(QStringLiteral("123456789")), uint16_t(0x29B1));
        QCOMPARE(CRC16Pix(QString()), uint16_t(0xFFFF));
        // sobre os bytes UTF-8: "é" são dois bytes, não o código 0xE9
        QCOMPARE(CRC16Pix(QStringLiteral("é")), uint16_t(0x7ACB));
    }

    // Every row gives the normalized form even when the key is refused, because NormalizarChavePix
    // returns a result without judging it. An empty erro means the key must be accepted.
    void chaves_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("normalizada");
        QTest::addColumn<QString>("erro");
        const QString cpfCnpj = QStringLiteral("CPF deve ter 11 dígitos e CNPJ 14 caracteres.");
        const QString celular = QStringLiteral("Informe o celular com DDD (ex.: 48 99999-9999).");
        const QString email = QStringLiteral("E-mail inválido.");
        const QString aleatoria = QStringLiteral(
            "A chave aleatória tem 36 caracteres (ex.: 123e4567-e89b-12d3-a456-426614174000).");
        const QString vazia = QStringLiteral("Informe a chave Pix.");
        const QString cpf = QStringLiteral("CPF/CNPJ");
        const QString cel = QStringLiteral("Celular");
        const QString mail = QStringLiteral("E-mail");
        const QString alea = QStringLiteral("Chave aleatória");

        QTest::newRow("cpf com máscara")
            << cpf << QStringLiteral(" 123.456.789-09 ") << QStringLiteral("12345678909") << QString();
        QTest::newRow("cnpj com máscara")
            << cpf << QStringLiteral("12.345.678/0001-95") << QStringLiteral("12345678000195") << QString();
        QTest::newRow("cpf 10 dígitos")
            << cpf << QStringLiteral("1234567890") << QStringLiteral("1234567890") << cpfCnpj;
        QTest::newRow("cnpj 12 dígitos")
            << cpf << QStringLiteral("123456789012") << QStringLiteral("123456789012") << cpfCnpj;
        QTest::newRow("cnpj com letras, minúsculo")
            << cpf << QStringLiteral("12.abc.345/01de-35") << QStringLiteral("12ABC34501DE35") << QString();
        // Only the last digit is wrong. With letters valued as character code minus 48 (A = 17),
        // the second weighted sum is 424; 424 mod 11 is 6 and 11 - 6 gives 5, so the ending must
        // be 35, not 36.
        QTest::newRow("cnpj com letras, verificador errado")
            << cpf << QStringLiteral("12ABC34501DE36") << QStringLiteral("12ABC34501DE36")
            << QStringLiteral("CNPJ inválido: confira os caracteres e os dígitos verificadores.");
        // The second weighted sum over 1234567890 is 255; 255 mod 11 is 2 and 11 - 2 gives 9, so
        // the ending 08 fails although the length is right.
        QTest::newRow("cpf com verificador errado")
            << cpf << QStringLiteral("123.456.789-08") << QStringLiteral("12345678908")
            << QStringLiteral("CPF inválido: confira os dígitos verificadores.");
        // Punctuation alone normalizes to an empty string yet gets the length message, while
        // blanks alone get the empty-key message. The emptiness test therefore cannot be made on
        // the normalized key.
        QTest::newRow("cpf só pontuação") << cpf << QStringLiteral(" ./- ") << QString() << cpfCnpj;
        QTest::newRow("vazia tem prioridade") << cpf << QStringLiteral("   ") << QString() << vazia;
        // Eleven digits are taken as area code plus number and get the +55 prefix. The next row
        // already has 13 digits and must not receive a second 55.
        QTest::newRow("celular com DDD")
            << cel << QStringLiteral("(48) 99999-9999") << QStringLiteral("+5548999999999") << QString();
        QTest::newRow("celular com +55")
            << cel << QStringLiteral("+55 48 99999-9999") << QStringLiteral("+5548999999999") << QString();
        // Ten digits also get +55 when normalized, but the result has 12 digits after the plus
        // sign and is refused as a mobile number.
        QTest::newRow("fixo de 10 dígitos")
            << cel << QStringLiteral("48 3333-4444") << QStringLiteral("+554833334444") << celular;
        // Thirteen digits are accepted as they are, even without a leading 55: the country code is
        // not checked.
        QTest::newRow("13 dígitos quaisquer")
            << cel << QStringLiteral("9999999999999") << QStringLiteral("+9999999999999") << QString();
        QTest::newRow("celular curto")
            << cel << QStringLiteral("99999") << QStringLiteral("+99999") << celular;
        // The normalized form is a lone "+", not an empty string, so the empty-key message has to
        // come from the typed text.
        QTest::newRow("celular vazio") << cel << QString() << QStringLiteral("+") << vazia;
        QTest::newRow("e-mail em maiúsculas") << mail << QStringLiteral(" Loja@Exemplo.COM ")
                                              << QStringLiteral("loja@exemplo.com") << QString();
        QTest::newRow("e-mail começa com @")
            << mail << QStringLiteral("@exemplo.com") << QStringLiteral("@exemplo.com") << email;
        QTest::newRow("e-mail sem ponto")
            << mail << QStringLiteral("loja@exemplo") << QStringLiteral("loja@exemplo") << email;
        QTest::newRow("e-mail sem @")
            << mail << QStringLiteral("loja.exemplo.com") << QStringLiteral("loja.exemplo.com") << email;
        // The dot may stand anywhere in the address, even before the @. This row fixes that loose
        // rule, so requiring a dot in the domain would break it.
        QTest::newRow("e-mail com ponto antes do @")
            << mail << QStringLiteral("a.b@c") << QStringLiteral("a.b@c") << QString();
        QTest::newRow("aleatória") << alea << QStringLiteral("123E4567-E89B-12D3-A456-426614174000") << kChave
                                   << QString();
        QTest::newRow("aleatória curta")
            << alea << QStringLiteral("123e4567") << QStringLiteral("123e4567") << aleatoria;
        // fora do ASCII imprimível o tamanho do campo (em caracteres) não bate com os bytes lidos pelo banco
        const QString soAscii =
            QStringLiteral("A chave Pix só pode ter letras sem acento, números e símbolos, sem espaços.");
        QTest::newRow("e-mail com acento")
            << mail << QStringLiteral("joão@exemplo.com") << QStringLiteral("joão@exemplo.com") << soAscii;
        QTest::newRow("e-mail com espaço no meio")
            << mail << QStringLiteral("lo ja@exemplo.com") << QStringLiteral("lo ja@exemplo.com") << soAscii;
        // Has 36 characters, so the length rule for random keys does not refuse it; the accent
        // does, since it makes 37 bytes in UTF-8.
        QTest::newRow("aleatória com acento")
            << alea << QStringLiteral("123é4567-e89b-12d3-a456-426614174000")
            << QStringLiteral("123é4567-e89b-12d3-a456-426614174000") << soAscii;
        // Type names are case-sensitive. An unknown type passes without an error here and its key
        // is only trimmed and lowercased; the command line is what refuses such a type.
        QTest::newRow("tipo desconhecido") << QStringLiteral("cpf/cnpj") << QStringLiteral(" Qualquer ")
                                           << QStringLiteral("qualquer") << QString();
        // o campo 26 leva 22 caracteres fixos + a chave e não pode passar de 99
        const QString dominio = QStringLiteral("@exemplo.com");
        // 65 letters plus the 12 characters of the domain make 77, and 77 + 22 = 99 fills field 26
        // exactly. The "b" added in the last row takes it to 78.
        const QString limite = QString(77 - dominio.size(), QLatin1Char('a')) + dominio;
        QTest::newRow("e-mail de 77") << mail << limite << limite << QString();
        QTest::newRow("e-mail de 78") << mail << QLatin1Char('b') + limite << QLatin1Char('b') + limite
                                      << QStringLiteral("A chave Pix pode ter no máximo 77 caracteres.");
    }
    void chaves() {
        QFETCH(QString, tipo);
        QFETCH(QString, chave);
        QFETCH(QString, normalizada);
        QFETCH(QString, erro);
        QCOMPARE(NormalizarChavePix(tipo, chave), normalizada);
        // Starts with leftover text so that a successful validation must clear the message, not
        // merely leave it untouched.
        QString e = QStringLiteral("sobra de antes");
        QCOMPARE(ValidarChavePix(tipo, chave, e), erro.isEmpty());
        QCOMPARE(e, erro);
        if (erro.isEmpty()) {
            // toda chave aceita cabe no código, com os tamanhos certos
            const QMap<QString, QString> campos = LerCampos(GerarPayloadPix(normalizada, {}, {}, {}, 0));
            QCOMPARE(
                campos.value(QStringLiteral("26")),
                QStringLiteral("0014br.gov.bcb.pix01%1").arg(normalizada.size(), 2, 10, QLatin1Char('0')) +
                    normalizada);
        }
    }

    // A chave CNPJ com letras vai no campo 26 com os 14 caracteres em maiúsculas; o código inteiro
    // (com o CRC) foi calculado à parte, por outra implementação do CRC-16/CCITT.
    void cnpj_alfanumerico() {
        // Punctuation goes and the letters become upper case, giving the 14 characters
        // 12ABC34501DE35. GerarPayloadPix receives this normalized key, not the typed one.
        const QString chave =
            NormalizarChavePix(QStringLiteral("CPF/CNPJ"), QStringLiteral("12.abc.345/01DE-35"));
        const QString codigo =
            GerarPayloadPix(chave, QStringLiteral("Oficina Impressões 3D"), QStringLiteral("Florianópolis"),
                            QStringLiteral("PED0012"), 150);
        QCOMPARE(codigo, kCodigoCnpj);
        const QMap<QString, QString> c = LerCampos(codigo);
        // The value of field 26 is itself a run of id, length and value, so the same reader opens
        // it. Its "01" is the key, unrelated to a first-level field with that id.
        const QMap<QString, QString> conta = LerCampos(c.value(QStringLiteral("26")));
        QCOMPARE(conta.value(QStringLiteral("00")), QStringLiteral("br.gov.bcb.pix"));
        QCOMPARE(conta.value(QStringLiteral("01")), QStringLiteral("12ABC34501DE35"));
        QCOMPARE(c.value(QStringLiteral("54")), QStringLiteral("150.00"));
        // The CRC covers everything before its four digits, including the "6304" that announces
        // them, so only four characters are cut. Padding with zeros keeps results such as 0048 at
        // full width.
        QCOMPARE(c.value(QStringLiteral("63")),
                 QStringLiteral("%1").arg(CRC16Pix(codigo.chopped(4)), 4, 16, QLatin1Char('0')).toUpper());
    }

    void chave_longa_demais_nao_vira_codigo() {
        const QString chave = QString(78, QLatin1Char('a'));
        // 78 + 22 = 100 does not fit a two-digit length. The code must be refused with EPix, as a
        // truncated key would point elsewhere.
        QVERIFY_THROWS_EXCEPTION(EPix, GerarPayloadPix(chave, {}, {}, {}, 10));
        QVERIFY_THROWS_EXCEPTION(EPix, CampoEMV(QStringLiteral("26"), QString(100, QLatin1Char('x'))));
        // An empty value is a valid field of length 00, not an error; leaving a field out is
        // decided by the caller of CampoEMV.
        QCOMPARE(CampoEMV(QStringLiteral("05"), QString()), QStringLiteral("0500"));
        QCOMPARE(CampoEMV(QStringLiteral("26"), QString(99, QLatin1Char('x'))).left(4),
                 QStringLiteral("2699"));
    }

    void campos_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("nome59");
        QTest::addColumn<QString>("cidade60");
        QTest::addColumn<QString>("id05");
        QTest::newRow("acentos e brancos")
            << QStringLiteral("  Ateliê Três Cores  ") << QStringLiteral(" São João ")
            << QStringLiteral("ORC-0001") << QStringLiteral("Atelie Tres Cores") << QStringLiteral("Sao Joao")
            << QStringLiteral("ORC0001");
        // The name is cut at 25 characters, even inside a word: 10 + 1 + 14 leaves "Impressoes
        // Tridimensionai".
        QTest::newRow("nome cortado no meio da palavra")
            << QStringLiteral("Impressoes Tridimensionais Ltda") << QStringLiteral("Itajaí")
            << QStringLiteral("PED0001") << QStringLiteral("Impressoes Tridimensionai")
            << QStringLiteral("Itajai") << QStringLiteral("PED0001");
        // Nothing usable remains once the emoji are removed, so the city gets the same default as
        // an empty one.
        QTest::newRow("cidade só de emoji")
            << QStringLiteral("Ana") << QStringLiteral("🏙️🌴") << QStringLiteral("x")
            << QStringLiteral("Ana") << QStringLiteral("BRASIL") << QStringLiteral("x");
        // The city is cut at 15 characters: 9 + 1 + 5 gives "Balneario Cambo".
        QTest::newRow("cidade longa")
            << QStringLiteral("Ana") << QStringLiteral("Balneário Camboriú") << QStringLiteral("x")
            << QStringLiteral("Ana") << QStringLiteral("Balneario Cambo") << QStringLiteral("x");
        // A tab is removed, not turned into a space, and the blanks left at the end by dropped
        // symbols are trimmed afterwards. The identifier is stricter than the name: accented
        // letters vanish instead of losing the accent, so "ção" leaves only "o".
        QTest::newRow("símbolos, tabs e ç")
            << QStringLiteral("Loja\tdo Zé ª€ ý") << QStringLiteral("Maringá\n")
            << QStringLiteral("Pedido nº 12 ção") << QStringLiteral("Lojado Ze") << QStringLiteral("Maringa")
            << QStringLiteral("Pedidon12o");
        QTest::newRow("identificador só de traços")
            << QString() << QString() << QStringLiteral(" - -- ") << QStringLiteral("RECEBEDOR")
            << QStringLiteral("BRASIL") << QStringLiteral("***");
        // Hyphens go before the cut at 25: 10 + 10 + 5 characters remain. Cutting first would
        // leave only 23.
        QTest::newRow("identificador longo")
            << QStringLiteral("Ana") << QStringLiteral("Lages")
            << QStringLiteral("ABCDEFGHIJ-0123456789-abcdefghij") << QStringLiteral("Ana")
            << QStringLiteral("Lages") << QStringLiteral("ABCDEFGHIJ0123456789abcde");
    }
    void campos() {
        QFETCH(QString, nome);
        QFETCH(QString, cidade);
        QFETCH(QString, identificador);
        QFETCH(QString, nome59);
        QFETCH(QString, cidade60);
        QFETCH(QString, id05);
        const QString codigo = GerarPayloadPix(kChave, nome, cidade, identificador, 0);
        const QMap<QString, QString> c = LerCampos(codigo);
        // QMap returns its keys sorted, so this proves which fields exist, not their order in the
        // code. Field 54 is missing because the value is 0. The extra parentheses keep the commas
        // inside the braces from splitting the macro arguments.
        QCOMPARE(c.keys(), (QStringList{QStringLiteral("00"), QStringLiteral("26"), QStringLiteral("52"),
                                        QStringLiteral("53"), QStringLiteral("58"), QStringLiteral("59"),
                                        QStringLiteral("60"), QStringLiteral("62"), QStringLiteral("63")}));
        QCOMPARE(c.value(QStringLiteral("59")), nome59);
        QCOMPARE(c.value(QStringLiteral("60")), cidade60);
        QCOMPARE(c.value(QStringLiteral("62")), CampoEMV(QStringLiteral("05"), id05));
        // só ASCII imprimível: o tamanho em caracteres é o tamanho em bytes
        QCOMPARE(codigo.toUtf8().size(), codigo.size());
        QCOMPARE(c.value(QStringLiteral("63")),
                 QStringLiteral("%1").arg(CRC16Pix(codigo.chopped(4)), 4, 16, QLatin1Char('0')).toUpper());
    }

    void valores_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("campo54"); // vazio: campo ausente
        QTest::newRow("zero") << 0.0 << QString();
        QTest::newRow("negativo") << -5.0 << QString();
        QTest::newRow("1234,5") << 1234.5 << QStringLiteral("1234.50");
        QTest::newRow("sem agrupamento") << 1234567.891 << QStringLiteral("1234567.89");
        // The double sum is slightly above 0.3, and rounding to cents must hide the excess.
        QTest::newRow("soma binária") << 0.1 + 0.2 << QStringLiteral("0.30");
        QTest::newRow("centavo") << 0.01 << QStringLiteral("0.01");
        // o que arredonda a zero centavo fica sem o campo, como sem valor
        QTest::newRow("menos de meio centavo") << 0.004 << QString();
        QTest::newRow("quase nada") << 3.9e-62 << QString();
        QTest::newRow("mais de meio centavo") << 0.006 << QStringLiteral("0.01");
    }
    void valores() {
        QFETCH(double, valor);
        QFETCH(QString, campo54);
        const QString codigo = GerarPayloadPix(kChave, QStringLiteral("Ana"), QStringLiteral("Lages"),
                                               QStringLiteral("PED1"), valor);
        const QMap<QString, QString> c = LerCampos(codigo);
        // Without this check, a failed read would pass the rows that expect no field 54, since an
        // empty map contains none.
        QVERIFY(!c.isEmpty());
        // value() returns an empty string both for a missing field and for one of length 00, so
        // presence is compared on its own.
        QCOMPARE(c.contains(QStringLiteral("54")), !campo54.isEmpty());
        QCOMPARE(c.value(QStringLiteral("54")), campo54);
        // sem campo de iniciação: o código é do mesmo tipo com ou sem valor
        QVERIFY(!c.contains(QStringLiteral("01")));
    }

    void linha_de_comando_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("erro");
        // Upper-case key, hyphenated identifier and decimal comma must all end in the same code as
        // the "completo" row, CRC 79CD included, plus a line break.
        QTest::newRow("exemplo")
            << QStringList{QStringLiteral("--tipo"),          QStringLiteral("Chave aleatória"),
                           QStringLiteral("--chave"),         kChave.toUpper(),
                           QStringLiteral("--nome"),          QStringLiteral("Oficina Impressões 3D"),
                           QStringLiteral("--cidade"),        QStringLiteral("Florianópolis"),
                           QStringLiteral("--identificador"), QStringLiteral("PED-0012"),
                           QStringLiteral("--valor"),         QStringLiteral("150,00")}
            << 0
            << QStringLiteral("00020126580014br.gov.bcb.pix0136") + kChave +
                   QStringLiteral("5204000053039865406150.005802BR5921Oficina Impressoes 3D"
                                  "6013Florianopolis62110507PED0012630479CD\n")
            << QString();
        // The expected text comes from GerarPayloadPix itself, so this row checks option handling,
        // key normalization and defaults, not the code's content.
        QTest::newRow("só a chave") << QStringList{QStringLiteral("--tipo"), QStringLiteral("Celular"),
                                                   QStringLiteral("--chave"),
                                                   QStringLiteral("(48) 99999-9999")}
                                    << 0
                                    << GerarPayloadPix(QStringLiteral("+5548999999999"), {}, {}, {}, 0) +
                                           QLatin1Char('\n')
                                    << QString();
        QTest::newRow("chave inválida")
            << QStringList{QStringLiteral("--tipo"), QStringLiteral("CPF/CNPJ"), QStringLiteral("--chave"),
                           QStringLiteral("123")}
            << 2 << QString() << QStringLiteral("CPF deve ter 11 dígitos e CNPJ 14 caracteres.\n");
        // CNPJ aberto depois de julho de 2026, digitado com pontuação e em minúsculas
        QTest::newRow("cnpj com letras")
            << QStringList{QStringLiteral("--tipo"),          QStringLiteral("CPF/CNPJ"),
                           QStringLiteral("--chave"),         QStringLiteral("12.abc.345/01de-35"),
                           QStringLiteral("--nome"),          QStringLiteral("Oficina Impressões 3D"),
                           QStringLiteral("--cidade"),        QStringLiteral("Florianópolis"),
                           QStringLiteral("--identificador"), QStringLiteral("PED-0012"),
                           QStringLiteral("--valor"),         QStringLiteral("150,00")}
            << 0 << kCodigoCnpj + QLatin1Char('\n') << QString();
        // An empty erro on a failing row means the wording is not fixed; the test still demands
        // some text on the error output.
        QTest::newRow("sem chave") << QStringList{QStringLiteral("--tipo"), QStringLiteral("E-mail")} << 2
                                   << QString() << QString();
        QTest::newRow("chave com acento")
            << QStringList{QStringLiteral("--tipo"), QStringLiteral("E-mail"), QStringLiteral("--chave"),
                           QStringLiteral("joão@exemplo.com")}
            << 2 << QString()
            << QStringLiteral(
                   "A chave Pix só pode ter letras sem acento, números e símbolos, sem espaços.\n");
        QTest::newRow("tipo desconhecido") << QStringList{QStringLiteral("--tipo"), QStringLiteral("email"),
                                                          QStringLiteral("--chave"), QStringLiteral("a@b.c")}
                                           << 2 << QString() << QString();
        // The type and key are valid, so the refusal can only come from the value, which is not a
        // number.
        QTest::newRow("valor inválido")
            << QStringList{QStringLiteral("--tipo"), QStringLiteral("E-mail"),  QStringLiteral("--chave"),
                           QStringLiteral("a@b.c"),  QStringLiteral("--valor"), QStringLiteral("dez")}
            << 2 << QString() << QString();
    }
    void linha_de_comando() {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, saida);
        QFETCH(QString, erro);
        TAmbienteTeste amb;
        const TResultadoCli r = RodarCli(QStringList{QStringLiteral("pix")} + args, amb.Pasta());
        QCOMPARE(r.Codigo, codigo);
        QCOMPARE(r.Saida, saida);
        if (!erro.isEmpty()) QCOMPARE(r.Erro, erro);
        // Applies to every failing row, including those with no expected message, so a failure can
        // never be silent.
        if (codigo != 0) QVERIFY(!r.Erro.isEmpty());
    }
};

// Provides main with a QCoreApplication, so no display is needed. The moc include after it is
// required because a Q_OBJECT class is defined in this .cpp and must already be declared at that
// point.
QTEST_GUILESS_MAIN(TestePix)
#include "teste_pix.moc"
