// A montagem da página comparada byte a byte com páginas de referência guardadas em
// tests/output/paginas. A montagem é pura: documento, empresa, cliente, recebimento e termos
// entram prontos, sem banco. Para regravar as referências depois de uma mudança intencional:
// FILAVANTO_GRAVAR_REFERENCIAS=1 ./teste_pagina_referencia (e revise o diff).
#include "output/documento_html.h"
#include "payments/pix.h"
#include "tests/output/cenario_saida.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

// The name carries an ampersand and angle brackets, which have meaning in HTML, so the references
// show how the page writes them as text. PedidoBoletoParcial and PedidoQuitado clear some of these
// fields afterwards, so a field added here reaches all three reference pages.
TEmpresa Empresa() {
    TEmpresa e;
    e.Nome = QStringLiteral("Oficina & Filamento <3D>");
    e.Razao = QStringLiteral("Oficina Filamento Ltda");
    e.Cnpj = QStringLiteral("12.345.678/0001-90");
    e.Telefone = QStringLiteral("(19) 3232-1010");
    e.Whatsapp = QStringLiteral("(19) 98888-7777");
    e.Email = QStringLiteral("contato@oficina.com.br");
    e.Instagram = QStringLiteral("@oficina3d");
    e.Site = QStringLiteral("oficina.com.br");
    e.Endereco = QStringLiteral("Rua das Flores, 120 \u00B7 Centro \u00B7 Campinas/SP \u00B7 13010-000");
    return e;
}

// Um PNG de 1 × 1 pixel: o que importa é o "data:" URI entrar na página como está.
const QByteArray kLogo =
    QByteArrayLiteral("data:image/"
                      "png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                      "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");

// A quote with deposit: the items add up to 3 × 38,33 + 20 × 4,50 = 204,99, and SinalPct asks for
// half of that. The customer has no document and no address, and the second item has no material,
// so empty fields are covered too.
TDadosPagina OrcamentoPix() {
    TDadosPagina d;
    d.Documento.Tipo = TipoOrcamento;
    d.Documento.Numero = 7;
    d.Documento.DataEmissao = QDate(2025, 3, 10);
    d.Documento.DataValidade = QDate(2025, 3, 25);
    d.Documento.Status = QStringLiteral("Enviado");
    d.Documento.FormaPagamento = QStringLiteral("PIX");
    // CR LF here and a bare LF in Termos: both line endings pass through the assembly, along with
    // double quotes.
    d.Documento.Observacao = QStringLiteral("Cores conforme a foto.\r\nEntrega combinada \"na portaria\".");
    d.Documento.Itens = {
        ItemDoc(QStringLiteral("Suporte de headset"), 38.33, 3, QStringLiteral("PLA Preto"), 85),
        ItemDoc(QStringLiteral("Chaveiro <logo> & nome"), 4.5, 20, QString(), 0)};
    d.Empresa = Empresa();
    d.Cliente = {QStringLiteral("Ana Beatriz Lima"), QString(), QStringLiteral("(11) 97777-1234"),
                 QStringLiteral("ana@exemplo.com"), QString()};
    d.Recebimento.PixAtivo = true;
    d.Recebimento.PixTipo = QStringLiteral("E-mail");
    d.Recebimento.PixChave = QStringLiteral("loja@oficina.com.br");
    d.Recebimento.PixNome = QStringLiteral("Oficina Filamento");
    d.Recebimento.PixCidade = QStringLiteral("Campinas");
    d.Recebimento.PixQRCode = true;
    d.Recebimento.DinheiroAtivo = true;
    d.Recebimento.SinalPct = 50;
    d.Termos = QStringLiteral("Orçamento válido por 15 dias.\nProdução após a confirmação.");
    d.Logo = kLogo;
    // The amount is written by hand and has to follow the items and SinalPct: half of 204,99 is
    // 102,495, which rounds to 102,50. Change a price, a quantity or the percentage and this
    // number must change with it. The code itself comes from GerarPayloadPix, so a change in that
    // function can also show up as a difference in this page.
    d.Pix.Codigo = GerarPayloadPix(d.Recebimento.PixChave, d.Recebimento.PixNome, d.Recebimento.PixCidade,
                                   QStringLiteral("ORC0007"), 102.5);
    return d;
}

// An order with all the adjustments at once: the items come to about 258,80, less 10 of discount,
// plus 25,90 of freight and 3,50 of packaging, about 278,20; with 100 already paid, some 178,20 is
// still due. The item with quantity 0,5 gives 9,995, right on the half cent, so the rounding of a
// line is exercised as well.
TDadosPagina PedidoBoletoParcial() {
    TDadosPagina d;
    d.Documento.Tipo = TipoPedido;
    d.Documento.Numero = 12;
    d.Documento.DataEmissao = QDate(2025, 2, 3);
    d.Documento.DataEntrega = QDate(2025, 2, 20);
    d.Documento.Status = QStringLiteral("Em produção");
    d.Documento.FormaPagamento = QStringLiteral("Boleto");
    d.Documento.Desconto = 10;
    d.Documento.Frete = 25.9;
    d.Documento.Embalagem = 3.5;
    d.Documento.ValorPago = 100;
    d.Documento.Itens = {
        ItemDoc(QStringLiteral("Vaso geométrico"), 59.9, 2, QStringLiteral("PETG Azul"), 240.5),
        ItemDoc(QStringLiteral("Engrenagem sob medida"), 12.25, 4, QStringLiteral("Nylon"), 1250),
        ItemDoc(QStringLiteral("Miniatura pintada"), 80, 1, QStringLiteral("Resina"), 0),
        ItemDoc(QStringLiteral("Placa com nome"), 19.99, 0.5, QString(), 0)};
    d.Empresa = Empresa();
    d.Empresa.Razao.clear();
    d.Cliente = {QStringLiteral("Café Grão Fino"), QStringLiteral("12.345.678/0001-90"), QString(),
                 QStringLiteral("compras@graofino.com"),
                 QStringLiteral("Av. Brasil, 900 \u00B7 Campinas/SP")};
    d.Recebimento.BoletoAtivo = true;
    d.Recebimento.BoletoVencimento = 5;
    d.Recebimento.BoletoMulta = 2;
    d.Recebimento.BoletoJuros = 1;
    d.Recebimento.BoletoInstrucoes = QStringLiteral("Não receber após 30 dias.");
    // The ampersand inside the link is on purpose: in HTML it needs escaping even within an
    // address.
    d.Recebimento.BoletoLink = QStringLiteral("https://pagamentos.exemplo/b?id=1&x=2");
    // Credit card is switched on although the document is paid by boleto, so the reference also
    // records what the page does with an accepted method that was not the chosen one.
    d.Recebimento.CreditoAtivo = true;
    d.Recebimento.CreditoParcelas = 6;
    d.Recebimento.CreditoSemJuros = 3;
    d.Termos = QStringLiteral("Garantia de 90 dias.");
    return d;
}

// Starts from the boleto order and changes what makes it settled, so edits to that function reach
// this page too. The company has lost Razao, Cnpj and Endereco by the end.
TDadosPagina PedidoQuitado() {
    TDadosPagina d = PedidoBoletoParcial();
    d.Documento.Numero = 13;
    d.Documento.Status = QStringLiteral("Entregue");
    d.Documento.FormaPagamento = QStringLiteral("Cartão de crédito");
    // Far above the order's total of about 278, so the case covers payment beyond the total and
    // not just the exact amount.
    d.Documento.ValorPago = 1000;
    d.Documento.Observacao.clear();
    d.Empresa.Cnpj.clear();
    d.Empresa.Endereco.clear();
    return d;
}

// The macro is glued to the literal by the compiler, so the build has to define it as a quoted
// string.
QString PastaReferencias() {
    return QStringLiteral(FILAVANTO_FIXTURES "/paginas");
}

} // namespace

