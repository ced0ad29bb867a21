#include "output/documento_html.h"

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
QString Css() {
    return QStringLiteral(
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

QString Endereco(const TConsulta& q) {
    auto t = [&q](const char* c) { return q.Texto(QLatin1String(c)); };
    const QString rua = JuntarTextos({t("rua"), t("numero")}, QStringLiteral(", "));
    const QString cidade = JuntarTextos({t("cidade"), t("uf")}, QStringLiteral("/"));
    return JuntarTextos({rua, t("bairro"), cidade, t("cep")}, QStringLiteral(" \u00B7 "));
}

const QString kFormaPix = QStringLiteral("PIX");

} // namespace

QString& UltimaFalhaPix() {
    static QString falha;
    return falha;
}

void AvisarFalhaPix() {
    if (!UltimaFalhaPix().isEmpty())
        MostrarAviso(
            QStringLiteral("Não foi possível gerar o Pix pelo Mercado Pago:\r\n") + UltimaFalhaPix() +
            QStringLiteral("\r\n\r\nO documento saiu com o Pix da sua chave. Este pagamento não terá baixa "
                           "automática: confira no banco e lance o valor recebido no pedido."));
    UltimaFalhaPix().clear();
}

QString EscaparHtml(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    t.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    t.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    t.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return t;
}

TEmpresa CarregarEmpresa() {
    TEmpresa e;
    const TConsulta q = Banco->Abrir(QStringLiteral("SELECT * FROM empresa WHERE id = 1"));
    if (q.Fim()) return e;
    auto t = [&q](const char* c) { return q.Texto(QLatin1String(c)); };
    e.Nome = t("nome_fantasia");
    e.Razao = t("razao_social");
    e.Cnpj = t("cnpj");
    e.Telefone = t("telefone");
    e.Whatsapp = t("whatsapp");
    e.Email = t("email");
    e.Instagram = t("instagram");
    e.Site = t("site");
    e.Logo = t("logo");
    e.Pix = t("chave_pix");
    e.Endereco = Endereco(q);
    return e;
}

TClienteDoc CarregarClienteDoc(int clienteId) {
    TClienteDoc c;
    const TConsulta q = Banco->Abrir(QStringLiteral("SELECT * FROM cliente WHERE id = :id"), {clienteId});
    if (q.Fim()) return c;
    c.Nome = q.Texto(QStringLiteral("nome"));
    c.Documento = q.Texto(QStringLiteral("documento"));
    c.Telefone = q.Texto(QStringLiteral("telefone"));
    c.Email = q.Texto(QStringLiteral("email"));
    c.Endereco = Endereco(q);
    return c;
}

QString LogoDataUri(const QString& arquivo) {
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) return {};
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    QString tipo;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        tipo = QStringLiteral("image/jpeg");
    else if (ext == QLatin1String("png"))
        tipo = QStringLiteral("image/png");
    else if (ext == QLatin1String("gif"))
        tipo = QStringLiteral("image/gif");
    else if (ext == QLatin1String("bmp"))
        tipo = QStringLiteral("image/bmp");
    else if (ext == QLatin1String("svg"))
        tipo = QStringLiteral("image/svg+xml");
    else
        return {};
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QStringLiteral("data:") + tipo + QStringLiteral(";base64,") +
           QString::fromLatin1(f.readAll().toBase64());
}

QString TextoCartao(const TRecebimento& r) {
    const int p = r.CreditoParcelas;
    const int s = r.CreditoSemJuros;
    if (p <= 1) return QStringLiteral("Cartão de crédito à vista");
    if (p <= s) return QStringLiteral("Cartão de crédito em até %1x sem juros").arg(p);
    if (s > 1) return QStringLiteral("Cartão de crédito em até %1x (sem juros até %2x)").arg(p).arg(s);
    return QStringLiteral("Cartão de crédito em até %1x").arg(p);
}

