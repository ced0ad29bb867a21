/*
 * Checks that numbers, money, hours, weights, dates, phones and document codes become the exact
 * Brazilian text expected, and that typed text and TValor cells are read back as the right values.
 * Most tests are tables: a slot ending in _data fills the rows and QTest runs the slot of the same
 * name once per row. In the first table the formatters already run while the rows are being built,
 * so its test merely compares two strings. The other tables hold raw input and call the core
 * functions inside the test. The remaining slots cover leftover stack bytes, the JSON id list,
 * CNPJ check digits and the folders created on disk.
 */
#include "core/cpf_cnpj.h"
#include "core/formatacao.h"
#include "data/conversao.h"
#include "platform/pastas.h"
#include "tests/suporte/ambiente.h"

#include <QDir>
#include <QLocale>
#include <QtTest>

#include <limits>

// Table columns store their cells by metatype, so addColumn<TValor> and QFETCH(TValor, v) depend
// on this declaration. It has to stay at global scope, outside the namespace below.
Q_DECLARE_METATYPE(TValor)

namespace {

// Fills 512 bytes of stack with the character '9' and returns, leaving them where the next call is
// likely to place its own locals. Inlining would merge the array into the caller's frame and the
// next call would no longer land on it, hence Q_NEVER_INLINE.
Q_NEVER_INLINE void SujarPilha() {
    volatile char lixo[512];
    for (char& c : const_cast<char(&)[512]>(lixo))
        c = '9';
}

} // namespace

