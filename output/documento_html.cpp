#include "output/documento_html.h"

#include "core/clientes.h"
#include "core/empresa.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "payments/cobranca.h"
#include "payments/qrcode.h"
#include "platform/pastas.h"
#include "platform/sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Uma regra por linha; o clang-format partiria as regras no meio.
// clang-format off
const char* Css() {
    // The text ends by closing the head and opening the body, so it has to come right after the
    // title in EscreverCabecalho. The print rules hide the button bar and drop the page margin and
    // shadow, so neither reaches the PDF.
    return (
        "<style>"
        "*{box-sizing:border-box;margin:0;padding:0}"
        "body{font-family:\"Segoe UI\",Inter,Arial,sans-serif;color:#101828;background:#eef0f4;font-size:13px;line-height:1.45}"
        ".page{width:210mm;min-height:297mm;margin:24px auto;background:#fff;padding:18mm 16mm 14mm;box-shadow:0 8px 30px rgba(16,24,40,.12);position:relative}"
        ".top{display:flex;justify-content:space-between;align-items:flex-start;gap:24px;padding-bottom:18px;border-bottom:3px solid #4f46e5}"
        ".brand{display:flex;gap:14px;align-items:center}"
        ".brand img{max-height:64px;max-width:160px;object-fit:contain}"
        ".brand h1{font-size:20px;letter-spacing:-.3px}"
        ".muted{color:#667085}"
        ".small{font-size:11.5px}"
        ".doc{text-align:right}"
        ".doc .tipo{font-size:11px;font-weight:700;letter-spacing:2px;color:#4f46e5}"
        ".doc .num{font-size:24px;font-weight:700;letter-spacing:-.5px}"
        ".pill{display:inline-block;margin-top:6px;padding:3px 10px;border-radius:999px;background:#eef2ff;color:#4338ca;font-weight:600;font-size:11px}"
        ".grid{display:grid;grid-template-columns:1.4fr 1fr;gap:16px;margin:20px 0}"
        ".box{border:1px solid #e4e7ec;border-radius:10px;padding:12px 14px}"
        ".box h3{font-size:10.5px;letter-spacing:1.2px;text-transform:uppercase;color:#667085;margin-bottom:6px}"
        ".box .nome{font-weight:700;font-size:14px}"
        ".kv{display:flex;justify-content:space-between;padding:2px 0}"
        ".kv span:first-child{color:#667085}"
        "table{width:100%;border-collapse:collapse;margin-top:6px}"
        "thead th{background:#f9fafb;color:#667085;font-size:10.5px;letter-spacing:1px;text-transform:uppercase;text-align:left;padding:9px 10px;border-bottom:1px solid #e4e7ec}"
        "tbody td{padding:10px;border-bottom:1px solid #f0f2f5;vertical-align:top}"
        ".r{text-align:right}"
        ".c{text-align:center}"
        ".item{font-weight:600}"
        ".tot{display:flex;justify-content:flex-end;margin-top:14px}"
        ".tot .box{width:300px}"
        ".tot .total{display:flex;justify-content:space-between;align-items:baseline;border-top:1px solid #e4e7ec;margin-top:8px;padding-top:8px}"
        ".tot .total b{font-size:22px;color:#4f46e5}"
        ".info{display:grid;grid-template-columns:1fr 1fr;gap:16px;margin-top:20px}"
        ".foot{margin-top:40px;display:flex;justify-content:space-between;align-items:flex-end;gap:24px}"
        ".ass{width:260px;border-top:1px solid #98a2b3;padding-top:6px;text-align:center;color:#667085;font-size:11.5px}"
        ".bar{position:sticky;top:0;background:#101828;color:#fff;padding:10px 16px;display:flex;justify-content:center;gap:12px;z-index:9}"
        ".bar button{background:#4f46e5;color:#fff;border:0;border-radius:8px;padding:9px 18px;font-weight:600;font-size:13px;cursor:pointer}"
        ".bar span{align-self:center;color:#cbd5e1;font-size:12px}"
        ".pay{margin-top:18px;border:1px solid #c7d2fe;background:#fafaff;border-radius:10px;padding:14px 16px;display:flex;gap:18px;align-items:flex-start;page-break-inside:avoid}"
        ".pay h3{font-size:10.5px;letter-spacing:1.2px;text-transform:uppercase;color:#4f46e5;margin-bottom:6px}"
        ".pay .qr{width:148px;height:148px;flex:none;border:1px solid #e4e7ec;border-radius:8px;padding:4px;background:#fff}"
        ".pay .qr svg{width:100%;height:100%;display:block}"
        ".pay .det{flex:1;min-width:0}"
        ".pay .valor{font-size:18px;font-weight:700;color:#101828}"
        ".pay .lin{padding:1px 0}"
        ".pay .code{font-family:Consolas,monospace;font-size:9.5px;word-break:break-all;background:#fff;border:1px dashed #c7d2fe;border-radius:6px;padding:6px 8px;margin-top:6px}"
        ".pay a{color:#4f46e5;font-weight:600;word-break:break-all}"
        ".pay .aceitas{margin-top:8px;color:#667085;font-size:11.5px}"
        "@page{size:A4;margin:0}"
        "@media print{body{background:#fff}.page{margin:0;box-shadow:none;width:auto;min-height:auto}.bar{display:none}}"
        "</style></head><body>");
}
// clang-format on

