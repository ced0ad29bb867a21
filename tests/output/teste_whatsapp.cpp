// A mensagem de WhatsApp: o texto inteiro, o primeiro nome, as linhas de pagamento, o telefone,
// a codificação do endereço e o envio (área de transferência, endereço ou aviso).
#include "core/canais.h"
#include "output/documento_html.h"
#include "output/whatsapp.h"
#include "payments/cobranca.h"
#include "tests/output/cenario_saida.h"
#include "tests/output/ordem_sistema.h"
#include "tests/suporte/gravador.h"
#include "tests/suporte/servidor_http.h"

#include <QtTest>

using TAjusteRecebimento = std::function<void(TRecebimento&)>;
using TAjusteDocumento = std::function<void(TDocumento&)>;
// Lets the data tables carry functions: addColumn and QFETCH need the type known to Qt's metatype
// system. The macro has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(TAjusteRecebimento)
Q_DECLARE_METATYPE(TAjusteDocumento)

namespace {

const QString kToken =
    QStringLiteral("APP_USR-1234567890123456-121410-0a1b2c3d4e5f60718293a4b5c6d7e8f9-2987654321");

// Cada linha termina em CR LF, menos a última: comparar as partes aponta a linha que difere.
QStringList Linhas(const QString& mensagem) {
    // split keeps empty parts, so a blank line shows up as an empty string in the list. A message
    // with a line break at its end would give one extra empty entry and fail the comparison.
    return mensagem.split(QStringLiteral("\r\n"));
}

// Fills only the bank transfer fields and leaves the rest of r as it came. The account type isn't
// set here, so "Conta corrente" in the expected texts comes from the default.
void DadosBancarios(TRecebimento& r) {
    r.TedAtivo = true;
    r.TedBanco = QStringLiteral("260 - Nu Pagamentos");
    r.TedAgencia = QStringLiteral("0001");
    r.TedConta = QStringLiteral("12-3");
    r.TedTitular = QStringLiteral("Ana Souza");
    r.TedDocumento = QStringLiteral("123.456.789-00");
}

} // namespace

// A slot ending in _data fills a table, and QtTest runs the slot of the same name once per row.
// Every run builds its own TCenarioSaida, so rows don't depend on each other. Messages are checked
// whole for two typical documents and by fragments for the variants.
class TesteWhatsApp : public QObject {
    Q_OBJECT

private slots:
    // Compares the complete message of a quote, which fixes the order of its blocks as well as the
    // wording. The amounts: 1,5 x 20,00 + 2 x 7,50 = 45,00, minus 5,00 discount, plus 12,00
    // freight and 3,00 packaging, gives 55,00.
    void mensagem_orcamento() {
        TCenarioSaida c;
        c.Banco->Exec(QStringLiteral("UPDATE empresa SET nome_fantasia = 'Oficina 3D' WHERE id = 1"));
        SalvarRecebimento(*Banco, TCenarioSaida::RecebimentoPix());
        // The blanks around the name must not reach the greeting, which takes only "Maria". The <,
        // & and quotes in the item must come out as typed, since the message is plain text and not
        // HTML.
        const int id = c.Documento(TipoOrcamento, c.Cliente(QStringLiteral("  Maria Clara Souza ")),
                                   {ItemDoc(QStringLiteral("Vaso <P> & \"cia\""), 20, 1.5),
                                    ItemDoc(QStringLiteral("Chaveiro"), 7.5, 2)},
                                   [](TDocumento& d) {
                                       d.FormaPagamento = QStringLiteral("PIX");
                                       d.Desconto = 5;
                                       d.Frete = 12;
                                       d.Embalagem = 3;
                                   });
        // The 55 is written by hand instead of taken from the code under test, so a wrong total in
        // the message's Pix code can't go unnoticed.
        const QString codigo = PixEstaticoDocumento(*Banco, CarregarDocumento(*Banco, id),
                                                    TCenarioSaida::RecebimentoPix(), 55); // sem aviso
        QCOMPARE(Linhas(MensagemWhatsApp(*Banco, id)),
                 (QStringList{
                     QStringLiteral("Olá, Maria! Tudo bem?"),
                     QString(),
                     QStringLiteral("Segue o seu *orçamento ORC-0001*:"),
                     QString(),
                     QStringLiteral("• 1,5 x Vaso <P> & \"cia\" — R$ 30,00"),
                     QStringLiteral("• 2 x Chaveiro — R$ 15,00"),
                     QString(),
                     QStringLiteral("Desconto: - R$ 5,00"),
                     QStringLiteral("Frete: R$ 12,00"),
                     QStringLiteral("Embalagem: R$ 3,00"),
                     QStringLiteral("*Total: R$ 55,00*"),
                     QStringLiteral("Pagamento: PIX"),
                     QStringLiteral("Válido até: 17/03/2025"),
                     QString(),
                     QStringLiteral("*Pague com Pix* — R$ 55,00"),
                     QStringLiteral("Chave (E-mail): loja@exemplo.com"),
                     QStringLiteral("Favorecido: Oficina 3D"),
                     QString(),
                     QStringLiteral("Pix copia e cola:"),
                     codigo,
                     QString(),
                     QStringLiteral("Qualquer dúvida estou à disposição!"),
                     QStringLiteral("Oficina 3D"),
                 }));
        // With a static Pix there is no charge to fail, so no failure may be left pending after
        // the message is built.
        QVERIFY(UltimaFalhaPix().isEmpty());
    }