QString TextoBoleto(const TRecebimento& r) {
    QString t = QStringLiteral("Boleto bancário com vencimento em %1 dia(s)")
                    .arg(r.BoletoVencimento < 2 ? 1 : r.BoletoVencimento);
    if (r.BoletoMulta > 0 || r.BoletoJuros > 0)
        t += QStringLiteral(". Após o vencimento: multa de %1 e juros de %2 ao mês")
                 .arg(FormatarPercentual(r.BoletoMulta), FormatarPercentual(r.BoletoJuros));
    return t;
}

QString BlocoPagamentoHtml(const TDocumento& doc, const TRecebimento& r) {
    if (TotalDocumento(doc) - doc.ValorPago <= 0.005) return {};
    QString legenda;
    const double valor = ValorSugeridoPix(doc, r, legenda);
    const QString& forma = doc.FormaPagamento;
    TPixGerado pix;
    if (forma == kFormaPix && PixDisponivel(r)) {
        pix = GerarPixDocumento(doc, r, valor);
        if (!pix.Falha.isEmpty()) UltimaFalhaPix() = pix.Falha;
    }
    const QString& codigo = pix.Codigo;
    QString h = QStringLiteral("<div class=\"pay\">");
    if (!codigo.isEmpty() && r.PixQRCode)
        h += QStringLiteral("<div class=\"qr\">") + MatrizParaSvg(GerarMatrizQR(codigo), 2) +
             QStringLiteral("</div>");
    h += QStringLiteral("<div class=\"det\"><h3>Como pagar</h3><div class=\"muted small\">") +
         EscaparHtml(legenda) + QStringLiteral("</div><div class=\"valor\">") + FormatarMoeda(valor) +
         QStringLiteral("</div>");

    const QString linha = QStringLiteral("<div class=\"lin\" style=\"margin-top:6px\">");
    if (!codigo.isEmpty()) {
        if (pix.Automatico) {
            h += linha + QStringLiteral("<b>Pix</b> \u00B7 pagamento confirmado automaticamente</div>");
        } else {
            h += linha + QStringLiteral("<b>Pix</b> \u00B7 chave (") + EscaparHtml(r.PixTipo) +
                 QStringLiteral("): <b>") + EscaparHtml(ChavePixNormalizada(r)) +
                 QStringLiteral("</b></div>");
            if (!r.PixNome.isEmpty())
                h += QStringLiteral("<div class=\"lin muted small\">Favorecido: ") + EscaparHtml(r.PixNome) +
                     QStringLiteral("</div>");
        }
        h += QStringLiteral("<div class=\"muted small\" style=\"margin-top:6px\">Pix copia e cola");
        if (r.PixQRCode) h += QStringLiteral(" (ou aponte a câmera do app do banco para o QR Code)");
        h += QStringLiteral(":</div><div class=\"code\">") + EscaparHtml(codigo) + QStringLiteral("</div>");
    } else if (forma == QStringLiteral("Transferência") && TedDisponivel(r)) {
        h += linha + QStringLiteral("<b>Transferência bancária</b></div><div class=\"lin\">") +
             EscaparHtml(DescreverContaBancaria(r)) +
             QStringLiteral("</div><div class=\"lin\">Titular: <b>") + EscaparHtml(r.TedTitular) +
             QStringLiteral("</b>");
        if (!r.TedDocumento.isEmpty()) h += QStringLiteral(" \u00B7 CPF/CNPJ ") + EscaparHtml(r.TedDocumento);
        h += QStringLiteral("</div>");
        if (PixValido(r))
            h += QStringLiteral("<div class=\"lin muted small\">Também aceitamos Pix: ") +
                 EscaparHtml(ChavePixNormalizada(r)) + QStringLiteral("</div>");
    } else if (forma == QStringLiteral("Cartão de crédito")) {
        h += linha + QStringLiteral("<b>") + EscaparHtml(TextoCartao(r)) + QStringLiteral("</b></div>");
        if (!r.CreditoLink.isEmpty())
            h += QStringLiteral("<div class=\"lin\">Pague online: <a href=\"") + EscaparHtml(r.CreditoLink) +
                 QStringLiteral("\">") + EscaparHtml(r.CreditoLink) + QStringLiteral("</a></div>");
    } else if (forma == QStringLiteral("Cartão de débito")) {
        h += linha + QStringLiteral("<b>Cartão de débito</b> na entrega ou retirada</div>");
    } else if (forma == QLatin1String("Boleto")) {
        h += linha + QStringLiteral("<b>") + EscaparHtml(TextoBoleto(r)) + QStringLiteral("</b></div>");
        if (!r.BoletoInstrucoes.isEmpty())
            h += QStringLiteral("<div class=\"lin muted small\">") + EscaparHtml(r.BoletoInstrucoes) +
                 QStringLiteral("</div>");
        if (!r.BoletoLink.isEmpty())
            h += QStringLiteral("<div class=\"lin\">Boleto / pagamento online: <a href=\"") +
                 EscaparHtml(r.BoletoLink) + QStringLiteral("\">") + EscaparHtml(r.BoletoLink) +
                 QStringLiteral("</a></div>");
        else
            h += QStringLiteral("<div class=\"lin muted small\">O boleto será enviado separadamente após a "
                                "confirmação.</div>");
    } else if (forma == QLatin1String("Dinheiro")) {
        h += linha + QStringLiteral("<b>Dinheiro</b> na entrega ou retirada</div>");
    }
    if (r.SinalPct > 0 && r.SinalPct < 100 && doc.ValorPago <= 0.005)
        h += QStringLiteral("<div class=\"lin muted small\" style=\"margin-top:4px\">Entrada de ") +
             FormatarPercentual(r.SinalPct) + QStringLiteral(" para iniciar a produção; restante (") +
             FormatarMoeda(ArredondarCentavos(TotalDocumento(doc) - valor)) +
             QStringLiteral(") na entrega.</div>");
    const QString aceitas = DescreverFormasAceitas(r);
    if (!aceitas.isEmpty())
        h += QStringLiteral("<div class=\"aceitas\">Formas aceitas: ") + EscaparHtml(aceitas) +
             QStringLiteral("</div>");
    h += QStringLiteral("</div></div>");
    return h;
}

