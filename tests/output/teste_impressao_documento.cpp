// A página impressa de verdade: o Chromium sem janela imprime em PDF e as ferramentas do poppler
// (pdfinfo, pdftotext, pdftoppm) e o zbarimg julgam o resultado.
#include "core/formatacao.h"
#include "output/documento_html.h"
#include "output/relatorio_mei.h"
#include "payments/cobranca.h"
#include "tests/output/cenario_saida.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>

namespace {

// Outcome of one external program run. Ok stays false on each early return of Rodar, so a caller
// that tests Ok also covers a missing program and a timeout; in those two cases Saida is empty and
// Erro tells which one happened.
struct TProcesso {
    bool Ok = false; // terminou no prazo e saiu com 0
    QByteArray Saida;
    QString Erro;
};

// Runs a program and blocks until it ends. The arguments go as a list, with no shell in between,
// so paths with blanks need no quoting. Looking the program up first turns a missing tool into an
// error that names it.
TProcesso Rodar(const QString& programa, const QStringList& args, int prazoMs = 60000) {
    TProcesso r;
    const QString exe = QStandardPaths::findExecutable(programa);
    if (exe.isEmpty()) {
        r.Erro = programa + QStringLiteral(" não encontrado no PATH (o make test instala)");
        return r;
    }
    QProcess p;
    p.start(exe, args);
    // The second wait, after kill, lets the process really end before the QProcess is destroyed at
    // the return.
    if (!p.waitForFinished(prazoMs)) {
        p.kill();
        p.waitForFinished();
        r.Erro = programa + QStringLiteral(" não terminou no prazo");
        return r;
    }
    r.Saida = p.readAllStandardOutput();
    // exitCode only means something after a normal exit, so a crash has to be ruled out through
    // exitStatus as well.
    r.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.Ok)
        r.Erro = programa + QStringLiteral(" saiu com %1: ").arg(p.exitCode()) +
                 QString::fromUtf8(p.readAllStandardError().right(2000));
    return r;
}

// Imprime a página em PDF com um perfil novo do Chromium; devolve o erro, ou vazio.
QString ImprimirPdf(const QString& html, const QString& pdf, const QString& pasta) {
    // The profile lives inside the test's own folder, so the run doesn't share state with a
    // Chromium profile of the user. Printing gets 120 s, twice the default limit of Rodar.
    const TProcesso r =
        Rodar(QStringLiteral("chromium"),
              {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
               QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
               QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
               QStringLiteral("--user-data-dir=") + pasta + QStringLiteral("/perfil-chromium"),
               QStringLiteral("--print-to-pdf=") + pdf, QStringLiteral("--no-pdf-header-footer"),
               QUrl::fromLocalFile(html).toString()},
              120000);
    if (!r.Ok) return r.Erro;
    // Exit code 0 alone isn't taken as proof of a PDF. The check only looks for the path, so each
    // print in one folder needs its own file name, as orcamento.pdf, mei.pdf, pedido.pdf and
    // controle.pdf have.
    return QFile::exists(pdf) ? QString() : QStringLiteral("o Chromium não gravou o PDF");
}

// Tamanho de cada página em pontos, pelo pdfinfo.
QList<QSizeF> Paginas(const QString& pdf, QString& erro) {
    QList<QSizeF> paginas;
    // The range 1 to 999 makes pdfinfo print one size line per page. Without a range it prints a
    // single "Page size:" line, which has no page number and wouldn't match the pattern below.
    const TProcesso r = Rodar(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QStringLiteral("999"), pdf});
    if (!r.Ok) {
        erro = r.Erro;
        return paginas;
    }
    // A line such as "Page    2 size: 595.92 x 842.88 pts (A4)" gives 595.92 and 842.88.
    // MultilineOption lets ^ match at the start of each output line.
    static const QRegularExpression re(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"),
                                       QRegularExpression::MultilineOption);
    for (auto m = re.globalMatch(QString::fromUtf8(r.Saida)); m.hasNext();) {
        const auto c = m.next();
        paginas << QSizeF(c.captured(1).toDouble(), c.captured(2).toDouble());
    }
    static const QRegularExpression total(QStringLiteral("^Pages: +(\\d+)"),
                                          QRegularExpression::MultilineOption);
    // Cross-check of the parsing: a size line the first pattern misses makes the counts differ. If
    // neither pattern matches, both sides are 0 and erro stays empty, so callers must still check
    // the number of pages.
    if (total.match(QString::fromUtf8(r.Saida)).captured(1).toInt() != paginas.size())
        erro = QStringLiteral("pdfinfo: número de páginas não bate com os tamanhos");
    return paginas;
}