    // Compares the complete message of an order already partly paid: of 100,00, 40,00 came in and
    // 60,00 is left. The transfer block appears because the payment form is "Transferência" and
    // the bank data is filled in.
    void mensagem_pedido() {
        TCenarioSaida c;
        c.Banco->Exec(QStringLiteral("UPDATE empresa SET nome_fantasia = '' WHERE id = 1"));
        TRecebimento r;
        DadosBancarios(r);
        r.SinalPct = 30; // já recebeu algo: não pede entrada
        SalvarRecebimento(*Banco, r);
        const int id = c.Documento(TipoPedido, c.Cliente(QStringLiteral("Ana")),
                                   {ItemDoc(QStringLiteral("Peça"), 100)}, [](TDocumento& d) {
                                       d.FormaPagamento = QStringLiteral("Transferência");
                                       d.ValorPago = 40;
                                       // The whole list is compared, so this text turning up
                                       // anywhere in the message would fail the test.
                                       d.Observacao = QStringLiteral("não vai na mensagem");
                                   });
        // sem nome da empresa, a mensagem termina na despedida, sem quebra no fim
        QCOMPARE(Linhas(MensagemWhatsApp(*Banco, id)),
                 (QStringList{
                     QStringLiteral("Olá, Ana! Tudo bem?"),
                     QString(),
                     QStringLiteral("Segue o resumo do seu *pedido PED-0001*:"),
                     QString(),
                     QStringLiteral("• 1 x Peça — R$ 100,00"),
                     QString(),
                     QStringLiteral("*Total: R$ 100,00*"),
                     QStringLiteral("Pagamento: Transferência"),
                     QStringLiteral("Previsão de entrega: 15/03/2025"),
                     QStringLiteral("Recebido: R$ 40,00 · Saldo: R$ 60,00"),
                     QString(),
                     QStringLiteral("*Dados para transferência*"),
                     QStringLiteral("260 - Nu Pagamentos · Ag. 0001 · Conta corrente 12-3"),
                     QStringLiteral("Titular: Ana Souza · CPF/CNPJ 123.456.789-00"),
                     QString(),
                     QStringLiteral("Qualquer dúvida estou à disposição!"),
                 }));
    }