const QString kFormaPix = QStringLiteral("PIX");

} // namespace

// One text for the whole program, handed out by reference so that callers can both set it and
// clear it.
QString& UltimaFalhaPix() {
    static QString falha;
    return falha;
}

// Shows the pending failure, if there is one, and clears it, so a second call does not repeat the
// same warning.
void AvisarFalhaPix() {
    if (!UltimaFalhaPix().isEmpty())
        MostrarAviso(
            QStringLiteral("Não foi possível gerar o Pix pelo Mercado Pago:\r\n") + UltimaFalhaPix() +
            QStringLiteral("\r\n\r\nO documento saiu com o Pix da sua chave. Este pagamento não terá baixa "
                           "automática: confira no banco e lance o valor recebido no pedido."));
    UltimaFalhaPix().clear();
}

// Apostrophes are left as they are, so escaped text may only go into attributes delimited by
// double quotes. TSaidaHtml::Anexar applies the same replacements by hand; a change here must be
// made there too.
QString EscaparHtml(const QString& texto) {
    QString t = texto;
    // The ampersand goes first: after the others, the "&lt;" made from "<" would become "&amp;lt;"
    // and show up as text.
    t.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    t.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    t.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    t.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    // The pair is replaced before the lone line feed; in the other order "\r\n" would leave a
    // stray "\r" before the "<br>".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return t;
}

TEmpresa CarregarEmpresa(TBanco& banco) {
    const TDadosEmpresa d = CarregarDadosEmpresa(banco);
    return {d.NomeFantasia, d.RazaoSocial, d.Cnpj,
            d.Telefone,     d.Whatsapp,    d.Email,
            d.Instagram,    d.Site,        TextoEndereco(d.Endereco),
            d.Logo,         d.ChavePix};
}

TClienteDoc CarregarClienteDoc(TBanco& banco, int clienteId) {
    TCliente c;
    if (!CarregarCliente(banco, clienteId, c)) return {};
    return {c.Nome, c.Documento, c.Telefone, c.Email, TextoEndereco(c.Endereco)};
}

namespace {

// A página é escrita direto em UTF-8 num só buffer reservado no começo: nada de montar textos
// intermediários em UTF-16 para convertê-los no fim.
struct TEscapado {
    // Only a reference: it lasts as long as the text it points to. Used inside one output
    // expression, even a temporary such as the result of JuntarTextos lives long enough; kept in a
    // variable, it would not.
    const QString& Texto;
};
// Its own type makes the compiler pick the escaping overload of the output operator; the same
// QString without Esc goes in raw.
TEscapado Esc(const QString& texto) {
    return {texto};
}

// The overload chosen by the argument's type decides the treatment: literals and byte arrays are
// copied, a QString is only converted to UTF-8, and a TEscapado is converted and escaped.
class TSaidaHtml {
public:
    // The reservation only saves reallocations; the buffer still grows when the page is larger.
    explicit TSaidaHtml(qsizetype reserva) { FBytes.reserve(reserva); }