// 210 x 297 mm is 595.28 x 841.89 points at 72 per inch. The 1.5 point margin, about half a
// millimetre, absorbs rounding: 595.92 x 842.88 passes, while Letter (612 x 792) and A4 landscape
// don't.
bool A4(const QSizeF& s) {
    return qAbs(s.width() - 595.28) < 1.5 && qAbs(s.height() - 841.89) < 1.5;
}

// Texto de uma página, sem nenhum branco (o código Pix quebra em várias linhas).
QString TextoPagina(const QString& pdf, int pagina) {
    const QString n = QString::number(pagina);
    // The final "-" sends the text to stdout. Ok isn't looked at here: after a failed run the text
    // is whatever was read, so callers should look for an expected fragment before relying on the
    // absence of another.
    const TProcesso r = Rodar(QStringLiteral("pdftotext"),
                              {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
    return QString::fromUtf8(r.Saida).remove(QRegularExpression(QStringLiteral("\\s")));
}

// Applies to an expected text the same removal TextoPagina applies to the page, so that both sides
// can be compared: "R$ 40,00" becomes "R$40,00".
QString SemBrancos(QString t) {
    return t.remove(QRegularExpression(QStringLiteral("\\s")));
}

// O que o zbarimg lê no QR da página, rasterizada a 200 dpi.
QByteArray LerQr(const QString& pdf, int pagina, const QString& pasta) {
    const QString n = QString::number(pagina);
    // No extension here: with -singlefile, pdftoppm adds only ".png" to this base and no page
    // number, which is the name zbarimg receives below.
    const QString base = pasta + QStringLiteral("/pagina-") + n;
    const TProcesso p =
        Rodar(QStringLiteral("pdftoppm"),
              {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-r"), QStringLiteral("200"),
               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    // An error comes back in angle brackets in place of the QR content, so the caller's comparison
    // fails with the tool's message in view.
    if (!p.Ok) return "<" + p.Erro.toUtf8() + ">";
    // Callers compare the bytes whole, so --raw is needed to leave out the symbol type prefix, and
    // -Sbinary to keep the content from being converted to another character set.
    const TProcesso z = Rodar(QStringLiteral("zbarimg"),
                              {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"),
                               QStringLiteral("--nodbus"), base + QStringLiteral(".png")});
    return z.Ok ? z.Saida : "<" + z.Erro.toUtf8() + ">";
}

// Loja com endereço, Pix com QR e dinheiro aceitos; cliente completo.
int Preparar(TCenarioSaida& c) {
    c.Banco->Exec(QStringLiteral(
        "UPDATE empresa SET razao_social = 'Minha Impressão 3D Ltda', cnpj = '12.345.678/0001-90', "
        "whatsapp = '(19) 99999-0000', email = 'contato@minha3d.com.br', instagram = '@minha3d', "
        "rua = 'Rua das Flores', numero = '120', bairro = 'Centro', cidade = 'Campinas', uf = 'SP', "
        "cep = '13010-000' WHERE id = 1"));
    TRecebimento r = TCenarioSaida::RecebimentoPix();
    // Adds "dinheiro" to the accepted forms, the last name in the list that the long order looks
    // for on the page.
    r.DinheiroAtivo = true;
    SalvarRecebimento(*Banco, r);
    c.Banco->Exec(
        QStringLiteral("INSERT INTO cliente (nome, documento, telefone, email, rua, numero, cidade, uf) "
                       "VALUES ('Maria Clara Souza', '123.456.789-00', '(11) 98765-4321', "
                       "'maria@exemplo.com', 'Av. Brasil', '1500', 'Campinas', 'SP')"));
    // The id of the client just inserted; another insert between the two statements would change
    // what UltimoId gives.
    return static_cast<int>(c.Banco->UltimoId());
}

// Rebuilds the expected code from what is stored now, so call it only after the document and the
// payment settings have their final values. The amount comes from ValorSugeridoPix, and the legend
// it also works with isn't needed here.
QString CodigoPix(int id) {
    const TDocumento d = CarregarDocumento(*Banco, id);
    QString legenda;
    const TRecebimento r = CarregarRecebimento(*Banco);
    return PixEstaticoDocumento(*Banco, d, r, ValorSugeridoPix(d, r, legenda));
}

} // namespace

// Each slot builds its own scenario, prints it and then checks from the outside in: print error,
// page count, page size, text and, for the documents, the QR. A missing tool makes the test fail
// through Rodar's error instead of skipping it.
class TesteImpressaoDocumento : public QObject {
    Q_OBJECT

private slots:
    void orcamento_em_uma_pagina() {
        TCenarioSaida c;
        // Preparar runs while the arguments are evaluated, so the shop, the payment settings and
        // the client are stored before the document is created.
        const int id = c.Documento(
            TipoOrcamento, Preparar(c),
            {ItemDoc(QStringLiteral("Vaso geométrico"), 45, 2, QStringLiteral("PLA Branco"), 180),
             ItemDoc(QStringLiteral("Suporte de celular"), 25, 1, QStringLiteral("PETG Transparente"), 60)},
            [](TDocumento& d) {
                d.FormaPagamento = QStringLiteral("PIX");
                d.Observacao = QStringLiteral("Cor a confirmar com a cliente.\nEntrega combinada na loja.");
            });
        const QString html = GerarDocumentoHtml(*Banco, id);
        const QString pasta = c.Banco.Ambiente().Pasta();
        const QString pdf = pasta + QStringLiteral("/orcamento.pdf");
        const QString erro = ImprimirPdf(html, pdf, pasta);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        QString erroInfo;
        const QList<QSizeF> paginas = Paginas(pdf, erroInfo);
        QVERIFY2(erroInfo.isEmpty(), qPrintable(erroInfo));
        QCOMPARE(paginas.size(), 1);
        // QCOMPARE leaves the slot when it fails, so first() is never reached with an empty list.
        QVERIFY(A4(paginas.first()));
        const QString texto = TextoPagina(pdf, 1);
        QVERIFY2(texto.contains(QStringLiteral("OBSERVAÇÕES")),
                 qPrintable(texto)); // títulos em maiúsculas pelo CSS
        QVERIFY2(texto.contains(QStringLiteral("Deacordo")), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("SalvarcomoPDF")), "a barra de cima não sai na impressão");
        // Goes through the whole chain: the printed QR, rasterized and read back, must give the
        // same code that is computed from the stored document.
        QCOMPARE(LerQr(pdf, 1, pasta), CodigoPix(id).toUtf8());
    }

    // O relatório mensal do MEI numa página A4, com o CNPJ, o período e as linhas com os valores do mês
    // (um pedido de fabricado e serviço, com nota), e os dois campos de baixo.
    void relatorio_mei_em_uma_pagina() {
        TCenarioSaida c;
        const int cliente = Preparar(c);
        const int id = c.Documento(
            TipoPedido, cliente,
            {ItemDoc(QStringLiteral("Vaso geométrico"), 45, 2, QStringLiteral("PLA Branco"), 180)},
            [](TDocumento& d) { d.NotaFiscal = true; });
        TNovoPagamento p;
        p.DocumentoId = id;
        // Less than the order's 2 x 45,00 = 90,00 on purpose: the column checked at the end
        // carries 40,00, so the report must count what was received and not the order total.
        p.Valor = 40;
        p.Data = Hoje();
        p.Forma = FormaPix;
        LancarPagamento(*Banco, p);
        const QString html = AbrirRelatorioMeiHtml(*Banco, Hoje().year(), Hoje().month(), false);
        QVERIFY(
            html.endsWith(NomeArquivoRelatorioMei(Hoje().year(), Hoje().month(), QStringLiteral("html"))));
        const QString pasta = c.Banco.Ambiente().Pasta();
        const QString pdf = pasta + QStringLiteral("/mei.pdf");
        const QString erro = ImprimirPdf(html, pdf, pasta);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QString erroInfo;
        const QList<QSizeF> paginas = Paginas(pdf, erroInfo);
        QVERIFY2(erroInfo.isEmpty(), qPrintable(erroInfo));
        QCOMPARE(paginas.size(), 1);
        QVERIFY(A4(paginas.first()));
        const QString texto = TextoPagina(pdf, 1);
        // The fragments are written without blanks, as TextoPagina returns them. The company name
        // and the CNPJ are those stored by Preparar, and the date is the first day of the current
        // month, the start of the period.
        for (const QString& trecho :
             QStringList{QStringLiteral("RELATÓRIOMENSALDASRECEITASBRUTAS"),
                         QStringLiteral("CNPJ:12.345.678/0001-90"),
                         QStringLiteral("Empreendedorindividual:MinhaImpressão3DLtda"),
                         SemBrancos(FormatarData(QDate(Hoje().year(), Hoje().month(), 1))),
                         QStringLiteral("V–Vendadeprodutosindustrializadoscomdocumentofiscalemitido"),
                         QStringLiteral("LOCALEDATA:"), QStringLiteral("ASSINATURADOEMPRESÁRIO:")})
            QVERIFY2(texto.contains(trecho), qPrintable(trecho));
        // A coluna dos valores sai inteira, de I a X, na ordem: só V, VI e X com o pedido.
        const QString zero = SemBrancos(FormatarMoeda(0)), quarenta = SemBrancos(FormatarMoeda(40));
        QVERIFY2(texto.contains(zero.repeated(4) + quarenta.repeated(2) + zero.repeated(3) + quarenta),
                 qPrintable(texto.right(600)));
    }

    // Pedido de 10 itens: várias páginas A4 e o bloco "Como pagar" inteiro numa só.
    void pedido_longo_sem_cortar_o_pagamento() {
        TCenarioSaida c;
        // Itens de uma linha só, sem frete nem embalagem, com entrada e várias formas aceitas: assim o
        // bloco de pagamento cai em cima da virada da página (o controle no fim confere).
        std::vector<TItemDoc> itens;
        for (int i = 1; i <= 10; ++i)
            itens.push_back(ItemDoc(QStringLiteral("Peça sob medida %1").arg(i), 10 + i, i % 3 + 1));
        const int id = c.Documento(TipoPedido, Preparar(c), itens,
                                   [](TDocumento& d) { d.FormaPagamento = QStringLiteral("PIX"); });
        // Loaded after Preparar has saved its settings, so Pix and cash stay active and the other
        // forms are added to them. The save must come before the HTML is generated.
        TRecebimento r = CarregarRecebimento(*Banco);
        r.SinalPct = 30;
        r.CreditoAtivo = true;
        // Shows up in the accepted forms as "até 3x".
        r.CreditoParcelas = 3;
        r.DebitoAtivo = true;
        r.BoletoAtivo = true;
        r.TedAtivo = true;
        r.TedBanco = QStringLiteral("260 - Nu Pagamentos");
        r.TedConta = QStringLiteral("12-3");
        SalvarRecebimento(*Banco, r);
        const QString html = GerarDocumentoHtml(*Banco, id);
        const QString pasta = c.Banco.Ambiente().Pasta();
        const QString pdf = pasta + QStringLiteral("/pedido.pdf");
        const QString erro = ImprimirPdf(html, pdf, pasta);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        QString erroInfo;
        const QList<QSizeF> paginas = Paginas(pdf, erroInfo);
        QVERIFY2(erroInfo.isEmpty(), qPrintable(erroInfo));
        QVERIFY2(paginas.size() >= 2, "o pedido deveria passar de uma página");
        for (const QSizeF& s : paginas)
            QVERIFY2(A4(s), qPrintable(QStringLiteral("%1 x %2").arg(s.width()).arg(s.height())));

        // O início do bloco (título), o código inteiro e o fim do bloco (formas aceitas) numa página só.
        const QString codigo = CodigoPix(id);
        QList<int> comTitulo;
        for (int n = 1; n <= paginas.size(); ++n)
            if (TextoPagina(pdf, n).contains(QStringLiteral("COMOPAGAR"))) comTitulo << n;
        // Exactly one page with the title, so the searches below have a single page to look at.
        QCOMPARE(comTitulo.size(), 1);
        const int pagina = comTitulo.first();
        const QString texto = TextoPagina(pdf, pagina);
        // Blanks leave the expected code too, because the page text has lost both the line breaks
        // and any blank that belongs to the code.
        QVERIFY2(texto.contains(SemBrancos(codigo)), "o código Pix não está inteiro na página do bloco");
        QVERIFY2(
            texto.contains(QStringLiteral(
                "Formasaceitas:Pix,cartãodecrédito(até3x),cartãodedébito,transferência,boleto,dinheiro")),
            qPrintable(texto));
        QCOMPARE(LerQr(pdf, pagina, pasta), codigo.toUtf8());

        // Controle: a mesma página sem o "page-break-inside:avoid" corta o bloco. Sem isso a
        // conferência acima passaria mesmo que a regra não fizesse nada.
        QString semRegra = LerPagina(html);
        // If the page's CSS changes its spelling, the replacement below would do nothing and the
        // control would print the same page; this check makes that visible.
        QVERIFY(semRegra.contains(QStringLiteral(";page-break-inside:avoid}")));
        semRegra.replace(QStringLiteral(";page-break-inside:avoid}"), QStringLiteral("}"));
        const QString htmlControle = pasta + QStringLiteral("/controle.html");
        QFile f(htmlControle);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(semRegra.toUtf8());
        // Closing writes out the buffered content before Chromium opens the file.
        f.close();
        const QString pdfControle = pasta + QStringLiteral("/controle.pdf");
        const QString erroControle = ImprimirPdf(htmlControle, pdfControle, pasta);
        QVERIFY2(erroControle.isEmpty(), qPrintable(erroControle));
        // erroInfo isn't checked this time: if pdfinfo fails, the count is 0, both page numbers
        // stay 0 and the last check fails.
        const int nControle = Paginas(pdfControle, erroInfo).size();
        // Pages count from 1, so 0 means not found.
        int paginaTitulo = 0, paginaFim = 0;
        for (int n = 1; n <= nControle; ++n) {
            const QString t = TextoPagina(pdfControle, n);
            if (t.contains(QStringLiteral("COMOPAGAR"))) paginaTitulo = n;
            if (t.contains(QStringLiteral("Formasaceitas"))) paginaFim = n;
        }
        // Title on page 1 and accepted forms on page 2 passes, for example. Both on the same page
        // means the block fits without the rule, and the test would no longer prove anything.
        QVERIFY2(paginaTitulo > 0 && paginaFim > paginaTitulo,
                 "os itens do teste já não levam o bloco à virada da página: ajuste o pedido");
    }
};

// The test process needs no window system of its own, since the rendering happens in the headless
// Chromium process.
QTEST_GUILESS_MAIN(TesteImpressaoDocumento)
#include "teste_impressao_documento.moc"