    // Each row changes one thing in a 100,00 document paid by Pix with a 30% deposit configured.
    // presentes lists fragments the message must contain, ausentes those it must not; an empty
    // TAjusteDocumento means no change.
    void mensagem_variantes_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<TAjusteDocumento>("ajuste");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");
        QTest::newRow("primeiro nome")
            << TipoPedido << QStringLiteral("  Maria Clara Souza ") << TAjusteDocumento()
            << QStringList{QStringLiteral("Olá, Maria! Tudo bem?\r\n")} << QStringList();
        // An empty name leaves the greeting as "Olá, !" and must not make the message fail.
        QTest::newRow("nome vazio") << TipoPedido << QStringLiteral("") << TAjusteDocumento()
                                    << QStringList{QStringLiteral("Olá, ! Tudo bem?\r\n")} << QStringList();
        // With the balance at zero the farewell follows the amounts directly, although the
        // settings ask for a deposit and have a Pix key.
        QTest::newRow("pedido pago, com entrada configurada")
            << TipoPedido << QStringLiteral("Ana")
            << TAjusteDocumento([](TDocumento& d) { d.ValorPago = 100; })
            << QStringList{QStringLiteral("\r\nRecebido: R$ 100,00 · Saldo: R$ 0,00\r\n\r\nQualquer dúvida")}
            << QStringList{QStringLiteral("Entrada"), QStringLiteral("Pix")};
        // 100,00 minus 150,00 would be -50,00; the balance shown stops at zero.
        QTest::newRow("pago a mais: saldo zero")
            << TipoPedido << QStringLiteral("Ana")
            << TAjusteDocumento([](TDocumento& d) { d.ValorPago = 150; })
            << QStringList{QStringLiteral("Recebido: R$ 150,00 · Saldo: R$ 0,00")} << QStringList();
        // Amounts received and the delivery date belong to orders: a quote shows its validity and
        // leaves out the 30,00, even though it is stored.
        QTest::newRow("orçamento com valor recebido")
            << TipoOrcamento << QStringLiteral("Ana")
            << TAjusteDocumento([](TDocumento& d) { d.ValorPago = 30; })
            << QStringList{QStringLiteral("\r\nVálido até: 17/03/2025\r\n")}
            << QStringList{QStringLiteral("Recebido"), QStringLiteral("Previsão de entrega")};
        // A null date drops its whole line. The fragment proves it by having the deposit right
        // after the payment form, with no blank line between them.
        QTest::newRow("orçamento sem validade")
            << TipoOrcamento << QStringLiteral("Ana")
            << TAjusteDocumento([](TDocumento& d) { d.DataValidade = QDate(); })
            << QStringList{QStringLiteral("Pagamento: PIX\r\nEntrada de 30%")}
            << QStringList{QStringLiteral("Válido")};
        // Two lines go at once here: no delivery date, and no received amount while nothing has
        // been paid.
        QTest::newRow("pedido sem previsão, nada recebido")
            << TipoPedido << QStringLiteral("Ana")
            << TAjusteDocumento([](TDocumento& d) { d.DataEntrega = QDate(); })
            << QStringList{QStringLiteral("Pagamento: PIX\r\nEntrada de 30%")}
            << QStringList{QStringLiteral("Previsão"), QStringLiteral("Recebido")};
        // The customer sees prices only: 100,00 + 6,50 of preparation = 106,50. The fees, 24,00 on
        // the item and 2,50 on the preparation, together 26,50, must stay out, as must the channel
        // name. "arifa" matches with a capital or a small first letter.
        QTest::newRow("vendido por um canal")
            << TipoPedido << QStringLiteral("Ana") << TAjusteDocumento([](TDocumento& d) {
                   // Looks the channel up when the adjustment runs, not when the table is filled,
                   // because there is no scenario database yet at that point.
                   d.CanalId = CanalPorNome(*Banco, QStringLiteral("Mercado Livre Clássico"));
                   d.TaxaPreparacao = 4;
                   d.PreparacaoPreco = 6.5;
                   d.PreparacaoTarifa = 2.5;
                   d.Itens[0].TarifaUnit = 24;
               })
            << QStringList{QStringLiteral("\r\nTaxa de preparação: R$ 6,50\r\n*Total: R$ 106,50*\r\n")}
            << QStringList{QStringLiteral("Mercado"), QStringLiteral("arifa"), QStringLiteral("R$ 24,00"),
                           QStringLiteral("R$ 26,50")};
        // The line stays even with nothing after the colon, including the blank that follows it.
        QTest::newRow("forma vazia") << TipoPedido << QStringLiteral("Ana")
                                     << TAjusteDocumento([](TDocumento& d) { d.FormaPagamento.clear(); })
                                     << QStringList{QStringLiteral("\r\nPagamento: \r\n")} << QStringList();
    }
    void mensagem_variantes() {
        QFETCH(QString, tipo);
        QFETCH(QString, cliente);
        QFETCH(TAjusteDocumento, ajuste);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        TCenarioSaida c;
        TRecebimento r = TCenarioSaida::RecebimentoPix();
        // Same settings for all rows: a valid Pix key and a 30% deposit, so rows that expect
        // neither prove they were held back.
        r.SinalPct = 30;
        SalvarRecebimento(*Banco, r);
        const int id =
            c.Documento(tipo, c.Cliente(cliente), {ItemDoc(QStringLiteral("Peça"), 100)}, [&](TDocumento& d) {
                // Set before the adjustment so that a row can override it, as "forma vazia" does.
                d.FormaPagamento = QStringLiteral("PIX");
                // Calling an empty std::function throws, and several rows carry one.
                if (ajuste) ajuste(d);
            });
        const QString m = MensagemWhatsApp(*Banco, id);
        // On failure the message shows the fragment and, after the dashes, the full text it was
        // searched in.
        for (const QString& t : presentes)
            QVERIFY2(m.contains(t), qPrintable(t + QStringLiteral("\n---\n") + m));
        for (const QString& t : ausentes)
            QVERIFY2(!m.contains(t), qPrintable(t + QStringLiteral("\n---\n") + m));
        // Holds for every variant: whichever block comes last, no line break or blank may be left
        // at the end.
        QVERIFY(!m.endsWith(QLatin1Char('\n')) && !m.endsWith(QLatin1Char(' ')));
    }

    // Linhas de pagamento por forma, sobre um pedido de R$ 200,00.
    void linhas_pagamento_data() {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<double>("pago");
        QTest::addColumn<TAjusteRecebimento>("ajuste");
        QTest::addColumn<QStringList>("esperado"); // "{codigo}": o código Pix estático
        // nada keeps the defaults of TRecebimento, while pix replaces the whole structure with the
        // scenario's Pix settings.
        const auto nada = [](TRecebimento&) {};
        const auto pix = [](TRecebimento& r) { r = TCenarioSaida::RecebimentoPix(); };
        QTest::newRow("débito") << QStringLiteral("Cartão de débito") << 0.0 << TAjusteRecebimento(nada)
                                << QStringList();
        // 30% of 200,00 is 60,00. Cash has no instructions of its own, so the deposit is the only
        // line.
        QTest::newRow("dinheiro com entrada: só a entrada")
            << QStringLiteral("Dinheiro") << 0.0
            << TAjusteRecebimento([](TRecebimento& r) { r.SinalPct = 30; })
            << QStringList{
                   QStringLiteral("Entrada de 30% (R$ 60,00) para iniciar a produção; restante na entrega.")};
        // A valid Pix key is configured, yet only the document's own payment form decides which
        // lines appear.
        QTest::newRow("a combinar") << QStringLiteral("A combinar") << 0.0 << TAjusteRecebimento(pix)
                                    << QStringList();
        // The & in the link must stay as it is: escaped as in HTML, the link would no longer work
        // when tapped.
        QTest::newRow("crédito com link, sem escape")
            << QStringLiteral("Cartão de crédito") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r.CreditoParcelas = 6;
                   r.CreditoSemJuros = 3;
                   r.CreditoLink = QStringLiteral("https://pag.exemplo/x?a=1&b=2");
               })
            << QStringList{QStringLiteral("Cartão de crédito em até 6x (sem juros até 3x)."),
                           QStringLiteral("Link para pagamento: https://pag.exemplo/x?a=1&b=2")};
        // With the default settings there are no instalments, so the text says "à vista", and
        // without a link its line is left out.
        QTest::newRow("crédito sem link")
            << QStringLiteral("Cartão de crédito") << 0.0 << TAjusteRecebimento(nada)
            << QStringList{QStringLiteral("Cartão de crédito à vista.")};
        // The 3 days come from the default settings; the fine and interest sentence appears
        // because both percentages are set.
        QTest::newRow("boleto com link")
            << QStringLiteral("Boleto") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r.BoletoMulta = 2;
                   r.BoletoJuros = 1;
                   r.BoletoLink = QStringLiteral("https://boleto.exemplo/1");
               })
            << QStringList{
                   QStringLiteral(
                       "Boleto bancário com vencimento em 3 dia(s). Após o vencimento: multa de 2% e juros "
                       "de 1% ao mês."),
                   QStringLiteral("Boleto / pagamento: https://boleto.exemplo/1")};
        // The instructions are filled in and still must not appear. With no fine or interest set,
        // the second sentence goes away too.
        QTest::newRow("boleto sem link: sem instruções")
            << QStringLiteral("Boleto") << 0.0
            << TAjusteRecebimento([](TRecebimento& r) { r.BoletoInstrucoes = QStringLiteral("Não receber"); })
            << QStringList{QStringLiteral("Boleto bancário com vencimento em 3 dia(s).")};
        // Without the holder's document the separator before it goes as well, leaving only the
        // name. The leading empty string is the blank line that sets the block apart.
        QTest::newRow("transferência sem documento do titular")
            << QStringLiteral("Transferência") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   DadosBancarios(r);
                   r.TedDocumento.clear();
               })
            << QStringList{QString(), QStringLiteral("*Dados para transferência*"),
                           QStringLiteral("260 - Nu Pagamentos · Ag. 0001 · Conta corrente 12-3"),
                           QStringLiteral("Titular: Ana Souza")};
        QTest::newRow("transferência sem dados bancários")
            << QStringLiteral("Transferência") << 0.0 << TAjusteRecebimento(pix) << QStringList();
        // The key doesn't fit its type, e-mail, so the whole Pix block is left out instead of
        // showing a key nobody can pay to.
        QTest::newRow("pix sem chave válida")
            << QStringLiteral("PIX") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r = TCenarioSaida::RecebimentoPix();
                   r.PixChave = QStringLiteral("não é e-mail");
               })
            << QStringList();
        // The Pix amount is the deposit, 50% of 200,00 = 100,00, and not the total. Clearing
        // PixNome removes only the "Favorecido" line.
        QTest::newRow("pix com entrada, sem favorecido")
            << QStringLiteral("PIX") << 0.0 << TAjusteRecebimento([](TRecebimento& r) {
                   r = TCenarioSaida::RecebimentoPix();
                   r.PixNome.clear();
                   r.SinalPct = 50;
               })
            << QStringList{
                   QStringLiteral("Entrada de 50% (R$ 100,00) para iniciar a produção; restante na entrega."),
                   QString(),
                   QStringLiteral("*Pague com Pix* — R$ 100,00"),
                   QStringLiteral("Chave (E-mail): loja@exemplo.com"),
                   QString(),
                   QStringLiteral("Pix copia e cola:"),
                   QStringLiteral("{codigo}")};
        // 200,00 received of 200,00: with no balance, neither the deposit nor the Pix is offered.
        QTest::newRow("pago: nada") << QStringLiteral("PIX") << 200.0
                                    << TAjusteRecebimento([](TRecebimento& r) {
                                           r = TCenarioSaida::RecebimentoPix();
                                           r.SinalPct = 30;
                                       })
                                    << QStringList();
    }
    void linhas_pagamento() {
        QFETCH(QString, forma);
        QFETCH(double, pago);
        QFETCH(TAjusteRecebimento, ajuste);
        QFETCH(QStringList, esperado);
        TCenarioSaida c;
        const int id = c.Documento(TipoPedido, c.Cliente(QStringLiteral("Ana")),
                                   {ItemDoc(QStringLiteral("Peça"), 200)}, [&](TDocumento& d) {
                                       d.FormaPagamento = forma;
                                       d.ValorPago = pago;
                                   });
        const TDocumento doc = CarregarDocumento(*Banco, id);
        TRecebimento r;
        // Called without a test for an empty function, unlike in mensagem_variantes, so every row
        // of this table must supply one.
        ajuste(r);
        QString legenda;
        // The code depends on the document created in this run, so the table can't hold it and
        // uses a marker. Rows without the marker are left unchanged.
        esperado.replaceInStrings(QStringLiteral("{codigo}"),
                                  PixEstaticoDocumento(*Banco, doc, r, ValorSugeridoPix(doc, r, legenda)));
        // A line already in the list shows that the call appends and doesn't clear or rewrite what
        // was there.
        QStringList linhas{QStringLiteral("antes")};
        LinhasPagamentoWhatsApp(*Banco, linhas, doc, r);
        QCOMPARE(linhas, QStringList{QStringLiteral("antes")} + esperado);
    }

    // The country code 55 goes in front of numbers with area code, 10 or 11 digits: (19) 3232-1010
    // becomes 551932321010. With 13 digits and 55 already there, or with only 8 digits, the number
    // keeps its digits as they are.
    void telefone_data() {
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<QString>("numero");
        QTest::newRow("celular com DDD")
            << QStringLiteral("(11) 98765-4321") << QStringLiteral("5511987654321");
        QTest::newRow("fixo com DDD") << QStringLiteral("(19) 3232-1010") << QStringLiteral("551932321010");
        QTest::newRow("+55 na frente")
            << QStringLiteral("+55 (11) 98765-4321") << QStringLiteral("5511987654321");
        QTest::newRow("8 dígitos") << QStringLiteral("8765-4321") << QStringLiteral("87654321");
        // Letters are dropped like any other non-digit, and an empty result is what tells the
        // caller that there is no number to open.
        QTest::newRow("sem dígitos") << QStringLiteral("não tem") << QString();
    }
    void telefone() {
        QFETCH(QString, telefone);
        QFETCH(QString, numero);
        QCOMPARE(TelefoneWhatsApp(telefone), numero);
    }

    // Percent-encoding works on the UTF-8 bytes, so one character can give several groups: é gives
    // two and • gives three.
    void codificar_url_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // %20 and not +, which is the other usual form for a blank in a query.
        QTest::newRow("branco") << QStringLiteral("a b") << QStringLiteral("a%20b");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a%0D%0Ab");
        QTest::newRow("é") << QStringLiteral("é") << QStringLiteral("%C3%A9");
        QTest::newRow("•") << QStringLiteral("•") << QStringLiteral("%E2%80%A2");
        QTest::newRow("não reservados ficam") << QStringLiteral("AZaz09-._~") << QStringLiteral("AZaz09-._~");
        // % is encoded as well, to %25; otherwise a percent sign in the text, as in "30%", could
        // be read as the start of an escape.
        QTest::newRow("reservados") << QStringLiteral("+&?=/*#%")
                                    << QStringLiteral("%2B%26%3F%3D%2F%2A%23%25");
        QTest::newRow("dinheiro") << QStringLiteral("*R$ 1,50*") << QStringLiteral("%2AR%24%201%2C50%2A");
    }
    void codificar_url() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(CodificarUrl(texto), esperado);
    }

    // A null phone and one with no digits at all have to end the same way: copied, with a notice
    // and no conversation opened.
    void enviar_data() {
        QTest::addColumn<QString>("telefone"); // nulo: sem telefone no cadastro
        QTest::addColumn<QString>("numero");   // vazio: não abre, avisa
        QTest::newRow("com telefone") << QStringLiteral("(11) 98765-4321") << QStringLiteral("5511987654321");
        QTest::newRow("telefone nulo") << QString() << QString();
        QTest::newRow("telefone sem dígitos") << QStringLiteral("-") << QString();
    }
    void enviar() {
        QFETCH(QString, telefone);
        QFETCH(QString, numero);
        TCenarioSaida c;
        const int id = c.Documento(TipoOrcamento, c.Cliente(QStringLiteral("Ana Lima"), telefone),
                                   {ItemDoc(QStringLiteral("Peça"), 10)});
        // Built before sending and without the recorder, as the reference for both the copied text
        // and the address.
        const QString msg = MensagemWhatsApp(*Banco, id);
        // Has to exist before EnviarWhatsApp runs, because it records what is copied, opened and
        // shown.
        TGravadorSistema g;
        EnviarWhatsApp(*Banco, id);
        QCOMPARE(g.Copiados, QStringList{msg}); // sempre, também quando o endereço abre
        // Back to 0 means every change to the wait cursor was undone, in both outcomes.
        QCOMPARE(g.CursorNivel, 0);
        if (numero.isEmpty()) {
            QVERIFY(g.Abertos.isEmpty());
            QCOMPARE(g.Mensagens.size(), 1);
            QCOMPARE(g.Mensagens.first().Tipo, TTipoMensagem::tmInfo);
            QCOMPARE(
                g.Mensagens.first().Texto,
                QStringLiteral("O cliente não tem telefone cadastrado.\r\nA mensagem foi copiada — cole no "
                               "WhatsApp (Ctrl+V)."));
        } else {
            QVERIFY(g.Mensagens.isEmpty());
            // Comparing the whole list also proves that exactly one address was opened.
            QCOMPARE(g.Abertos, QStringList{QStringLiteral("https://wa.me/") + numero +
                                            QStringLiteral("?text=") + CodificarUrl(msg)});
            // Takes everything after "?text=". The split is unambiguous because ? and = inside the
            // message are encoded.
            const QString consulta = g.Abertos.first().section(QStringLiteral("?text="), 1);
            // A raw + could be read as a blank, and raw line breaks or blanks aren't valid in an
            // address.
            QVERIFY(!consulta.contains(QLatin1Char('+')) && !consulta.contains(QLatin1Char('\n')) &&
                    !consulta.contains(QLatin1Char('\r')) && !consulta.contains(QLatin1Char(' ')));
            QVERIFY(
                consulta.startsWith(QStringLiteral("Ol%C3%A1%2C%20Ana%21%20Tudo%20bem%3F%0D%0A%0D%0ASegue")));
        }
    }

    // An unknown id must fail before anything reaches the user: no copy, no address, no notice.
    // The cursor level shows that the exception path restores the cursor too.
    void documento_inexistente() {
        TCenarioSaida c;
        TGravadorSistema g;
        try {
            EnviarWhatsApp(*Banco, 999);
            // Reached only if no exception was thrown; QFAIL records the failure and leaves the
            // slot.
            QFAIL("deveria falhar");
        } catch (const EFilavanto& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Documento não encontrado."));
        }
        QCOMPARE(g.CursorNivel, 0);
        QVERIFY(g.Copiados.isEmpty() && g.Abertos.isEmpty() && g.Mensagens.isEmpty());
    }

    // Mercado Pago: a falha é avisada antes de copiar e abrir; a cobrança automática muda o texto.
    void mercado_pago() {
        TCenarioSaida c;
        TServidorHttp mp;
        // Points the Mercado Pago calls to the local server, so it has to be set before the first
        // send.
        qputenv("FILAVANTO_MP_API", mp.Endereco().toUtf8());
        mp.Responder("POST", "/v1/orders", TRespostaHttp::Json(R"({"message":"invalid amount"})", 400));
        TRecebimento r = TCenarioSaida::RecebimentoPix();
        r.MpAtivo = true;
        r.MpToken = kToken;
        SalvarRecebimento(*Banco, r);
        const int id =
            c.Documento(TipoPedido, c.Cliente(QStringLiteral("Ana"), QStringLiteral("11987654321")),
                        {ItemDoc(QStringLiteral("Vaso"), 110)},
                        [](TDocumento& d) { d.FormaPagamento = QStringLiteral("PIX"); });

        TGravadorSistema g;
        // The recorder keeps copies, addresses and notices in separate lists; Eventos keeps the
        // order between them, which is what this test needs.
        TOrdemSistema ordem(g);
        EnviarWhatsApp(*Banco, id);
        // The notice comes first, so the user knows about the failure before the conversation
        // opens.
        QCOMPARE(ordem.Eventos,
                 (QStringList{QStringLiteral("aviso"), QStringLiteral("copiar"), QStringLiteral("abrir")}));
        // The notice carries the API's own message with the HTTP status in parentheses.
        QVERIFY(g.Mensagens.first().Texto.startsWith(QStringLiteral(
            "Não foi possível gerar o Pix pelo Mercado Pago:\r\nMercado Pago: invalid amount (400)\r\n")));
        // Fallback expected after the refusal: the static code for the full 110,00, since no
        // deposit is configured.
        const QString estatico =
            PixEstaticoDocumento(*Banco, CarregarDocumento(*Banco, id), CarregarRecebimento(*Banco), 110);
        QVERIFY(g.Copiados.first().contains(
            QStringLiteral("Chave (E-mail): loja@exemplo.com\r\nFavorecido: Oficina 3D\r\n"
                           "\r\nPix copia e cola:\r\n") +
            estatico + QStringLiteral("\r\n")));
        // Sending has already reported the failure and must clear it, or it could show up again
        // with a later message.
        QVERIFY(UltimaFalhaPix().isEmpty());

        // From here on the same path answers with a created order; its qr_code is the text
        // expected in the message.
        mp.Responder("POST", "/v1/orders",
                     TRespostaHttp::Json(
                         R"({"id":"ORD1","status":"action_required","status_detail":"waiting_transfer",)"
                         R"("transactions":{"payments":[{"payment_method":{"qr_code":"PIX-ORD1"}}]}})",
                         201));
        // Only the order of events is cleared. The recorder's own lists go on growing, so the
        // first notice is still counted below.
        ordem.Eventos.clear();
        EnviarWhatsApp(*Banco, id);
        QCOMPARE(ordem.Eventos, (QStringList{QStringLiteral("copiar"), QStringLiteral("abrir")}));
        // Still just the notice of the first send, so the second one gave no warning.
        QCOMPARE(g.Mensagens.size(), 1);
        // The instruction follows the title directly: with the automatic charge, the key and payee
        // lines of the static Pix are gone. last() picks the copy made by the second send.
        QVERIFY(g.Copiados.last().contains(QStringLiteral(
            "\r\n\r\n*Pague com Pix* — R$ 110,00\r\nCopie o código abaixo e cole no app do seu banco (Pix › "
            "Copia e cola). A confirmação chega para mim automaticamente.\r\n\r\nPix copia e cola:\r\n"
            "PIX-ORD1\r\n\r\nQualquer dúvida")));
        // The variable belongs to the whole process, so it would otherwise go on pointing to a
        // server that ends with this slot.
        qunsetenv("FILAVANTO_MP_API");
    }
};

// No window system is needed: copying, opening and notices are checked through the recorder.
QTEST_GUILESS_MAIN(TesteWhatsApp)
#include "teste_whatsapp.moc"