class TesteFormatacao : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once before the first _data slot, so the locale is already in force when
    // the rows of numeros_data call the formatters.
    void initTestCase() {
        // O resultado não pode depender do idioma da máquina.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void numeros_data() {
        QTest::addColumn<QString>("obtido");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("numero 2 casas") << FormatarNumero(1234.5, 2) << QStringLiteral("1.234,50");
        // 1234.5 lies exactly halfway: 1.235 shows that halves go up here, while rounding to even
        // would give 1.234.
        QTest::newRow("numero 0 casas") << FormatarNumero(1234.5, 0) << QStringLiteral("1.235");
        // A negative number of places behaves as zero places. It does not round to tens, which
        // would turn 999.4 into 1.000.
        QTest::newRow("numero casas negativas") << FormatarNumero(999.4, -1) << QStringLiteral("999");
        QTest::newRow("numero milhoes") << FormatarNumero(1234567.891, 3) << QStringLiteral("1.234.567,891");
        QTest::newRow("moeda") << FormatarMoeda(1234.5) << QStringLiteral("R$ 1.234,50");
        QTest::newRow("moeda negativa") << FormatarMoeda(-5) << QStringLiteral("R$ -5,00");
        QTest::newRow("moeda zero") << FormatarMoeda(0) << QStringLiteral("R$ 0,00");
        QTest::newRow("moeda milhoes") << FormatarMoeda(1234567.891) << QStringLiteral("R$ 1.234.567,89");
        // The double nearest to 2.675 is slightly below it (2.67499999...), so rounding the stored
        // value directly would give 2,67. The expected 2,68 follows the decimal number as it was
        // written.
        QTest::newRow("moeda meio centavo sobe") << FormatarMoeda(2.675) << QStringLiteral("R$ 2,68");
        // The sign is decided after rounding: -0.001 becomes zero cents and must not print as
        // "-0,00".
        QTest::newRow("moeda -0,001 sem sinal") << FormatarMoeda(-0.001) << QStringLiteral("R$ 0,00");
        // The carry runs through every digit and creates a new thousands group, so grouping has to
        // work on the rounded value.
        QTest::newRow("moeda 999,995") << FormatarMoeda(999.995) << QStringLiteral("R$ 1.000,00");
        QTest::newRow("moeda pequena") << FormatarMoeda(0.05) << QStringLiteral("R$ 0,05");
        QTest::newRow("pct inteiro") << FormatarPercentual(10) << QStringLiteral("10%");
        QTest::newRow("pct meio") << FormatarPercentual(12.5) << QStringLiteral("12,5%");
        QTest::newRow("pct arredonda") << FormatarPercentual(12.55) << QStringLiteral("12,6%");
        // Percentages keep at most one decimal, drop it when it is zero, and have no thousands
        // separator, unlike money.
        QTest::newRow("pct sem milhar") << FormatarPercentual(1234.56) << QStringLiteral("1234,6%");
        QTest::newRow("pct zero") << FormatarPercentual(0) << QStringLiteral("0%");
        QTest::newRow("pct 0,04") << FormatarPercentual(0.04) << QStringLiteral("0%");
        QTest::newRow("horas 1") << FormatarHoras(1) << QStringLiteral("1h");
        QTest::newRow("horas 1,5") << FormatarHoras(1.5) << QStringLiteral("1h 30min");
        // 2.0833 h is 124.998 minutes, which rounds to 125, that is 2 h and 5 min. After an hour
        // part the minutes are padded to two digits and "min" is joined to them; without one the
        // form is "45 min", with a space.
        QTest::newRow("horas 2,0833") << FormatarHoras(2.0833) << QStringLiteral("2h 05min");
        QTest::newRow("horas 0") << FormatarHoras(0) << QStringLiteral("0 min");
        QTest::newRow("horas 0,75") << FormatarHoras(0.75) << QStringLiteral("45 min");
        QTest::newRow("horas 10/60") << FormatarHoras(10.0 / 60) << QStringLiteral("10 min");
        QTest::newRow("horas 3") << FormatarHoras(3) << QStringLiteral("3h");
        // 0,5 minuto vai para o par (0); 1,5 minuto vai para 2
        QTest::newRow("horas meio minuto par") << FormatarHoras(0.5 / 60) << QStringLiteral("0 min");
        QTest::newRow("horas 1,5 minuto") << FormatarHoras(1.5 / 60) << QStringLiteral("2 min");
        QTest::newRow("peso kg") << FormatarPeso(1250) << QStringLiteral("1,25 kg");
        QTest::newRow("peso 1000") << FormatarPeso(1000) << QStringLiteral("1,00 kg");
        QTest::newRow("peso 250") << FormatarPeso(250) << QStringLiteral("250 g");
        QTest::newRow("peso 12,5") << FormatarPeso(12.5) << QStringLiteral("12,5 g");
        // The unit is chosen before rounding: 999.99 is below 1000, so it stays in grams and then
        // rounds to "1000 g" instead of turning into "1,00 kg".
        QTest::newRow("peso 999,99") << FormatarPeso(999.99) << QStringLiteral("1000 g");
        QTest::newRow("peso toneladas") << FormatarPeso(1234567) << QStringLiteral("1.234,57 kg");
        // The switch to kilograms looks at the magnitude. Comparing the signed value with 1000
        // would leave -1500 in grams.
        QTest::newRow("estoque negativo em kg") << FormatarPeso(-1500) << QStringLiteral("-1,50 kg");
        QTest::newRow("estoque negativo em g") << FormatarPeso(-200) << QStringLiteral("-200 g");
        QTest::newRow("data iso") << DataISO(QDate(2024, 3, 5)) << QStringLiteral("2024-03-05");
        QTest::newRow("data iso vazia") << DataISO(QDate()) << QString();
        QTest::newRow("data") << FormatarData(QDate(2024, 3, 5)) << QStringLiteral("05/03/2024");
        // A missing date is shown as a dash on screen, while DataISO gives empty text for the same
        // input.
        QTest::newRow("data vazia") << FormatarData(QDate()) << QStringLiteral("\u2014");
        QTest::newRow("codigo pedido")
            << FormatarCodigo(QStringLiteral("P"), 7) << QStringLiteral("PED-0007");
        // Four digits is a minimum width, not a limit: longer numbers are printed whole.
        QTest::newRow("codigo orc 5 digitos")
            << FormatarCodigo(QStringLiteral("O"), 12345) << QStringLiteral("ORC-12345");
        QTest::newRow("codigo orc") << FormatarCodigo(QStringLiteral("O"), 1) << QStringLiteral("ORC-0001");
        QTest::newRow("codigo tipo vazio") << FormatarCodigo(QString(), 1) << QStringLiteral("ORC-0001");
        QTest::newRow("codigo zero") << FormatarCodigo(QStringLiteral("P"), 0) << QStringLiteral("PED-0000");
        // The padding applies to the digits alone and the sign comes before them, so -12 gives
        // "-0012" after the prefix and its hyphen.
        QTest::newRow("codigo negativo")
            << FormatarCodigo(QStringLiteral("P"), -12) << QStringLiteral("PED--0012");
        QTest::newRow("codigo maior")
            << FormatarCodigo(QStringLiteral("P"), std::numeric_limits<int64_t>::max())
            << QStringLiteral("PED-9223372036854775807");
        // The magnitude of the smallest int64_t does not fit in int64_t, so a formatter that
        // negated the number before printing it would overflow here.
        QTest::newRow("codigo menor")
            << FormatarCodigo(QStringLiteral("O"), std::numeric_limits<int64_t>::min())
            << QStringLiteral("ORC--9223372036854775808");
        QTest::newRow("digitos") << SomenteDigitos(QStringLiteral("(11) 9a8-7")) << QStringLiteral("11987");
        QTest::newRow("celular") << FormatarTelefone(QStringLiteral("11987654321"))
                                 << QStringLiteral("(11) 98765-4321");
        QTest::newRow("fixo") << FormatarTelefone(QStringLiteral("1134567890"))
                              << QStringLiteral("(11) 3456-7890");
        // With the country code there are 13 digits, which fit neither the 11-digit nor the
        // 10-digit mask. The text comes back as typed, apart from the outer spaces.
        QTest::newRow("telefone com 55") << FormatarTelefone(QStringLiteral("  +55 11 98765-4321 "))
                                         << QStringLiteral("+55 11 98765-4321");
        QTest::newRow("quantidade inteira") << FormatarQuantidade(2) << QStringLiteral("2");
        QTest::newRow("quantidade 1,5") << FormatarQuantidade(1.5) << QStringLiteral("1,5");
        QTest::newRow("quantidade sem milhar") << FormatarQuantidade(1234.567) << QStringLiteral("1234,57");
        // The two integers are the minimum and maximum number of decimals: with 0 and 4, 12.345
        // prints three, and with 2 and 2 the next row is forced to "50". The last argument turns
        // thousands grouping on or off.
        QTest::newRow("mascara 0.####") << FormatarMascara(12.34500, 0, 4, false) << QStringLiteral("12,345");
        QTest::newRow("mascara fixa sem milhar")
            << FormatarMascara(1234.5, 2, 2, false) << QStringLiteral("1234,50");
        QTest::newRow("se texto") << SeTexto(false, QStringLiteral("a"), QStringLiteral("b"))
                                  << QStringLiteral("b");
    }
    void numeros() {
        QFETCH(QString, obtido);
        QFETCH(QString, esperado);
        QCOMPARE(obtido, esperado);
    }

    // A conversão interna não pode ler além do que escreveu: com lixo de dígitos na pilha, o
    // valor saía com outro expoente ("R$ 6.000.000.000.000,00").
    void pilha_suja() {
        for (int i = 0; i < 50; ++i) {
            // Dirtied again before each formatter call, because the previous formatting and
            // QCOMPARE have written over that part of the stack in the meantime.
            SujarPilha();
            QCOMPARE(FormatarMoeda(60), QStringLiteral("R$ 60,00"));
            SujarPilha();
            QCOMPARE(FormatarPeso(38), QStringLiteral("38 g"));
        }
    }

    // The column padrao is what TextoParaNumero returns when the text is not a number. Rows that
    // expect the fallback use a nonzero one, so it cannot be mistaken for a parsed zero.
    void leitura_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("normalizado");
        QTest::addColumn<double>("padrao");
        QTest::addColumn<double>("numero");
        QTest::newRow("moeda br") << QStringLiteral("R$ 1.234,56") << QStringLiteral("1234.56") << 0.0
                                  << 1234.56;
        // When both separators appear, the last one is the decimal mark and the other is dropped,
        // so this row and the one before it both give 1234.56.
        QTest::newRow("ingles") << QStringLiteral("1,234.56") << QStringLiteral("1234.56") << 0.0 << 1234.56;
        QTest::newRow("percentual") << QStringLiteral("12,5%") << QStringLiteral("12.5") << 0.0 << 12.5;
        // A single dot is read as a decimal point, not as Brazilian grouping: "1.234" is a little
        // over one, not one thousand.
        QTest::newRow("ponto so") << QStringLiteral("1.234") << QStringLiteral("1.234") << 0.0 << 1.234;
        // Two dots are left in place by the normalisation, the result is no valid number, and the
        // fallback 9 comes back.
        QTest::newRow("dois pontos") << QStringLiteral("1.234.567") << QStringLiteral("1.234.567") << 9.0
                                     << 9.0;
        QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("abc") << 7.0 << 7.0;
        QTest::newRow("vazio") << QString() << QString() << 7.0 << 7.0;
        QTest::newRow("negativo") << QStringLiteral("-3,5") << QStringLiteral("-3.5") << 0.0 << -3.5;
        QTest::newRow("r$ minusculo e nbsp")
            << QStringLiteral(" r$\u00A01.000,5 ") << QStringLiteral("1000.5") << 0.0 << 1000.5;
        QTest::newRow("expoente") << QStringLiteral("1e3") << QStringLiteral("1e3") << 0.0 << 1000.0;
        QTest::newRow("inf nao") << QStringLiteral("inf") << QStringLiteral("inf") << 2.0 << 2.0;
        QTest::newRow("virgulas") << QStringLiteral("1,2,3") << QStringLiteral("1.2.3") << 4.0 << 4.0;
    }
    void leitura() {
        QFETCH(QString, texto);
        QFETCH(QString, normalizado);
        QFETCH(double, padrao);
        QFETCH(double, numero);
        QCOMPARE(NormalizarNumero(texto), normalizado);
        QCOMPARE(TextoParaNumero(texto, padrao), numero);
    }

    // Each cell goes through all three conversions, so a row fixes how one stored value reads as a
    // number, as an integer and as text.
    void valores_data() {
        QTest::addColumn<TValor>("v");
        QTest::addColumn<double>("numero");
        QTest::addColumn<qint64>("inteiro");
        QTest::addColumn<QString>("texto");
        QTest::newRow("vazio") << TValor() << 0.0 << qint64(0) << QString();
        QTest::newRow("nulo") << TValor::Nulo() << 0.0 << qint64(0) << QString();
        QTest::newRow("inteiro") << TValor(42) << 42.0 << qint64(42) << QStringLiteral("42");
        // 2987654321 is above 2147483647, so a conversion passing through a 32-bit int would spoil
        // it.
        QTest::newRow("inteiro grande")
            << TValor(2987654321LL) << 2987654321.0 << qint64(2987654321LL) << QStringLiteral("2987654321");
        // Integer conversion rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4,
        // unlike the money and number formatters above.
        QTest::newRow("real 2,5 par") << TValor(2.5) << 2.5 << qint64(2) << QStringLiteral("2,5");
        QTest::newRow("real 3,5 par") << TValor(3.5) << 3.5 << qint64(4) << QStringLiteral("3,5");
        // Text is returned untouched, dot included, while a real number is written with a comma.
        QTest::newRow("texto ponto") << TValor(QStringLiteral("2.5")) << 2.5 << qint64(2)
                                     << QStringLiteral("2.5");
        QTest::newRow("texto virgula")
            << TValor(QStringLiteral("2,5")) << 2.5 << qint64(2) << QStringLiteral("2,5");
        QTest::newRow("texto lixo") << TValor(QStringLiteral("x")) << 0.0 << qint64(0) << QStringLiteral("x");
        QTest::newRow("texto negativo")
            << TValor(QStringLiteral("-7.5")) << -7.5 << qint64(-8) << QStringLiteral("-7.5");
    }
    void valores() {
        QFETCH(TValor, v);
        QFETCH(double, numero);
        QFETCH(qint64, inteiro);
        QFETCH(QString, texto);
        QCOMPARE(ValorParaNumero(v), numero);
        QCOMPARE(ValorParaInteiro(v), inteiro);
        QCOMPARE(ValorParaTexto(v), texto);
    }

    void datas_data() {
        QTest::addColumn<TValor>("v");
        QTest::addColumn<QDate>("data");
        QTest::newRow("iso") << TValor(QStringLiteral("2024-03-05")) << QDate(2024, 3, 5);
        QTest::newRow("iso com hora") << TValor(QStringLiteral("2024-03-05 14:30:00")) << QDate(2024, 3, 5);
        // An impossible day is refused, not carried over into March.
        QTest::newRow("iso invalida") << TValor(QStringLiteral("2024-02-30")) << QDate();
        QTest::newRow("iso com todos os algarismos")
            << TValor(QStringLiteral("1987-10-29")) << QDate(1987, 10, 29);
        QTest::newRow("iso com dia zero") << TValor(QStringLiteral("2026-05-00")) << QDate();
        QTest::newRow("iso com espacos") << TValor(QStringLiteral("  2024-12-31  ")) << QDate(2024, 12, 31);
        // só algarismos nas posições da data: um sinal não vira ano antes de Cristo nem ano 34
        QTest::newRow("iso com ano negativo") << TValor(QStringLiteral("-034-03-12")) << QDate();
        QTest::newRow("iso com sinal de mais") << TValor(QStringLiteral("+034-03-12")) << QDate();
        QTest::newRow("br") << TValor(QStringLiteral("05/03/2024")) << QDate(2024, 3, 5);
        QTest::newRow("br invalida") << TValor(QStringLiteral("31/02/2024")) << QDate();
        QTest::newRow("vazia") << TValor(QString()) << QDate();
        QTest::newRow("nula") << TValor::Nulo() << QDate();
        QTest::newRow("lixo") << TValor(QStringLiteral("amanhã")) << QDate();
        // A numeric cell yields no date, even though 45000 could be taken for a count of days.
        QTest::newRow("numero") << TValor(45000) << QDate();
    }
    void datas() {
        QFETCH(TValor, v);
        QFETCH(QDate, data);
        QCOMPARE(ValorParaData(v), data);
    }

    // A lista de ids para json_each: em ordem, sem repetidos, os extremos do int inteiros.
    void ids_em_json() {
        // The empty list must still be a JSON array: json_each reads "[]" as no rows but raises an
        // error on text that is not valid JSON.
        QCOMPARE(IdsEmJson({}), QStringLiteral("[]"));
        QCOMPARE(IdsEmJson({5, -3, 5, std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::min()}),
                 QStringLiteral("[-2147483648,-3,0,5,2147483647]"));
    }

    // Cada número digitado: aceito ou não (com a frase), guardado e mostrado.
    void cpf_cnpj_data() {
        // An empty erro means the number is accepted. The normalised and formatted columns are
        // checked for refused numbers too, since those are still shown to the user.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("normalizado");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("formatado");
        const QString tamanho = QStringLiteral("CPF deve ter 11 dígitos e CNPJ 14 caracteres.");
        const QString cnpj =
            QStringLiteral("CNPJ inválido: confira os caracteres e os dígitos verificadores.");
        const QString cpf = QStringLiteral("CPF inválido: confira os dígitos verificadores.");
        auto linha = [](const char* nome, const char* d, const char* n, const QString& e, const char* f) {
            QTest::newRow(nome) << QString::fromUtf8(d) << QString::fromUtf8(n) << e << QString::fromUtf8(f);
        };
        linha("exemplo da Receita", "12.ABC.345/01DE-35", "12ABC34501DE35", {}, "12.ABC.345/01DE-35");
        linha("sem pontuação", "12ABC34501DE35", "12ABC34501DE35", {}, "12.ABC.345/01DE-35");
        linha("minúsculas", " 12.abc.345/01de-35 ", "12ABC34501DE35", {}, "12.ABC.345/01DE-35");
        linha("espaços no meio", "12 ABC 345 01DE 35", "12ABC34501DE35", {}, "12.ABC.345/01DE-35");
        linha("dígito errado", "12.ABC.345/01DE-36", "12ABC34501DE36", cnpj, "12.ABC.345/01DE-36");
        linha("letra trocada", "12.ABD.345/01DE-35", "12ABD34501DE35", cnpj, "12.ABD.345/01DE-35");
        // The length is right for a CNPJ, so the message is the CNPJ one, but the last two places
        // must be digits and the mask is not applied.
        linha("letra no verificador", "12ABC34501DE3A", "12ABC34501DE3A", cnpj, "12ABC34501DE3A");
        linha("letra acentuada", "12ÇBC34501DE35", "12ÇBC34501DE35", cnpj, "12ÇBC34501DE35");
        linha("numérico antigo", "12.345.678/0001-95", "12345678000195", {}, "12.345.678/0001-95");
        linha("numérico cru", "12345678000195", "12345678000195", {}, "12.345.678/0001-95");
        linha("numérico errado", "12345678000194", "12345678000194", cnpj, "12.345.678/0001-94");
        // Fourteen zeros satisfy the modulo 11 sums, as do eleven ones in a CPF (54 and 65 both
        // leave 10, giving 1 and 1). Repeated digits therefore need a refusal of their own.
        linha("cnpj repetido", "00000000000000", "00000000000000", cnpj, "00.000.000/0000-00");
        linha("cpf", "123.456.789-09", "12345678909", {}, "123.456.789-09");
        linha("cpf cru", "12345678909", "12345678909", {}, "123.456.789-09");
        linha("cpf errado", "123.456.789-08", "12345678908", cpf, "123.456.789-08");
        linha("cpf repetido", "111.111.111-11", "11111111111", cpf, "111.111.111-11");
        // Eleven characters with a letter are not a CPF candidate, so the complaint is about the
        // size and not about the check digits.
        linha("cpf com letra", "1234567890A", "1234567890A", tamanho, "1234567890A");
        linha("13 caracteres", "12ABC34501DE3", "12ABC34501DE3", tamanho, "12ABC34501DE3");
        linha("15 caracteres", "12ABC34501DE350", "12ABC34501DE350", tamanho, "12ABC34501DE350");
        linha("curto", " 123 ", "123", tamanho, "123");
        linha("vazio", "  ", "", {}, "");
    }
    void cpf_cnpj() {
        QFETCH(QString, digitado);
        QFETCH(QString, normalizado);
        QFETCH(QString, erro);
        QFETCH(QString, formatado);
        QCOMPARE(NormalizarCpfCnpj(digitado), normalizado);
        // Starts with leftover text to prove that a successful validation clears the message.
        QString e = QStringLiteral("sobra de antes");
        QCOMPARE(ValidarCpfCnpj(digitado, e), erro.isEmpty());
        QCOMPARE(e, erro);
        QCOMPARE(FormatarCpfCnpj(digitado), formatado);
        // o formatado é lido de volta como o mesmo número
        if (erro.isEmpty()) QCOMPARE(NormalizarCpfCnpj(formatado), normalizado);
    }

    // Os verificadores saem da base em qualquer combinação de letras e dígitos.
    void digitos_cnpj() {
        // Each character is worth its code minus 48, so A is 17. The weighted sum for the first
        // digit is 459, which leaves 8 modulo 11, and 11 - 8 = 3; with that 3 appended the second
        // sum is 424, which leaves 6, giving 5.
        QCOMPARE(DigitosCnpj(QStringLiteral("12ABC34501DE")), QStringLiteral("35"));
        QCOMPARE(DigitosCnpj(QStringLiteral("123456780001")), QStringLiteral("95"));
        // The base must already be normalised: lowercase letters or a length other than 12 give
        // empty text instead of digits.
        QCOMPARE(DigitosCnpj(QStringLiteral("12abc34501de")), QString());
        QCOMPARE(DigitosCnpj(QStringLiteral("12ABC34501D")), QString());
    }

    void pastas() {
        TAmbienteTeste amb;
        // LOCALAPPDATA sem barra no fim: a barra é acrescentada; a pasta é criada com as de cima.
        const QString base = amb.Caminho(QStringLiteral("a/b"));
        qputenv("LOCALAPPDATA", base.toUtf8());
        const QString dados = PastaDados();
        QCOMPARE(dados, base + QStringLiteral("/DBFilavanto"));
        QVERIFY(QDir(dados).exists());
        // A trailing slash must lead to the same path, without doubling it, and the call must also
        // work when the folder already exists.
        qputenv("LOCALAPPDATA", (base + QStringLiteral("/")).toUtf8());
        QCOMPARE(PastaDados(), dados);
        const QString docs = PastaDocumentos();
        QVERIFY(docs.endsWith(QStringLiteral("/Filavanto")));
        QVERIFY(QDir(docs).exists());
    }
};

QTEST_GUILESS_MAIN(TesteFormatacao)
#include "teste_formatacao.moc"
