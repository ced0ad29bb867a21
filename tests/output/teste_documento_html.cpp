// A página HTML do orçamento/pedido: escape, dados da empresa e do cliente, logo, textos de
// cartão e boleto, o bloco "Como pagar", a página inteira, o arquivo e a falha do Mercado Pago.
#include "core/canais.h"
#include "core/catalogo.h"
#include "core/formatacao.h"
#include "output/documento_html.h"
#include "payments/cobranca.h"
#include "payments/qrcode.h"
#include "platform/pastas.h"
#include "tests/output/cenario_saida.h"
#include "tests/output/ordem_sistema.h"
#include "tests/suporte/gravador.h"
#include "tests/suporte/servidor_http.h"

#include <QDir>
#include <QtTest>

using TAjusteRecebimento = std::function<void(TRecebimento&)>;
using TAjusteDocumento = std::function<void(TDocumento&)>;
// QTest::addColumn and QFETCH carry these functions inside a QVariant, which needs the type
// declared. The macro takes a single name without commas or spaces, hence the aliases above.
Q_DECLARE_METATYPE(TAjusteRecebimento)
Q_DECLARE_METATYPE(TAjusteDocumento)

namespace {

// Goes into MpToken in the two tests that turn Mercado Pago on. Their requests go to a local
// TServidorHttp, whose address is put in FILAVANTO_MP_API.
const QString kToken =
    QStringLiteral("APP_USR-1234567890123456-121410-0a1b2c3d4e5f60718293a4b5c6d7e8f9-2987654321");

// Primeiro trecho que falta (ou que vem fora de ordem); vazio quando estão todos, nessa ordem.
QString FaltaEmOrdem(const QString& texto, const QStringList& trechos) {
    // The search for a piece starts where the previous one ended, so pieces cannot overlap and a
    // repeated piece must appear twice. With "abc" and the pieces "ab" and "bc", the second search
    // starts at 2 and fails.
    qsizetype pos = 0;
    for (const QString& t : trechos) {
        const qsizetype i = texto.indexOf(t, pos);
        if (i < 0) return QStringLiteral("faltou ou fora de ordem: ") + t;
        pos = i + t.size();
    }
    // An empty list of pieces also ends here and counts as found.
    return {};
}

// Touches only the bank transfer fields, so it can be combined with a Pix setup in the same
// object. The holder's name has angle brackets to show that the block escapes it.
void DadosBancarios(TRecebimento& r) {
    r.TedAtivo = true;
    r.TedBanco = QStringLiteral("260 - Nu Pagamentos");
    r.TedAgencia = QStringLiteral("0001");
    r.TedConta = QStringLiteral("12-3");
    r.TedTipoConta = QStringLiteral("Corrente");
    r.TedTitular = QStringLiteral("Ana <Loja>");
    r.TedDocumento = QStringLiteral("12.345.678/0001-90");
}

// Pix is switched on but the key is no e-mail address. The block must then act as if the shop had
// no Pix, both in the details and in the "Formas aceitas" line.
void ChaveInvalida(TRecebimento& r) {
    r.PixAtivo = true;
    r.PixTipo = QStringLiteral("E-mail");
    r.PixChave = QStringLiteral("não é chave");
}

} // namespace