    // Literais do código-fonte, já em UTF-8 e já seguros para HTML.
    TSaidaHtml& operator<<(const char* literal) {
        FBytes.append(literal);
        return *this;
    }
    // Copied with no conversion or escaping, so the caller must hand over bytes that are already
    // valid in the page, such as the logo URI, the QR drawing or an item number.
    TSaidaHtml& operator<<(const QByteArray& bytes) {
        FBytes.append(bytes);
        return *this;
    }
    // Texto do programa que não precisa de escape (números, datas, valores formatados).
    TSaidaHtml& operator<<(const QString& texto) {
        Anexar(texto, false);
        return *this;
    }
    // Texto vindo do usuário ou do banco: escapado como EscaparHtml.
    TSaidaHtml& operator<<(TEscapado e) {
        Anexar(e.Texto, true);
        return *this;
    }
    // Not const, so that MontarDocumentoHtml can move the buffer out instead of copying it.
    QByteArray& Bytes() { return FBytes; }

private:
    // Converts UTF-16 to UTF-8 by value range, straight into the buffer. Only ASCII characters can
    // need escaping, so the longer ranges skip that test.
    void Anexar(const QString& texto, bool escapar) {
        const qsizetype n = texto.size();
        const QChar* p = texto.constData();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = p[i].unicode();
            if (c < 0x80) {
                if (escapar) {
                    // Each "continue" here moves on to the next character of the loop, skipping
                    // the raw append below; characters that need no replacement leave the switch
                    // and reach it.
                    switch (c) {
                    case u'&':
                        FBytes.append("&amp;");
                        continue;
                    case u'<':
                        FBytes.append("&lt;");
                        continue;
                    case u'>':
                        FBytes.append("&gt;");
                        continue;
                    case u'"':
                        FBytes.append("&quot;");
                        continue;
                    case u'\n':
                        FBytes.append("<br>");
                        continue;
                    case u'\r':
                        // Skips the line feed as well, so "\r\n" gives one "<br>" and not two. A
                        // "\r" on its own is written unchanged, as in EscaparHtml.
                        if (i + 1 < n && p[i + 1] == QLatin1Char('\n')) {
                            FBytes.append("<br>");
                            ++i;
                            continue;
                        }
                        break;
                    default:
                        break;
                    }
                }
                FBytes.append(static_cast<char>(c));
            } else if (c < 0x800) {
                // Two bytes: "ç" is 0xE7, whose upper bits (3) give 0xC3 and whose lower six bits
                // (0x27) give 0xA7.
                FBytes.append(static_cast<char>(0xC0 | (c >> 6)));
                FBytes.append(static_cast<char>(0x80 | (c & 0x3F)));
            } else if (QChar::isSurrogate(c)) {
                // Par de substitutos vira um caractere de 4 bytes; um substituto solto fica como o
                // Qt o converteria.
                const qsizetype tam =
                    (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) ? 2 : 1;
                FBytes.append(QStringView(p + i, tam).toUtf8());
                // The loop adds one more: a pair advances two positions in total, a lone surrogate
                // one.
                i += tam - 1;
            } else {
                // Three bytes: "€" is 0x20AC and comes out as 0xE2 0x82 0xAC.
                FBytes.append(static_cast<char>(0xE0 | (c >> 12)));
                FBytes.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                FBytes.append(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
    }

    QByteArray FBytes;
};

// Goes by the extension alone, in upper or lower case, without looking at the content. An empty
// result means the file cannot be used as a logo.
QByteArray TipoImagemLogo(const QString& arquivo) {
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return QByteArrayLiteral("image/jpeg");
    if (ext == QLatin1String("png")) return QByteArrayLiteral("image/png");
    if (ext == QLatin1String("gif")) return QByteArrayLiteral("image/gif");
    if (ext == QLatin1String("bmp")) return QByteArrayLiteral("image/bmp");
    if (ext == QLatin1String("svg")) return QByteArrayLiteral("image/svg+xml");
    return {};
}

// Um link de pagamento só entra na página como https: "javascript:" ou um http que qualquer um na
// rede troca não vão para o cliente clicar.
bool LinkSeguro(const QString& link) {
    return link.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// O logo como "data:" URI em bytes (ASCII), para entrar na página sem conversões.
QByteArray LerLogoDataUri(const QString& arquivo) {
    // Each failure returns empty instead of raising an error: a missing or unreadable logo leaves
    // the page without an image but does not block the document.
    const QFileInfo info(arquivo);
    // The size is checked before reading, since the whole file goes into memory and base64 turns
    // every 3 bytes into 4 characters.
    if (arquivo.isEmpty() || !info.isFile() || info.size() > TamanhoMaximoLogo) return {};
    const QByteArray tipo = TipoImagemLogo(arquivo);
    if (tipo.isEmpty()) return {};
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray base64 = f.readAll().toBase64();
    QByteArray uri;
    // The 32 extra bytes cover the prefix: with the longest type, "image/svg+xml", it takes 5 + 13
    // + 8 = 26.
    uri.reserve(base64.size() + 32);
    uri.append("data:").append(tipo).append(";base64,").append(base64);
    return uri;
}

// Goes negative when more than the total was paid, so callers compare it with half a cent and not
// with zero.
double SaldoDocumento(const TDocumento& doc) {
    return TotalDocumento(doc) - doc.ValorPago;
}

// Receives the Pix already generated and only writes it. A code, when present, takes precedence
// over the document's payment method; a method that matches no branch leaves just the legend and
// the amount, plus the deposit and accepted-methods lines when they apply.
void EscreverBlocoPagamento(TSaidaHtml& h, const TDocumento& doc, const TRecebimento& r,
                            const TPixGerado& pix) {
    // Half a cent absorbs floating-point residue: a balance of 0.004 counts as settled, while one
    // of 0.01 still shows the block.
    if (SaldoDocumento(doc) <= 0.005) return;
    QString legenda;
    // Fills the legend through its last argument, so it must run before the legend is written.
    // PixDoDocumento makes the same call to get the amount for the code, which keeps the amount
    // shown and the amount charged in step.
    const double valor = ValorSugeridoPix(doc, r, legenda);
    const QString& forma = doc.FormaPagamento;
    const QString& codigo = pix.Codigo;
    h << "<div class=\"pay\">";
    if (!codigo.isEmpty() && r.PixQRCode)
        h << "<div class=\"qr\">" << MatrizParaSvgUtf8(GerarMatrizQR(codigo), 2) << "</div>";
    h << "<div class=\"det\"><h3>Como pagar</h3><div class=\"muted small\">";
    h << Esc(legenda) << "</div><div class=\"valor\">" << FormatarMoeda(valor) << "</div>";

    // Shared opening of a line; each branch below has to close the div it opens.
    const char* linha = "<div class=\"lin\" style=\"margin-top:6px\">";
    if (!codigo.isEmpty()) {
        // An automatic code shows no key, only that the payment will be confirmed; with the shop's
        // own key, the key and the payee's name are printed beside it.
        if (pix.Automatico) {
            h << linha << "<b>Pix</b> \u00B7 pagamento confirmado automaticamente</div>";
        } else {
            h << linha << "<b>Pix</b> \u00B7 chave (";
            h << Esc(r.PixTipo) << "): <b>";
            h << Esc(ChavePixNormalizada(r)) << "</b></div>";
            if (!r.PixNome.isEmpty())
                h << "<div class=\"lin muted small\">Favorecido: " << Esc(r.PixNome) << "</div>";
        }
        h << "<div class=\"muted small\" style=\"margin-top:6px\">Pix copia e cola";
        if (r.PixQRCode) h << " (ou aponte a câmera do app do banco para o QR Code)";
        h << ":</div><div class=\"code\">";
        // When the bank details are not available, this branch is skipped even though the method
        // is a transfer, and no incomplete account is printed.
        h << Esc(codigo) << "</div>";
    } else if (forma == QStringLiteral("Transferência") && TedDisponivel(r)) {
        h << linha << "<b>Transferência bancária</b></div><div class=\"lin\">";
        h << Esc(DescreverContaBancaria(r)) << "</div><div class=\"lin\">Titular: <b>";
        h << Esc(r.TedTitular) << "</b>";
        if (!r.TedDocumento.isEmpty()) h << " \u00B7 CPF/CNPJ " << Esc(r.TedDocumento);
        h << "</div>";
        // Offers the key alone: the code and the QR are generated only for documents whose method
        // is PIX.
        if (PixValido(r))
            h << "<div class=\"lin muted small\">Também aceitamos Pix: " << Esc(ChavePixNormalizada(r))
              << "</div>";
    } else if (forma == QStringLiteral("Cartão de crédito")) {
        h << linha << "<b>";
        h << Esc(TextoCartao(r)) << "</b></div>";
        // A link that fails the test is left out, and the card line stays by itself.
        if (LinkSeguro(r.CreditoLink)) {
            h << "<div class=\"lin\">Pague online: <a href=\"";
            h << Esc(r.CreditoLink) << "\">";
            h << Esc(r.CreditoLink) << "</a></div>";
        }
    } else if (forma == QStringLiteral("Cartão de débito")) {
        h << linha << "<b>Cartão de débito</b> na entrega ou retirada</div>";
    } else if (forma == QLatin1String("Boleto")) {
        h << linha << "<b>";
        h << Esc(TextoBoleto(r)) << "</b></div>";
        if (!r.BoletoInstrucoes.isEmpty())
            h << "<div class=\"lin muted small\">" << Esc(r.BoletoInstrucoes) << "</div>";
        // An empty link and a rejected one end up alike, in the notice that the boleto will be
        // sent separately.
        if (LinkSeguro(r.BoletoLink)) {
            h << "<div class=\"lin\">Boleto / pagamento online: <a href=\"";
            h << Esc(r.BoletoLink) << "\">";
            h << Esc(r.BoletoLink) << "</a></div>";
        } else {
            h << "<div class=\"lin muted small\">O boleto será enviado separadamente após a "
                 "confirmação.</div>";
        }
    } else if (forma == QLatin1String("Dinheiro")) {
        h << linha << "<b>Dinheiro</b> na entrega ou retirada</div>";
    }
    // Only for a partial deposit with nothing paid yet; at 0% or 100% there is no remainder to
    // announce. The remainder is the total minus the amount suggested above: 200.00 with 60.00
    // suggested prints 140.00.
    if (r.SinalPct > 0 && r.SinalPct < 100 && doc.ValorPago <= 0.005)
        h << "<div class=\"lin muted small\" style=\"margin-top:4px\">Entrada de "
          << FormatarPercentual(r.SinalPct) << " para iniciar a produção; restante ("
          << FormatarMoeda(ArredondarCentavos(TotalDocumento(doc) - valor)) << ") na entrega.</div>";
    const QString aceitas = DescreverFormasAceitas(r);
    if (!aceitas.isEmpty()) h << "<div class=\"aceitas\">Formas aceitas: " << Esc(aceitas) << "</div>";
    h << "</div></div>";
}

// Leaves four divs open: the page, the top strip, the brand and its text column. EscreverPartes
// closes the last two and then the strip; the page stays open until EscreverRodape.
void EscreverCabecalho(TSaidaHtml& h, const TDadosPagina& d, const QString& tipo, const QString& codigo) {
    const TEmpresa& emp = d.Empresa;
    h << "<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>";
    // Browsers usually propose the title as the file name when saving as PDF, so it carries type,
    // code and client.
    h << Esc(tipo + QLatin1Char(' ') + codigo + QStringLiteral(" - ") + d.Cliente.Nome) << "</title>";
    h << Css();
    h << "<div class=\"bar\"><span>Use \"Salvar como PDF\" na janela de impressão para enviar ao "
         "cliente.</span><button onclick=\"window.print()\">Imprimir / Salvar PDF</button></div>"
         "<div class=\"page\"><div class=\"top\"><div class=\"brand\">";
    // Needs no escaping: LerLogoDataUri builds it from a fixed type and base64, which contain no
    // quotes or markup.
    if (!d.Logo.isEmpty()) h << "<img src=\"" << d.Logo << "\" alt=\"\">";
    h << "<div><h1>";
    h << Esc(emp.Nome) << "</h1>";
    // The CNPJ shares the line with the legal name when there is one, and otherwise gets its own.
    if (!emp.Razao.isEmpty())
        h << "<div class=\"muted small\">"
          << Esc(JuntarTextos({emp.Razao, emp.Cnpj}, QStringLiteral(" \u00B7 CNPJ "))) << "</div>";
    else if (!emp.Cnpj.isEmpty())
        h << "<div class=\"muted small\">CNPJ " << Esc(emp.Cnpj) << "</div>";
    h << "<div class=\"muted small\">";
    h << Esc(JuntarTextos({emp.Whatsapp, emp.Telefone, emp.Email}, QStringLiteral(" \u00B7 ")))
      << "</div><div class=\"muted small\">";
    h << Esc(JuntarTextos({emp.Instagram, emp.Site}, QStringLiteral(" \u00B7 "))) << "</div>";
    if (!emp.Endereco.isEmpty()) h << "<div class=\"muted small\">" << Esc(emp.Endereco) << "</div>";
}

// The type goes in unescaped because MontarDocumentoHtml chooses it between two fixed words; a
// type taken from data would need Esc.
void EscreverPartes(TSaidaHtml& h, const TDadosPagina& d, const QString& tipo, const QString& codigo) {
    const TDocumento& doc = d.Documento;
    const TClienteDoc& cli = d.Cliente;
    const bool pedido = doc.Tipo == TipoPedido;
    h << "</div></div><div class=\"doc\"><div class=\"tipo\">" << tipo << "</div><div class=\"num\">";
    h << Esc(codigo) << "</div><div class=\"muted small\">Emitido em " << FormatarData(doc.DataEmissao)
      << "</div><div class=\"pill\">";
    h << Esc(doc.Status)
      << "</div></div></div><div class=\"grid\"><div class=\"box\"><h3>Cliente</h3><div class=\"nome\">";
    h << Esc(cli.Nome) << "</div>";
    if (!cli.Documento.isEmpty()) h << "<div class=\"muted\">" << Esc(cli.Documento) << "</div>";
    h << "<div class=\"muted\">";
    h << Esc(JuntarTextos({cli.Telefone, cli.Email}, QStringLiteral(" \u00B7 "))) << "</div>";
    if (!cli.Endereco.isEmpty()) h << "<div class=\"muted\">" << Esc(cli.Endereco) << "</div>";
    // The label and the date depend on the same test, so an order shows its delivery date and a
    // quote its expiry date; change both together.
    h << "</div><div class=\"box\"><h3>Condições</h3><div class=\"kv\"><span>Emissão</span><b>"
      << FormatarData(doc.DataEmissao) << "</b></div><div class=\"kv\"><span>"
      << (pedido ? "Previsão de entrega" : "Válido até") << "</span><b>"
      << FormatarData(pedido ? doc.DataEntrega : doc.DataValidade)
      << "</b></div><div class=\"kv\"><span>Pagamento</span><b>";
    // The table body stays open for the rows of EscreverItens and is closed at the start of
    // EscreverTotais, so an empty item list still yields a complete table.
    h << Esc(doc.FormaPagamento)
      << "</b></div></div></div>"
         "<table><thead><tr><th style=\"width:36px\">#</th><th>Descrição</th><th class=\"c\" "
         "style=\"width:60px\">Qtd</th><th class=\"r\" style=\"width:110px\">Unitário</th><th "
         "class=\"r\" style=\"width:120px\">Total</th></tr></thead><tbody>";
}

void EscreverItens(TSaidaHtml& h, const TDocumento& doc) {
    int n = 0;
    for (const TItemDoc& item : doc.Itens) {
        // An item with no weight passes an empty text instead of a zero weight.
        const QString detalhe =
            JuntarTextos({item.MaterialNome, item.P.PesoG > 0 ? FormatarPeso(item.P.PesoG) : QString()},
                         QStringLiteral(" \u00B7 "));
        h << "<tr><td class=\"muted\">" << QByteArray::number(++n) << "</td><td><div class=\"item\">";
        h << Esc(item.Descricao) << "</div>";
        if (!detalhe.isEmpty()) h << "<div class=\"muted small\">" << Esc(detalhe) << "</div>";
        // Prices come from the same calculation functions the rest of the program uses; nothing is
        // recomputed here that could differ from the total.
        h << "</td><td class=\"c\">" << FormatarQuantidade(item.P.Quantidade) << "</td><td class=\"r\">"
          << FormatarMoeda(CalcularItem(item).PrecoUnit) << "</td><td class=\"r\"><b>"
          << FormatarMoeda(TotalItem(item)) << "</b></td></tr>";
    }
}

void EscreverTotais(TSaidaHtml& h, const TDocumento& doc) {
    const double total = TotalDocumento(doc);
    h << "</tbody></table><div class=\"tot\"><div class=\"box\"><div class=\"kv\"><span>Subtotal</span><span>"
      << FormatarMoeda(SubtotalDocumento(doc)) << "</span></div>";
    if (doc.Desconto > 0)
        h << "<div class=\"kv\"><span>Desconto</span><span>- " << FormatarMoeda(doc.Desconto)
          << "</span></div>";
    if (doc.Embalagem > 0)
        h << "<div class=\"kv\"><span>Embalagem</span><span>" << FormatarMoeda(doc.Embalagem)
          << "</span></div>";
    if (doc.Frete > 0)
        h << "<div class=\"kv\"><span>Frete</span><span>" << FormatarMoeda(doc.Frete) << "</span></div>";
    // A taxa de preparação como o cliente paga; as tarifas do canal nunca aparecem para ele.
    if (const double preparacao = PreparacaoDocumento(doc); preparacao > 0)
        h << "<div class=\"kv\"><span>Taxa de preparação</span><span>" << FormatarMoeda(preparacao)
          << "</span></div>";
    h << "<div class=\"total\"><span>Total</span><b>" << FormatarMoeda(total) << "</b></div>";
    if (doc.Tipo == TipoPedido && doc.ValorPago > 0)
        h << "<div class=\"kv\"><span>Valor recebido</span><span>" << FormatarMoeda(doc.ValorPago)
          << "</span></div><div class=\"kv\"><span>Saldo a pagar</span><b>"
          << FormatarMoeda(std::max(0.0, total - doc.ValorPago)) << "</b></div>";
    h << "</div></div>";
}

void EscreverRodape(TSaidaHtml& h, const TDadosPagina& d) {
    // Notes made up only of spaces do not create an empty box; the line breaks in the others
    // become "<br>" through Esc.
    if (!d.Documento.Observacao.trimmed().isEmpty())
        h << "<div class=\"box\" style=\"margin-top:16px\"><h3>Observações</h3><div>"
          << Esc(d.Documento.Observacao) << "</div></div>";
    h << "<div class=\"foot\"><div class=\"muted small\" style=\"max-width:420px\">";
    h << Esc(d.Termos) << "</div><div class=\"ass\">";
    // Besides its own divs, this closes the page div opened in EscreverCabecalho, so nothing can
    // be written after it.
    h << Esc(d.Cliente.Nome) << "<br>De acordo</div></div></div></body></html>";
}

} // namespace

// Latin-1 is enough here because the URI contains only ASCII.
QString LogoDataUri(const QString& arquivo) {
    return QString::fromLatin1(LerLogoDataUri(arquivo));
}

// The order of the tests matters. With 6 instalments and 6 interest-free the text is "6x sem
// juros"; with 12 and 3 it gives both limits; with 12 and 1 it says only "12x", since a single
// instalment is no interest-free plan.
QString TextoCartao(const TRecebimento& r) {
    const int p = r.CreditoParcelas;
    const int s = r.CreditoSemJuros;
    if (p <= 1) return QStringLiteral("Cartão de crédito à vista");
    if (p <= s) return QStringLiteral("Cartão de crédito em até %1x sem juros").arg(p);
    if (s > 1) return QStringLiteral("Cartão de crédito em até %1x (sem juros até %2x)").arg(p).arg(s);
    return QStringLiteral("Cartão de crédito em até %1x").arg(p);
}

// A due date below 2, including zero or negative, is written as 1 day. The fine and the interest
// appear together as soon as one is above zero, so the other may read as zero.
QString TextoBoleto(const TRecebimento& r) {
    QString t = QStringLiteral("Boleto bancário com vencimento em %1 dia(s)")
                    .arg(r.BoletoVencimento < 2 ? 1 : r.BoletoVencimento);
    // Both values go in a single arg call, so nothing in the first text can be mistaken for the
    // marker of the second.
    if (r.BoletoMulta > 0 || r.BoletoJuros > 0)
        t += QStringLiteral(". Após o vencimento: multa de %1 e juros de %2 ao mês")
                 .arg(FormatarPercentual(r.BoletoMulta), FormatarPercentual(r.BoletoJuros));
    return t;
}

TPixGerado PixDoDocumento(TBanco& banco, const TDocumento& doc, const TRecebimento& r) {
    if (SaldoDocumento(doc) <= 0.005 || doc.FormaPagamento != kFormaPix || !PixDisponivel(r)) return {};
    QString legenda;
    TPixGerado pix = GerarPixDocumento(banco, doc, r, ValorSugeridoPix(doc, r, legenda));
    if (!pix.Falha.isEmpty()) UltimaFalhaPix() = pix.Falha;
    return pix;
}

QString BlocoPagamentoHtml(TBanco& banco, const TDocumento& doc, const TRecebimento& r) {
    TSaidaHtml h(4096);
    EscreverBlocoPagamento(h, doc, r, PixDoDocumento(banco, doc, r));
    return QString::fromUtf8(h.Bytes());
}

// Slashes in the client's name would be read as folders in the path: "A/B" becomes "A-B". The same
// code and name give the same file, so generating again replaces the previous page.
QString NomeArquivoDocumento(const TDocumento& doc, const QString& nomeCliente) {
    QString nome = nomeCliente;
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    nome.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return CodigoDocumento(doc) + QStringLiteral(" - ") + nome + QStringLiteral(".html");
}

TDadosPagina CarregarDadosPagina(TBanco& banco, int documentoId) {
    TDadosPagina d;
    d.Documento = CarregarDocumento(banco, documentoId);
    d.Empresa = CarregarEmpresa(banco);
    d.Cliente = CarregarClienteDoc(banco, d.Documento.ClienteId);
    d.Termos = banco.Config().Termos;
    d.Recebimento = CarregarRecebimento(banco);
    d.Logo = LerLogoDataUri(d.Empresa.Logo);
    d.Pix = PixDoDocumento(banco, d.Documento, d.Recebimento);
    return d;
}

QByteArray MontarDocumentoHtml(const TDadosPagina& d) {
    const TDocumento& doc = d.Documento;
    const QString tipo = doc.Tipo == TipoPedido ? QStringLiteral("PEDIDO") : QStringLiteral("ORÇAMENTO");
    const QString codigo = CodigoDocumento(doc);
    // Reserva o bastante para a página toda: partes fixas, logo, QR e itens.
    const qsizetype qr = d.Pix.Codigo.isEmpty() ? 0 : 40 * 1024;
    // With 5 items, no logo and no Pix code this reserves 16384 + 2560 = 18944 bytes. An estimate
    // that falls short only costs a reallocation.
    TSaidaHtml h(16 * 1024 + d.Logo.size() + qr + static_cast<qsizetype>(doc.Itens.size()) * 512);
    // The UTF-8 byte order mark only works as the very first bytes of the file, so nothing may be
    // written before it.
    h << "\xEF\xBB\xBF";
    EscreverCabecalho(h, d, tipo, codigo);
    EscreverPartes(h, d, tipo, codigo);
    EscreverItens(h, doc);
    EscreverTotais(h, doc);
    EscreverBlocoPagamento(h, doc, d.Recebimento, d.Pix);
    EscreverRodape(h, d);
    // Hands over the buffer without copying the page; h must not be used afterwards.
    return std::move(h.Bytes());
}

// The chain of tests runs left to right: permissions are restricted before any content is written,
// a short write counts as a failure, and only commit replaces the file at the destination. If a
// step fails, the exception leaves and QSaveFile discards the temporary copy, keeping any earlier
// document.
void GravarDocumentoHtml(const QString& caminho, const QByteArray& pagina) {
    // Grava num arquivo temporário e troca no fim: um erro no meio não deixa página pela metade.
    QSaveFile arquivo(caminho);
    // A página traz os dados do cliente: só o dono lê (a cópia temporária já nasce assim).
    if (!arquivo.open(QIODevice::WriteOnly) ||
        !arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        arquivo.write(pagina) != pagina.size() || !arquivo.commit())
        throw EFilavanto(QStringLiteral("Não foi possível gravar o documento em %1: %2")
                             .arg(caminho, arquivo.errorString()));
}

QString GerarDocumentoHtml(TBanco& banco, int documentoId) {
    const TDadosPagina dados = CarregarDadosPagina(banco, documentoId);
    const QString caminho =
        QDir(PastaDocumentos()).filePath(NomeArquivoDocumento(dados.Documento, dados.Cliente.Nome));
    GravarDocumentoHtml(caminho, MontarDocumentoHtml(dados));
    return caminho;
}

QString AbrirDocumentoHtml(TBanco& banco, int documentoId, bool abrir) {
    UltimaFalhaPix().clear();
    QString caminho;
    {
        TCursorOcupado cursor;
        caminho = GerarDocumentoHtml(banco, documentoId);
    }
    if (abrir) AbrirNoSistema(caminho);
    AvisarFalhaPix();
    return caminho;
}
