/*
 * Composes the WhatsApp text of a quote or order and opens the chat with it. EnviarWhatsApp calls
 * PrepararWhatsApp, which has MensagemWhatsApp write the text and EnderecoWhatsApp encode it into
 * the chat address. LinhasPagamentoWhatsApp appends the payment part and may create a Mercado Pago
 * charge, so building a message can write to the database and wait on the network. A failed charge
 * doesn't stop the message: the reason travels through the shared UltimaFalhaPix and is shown once
 * the text is ready.
 */
#include "output/whatsapp.h"

#include "core/clientes.h"
#include "core/formatacao.h"
#include "output/documento_html.h"
#include "payments/cobranca.h"
#include "platform/sistema.h"

void LinhasPagamentoWhatsApp(TBanco& banco, QStringList& linhas, const TDocumento& doc,
                             const TRecebimento& r) {
    // Half a cent or less still owed counts as settled: with 100.00 due and 99.996 paid, 0.004 is
    // left and no payment lines are added. The margin absorbs floating-point residue.
    if (TotalDocumento(doc) - doc.ValorPago <= 0.005) return;
    QString legenda;
    const double valor = ValorSugeridoPix(doc, r, legenda);
    const QString& forma = doc.FormaPagamento;
    // The deposit line needs a percentage strictly between 0 and 100, since at 100 nothing would
    // remain for delivery, and it goes away once a payment has been received.
    if (r.SinalPct > 0 && r.SinalPct < 100 && doc.ValorPago <= 0.005)
        linhas << QStringLiteral("Entrada de %1 (%2) para iniciar a produção; restante na entrega.")
                      .arg(FormatarPercentual(r.SinalPct), FormatarMoeda(valor));
    TPixGerado pix;
    if (forma == QLatin1String("PIX") && PixDisponivel(r)) {
        pix = GerarPixDocumento(banco, doc, r, valor);
        // Falha and Codigo can both be set: when the Mercado Pago charge fails, GerarPixDocumento
        // falls back to the shop's own key. The failure is kept for later while the customer still
        // gets a code.
        if (!pix.Falha.isEmpty()) UltimaFalhaPix() = pix.Falha;
    }
    // With PIX chosen but no code obtained, none of the branches below match either, and the
    // message goes without Pix instructions.
    if (!pix.Codigo.isEmpty()) {
        linhas << QString() << QStringLiteral("*Pague com Pix* \u2014 ") + FormatarMoeda(valor);
        if (pix.Automatico) {
            linhas << QStringLiteral(
                "Copie o código abaixo e cole no app do seu banco (Pix \u203A Copia e cola). "
                "A confirmação chega para mim automaticamente.");
        } else {
            linhas << QStringLiteral("Chave (") + r.PixTipo + QStringLiteral("): ") + ChavePixNormalizada(r);
            if (!r.PixNome.isEmpty()) linhas << QStringLiteral("Favorecido: ") + r.PixNome;
        }
        linhas << QString() << QStringLiteral("Pix copia e cola:") << pix.Codigo;
    } else if (forma == QStringLiteral("Transferência") && TedDisponivel(r)) {
        linhas << QString() << QStringLiteral("*Dados para transferência*") << DescreverContaBancaria(r)
               << QStringLiteral("Titular: ") + r.TedTitular +
                      (r.TedDocumento.isEmpty() ? QString()
                                                : QStringLiteral(" \u00B7 CPF/CNPJ ") + r.TedDocumento);
    } else if (forma == QStringLiteral("Cartão de crédito")) {
        linhas << TextoCartao(r) + QLatin1Char('.');
        if (!r.CreditoLink.isEmpty()) linhas << QStringLiteral("Link para pagamento: ") + r.CreditoLink;
    } else if (forma == QLatin1String("Boleto")) {
        linhas << TextoBoleto(r) + QLatin1Char('.');
        if (!r.BoletoLink.isEmpty()) linhas << QStringLiteral("Boleto / pagamento: ") + r.BoletoLink;
    }
}