QString NomeArquivoDocumento(const TDocumento& doc, const QString& nomeCliente) {
    QString nome = nomeCliente;
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    nome.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return CodigoDocumento(doc) + QStringLiteral(" - ") + nome + QStringLiteral(".html");
}

QString GerarDocumentoHtml(int documentoId) {
    const TDocumento doc = CarregarDocumento(documentoId);
    const TEmpresa emp = CarregarEmpresa();
    const TClienteDoc cli = CarregarClienteDoc(doc.ClienteId);
    const QString termos = Banco->Config().Termos;
    const TRecebimento rec = CarregarRecebimento();
    const QString logo = LogoDataUri(emp.Logo);
    const bool pedido = doc.Tipo == TipoPedido;
    const QString tipo = pedido ? QStringLiteral("PEDIDO") : QStringLiteral("ORÇAMENTO");
    const QString rotuloData = pedido ? QStringLiteral("Previsão de entrega") : QStringLiteral("Válido até");
    const QString codigo = CodigoDocumento(doc);

    QString h;
    h.reserve(32 * 1024 + logo.size());
    h += QStringLiteral("<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                        "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>") +
         EscaparHtml(tipo + QLatin1Char(' ') + codigo + QStringLiteral(" - ") + cli.Nome) +
         QStringLiteral("</title>");
    h += Css();
    h += QStringLiteral(
        "<div class=\"bar\"><span>Use \"Salvar como PDF\" na janela de impressão para enviar ao "
        "cliente.</span><button onclick=\"window.print()\">Imprimir / Salvar PDF</button></div>"
        "<div class=\"page\"><div class=\"top\"><div class=\"brand\">");
    if (!logo.isEmpty()) h += QStringLiteral("<img src=\"") + logo + QStringLiteral("\" alt=\"\">");
    h += QStringLiteral("<div><h1>") + EscaparHtml(emp.Nome) + QStringLiteral("</h1>");
    if (!emp.Razao.isEmpty())
        h += QStringLiteral("<div class=\"muted small\">") +
             EscaparHtml(JuntarTextos({emp.Razao, emp.Cnpj}, QStringLiteral(" \u00B7 CNPJ "))) +
             QStringLiteral("</div>");
    else if (!emp.Cnpj.isEmpty())
        h += QStringLiteral("<div class=\"muted small\">CNPJ ") + EscaparHtml(emp.Cnpj) +
             QStringLiteral("</div>");
    h += QStringLiteral("<div class=\"muted small\">") +
         EscaparHtml(JuntarTextos({emp.Whatsapp, emp.Telefone, emp.Email}, QStringLiteral(" \u00B7 "))) +
         QStringLiteral("</div><div class=\"muted small\">") +
         EscaparHtml(JuntarTextos({emp.Instagram, emp.Site}, QStringLiteral(" \u00B7 "))) +
         QStringLiteral("</div>");
    if (!emp.Endereco.isEmpty())
        h += QStringLiteral("<div class=\"muted small\">") + EscaparHtml(emp.Endereco) +
             QStringLiteral("</div>");
    h +=
        QStringLiteral("</div></div><div class=\"doc\"><div class=\"tipo\">") + tipo +
        QStringLiteral("</div><div class=\"num\">") + EscaparHtml(codigo) +
        QStringLiteral("</div><div class=\"muted small\">Emitido em ") + FormatarData(doc.DataEmissao) +
        QStringLiteral("</div><div class=\"pill\">") + EscaparHtml(doc.Status) +
        QStringLiteral(
            "</div></div></div><div class=\"grid\"><div class=\"box\"><h3>Cliente</h3><div class=\"nome\">") +
        EscaparHtml(cli.Nome) + QStringLiteral("</div>");
    if (!cli.Documento.isEmpty())
        h += QStringLiteral("<div class=\"muted\">") + EscaparHtml(cli.Documento) + QStringLiteral("</div>");
    h += QStringLiteral("<div class=\"muted\">") +
         EscaparHtml(JuntarTextos({cli.Telefone, cli.Email}, QStringLiteral(" \u00B7 "))) +
         QStringLiteral("</div>");
    if (!cli.Endereco.isEmpty())
        h += QStringLiteral("<div class=\"muted\">") + EscaparHtml(cli.Endereco) + QStringLiteral("</div>");
    h +=
        QStringLiteral(
            "</div><div class=\"box\"><h3>Condições</h3><div class=\"kv\"><span>Emissão</span><b>") +
        FormatarData(doc.DataEmissao) + QStringLiteral("</b></div><div class=\"kv\"><span>") + rotuloData +
        QStringLiteral("</span><b>") + FormatarData(pedido ? doc.DataEntrega : doc.DataValidade) +
        QStringLiteral("</b></div><div class=\"kv\"><span>Pagamento</span><b>") +
        EscaparHtml(doc.FormaPagamento) +
        QStringLiteral(
            "</b></div></div></div>"
            "<table><thead><tr><th style=\"width:36px\">#</th><th>Descrição</th><th class=\"c\" "
            "style=\"width:60px\">Qtd</th><th class=\"r\" style=\"width:110px\">Unitário</th><th class=\"r\" "
            "style=\"width:120px\">Total</th></tr></thead><tbody>");
    int n = 0;
    for (const TItemDoc& item : doc.Itens) {
        const QString detalhe =
            JuntarTextos({item.MaterialNome, item.P.PesoG > 0 ? FormatarPeso(item.P.PesoG) : QString()},
                         QStringLiteral(" \u00B7 "));
        h += QStringLiteral("<tr><td class=\"muted\">") + QString::number(++n) +
             QStringLiteral("</td><td><div class=\"item\">") + EscaparHtml(item.Descricao) +
             QStringLiteral("</div>");
        if (!detalhe.isEmpty())
            h += QStringLiteral("<div class=\"muted small\">") + EscaparHtml(detalhe) +
                 QStringLiteral("</div>");
        h += QStringLiteral("</td><td class=\"c\">") + FormatarQuantidade(item.P.Quantidade) +
             QStringLiteral("</td><td class=\"r\">") + FormatarMoeda(CalcularItem(item).PrecoUnit) +
             QStringLiteral("</td><td class=\"r\"><b>") + FormatarMoeda(TotalItem(item)) +
             QStringLiteral("</b></td></tr>");
    }
    const double total = TotalDocumento(doc);
    h += QStringLiteral("</tbody></table><div class=\"tot\"><div class=\"box\"><div "
                        "class=\"kv\"><span>Subtotal</span><span>") +
         FormatarMoeda(SubtotalDocumento(doc)) + QStringLiteral("</span></div>");
    if (doc.Desconto > 0)
        h += QStringLiteral("<div class=\"kv\"><span>Desconto</span><span>- ") + FormatarMoeda(doc.Desconto) +
             QStringLiteral("</span></div>");
    if (doc.Embalagem > 0)
        h += QStringLiteral("<div class=\"kv\"><span>Embalagem</span><span>") + FormatarMoeda(doc.Embalagem) +
             QStringLiteral("</span></div>");
    if (doc.Frete > 0)
        h += QStringLiteral("<div class=\"kv\"><span>Frete</span><span>") + FormatarMoeda(doc.Frete) +
             QStringLiteral("</span></div>");
    h += QStringLiteral("<div class=\"total\"><span>Total</span><b>") + FormatarMoeda(total) +
         QStringLiteral("</b></div>");
    if (pedido && doc.ValorPago > 0)
        h += QStringLiteral("<div class=\"kv\"><span>Valor recebido</span><span>") +
             FormatarMoeda(doc.ValorPago) +
             QStringLiteral("</span></div><div class=\"kv\"><span>Saldo a pagar</span><b>") +
             FormatarMoeda(std::max(0.0, total - doc.ValorPago)) + QStringLiteral("</b></div>");
    h += QStringLiteral("</div></div>");
    h += BlocoPagamentoHtml(doc, rec);
    if (!doc.Observacao.trimmed().isEmpty())
        h += QStringLiteral("<div class=\"box\" style=\"margin-top:16px\"><h3>Observações</h3><div>") +
             EscaparHtml(doc.Observacao) + QStringLiteral("</div></div>");
    h += QStringLiteral("<div class=\"foot\"><div class=\"muted small\" style=\"max-width:420px\">") +
         EscaparHtml(termos) + QStringLiteral("</div><div class=\"ass\">") + EscaparHtml(cli.Nome) +
         QStringLiteral("<br>De acordo</div></div></div></body></html>");

    const QString caminho = QDir(PastaDocumentos()).filePath(NomeArquivoDocumento(doc, cli.Nome));
    // Grava num arquivo temporário e troca no fim: um erro no meio não deixa página pela metade.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EFilavanto(QStringLiteral("Não foi possível gravar o documento em %1: %2")
                             .arg(caminho, arquivo.errorString()));
    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    bytes += h.toUtf8();
    if (arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw EFilavanto(QStringLiteral("Não foi possível gravar o documento em %1: %2")
                             .arg(caminho, arquivo.errorString()));
    return caminho;
}

QString AbrirDocumentoHtml(int documentoId, bool abrir) {
    UltimaFalhaPix().clear();
    QString caminho;
    {
        TCursorOcupado cursor;
        caminho = GerarDocumentoHtml(documentoId);
    }
    if (abrir) AbrirNoSistema(caminho);
    AvisarFalhaPix();
    return caminho;
}