// Checks the page from its smallest pieces up: escaping, addresses, logo and payment sentences,
// then the payment block, then whole pages and the files they are written to. Tests that need a
// database build their own TCenarioSaida, and functions of the program reach it through Banco. The
// last tests use TGravadorSistema to see what was opened or announced without touching the
// desktop.
class TesteDocumentoHtml : public QObject {
    Q_OBJECT

private slots:
    void escapar_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("menor e maior") << QStringLiteral("<b>") << QStringLiteral("&lt;b&gt;");
        // The ampersand has to be replaced before the other signs. Done last, it would also hit
        // the ones just produced, and "<" would end up as "&amp;lt;".
        QTest::newRow("& primeiro") << QStringLiteral("&lt;") << QStringLiteral("&amp;lt;");
        // Single quotes pass unchanged, so an attribute that receives escaped text must be
        // delimited by double quotes.
        QTest::newRow("aspas") << QStringLiteral("\"x\" e 'y'") << QStringLiteral("&quot;x&quot; e 'y'");
        // CR LF has to be matched as a pair before a lone LF, otherwise a stray CR would stay
        // before the tag. Only LF makes a break: in LF CR the LF turns into a tag and the CR is
        // left as text.
        QTest::newRow("CR LF é uma quebra") << QStringLiteral("a\r\nb") << QStringLiteral("a<br>b");
        QTest::newRow("LF sozinho") << QStringLiteral("a\nb") << QStringLiteral("a<br>b");
        QTest::newRow("CR sozinho fica") << QStringLiteral("a\rb") << QStringLiteral("a\rb");
        QTest::newRow("LF CR") << QStringLiteral("a\n\rb") << QStringLiteral("a<br>\rb");
        QTest::newRow("CR LF LF") << QStringLiteral("\r\n\n") << QStringLiteral("<br><br>");
        QTest::newRow("acentos ficam")
            << QStringLiteral("Impressão · 3D") << QStringLiteral("Impressão · 3D");
    }
    void escapar() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(EscaparHtml(texto), esperado);
    }

    void enderecos_data() {
        // The mark "~" is needed because a list of strings has no NULL. NULL, empty and blank
        // parts must give the same result.
        QTest::addColumn<QStringList>("partes"); // rua, numero, bairro, cidade, uf, cep ("~" = NULL)
        QTest::addColumn<QString>("esperado");
        QTest::newRow("completo") << QStringList{QStringLiteral("Rua das Flores"),
                                                 QStringLiteral("120"),
                                                 QStringLiteral("Centro"),
                                                 QStringLiteral("Campinas"),
                                                 QStringLiteral("SP"),
                                                 QStringLiteral("13010-000")}
                                  << QStringLiteral("Rua das Flores, 120 · Centro · Campinas/SP · 13010-000");
        QTest::newRow("só cidade e uf")
            << QStringList{QStringLiteral("~"),        QStringLiteral("~"),  QStringLiteral("~"),
                           QStringLiteral("Campinas"), QStringLiteral("SP"), QStringLiteral("~")}
            << QStringLiteral("Campinas/SP");
        // Separators appear only between parts that exist: with a blank street the number comes
        // without a comma, and with no city the state comes without a slash.
        QTest::newRow("número e uf, brancos aparados")
            << QStringList{QStringLiteral("  "), QStringLiteral(" 120 "), QStringLiteral(""),
                           QStringLiteral(""),   QStringLiteral(" SP"),   QStringLiteral("~")}
            << QStringLiteral("120 · SP");
        QTest::newRow("nada") << QStringList{QStringLiteral("~"), QStringLiteral("~"), QStringLiteral("~"),
                                             QStringLiteral("~"), QStringLiteral("~"), QStringLiteral("~")}
                              << QString();
    }
    // The same parts are stored once for the company and once for a client, so both loaders are
    // held to the same address rule.
    void enderecos() {
        QFETCH(QStringList, partes);
        QFETCH(QString, esperado);
        TCenarioSaida c;
        TParametros p;
        // The values go in the order of the placeholders in the statements below: street, number,
        // district, city, state, postal code.
        for (const QString& s : partes)
            p.push_back(s == QLatin1String("~") ? TValor::Nulo() : TValor(s));
        c.Banco->Exec(
            QStringLiteral("UPDATE empresa SET rua = :r, numero = :n, bairro = :b, cidade = :c, uf = :u, "
                           "cep = :cep WHERE id = 1"),
            p);
        QCOMPARE(CarregarEmpresa(*Banco).Endereco, esperado);
        // The INSERT has the name as its first placeholder, so it is put in front and the address
        // values keep their order behind it.
        p.insert(p.begin(), TValor(QStringLiteral("Ana")));
        c.Banco->Exec(QStringLiteral("INSERT INTO cliente (nome, rua, numero, bairro, cidade, uf, cep) "
                                     "VALUES (:nome, :r, :n, :b, :c, :u, :cep)"),
                      p);
        const TClienteDoc cli = CarregarClienteDoc(*Banco, static_cast<int>(c.Banco->UltimoId()));
        QCOMPARE(cli.Nome, QStringLiteral("Ana"));
        QCOMPARE(cli.Endereco, esperado);
    }

    // Both loaders answer a missing row with empty fields instead of throwing, so a page can still
    // be built without company or client data.
    void sem_linha() {
        TCenarioSaida c;
        c.Banco->Exec(QStringLiteral("DELETE FROM empresa"));
        const TEmpresa e = CarregarEmpresa(*Banco);
        QVERIFY(e.Nome.isEmpty() && e.Endereco.isEmpty() && e.Logo.isEmpty());
        const TClienteDoc cli = CarregarClienteDoc(*Banco, 0);
        QVERIFY(cli.Nome.isEmpty() && cli.Telefone.isEmpty() && cli.Endereco.isEmpty());
    }

    void logo_data() {
        // The type comes from the extension alone, in upper or lower case, and from the last one
        // when the name has several dots. An extension outside the known ones, or none, gives no
        // image.
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("tipo"); // vazio: não embute
        QTest::newRow("PNG maiúsculo") << QStringLiteral("logo.PNG") << QStringLiteral("image/png");
        QTest::newRow("jpg") << QStringLiteral("logo.jpg") << QStringLiteral("image/jpeg");
        QTest::newRow("jpeg") << QStringLiteral("logo.Jpeg") << QStringLiteral("image/jpeg");
        QTest::newRow("gif") << QStringLiteral("logo.gif") << QStringLiteral("image/gif");
        QTest::newRow("bmp") << QStringLiteral("logo.bmp") << QStringLiteral("image/bmp");
        QTest::newRow("svg") << QStringLiteral("marca.da.loja.svg") << QStringLiteral("image/svg+xml");
        QTest::newRow("webp") << QStringLiteral("logo.webp") << QString();
        QTest::newRow("sem extensão") << QStringLiteral("logo") << QString();
    }
    void logo() {
        QFETCH(QString, arquivo);
        QFETCH(QString, tipo);
        TAmbienteTeste amb;
        // bytes que mudam o Base64 conforme o alfabeto e o preenchimento ("+", "/", "=")
        const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n\xfb\xff\xfe", 11);
        // The same bytes are written under each name, which shows that the content does not decide
        // the type.
        const QString caminho = amb.Caminho(arquivo);
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing writes out what is still buffered; LogoDataUri opens the file on its own and has
        // to find the bytes there.
        f.close();
        // The 11 bytes make three groups of three and leave two over, so the text ends in a single
        // "=". The final FF FE becomes "//4=", where the URL-safe alphabet would have written
        // underscores.
        const QString uri = LogoDataUri(caminho);
        if (tipo.isEmpty())
            QCOMPARE(uri, QString());
        else
            QCOMPARE(uri, QStringLiteral("data:%1;base64,iVBORw0KGgr7//4=").arg(tipo));
        // o arquivo é lido de novo a cada vez: sumiu, sai sem imagem
        QVERIFY(QFile::remove(caminho));
        QCOMPARE(LogoDataUri(caminho), QString());
        QCOMPARE(LogoDataUri(QString()), QString());
        // acima de 2 MB (um caminho editado à mão no banco) não entra na página
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file was removed above, so opening creates it again. Growing it to one byte past the
        // limit tests the boundary without writing that much data.
        f.write(bytes);
        QVERIFY(f.resize(TamanhoMaximoLogo + 1));
        f.close();
        QCOMPARE(LogoDataUri(caminho), QString());
        // resize also works on the closed file. At exactly the limit the logo is accepted again,
        // so the limit is inclusive; rows with an unknown type stay empty at any size.
        QVERIFY(f.resize(TamanhoMaximoLogo));
        QCOMPARE(LogoDataUri(caminho).isEmpty(), tipo.isEmpty());
    }

    void texto_cartao_data() {
        // One instalment or fewer reads as payment in full, whatever the interest-free number
        // says. From two up, the interest-free number decides: at or above the total all are free
        // (10 and 12), between 2 and the total it is named in brackets (6 and 3), and 1 or 0 is
        // left out.
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<int>("semJuros");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("1x com sem juros 5") << 1 << 5 << QStringLiteral("Cartão de crédito à vista");
        QTest::newRow("0x") << 0 << 0 << QStringLiteral("Cartão de crédito à vista");
        QTest::newRow("10 e 10") << 10 << 10 << QStringLiteral("Cartão de crédito em até 10x sem juros");
        QTest::newRow("10 e 12") << 10 << 12 << QStringLiteral("Cartão de crédito em até 10x sem juros");
        QTest::newRow("6 e 3") << 6 << 3 << QStringLiteral("Cartão de crédito em até 6x (sem juros até 3x)");
        QTest::newRow("10 e 1") << 10 << 1 << QStringLiteral("Cartão de crédito em até 10x");
        QTest::newRow("2 e 0") << 2 << 0 << QStringLiteral("Cartão de crédito em até 2x");
    }
    void texto_cartao() {
        QFETCH(int, parcelas);
        QFETCH(int, semJuros);
        QFETCH(QString, esperado);
        // Only the two numbers are filled in. The sentence does not depend on the card being
        // switched on in the settings.
        TRecebimento r;
        r.CreditoParcelas = parcelas;
        r.CreditoSemJuros = semJuros;
        QCOMPARE(TextoCartao(r), esperado);
    }

    void texto_boleto_data() {
        // Terms below one day are raised to 1, negative ones included. The part about late payment
        // appears when the fine or the interest is not zero, and then both are named, so a fine of
        // 0 with 1.5 interest prints "multa de 0%".
        QTest::addColumn<int>("vencimento");
        QTest::addColumn<double>("multa");
        QTest::addColumn<double>("juros");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("0 dias") << 0 << 0.0 << 0.0
                                << QStringLiteral("Boleto bancário com vencimento em 1 dia(s)");
        QTest::newRow("1 dia") << 1 << 0.0 << 0.0
                               << QStringLiteral("Boleto bancário com vencimento em 1 dia(s)");
        QTest::newRow("negativo") << -4 << 0.0 << 0.0
                                  << QStringLiteral("Boleto bancário com vencimento em 1 dia(s)");
        QTest::newRow("2 dias") << 2 << 0.0 << 0.0
                                << QStringLiteral("Boleto bancário com vencimento em 2 dia(s)");
        QTest::newRow("multa e juros") << 3 << 2.0 << 1.0
                                       << QStringLiteral("Boleto bancário com vencimento em 3 dia(s). Após o "
                                                         "vencimento: multa de 2% e juros de 1% ao mês");
        QTest::newRow("só juros: a multa 0 aparece")
            << 3 << 0.0 << 1.5
            << QStringLiteral("Boleto bancário com vencimento em 3 dia(s). Após o vencimento: multa de 0% e "
                              "juros de 1,5% ao mês");
    }
    void texto_boleto() {
        QFETCH(int, vencimento);
        QFETCH(double, multa);
        QFETCH(double, juros);
        QFETCH(QString, esperado);
        TRecebimento r;
        r.BoletoVencimento = vencimento;
        r.BoletoMulta = multa;
        r.BoletoJuros = juros;
        QCOMPARE(TextoBoleto(r), esperado);
    }

    // O bloco inteiro de cada forma de pagamento, sobre um documento de R$ 200,00.
    void bloco_pagamento_data() {
        // The caption, the value and the QR are columns of their own, and "resto" is the exact
        // HTML that follows the value. In it {codigo} marks where the Pix code goes, since the
        // code is only known once the document exists.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<double>("pago");
        QTest::addColumn<TAjusteRecebimento>("ajuste");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("comQr");
        QTest::addColumn<QString>("resto"); // depois do valor; vazio: nenhum bloco
        // Closes the "det" and "pay" elements. A row with only this expects a block that shows the
        // amount and gives no way to pay.
        const QString fim = QStringLiteral("</div></div>");
        const QString total = QStringLiteral("Valor total");
        const QString r200 = QStringLiteral("R$ 200,00");
        // Leaves the settings at their defaults, where no form of payment is accepted. It is
        // wrapped in TAjusteRecebimento in the rows because QTest compares the value's type with
        // the column's.
        const auto nada = [](TRecebimento&) {};

        QTest::newRow("a combinar") << QStringLiteral("A combinar") << 0.0 << TAjusteRecebimento(nada)
                                    << total << r200 << false << fim;
        QTest::newRow("forma vazia") << QString() << 0.0 << TAjusteRecebimento(nada) << total << r200 << false
                                     << fim;
        // The document asks for Pix, but with no usable key and Mercado Pago off there is no code
        // to show. The amount still appears.
        QTest::newRow("pix sem chave válida nem mercado pago")
            << QStringLiteral("PIX") << 0.0 << TAjusteRecebimento(ChaveInvalida) << total << r200 << false
            << fim;
        // The key is trimmed and put in lower case before it is shown. With the QR switched off,
        // the text about pointing the camera must go as well, not only the picture.
        QTest::newRow("pix estático sem QR, com favorecido")
            << QStringLiteral("PIX") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r = TCenarioSaida::RecebimentoPix();
                   r.PixChave = QStringLiteral(" Loja@Exemplo.com ");
                   r.PixQRCode = false;
                   r.PixNome = QStringLiteral("Ana & Cia");
               })
            << total << r200 << false
            << QStringLiteral("<div class=\"lin\" style=\"margin-top:6px\"><b>Pix</b> · chave (E-mail): "
                              "<b>loja@exemplo.com</b></div>"
                              "<div class=\"lin muted small\">Favorecido: Ana &amp; Cia</div>"
                              "<div class=\"muted small\" style=\"margin-top:6px\">Pix copia e cola:</div>"
                              "<div class=\"code\">{codigo}</div><div class=\"aceitas\">Formas aceitas: "
                              "Pix</div></div></div>");
        // Without a receiver's name the "Favorecido" line is left out, but the code and the QR are
        // still produced.
        QTest::newRow("pix com QR, sem favorecido")
            << QStringLiteral("PIX") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r = TCenarioSaida::RecebimentoPix();
                   r.PixNome.clear();
               })
            << total << r200 << true
            << QStringLiteral("<div class=\"lin\" style=\"margin-top:6px\"><b>Pix</b> · chave (E-mail): "
                              "<b>loja@exemplo.com</b></div>"
                              "<div class=\"muted small\" style=\"margin-top:6px\">Pix copia e cola (ou "
                              "aponte a câmera do app do "
                              "banco para o QR Code):</div><div class=\"code\">{codigo}</div>"
                              "<div class=\"aceitas\">Formas aceitas: Pix</div></div></div>");
        // The document's form must be exactly "PIX" to get the details. The "Formas aceitas" line
        // comes from the shop's settings instead, so it appears all the same.
        QTest::newRow("pix: a forma compara maiúsculas")
            << QStringLiteral("pix") << 0.0
            << TAjusteRecebimento([](TRecebimento& r) { r = TCenarioSaida::RecebimentoPix(); }) << total
            << r200 << false
            << QStringLiteral("<div class=\"aceitas\">Formas aceitas: Pix</div></div></div>");
        // The invalid key removes Pix in both places: there is no "Também aceitamos Pix" line, and
        // only the transfer is listed as accepted.
        QTest::newRow("transferência, pix inválido")
            << QStringLiteral("Transferência") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   DadosBancarios(r);
                   ChaveInvalida(r);
               })
            << total << r200 << false
            << QStringLiteral(
                   "<div class=\"lin\" style=\"margin-top:6px\"><b>Transferência bancária</b></div>"
                   "<div class=\"lin\">260 - Nu Pagamentos · Ag. 0001 · Conta corrente 12-3</div>"
                   "<div class=\"lin\">Titular: <b>Ana &lt;Loja&gt;</b> · CPF/CNPJ 12.345.678/0001-90</div>"
                   "<div class=\"aceitas\">Formas aceitas: Transferência</div></div></div>");
        QTest::newRow("transferência, pix válido, titular vazio")
            << QStringLiteral("Transferência") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   // This assignment replaces the whole object, so it has to come before
                   // DadosBancarios; the other way round the bank data would be lost.
                   r = TCenarioSaida::RecebimentoPix();
                   DadosBancarios(r);
                   r.TedTitular.clear();
                   r.TedDocumento.clear();
               })
            << total << r200 << false
            << QStringLiteral(
                   "<div class=\"lin\" style=\"margin-top:6px\"><b>Transferência bancária</b></div>"
                   "<div class=\"lin\">260 - Nu Pagamentos · Ag. 0001 · Conta corrente 12-3</div>"
                   "<div class=\"lin\">Titular: <b></b></div>"
                   "<div class=\"lin muted small\">Também aceitamos Pix: loja@exemplo.com</div>"
                   "<div class=\"aceitas\">Formas aceitas: Pix, transferência</div></div></div>");
        // The transfer is switched on, but an account number of blanks counts as missing. The
        // details and the accepted form both disappear.
        QTest::newRow("transferência sem dados bancários")
            << QStringLiteral("Transferência") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   DadosBancarios(r);
                   r.TedConta = QStringLiteral("  ");
               })
            << total << r200 << false << fim;
        // The details follow the form chosen in the document even though the shop has not switched
        // credit on; only the "Formas aceitas" line is missing. The quotes in the link are escaped
        // so they cannot end the href attribute.
        QTest::newRow("crédito com link, sem estar aceito")
            << QStringLiteral("Cartão de crédito") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r.CreditoParcelas = 6;
                   r.CreditoSemJuros = 3;
                   r.CreditoLink = QStringLiteral("https://pag.exemplo/x?a=1&b=\"2\"");
               })
            << total << r200 << false
            << QStringLiteral("<div class=\"lin\" style=\"margin-top:6px\"><b>Cartão de crédito em até 6x "
                              "(sem juros até 3x)</b>"
                              "</div><div class=\"lin\">Pague online: <a "
                              "href=\"https://pag.exemplo/x?a=1&amp;b=&quot;2&quot;\">"
                              "https://pag.exemplo/x?a=1&amp;b=&quot;2&quot;</a></div></div></div>");
        QTest::newRow("crédito à vista, aceito")
            << QStringLiteral("Cartão de crédito") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r.CreditoAtivo = true;
                   r.CreditoParcelas = 1;
               })
            << total << r200 << false
            << QStringLiteral(
                   "<div class=\"lin\" style=\"margin-top:6px\"><b>Cartão de crédito à vista</b></div>"
                   "<div class=\"aceitas\">Formas aceitas: Cartão de crédito</div></div></div>");
        // Debit needs no settings at all, so the defaults are enough for its sentence.
        QTest::newRow("débito")
            << QStringLiteral("Cartão de débito") << 0.0 << TAjusteRecebimento(nada) << total << r200 << false
            << QStringLiteral(
                   "<div class=\"lin\" style=\"margin-top:6px\"><b>Cartão de débito</b> na entrega "
                   "ou retirada</div></div></div>");
        // A fine alone is enough to bring in the late payment text, with the interest shown as 0%.
        // The instructions are free text, so they are escaped and their CR LF becomes a tag. With
        // no link, the page says the boleto will be sent separately.
        QTest::newRow("boleto sem link, com instruções")
            << QStringLiteral("Boleto") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r.BoletoVencimento = 0;
                   r.BoletoMulta = 2;
                   r.BoletoInstrucoes = QStringLiteral("Não receber após 30 dias\r\nMulta <2%>");
               })
            << total << r200 << false
            << QStringLiteral(
                   "<div class=\"lin\" style=\"margin-top:6px\"><b>Boleto bancário com vencimento em 1 "
                   "dia(s). Após o "
                   "vencimento: multa de 2% e juros de 0% ao mês</b></div>"
                   "<div class=\"lin muted small\">Não receber após 30 dias<br>Multa &lt;2%&gt;</div>"
                   "<div class=\"lin muted small\">O boleto será enviado separadamente após a "
                   "confirmação.</div>"
                   "</div></div>");
        // The link takes the place of the sentence about sending the boleto later; the two must
        // not appear together.
        QTest::newRow("boleto com link")
            << QStringLiteral("Boleto") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r.BoletoVencimento = 5;
                   r.BoletoLink = QStringLiteral("https://boleto.exemplo/1");
               })
            << total << r200 << false
            << QStringLiteral(
                   "<div class=\"lin\" style=\"margin-top:6px\"><b>Boleto bancário com vencimento em 5 "
                   "dia(s)</b></div>"
                   "<div class=\"lin\">Boleto / pagamento online: <a href=\"https://boleto.exemplo/1\">"
                   "https://boleto.exemplo/1</a></div></div></div>");
        // só https vira link para o cliente clicar: "javascript:" e http ficam de fora
        QTest::newRow("crédito com link javascript")
            << QStringLiteral("Cartão de crédito") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r.CreditoParcelas = 1;
                   r.CreditoLink = QStringLiteral("javascript:alert(1)");
               })
            << total << r200 << false
            << QStringLiteral("<div class=\"lin\" style=\"margin-top:6px\"><b>Cartão de crédito à vista</b>"
                              "</div></div></div>");
        // A refused link counts as no link at all, so the sentence about sending it separately
        // comes back. The credit card has no such sentence and just loses the line.
        QTest::newRow("boleto com link http")
            << QStringLiteral("Boleto") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r.BoletoVencimento = 5;
                   r.BoletoLink = QStringLiteral("http://boleto.exemplo/1");
               })
            << total << r200 << false
            << QStringLiteral(
                   "<div class=\"lin\" style=\"margin-top:6px\"><b>Boleto bancário com vencimento em 5 "
                   "dia(s)</b></div>"
                   "<div class=\"lin muted small\">O boleto será enviado separadamente após a "
                   "confirmação.</div></div></div>");
        QTest::newRow("dinheiro, aceito")
            << QStringLiteral("Dinheiro") << 0.0
            << TAjusteRecebimento([](TRecebimento& r) { r.DinheiroAtivo = true; }) << total << r200 << false
            << QStringLiteral(
                   "<div class=\"lin\" style=\"margin-top:6px\"><b>Dinheiro</b> na entrega ou retirada</div>"
                   "<div class=\"aceitas\">Formas aceitas: Dinheiro</div></div></div>");
        // 30% of 200.00 is 60.00, which becomes the amount to pay now, and the text gives the
        // other 140.00 as due on delivery.
        QTest::newRow("entrada de 30%")
            << QStringLiteral("A combinar") << 0.0
            << TAjusteRecebimento([](TRecebimento& r) { r.SinalPct = 30; })
            << QStringLiteral("Entrada de 30% para iniciar a produção") << QStringLiteral("R$ 60,00") << false
            << QStringLiteral("<div class=\"lin muted small\" style=\"margin-top:4px\">Entrada de 30% para "
                              "iniciar a produção; "
                              "restante (R$ 140,00) na entrega.</div></div></div>");
        // A down payment of 100% leaves no remainder to pay on delivery, so it is ignored and the
        // full amount is asked for as usual.
        QTest::newRow("entrada de 100% não vale")
            << QStringLiteral("A combinar") << 0.0
            << TAjusteRecebimento([](TRecebimento& r) { r.SinalPct = 100; }) << total << r200 << false << fim;
        // Once something has been received the down payment no longer applies: the block asks for
        // the balance, 200 - 50 = 150.00, and not for 30% of anything.
        QTest::newRow("já recebeu parte: saldo, sem entrada")
            << QStringLiteral("A combinar") << 50.0
            << TAjusteRecebimento([](TRecebimento& r) { r.SinalPct = 30; }) << QStringLiteral("Saldo a pagar")
            << QStringLiteral("R$ 150,00") << false << fim;
        // With nothing left to pay the block disappears completely, even with Pix and cash
        // accepted. An empty "resto" is how a row asks for that.
        QTest::newRow("pago") << QStringLiteral("PIX") << 200.0 << TAjusteRecebimento([](TRecebimento& r) {
            r = TCenarioSaida::RecebimentoPix();
            r.DinheiroAtivo = true;
        }) << QString() << QString()
                              << false << QString();
        // The 0.005 missing from 200.00 counts as paid, so a rounding leftover does not ask the
        // client for money.
        QTest::newRow("falta meio centavo")
            << QStringLiteral("A combinar") << 199.995
            << TAjusteRecebimento([](TRecebimento& r) { r.DinheiroAtivo = true; }) << QString() << QString()
            << false << QString();
    }
    void bloco_pagamento() {
        QFETCH(QString, forma);
        QFETCH(double, pago);
        QFETCH(TAjusteRecebimento, ajuste);
        QFETCH(QString, legenda);
        QFETCH(QString, valor);
        QFETCH(bool, comQr);
        QFETCH(QString, resto);
        TCenarioSaida c;
        const int id = c.Documento(TipoOrcamento, c.Cliente(QStringLiteral("Ana")),
                                   {ItemDoc(QStringLiteral("Vaso"), 200)}, [&](TDocumento& d) {
                                       // Captured by reference, which is fine here because
                                       // Documento calls the function before it returns.
                                       d.FormaPagamento = forma;
                                       d.ValorPago = pago;
                                   });
        // Read back from the database so the block works on a document as it was stored, not on
        // the one still in memory.
        const TDocumento doc = CarregarDocumento(*Banco, id);
        TRecebimento r;
        ajuste(r);
        const QString bloco = BlocoPagamentoHtml(*Banco, doc, r);
        // Checked first because an empty "resto" means no block at all, not a block with an empty
        // ending.
        if (resto.isEmpty()) {
            QCOMPARE(bloco, QString());
            return;
        }
        // ValorSugeridoPix also hands back a caption through its last argument. It is dropped
        // here, so that the caption on the page is compared with the text written in the row.
        QString legendaTmp;
        const QString codigo = PixEstaticoDocumento(*Banco, doc, r, ValorSugeridoPix(doc, r, legendaTmp));
        QString esperado = QStringLiteral("<div class=\"pay\">");
        // The QR comes before the details inside the block. It is drawn from the unescaped code,
        // while the copy and paste text below is escaped.
        if (comQr)
            esperado += QStringLiteral("<div class=\"qr\">") + MatrizParaSvg(GerarMatrizQR(codigo), 2) +
                        QStringLiteral("</div>");
        esperado += QStringLiteral("<div class=\"det\"><h3>Como pagar</h3><div class=\"muted small\">") +
                    legenda + QStringLiteral("</div><div class=\"valor\">") + valor +
                    QStringLiteral("</div>") +
                    QString(resto).replace(QStringLiteral("{codigo}"), EscaparHtml(codigo));
        QCOMPARE(bloco, esperado);
        // Mercado Pago is off in all these rows, so building the block must not leave a failure
        // behind for a later warning.
        QVERIFY(UltimaFalhaPix().isEmpty());
    }

    // Uma página inteira de pedido, do corpo ao fim, com tudo preenchido.
    void pagina_completa() {
        TCenarioSaida c;
        // The upper case extension goes through the same rule as in the logo test; the four bytes
        // written below appear in the page as iVBORw==.
        const QString logo = c.Banco.Ambiente().Caminho(QStringLiteral("logo.PNG"));
        {
            // The inner scope destroys the QFile and so closes it, which puts the bytes on disk
            // before the page reads them.
            QFile f(logo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("\x89PNG", 4));
        }
        // The telephone is NULL so that the WhatsApp number has to take its place in the contact
        // line. The site is empty so that the Instagram name stands without a separator.
        c.Banco->Exec(
            QStringLiteral(
                "UPDATE empresa SET nome_fantasia = :nf, razao_social = :rs, cnpj = :cnpj, telefone = NULL, "
                "whatsapp = :w, email = :e, instagram = :i, site = '', rua = :r, numero = :n, bairro = :b, "
                "cidade = :c, uf = :u, cep = :cep, logo = :logo WHERE id = 1"),
            {QStringLiteral("Oficina <3D>"), QStringLiteral("Oficina Ltda"),
             QStringLiteral("12.345.678/0001-90"), QStringLiteral("(19) 99999-0000"),
             QStringLiteral("contato@oficina.com"), QStringLiteral("@oficina3d"),
             QStringLiteral("Rua das Flores"), QStringLiteral("120"), QStringLiteral("Centro"),
             QStringLiteral("Campinas"), QStringLiteral("SP"), QStringLiteral("13010-000"), logo});
        // The city is stored with blanks around it and must reach the page trimmed, as
        // "Campinas/SP".
        c.Banco->Exec(
            QStringLiteral("INSERT INTO cliente (nome, documento, telefone, email, cidade, uf) VALUES "
                           "(:n, :d, :t, :e, :c, :u)"),
            {QStringLiteral("Ana & Bia"), QStringLiteral("123.456.789-00"), QStringLiteral("(11) 98765-4321"),
             QStringLiteral("ana@exemplo.com"), QStringLiteral(" Campinas "), QStringLiteral("SP")});
        const int cliente = static_cast<int>(c.Banco->UltimoId());
        // The configuration is read, changed in one field and saved whole, so the other settings
        // keep their values.
        TConfig cfg = c.Banco->Config();
        cfg.Termos = QStringLiteral("Validade: 7 dias\r\nPagamento \"antecipado\"");
        c.Banco->SalvarConfig(cfg);
        // Saves default settings, with no form of payment accepted. The cash sentence still comes
        // out because the document asks for it, but without a "Formas aceitas" line.
        SalvarRecebimento(*Banco, TRecebimento());
        // The items cover the combinations of the small line under the description: material and
        // weight, neither, material alone, weight alone. The weight shown is that of one unit:
        // 1500 g with a quantity of 1.5 reads "1,50 kg", not 2.25.
        const int id = c.Documento(
            TipoPedido, cliente,
            {ItemDoc(QStringLiteral("Vaso \"grande\""), 40, 1.5, QStringLiteral("PLA Branco"), 1500),
             ItemDoc(QStringLiteral("Chaveiro"), 7.5, 2),
             ItemDoc(QStringLiteral("Suporte"), 12.25, 1, QStringLiteral("PETG"), 0),
             ItemDoc(QStringLiteral("Parafuso"), 0.5, 4, QString(), 12.5)},
            [](TDocumento& d) {
                d.Status = StatusPedido().at(1);
                d.FormaPagamento = QStringLiteral("Dinheiro");
                d.DataEntrega = QDate(2025, 3, 15);
                d.Desconto = 10;
                d.Frete = 15;
                // Documento sets the packaging to 0 before calling this function, so the value has
                // to be given here to reach the totals.
                d.Embalagem = 5;
                d.ValorPago = 50;
                d.Observacao = QStringLiteral("  Entregar <à tarde>\r\nPortão azul");
            });

        const QString caminho = GerarDocumentoHtml(*Banco, id);
        // The "&" stays in the file name, while the title and body need it escaped. That is why
        // the name and the page are checked apart.
        QCOMPARE(caminho, QDir(PastaDocumentos()).filePath(QStringLiteral("PED-0001 - Ana & Bia.html")));
        const QByteArray bytes = LerArquivo(caminho);
        QVERIFY(bytes.startsWith(
            "\xEF\xBB\xBF<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
            "<title>PEDIDO PED-0001 - Ana &amp; Bia</title><style>*{box-sizing:border-box;"));
        const QString pagina = LerPagina(caminho);
        QCOMPARE(pagina.toUtf8(), bytes.mid(3)); // UTF-8 válido de ponta a ponta
        // The body is compared in full but the style sheet is not, so the look can change without
        // touching this test. The marker must appear exactly once, or the cut could fall in the
        // wrong place.
        const QString inicioCorpo = QStringLiteral("</style></head><body>");
        QCOMPARE(pagina.count(inicioCorpo), 1);
        const QString corpo = pagina.mid(pagina.indexOf(inicioCorpo) + inicioCorpo.size());
        // The sums to follow: 40 x 1.5 + 7.5 x 2 + 12.25 + 0.5 x 4 = 89.25. Taking off the
        // discount of 10 and adding packaging 5 and freight 15 gives 99.25, and the 50 received
        // leaves 49.25. That balance appears twice, in the totals and in the payment block.
        const QString esperado = QStringLiteral(
            "<div class=\"bar\"><span>Use \"Salvar como PDF\" na janela de impressão para enviar ao "
            "cliente.</span>"
            "<button onclick=\"window.print()\">Imprimir / Salvar PDF</button></div>"
            "<div class=\"page\"><div class=\"top\"><div class=\"brand\">"
            "<img src=\"data:image/png;base64,iVBORw==\" alt=\"\">"
            "<div><h1>Oficina &lt;3D&gt;</h1>"
            "<div class=\"muted small\">Oficina Ltda · CNPJ 12.345.678/0001-90</div>"
            "<div class=\"muted small\">(19) 99999-0000 · contato@oficina.com</div>"
            "<div class=\"muted small\">@oficina3d</div>"
            "<div class=\"muted small\">Rua das Flores, 120 · Centro · Campinas/SP · 13010-000</div>"
            "</div></div>"
            "<div class=\"doc\"><div class=\"tipo\">PEDIDO</div><div class=\"num\">PED-0001</div>"
            "<div class=\"muted small\">Emitido em 10/03/2025</div>"
            "<div class=\"pill\">Em produção</div></div></div>"
            "<div class=\"grid\"><div class=\"box\"><h3>Cliente</h3><div class=\"nome\">Ana &amp; Bia</div>"
            "<div class=\"muted\">123.456.789-00</div>"
            "<div class=\"muted\">(11) 98765-4321 · ana@exemplo.com</div>"
            "<div class=\"muted\">Campinas/SP</div>"
            "</div><div class=\"box\"><h3>Condições</h3>"
            "<div class=\"kv\"><span>Emissão</span><b>10/03/2025</b></div>"
            "<div class=\"kv\"><span>Previsão de entrega</span><b>15/03/2025</b></div>"
            "<div class=\"kv\"><span>Pagamento</span><b>Dinheiro</b></div>"
            "</div></div>"
            "<table><thead><tr><th style=\"width:36px\">#</th><th>Descrição</th><th class=\"c\" "
            "style=\"width:60px\">"
            "Qtd</th><th class=\"r\" style=\"width:110px\">Unitário</th><th class=\"r\" "
            "style=\"width:120px\">Total</th>"
            "</tr></thead><tbody>"
            "<tr><td class=\"muted\">1</td><td><div class=\"item\">Vaso &quot;grande&quot;</div>"
            "<div class=\"muted small\">PLA Branco · 1,50 kg</div></td><td class=\"c\">1,5</td>"
            "<td class=\"r\">R$ 40,00</td><td class=\"r\"><b>R$ 60,00</b></td></tr>"
            "<tr><td class=\"muted\">2</td><td><div class=\"item\">Chaveiro</div></td><td class=\"c\">2</td>"
            "<td class=\"r\">R$ 7,50</td><td class=\"r\"><b>R$ 15,00</b></td></tr>"
            "<tr><td class=\"muted\">3</td><td><div class=\"item\">Suporte</div><div class=\"muted "
            "small\">PETG</div>"
            "</td><td class=\"c\">1</td><td class=\"r\">R$ 12,25</td><td class=\"r\"><b>R$ "
            "12,25</b></td></tr>"
            "<tr><td class=\"muted\">4</td><td><div class=\"item\">Parafuso</div><div class=\"muted "
            "small\">12,5 g</div>"
            "</td><td class=\"c\">4</td><td class=\"r\">R$ 0,50</td><td class=\"r\"><b>R$ 2,00</b></td></tr>"
            "</tbody></table>"
            "<div class=\"tot\"><div class=\"box\">"
            "<div class=\"kv\"><span>Subtotal</span><span>R$ 89,25</span></div>"
            "<div class=\"kv\"><span>Desconto</span><span>- R$ 10,00</span></div>"
            "<div class=\"kv\"><span>Embalagem</span><span>R$ 5,00</span></div>"
            "<div class=\"kv\"><span>Frete</span><span>R$ 15,00</span></div>"
            "<div class=\"total\"><span>Total</span><b>R$ 99,25</b></div>"
            "<div class=\"kv\"><span>Valor recebido</span><span>R$ 50,00</span></div>"
            "<div class=\"kv\"><span>Saldo a pagar</span><b>R$ 49,25</b></div>"
            "</div></div>"
            "<div class=\"pay\"><div class=\"det\"><h3>Como pagar</h3><div class=\"muted small\">Saldo a "
            "pagar</div>"
            "<div class=\"valor\">R$ 49,25</div>"
            "<div class=\"lin\" style=\"margin-top:6px\"><b>Dinheiro</b> na entrega ou "
            "retirada</div></div></div>"
            "<div class=\"box\" style=\"margin-top:16px\"><h3>Observações</h3>"
            "<div>  Entregar &lt;à tarde&gt;<br>Portão azul</div></div>"
            "<div class=\"foot\"><div class=\"muted small\" style=\"max-width:420px\">"
            "Validade: 7 dias<br>Pagamento &quot;antecipado&quot;</div>"
            "<div class=\"ass\">Ana &amp; Bia<br>De acordo</div></div>"
            "</div></body></html>");
        QCOMPARE(corpo, esperado);
    }

    // Variações da página: o que aparece e o que não aparece.
    void pagina_variantes_data() {
        // The pieces in "presentes" must appear in the order given, and those in "ausentes"
        // nowhere in the page. "sqlEmpresa" changes the company before the page is made. The
        // functions in "ajuste" run later, inside Documento, when the scenario's database already
        // exists.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("sqlEmpresa");
        QTest::addColumn<TAjusteDocumento>("ajuste");
        QTest::addColumn<QStringList>("presentes"); // nesta ordem
        QTest::addColumn<QStringList>("ausentes");
        const QString semMudanca;
        // The single piece runs from the totals straight into the footer, which proves that
        // nothing was put between them when the order is paid.
        QTest::newRow("pedido pago")
            << TipoPedido << semMudanca << TAjusteDocumento([](TDocumento& d) {
                   d.ValorPago = 100;
                   d.FormaPagamento = QStringLiteral("PIX");
               })
            << QStringList{QStringLiteral(
                   "<div class=\"kv\"><span>Valor recebido</span><span>R$ 100,00</span></div>"
                   "<div class=\"kv\"><span>Saldo a pagar</span><b>R$ 0,00</b></div></div></div>"
                   "<div class=\"foot\">")}
            << QStringList{QStringLiteral("class=\"pay\""), QStringLiteral("Como pagar"),
                           QStringLiteral("Formas aceitas")};
        // 120 received for an order of 100 is shown as it is, but the balance stops at 0.00 and
        // does not go negative.
        QTest::newRow("pedido pago a mais")
            << TipoPedido << semMudanca << TAjusteDocumento([](TDocumento& d) { d.ValorPago = 120; })
            << QStringList{QStringLiteral("<span>Valor recebido</span><span>R$ 120,00</span>"),
                           QStringLiteral("<span>Saldo a pagar</span><b>R$ 0,00</b>")}
            << QStringList{QStringLiteral("class=\"pay\"")};
        // A quote's totals do not mention money received, yet the payment block does take it off:
        // 100 - 30 = 70.00. The validity date is seven days after the fixed date of 10/03/2025.
        QTest::newRow("orçamento com valor recebido")
            << TipoOrcamento << semMudanca << TAjusteDocumento([](TDocumento& d) { d.ValorPago = 30; })
            << QStringList{QStringLiteral("<title>ORÇAMENTO ORC-0001 - Ana</title>"),
                           QStringLiteral("<div class=\"tipo\">ORÇAMENTO</div>"),
                           QStringLiteral("<span>Válido até</span><b>17/03/2025</b>"),
                           QStringLiteral(
                               "<div class=\"total\"><span>Total</span><b>R$ 100,00</b></div></div></div>"),
                           QStringLiteral("<div class=\"muted small\">Saldo a pagar</div><div "
                                          "class=\"valor\">R$ 70,00</div>")}
            << QStringList{QStringLiteral("<span>Valor recebido</span>"),
                           QStringLiteral("<span>Saldo a pagar</span>"),
                           QStringLiteral("Previsão de entrega")};
        // A null date keeps its line and shows a dash, so the client sees that delivery has no
        // date yet.
        QTest::newRow("pedido sem previsão de entrega")
            << TipoPedido << semMudanca << TAjusteDocumento([](TDocumento& d) { d.DataEntrega = QDate(); })
            << QStringList{QStringLiteral("<div class=\"kv\"><span>Previsão de entrega</span><b>—</b></div>")}
            << QStringList{QStringLiteral("Válido até"), QStringLiteral("Valor recebido")};
        // With no registered name the CNPJ stands alone, without the separator. The two empty
        // elements after it are part of the expected layout. An empty TAjusteDocumento is allowed
        // because Documento tests it before the call.
        QTest::newRow("empresa só com CNPJ")
            << TipoPedido
            << QStringLiteral(
                   "UPDATE empresa SET razao_social = '', cnpj = '12.345.678/0001-90' WHERE id = 1")
            << TAjusteDocumento()
            << QStringList{QStringLiteral(
                   "<h1>Minha Impressão 3D</h1><div class=\"muted small\">CNPJ 12.345.678/0001-90</div>"
                   "<div class=\"muted small\"></div><div class=\"muted small\"></div></div></div>")}
            << QStringList{QStringLiteral("<img")};
        // A NULL trade name gives an empty heading. The logo path leads nowhere, and the page has
        // to come out without an image instead of failing.
        QTest::newRow("empresa vazia, logo que não existe")
            << TipoPedido
            << QStringLiteral(
                   "UPDATE empresa SET nome_fantasia = NULL, logo = '/não/existe/logo.png' WHERE id = 1")
            << TAjusteDocumento()
            << QStringList{QStringLiteral(
                   "<div class=\"brand\"><div><h1></h1><div class=\"muted small\"></div>"
                   "<div class=\"muted small\"></div></div></div><div class=\"doc\">")}
            << QStringList{QStringLiteral("<img"), QStringLiteral("CNPJ")};
        // Vendido pela Shopee: o cliente vê o preço e a taxa de preparação, nunca o canal nem a tarifa.
        QTest::newRow("vendido por um canal")
            << TipoPedido << semMudanca << TAjusteDocumento([](TDocumento& d) {
                   // The channel is looked up by name in the database of the running test, which
                   // is possible because this function is only called while the document is being
                   // made.
                   d.CanalId = CanalPorNome(*Banco, QStringLiteral("Shopee"));
                   d.TaxaPreparacao = 4;
                   // The client sees this price, 6.50, and the total is 100 + 6.50 = 106.50. The
                   // fees of 24 on the item and 2.50 on the preparation must not appear, nor their
                   // sum, 26.50.
                   d.PreparacaoPreco = 6.5;
                   d.PreparacaoTarifa = 2.5;
                   d.Itens[0].TarifaUnit = 24;
               })
            << QStringList{QStringLiteral(
                   "<div class=\"kv\"><span>Taxa de preparação</span><span>R$ 6,50"
                   "</span></div><div class=\"total\"><span>Total</span><b>R$ 106,50</b>")}
            << QStringList{QStringLiteral("Shopee"),   QStringLiteral("Tarifa"),   QStringLiteral("tarifa"),
                           QStringLiteral("R$ 24,00"), QStringLiteral("R$ 26,50"), QStringLiteral("recebe")};
        // An observation made only of blanks counts as empty and its box is left out. Blanks at
        // the start of a real text are kept, as the full page test shows. The footer keeps its
        // element even with no terms.
        QTest::newRow("observação só de brancos, termos vazios")
            << TipoPedido << semMudanca
            << TAjusteDocumento([](TDocumento& d) { d.Observacao = QStringLiteral("  \r\n "); })
            << QStringList{QStringLiteral(
                   "<div class=\"foot\"><div class=\"muted small\" style=\"max-width:420px\"></div>")}
            << QStringList{QStringLiteral("Observações")};
    }
    void pagina_variantes() {
        QFETCH(QString, tipo);
        QFETCH(QString, sqlEmpresa);
        QFETCH(TAjusteDocumento, ajuste);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        TCenarioSaida c;
        if (!sqlEmpresa.isEmpty()) c.Banco->Exec(sqlEmpresa);
        TConfig cfg = c.Banco->Config();
        // Cleared so that words from the default terms cannot satisfy or break the searches below.
        cfg.Termos.clear();
        c.Banco->SalvarConfig(cfg);
        // A valid Pix key is set in all variants, so a missing payment block is due to the
        // document and not to a shop without forms of payment.
        SalvarRecebimento(*Banco, TCenarioSaida::RecebimentoPix());
        const int id = c.Documento(tipo, c.Cliente(QStringLiteral("Ana")),
                                   {ItemDoc(QStringLiteral("Vaso"), 100)}, ajuste);
        const QString pagina = LerPagina(GerarDocumentoHtml(*Banco, id));
        // Returns the first missing piece, which then becomes the failure message.
        const QString falta = FaltaEmOrdem(pagina, presentes);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        for (const QString& t : ausentes)
            QVERIFY2(!pagina.contains(t), qPrintable(t));
    }

    void nome_arquivo() {
        TCenarioSaida c;
        const int maria = c.Documento(TipoOrcamento, c.Cliente(QStringLiteral("Maria")),
                                      {ItemDoc(QStringLiteral("A"), 10)});
        // documento sem número (como vem da geração antiga do programa)
        c.Banco->Exec(QStringLiteral("UPDATE documento SET numero = 0 WHERE id = :id"), {maria});
        // These two only use up numbers, so that Ana's document comes out as ORC-0003. They are
        // never turned into pages, and the folder listing below shows that saving a document
        // writes no file.
        c.Documento(TipoOrcamento, c.Cliente(QStringLiteral("Bia")), {ItemDoc(QStringLiteral("A"), 10)});
        c.Documento(TipoOrcamento, c.Cliente(QStringLiteral("Bia")), {ItemDoc(QStringLiteral("A"), 10)});
        const int ana = c.Documento(TipoOrcamento, c.Cliente(QStringLiteral("Ana/Bia\\Eva")),
                                    {ItemDoc(QStringLiteral("A"), 10)});
        const QDir pasta(PastaDocumentos());

        // Number 0 has no type prefix or digits to show, so the name starts with "Novo".
        QCOMPARE(GerarDocumentoHtml(*Banco, maria), pasta.filePath(QStringLiteral("Novo - Maria.html")));
        const QString caminho = GerarDocumentoHtml(*Banco, ana);
        // A slash or backslash in the client's name would be read as a folder, so the file name
        // gets a hyphen in its place. The page keeps the name as registered.
        QCOMPARE(caminho, pasta.filePath(QStringLiteral("ORC-0003 - Ana-Bia-Eva.html")));
        QVERIFY(LerPagina(caminho).contains(QStringLiteral("<div class=\"nome\">Ana/Bia\\Eva</div>")));
        QCOMPARE(pasta.entryList(QDir::Files), (QStringList{QStringLiteral("Novo - Maria.html"),
                                                            QStringLiteral("ORC-0003 - Ana-Bia-Eva.html")}));

        // produzir de novo substitui o arquivo
        TDocumento d = CarregarDocumento(*Banco, ana);
        d.Itens.front().Descricao = QStringLiteral("Peça nova");
        SalvarDocumento(*Banco, d);
        // The name depends on the number and the client, not on the items, so the changed document
        // goes back to the same path and the folder still has two files.
        QCOMPARE(GerarDocumentoHtml(*Banco, ana), caminho);
        QVERIFY(LerPagina(caminho).contains(QStringLiteral("Peça nova")));
        QCOMPARE(pasta.entryList(QDir::Files).size(), 2);
    }

    void documento_inexistente() {
        TCenarioSaida c;
        TGravadorSistema g;
        // The exception has to reach the caller with its message. The checks after the block make
        // sure that nothing was left half done on the way out.
        try {
            AbrirDocumentoHtml(*Banco, 999);
            QFAIL("deveria falhar");
        } catch (const EFilavanto& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Documento não encontrado."));
        }
        // The busy cursor is counted, so 0 means it was released even though the call ended in an
        // exception. The user would otherwise be left with a waiting cursor.
        QCOMPARE(g.CursorNivel, 0);
        QVERIFY(g.Abertos.isEmpty());
        QVERIFY(g.Mensagens.isEmpty());
        QVERIFY(QDir(PastaDocumentos()).entryList(QDir::Files).isEmpty());
    }

    // Mercado Pago fora do ar: a página sai com a chave da loja e o aviso vem depois de abrir, uma vez.
    void falha_mercado_pago() {
        TCenarioSaida c;
        TServidorHttp mp;
        // Sends the program's Mercado Pago calls to the local server. It has to be set before a
        // page is produced, and it is removed at the end because the environment is shared by the
        // whole test process.
        qputenv("FILAVANTO_MP_API", mp.Endereco().toUtf8());
        mp.Responder("POST", "/v1/orders", TRespostaHttp::Json(R"({"message":"invalid amount"})", 400));
        TRecebimento r = TCenarioSaida::RecebimentoPix();
        r.MpAtivo = true;
        r.MpToken = kToken;
        SalvarRecebimento(*Banco, r);
        const int cliente = c.Cliente(QStringLiteral("Ana"));
        const auto pix = [](TDocumento& d) { d.FormaPagamento = QStringLiteral("PIX"); };
        const int id = c.Documento(TipoPedido, cliente, {ItemDoc(QStringLiteral("Vaso"), 110)}, pix);
        // Kept for the second half of the test: another document is needed to show that the
        // failure of the first does not spread.
        const int outro = c.Documento(TipoPedido, cliente, {ItemDoc(QStringLiteral("Prato"), 80)}, pix);

        TGravadorSistema g;
        // Installed on top of the recorder, which still receives the calls. It must be declared
        // after the recorder, because its destructor hands the system interface back to it.
        TOrdemSistema ordem(g);
        const QString caminho = AbrirDocumentoHtml(*Banco, id);
        // A single request: the refusal is accepted at once and the page falls back to the shop's
        // key without asking again.
        QCOMPARE(mp.Requisicoes().size(), 1);
        QCOMPARE(g.Abertos, QStringList{caminho});
        QCOMPARE(g.Mensagens.size(), 1);
        QCOMPARE(g.Mensagens.first().Tipo, TTipoMensagem::tmAviso);
        QCOMPARE(g.Mensagens.first().Texto,
                 QStringLiteral(
                     "Não foi possível gerar o Pix pelo Mercado Pago:\r\nMercado Pago: invalid amount (400)"
                     "\r\n\r\nO documento saiu com o Pix da sua chave. Este pagamento não terá baixa "
                     "automática: confira no banco e lance o valor recebido no pedido."));
        // The recorder keeps opened files and messages in separate lists, so only this joint list
        // can show that the page opened before the warning.
        QCOMPARE(ordem.Eventos, (QStringList{QStringLiteral("abrir"), QStringLiteral("aviso")}));
        QCOMPARE(g.CursorNivel, 0);
        // The failure is cleared once it has been announced; left there, it could be announced
        // again with another document.
        QVERIFY(UltimaFalhaPix().isEmpty());
        const TDocumento doc = CarregarDocumento(*Banco, id);
        const QString pagina = LerPagina(caminho);
        // The fallback code is calculated here with the same function and the amount of 110, then
        // escaped, because that is how the page prints it.
        QVERIFY(
            pagina.contains(QStringLiteral("<div class=\"code\">") +
                            EscaparHtml(PixEstaticoDocumento(*Banco, doc, CarregarRecebimento(*Banco), 110)) +
                            QStringLiteral("</div>")));
        QVERIFY(pagina.contains(QStringLiteral("<b>Pix</b> · chave (E-mail): <b>loja@exemplo.com</b>")));

        // logo depois o Mercado Pago volta: o próximo documento sai automático e sem aviso, mesmo
        // com uma falha antiga esquecida na variável
        mp.Responder("POST", "/v1/orders",
                     TRespostaHttp::Json(
                         R"({"id":"ORD1","status":"action_required","status_detail":"waiting_transfer",)"
                         R"("transactions":{"payments":[{"payment_method":{"qr_code":"PIX-ORD1"}}]}})",
                         201));
        // The failure text outlives a call, so an old one is planted to prove that
        // AbrirDocumentoHtml clears it before starting.
        UltimaFalhaPix() = QStringLiteral("falha antiga");
        const QString segundo = AbrirDocumentoHtml(*Banco, outro);
        // Still the one message of the first document, so the second gave no warning.
        QCOMPARE(g.Mensagens.size(), 1);
        QCOMPARE(g.Abertos, (QStringList{caminho, segundo}));
        // The code shown is the qr_code from the server's answer, PIX-ORD1, and the line with the
        // shop's key gives way to the notice of automatic confirmation.
        QVERIFY(LerPagina(segundo).contains(QStringLiteral(
            "<b>Pix</b> · pagamento confirmado automaticamente</div><div class=\"muted small\" "
            "style=\"margin-top:6px\">Pix copia e cola (ou aponte a câmera do app do banco para o QR "
            "Code):</div><div class=\"code\">PIX-ORD1</div>")));
        qunsetenv("FILAVANTO_MP_API");
    }

    // Produzir sem abrir (linha de comando) não abre nada, mas ainda avisa a falha do Mercado Pago
    // desta página; uma falha antiga, de antes, não.
    void gerar_sem_abrir() {
        TCenarioSaida c;
        TServidorHttp mp;
        qputenv("FILAVANTO_MP_API", mp.Endereco().toUtf8());
        mp.Responder("POST", "/v1/orders", TRespostaHttp::Json(R"({"message":"invalid amount"})", 400));
        const int cliente = c.Cliente(QStringLiteral("Ana"));
        // Made while Mercado Pago is still off in the settings, so this first page sends no
        // request and any warning could only come from the old failure.
        const int orcamento = c.Documento(TipoOrcamento, cliente, {ItemDoc(QStringLiteral("A"), 10)});
        TGravadorSistema g;
        UltimaFalhaPix() = QStringLiteral("x");
        // The last argument turns off only the opening; the page is still written and its path
        // returned.
        QVERIFY(QFile::exists(AbrirDocumentoHtml(*Banco, orcamento, false)));
        QVERIFY(g.Abertos.isEmpty());
        QVERIFY(g.Mensagens.isEmpty()); // a falha antiga foi limpa na partida

        TRecebimento r = TCenarioSaida::RecebimentoPix();
        r.MpAtivo = true;
        r.MpToken = kToken;
        // From here on Mercado Pago is on, so the next Pix order goes to the server and gets the
        // 400.
        SalvarRecebimento(*Banco, r);
        const int pedido = c.Documento(TipoPedido, cliente, {ItemDoc(QStringLiteral("Vaso"), 110)},
                                       [](TDocumento& d) { d.FormaPagamento = QStringLiteral("PIX"); });
        QVERIFY(QFile::exists(AbrirDocumentoHtml(*Banco, pedido, false)));
        // One request over the whole test: the quote made earlier sent none.
        QCOMPARE(mp.Requisicoes().size(), 1);
        QVERIFY(g.Abertos.isEmpty());
        // The warning does not depend on the page being opened. Without it, someone using the
        // command line would not learn that this payment has to be confirmed by hand.
        QCOMPARE(g.Mensagens.size(), 1);
        QCOMPARE(g.Mensagens.first().Tipo, TTipoMensagem::tmAviso);
        QVERIFY(g.Mensagens.first().Texto.contains(QStringLiteral("Mercado Pago: invalid amount (400)")));
        qunsetenv("FILAVANTO_MP_API");
    }
};

// Uses QCoreApplication, so the pages and the QR drawing are tested without a graphical session.
// The .moc include below has to stay, because the class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TesteDocumentoHtml)
#include "teste_documento_html.moc"