QString MensagemWhatsApp(TBanco& banco, int documentoId) {
    const TDocumento doc = CarregarDocumento(banco, documentoId);
    const TEmpresa emp = CarregarEmpresa(banco);
    const TClienteDoc cli = CarregarClienteDoc(banco, doc.ClienteId);
    const QString nome = cli.Nome.trimmed();
    const QString primeiro = nome.section(QLatin1Char(' '), 0, 0);
    const bool pedido = doc.Tipo == TipoPedido;
    const double total = TotalDocumento(doc);

    QStringList l;
    l << QStringLiteral("Olá, ") + primeiro + QStringLiteral("! Tudo bem?") << QString();
    l << (pedido
              ? QStringLiteral("Segue o resumo do seu *pedido ") + CodigoDocumento(doc) + QStringLiteral("*:")
              : QStringLiteral("Segue o seu *orçamento ") + CodigoDocumento(doc) + QStringLiteral("*:"));
    l << QString();
    for (const TItemDoc& item : doc.Itens)
        l << QStringLiteral("\u2022 %1 x %2 \u2014 %3")
                 .arg(FormatarQuantidade(item.P.Quantidade), item.Descricao, FormatarMoeda(TotalItem(item)));
    l << QString();
    if (doc.Desconto > 0) l << QStringLiteral("Desconto: - ") + FormatarMoeda(doc.Desconto);
    if (doc.Frete > 0) l << QStringLiteral("Frete: ") + FormatarMoeda(doc.Frete);
    if (doc.Embalagem > 0) l << QStringLiteral("Embalagem: ") + FormatarMoeda(doc.Embalagem);
    if (const double preparacao = PreparacaoDocumento(doc); preparacao > 0)
        l << QStringLiteral("Taxa de preparação: ") + FormatarMoeda(preparacao);
    l << QStringLiteral("*Total: ") + FormatarMoeda(total) + QLatin1Char('*');
    l << QStringLiteral("Pagamento: ") + doc.FormaPagamento;
    if (pedido) {
        if (doc.DataEntrega.isValid())
            l << QStringLiteral("Previsão de entrega: ") + FormatarData(doc.DataEntrega);
        // Overpayment shows a zero balance: with a total of 100 and 120 received, max() turns -20
        // into 0.
        if (doc.ValorPago > 0)
            l << QStringLiteral("Recebido: ") + FormatarMoeda(doc.ValorPago) +
                     QStringLiteral(" \u00B7 Saldo: ") + FormatarMoeda(std::max(0.0, total - doc.ValorPago));
    } else if (doc.DataValidade.isValid()) {
        l << QStringLiteral("Válido até: ") + FormatarData(doc.DataValidade);
    }
    LinhasPagamentoWhatsApp(banco, l, doc, CarregarRecebimento(banco));
    l << QString() << QStringLiteral("Qualquer dúvida estou à disposição!");
    if (!emp.Nome.isEmpty()) l << emp.Nome;

    QString texto;
    for (const QString& linha : std::as_const(l))
        texto += linha + QStringLiteral("\r\n");
    // tira brancos e quebras de linha do fim
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1).isSpace())
        --fim;
    texto.truncate(fim);
    return texto;
}

// Encodes the UTF-8 bytes, not the characters: ã is C3 A3 and becomes %C3%A3, and each line break
// in the message becomes %0D%0A.
QString CodificarUrl(const QString& texto) {
    static const char hex[] = "0123456789ABCDEF";
    QString r;
    for (const char b : texto.toUtf8()) {
        // char may be signed, and a byte such as C3 would then be negative and give a negative
        // index into hex. As unsigned it splits into 12 and 3, the digits C and 3.
        const auto u = static_cast<unsigned char>(b);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
            u == '.' || u == '_' || u == '~') {
            r += QLatin1Char(static_cast<char>(u));
        } else {
            r += QLatin1Char('%');
            r += QLatin1Char(hex[u >> 4]);
            r += QLatin1Char(hex[u & 15]);
        }
    }
    return r;
}

QString TelefoneWhatsApp(const QString& telefone) {
    const QString d = SomenteDigitos(telefone);
    // Ten or eleven digits are taken as area code plus number, so 55 is added; any other length,
    // such as 13 digits that already start with 55, passes unchanged.
    return d.size() == 10 || d.size() == 11 ? QStringLiteral("55") + d : d;
}

QString EnderecoWhatsApp(const QString& telefone, const QString& mensagem) {
    const QString numero = TelefoneWhatsApp(telefone);
    return numero.isEmpty() ? QString()
                            : BaseWhatsApp + numero + QStringLiteral("?text=") + CodificarUrl(mensagem);
}

TEnvioWhatsApp PrepararWhatsApp(TBanco& banco, int documentoId) {
    // Clearing first keeps a failure left by an earlier document from being reported for this one.
    // The notice comes after the block so that the busy cursor object is gone by then.
    UltimaFalhaPix().clear();
    TEnvioWhatsApp e;
    {
        TCursorOcupado cursor;
        e.Mensagem = MensagemWhatsApp(banco, documentoId);
    }
    AvisarFalhaPix();
    const TDocumento doc = CarregarDocumento(banco, documentoId);
    const QString telefone = TelefoneDoCliente(banco, doc.ClienteId);
    e.Endereco = EnderecoWhatsApp(telefone, e.Mensagem);
    return e;
}

void EnviarWhatsApp(TBanco& banco, int documentoId) {
    const TEnvioWhatsApp e = PrepararWhatsApp(banco, documentoId);
    // a mensagem vai para a área de transferência sempre, também quando o endereço abre
    CopiarParaAreaTransferencia(e.Mensagem);
    if (!e.Endereco.isEmpty())
        AbrirNoSistema(e.Endereco);
    else
        MostrarInfo(AvisoSemTelefone);
}