class TestePaginaReferencia : public QObject {
    Q_OBJECT
private slots:
    // Each row carries the function that builds the data, not the data: it runs inside pagina, for
    // that row alone. A new case needs a builder, a row here and a reference file recorded with
    // the variable set.
    void pagina_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<std::function<TDadosPagina()>>("dados");
        QTest::newRow("orçamento com Pix, QR, logo e entrada")
            << QStringLiteral("orcamento_pix.html") << std::function<TDadosPagina()>(OrcamentoPix);
        QTest::newRow("pedido por boleto com desconto, frete e parte paga")
            << QStringLiteral("pedido_boleto_parcial.html")
            << std::function<TDadosPagina()>(PedidoBoletoParcial);
        QTest::newRow("pedido quitado, sem bloco de pagamento")
            << QStringLiteral("pedido_quitado.html") << std::function<TDadosPagina()>(PedidoQuitado);
    }

    void pagina() {
        QFETCH(QString, arquivo);
        QFETCH(std::function<TDadosPagina()>, dados);
        const QByteArray pagina = MontarDocumentoHtml(dados());
        const QString caminho = QDir(PastaReferencias()).filePath(arquivo);
        // What counts is that the variable exists, not its value: set to 0 or to nothing, it still
        // rewrites the files.
        if (qEnvironmentVariableIsSet("FILAVANTO_GRAVAR_REFERENCIAS")) {
            // Regravar é coisa de quem revisa o diff, à mão: pelo CTest (make test, CI) a variável
            // esquecida no ambiente faria o teste passar sem comparar nada.
            if (qEnvironmentVariableIsSet("FILAVANTO_CTEST"))
                QFAIL("FILAVANTO_GRAVAR_REFERENCIAS não vale pelo CTest: rode o teste direto para regravar.");
            // WriteOnly truncates the file, so a page that got shorter leaves no tail of the old
            // one.
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pagina);
            // QSKIP leaves the function here: the page is not compared with the file it has just
            // written, and the row shows up as skipped, not as passed.
            QSKIP("referência regravada");
        }
        QFile f(caminho);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(caminho));
        const QByteArray esperado = f.readAll();
        if (pagina != esperado) {
            // Finds the first byte that differs. When one page is the beginning of the other, the
            // loop stops at the end of the shorter one, and that position is reported.
            qsizetype i = 0;
            while (i < pagina.size() && i < esperado.size() && pagina[i] == esperado[i])
                ++i;
            // Shows up to 100 bytes starting 40 before the difference, or from the start of the
            // page when i is below 40. The two excerpts go in through a single arg call, so a
            // percent sign followed by a digit in the page text is not taken for a place marker.
            QFAIL(qPrintable(QStringLiteral("difere a partir do byte %1: \"%2\" em vez de \"%3\"")
                                 .arg(i)
                                 .arg(QString::fromUtf8(pagina.mid(std::max<qsizetype>(0, i - 40), 100)),
                                      QString::fromUtf8(esperado.mid(std::max<qsizetype>(0, i - 40), 100)))));
        }
    }
};

QTEST_GUILESS_MAIN(TestePaginaReferencia)
#include "teste_pagina_referencia.moc"
