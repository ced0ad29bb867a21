/*
 * Writes the reminder for one item still to be received or answered and passes it on through
 * WhatsApp. MensagemLembrete turns the item, the template settings and the shop's Pix data into
 * text. LembrarPorWhatsApp loads those settings and uses the one resulting string for the
 * clipboard, the chat address and the stored record, so the three agree.
 */
#include "output/lembrete.h"

#include "core/formatacao.h"
#include "output/whatsapp.h"
#include "platform/relogio.h"
#include "platform/sistema.h"

QString MensagemLembrete(TBanco& banco, const TACobrar& a, const TConfigLembrete& config,
                         const TRecebimento& r) {
    TCamposLembrete c;
    c.Cliente = a.Cliente.trimmed().section(QLatin1Char(' '), 0, 0);
    c.Documento = a.Codigo;
    c.Valor = FormatarMoeda(a.Valor);
    c.Vencimento = a.Vencimento.isValid() ? FormatarData(a.Vencimento) : QString();
    if (PixValido(r) && a.Valor >= 0.01) {
        // O código estático da chave da loja: montar a lista não cria cobrança no Mercado Pago.
        TDocumento doc;
        // Only id, type and number are filled in; the amount goes as its own argument, since this
        // document has no items to total.
        doc.Id = a.DocumentoId;
        doc.Tipo = a.Tipo;
        doc.Numero = a.Numero;
        c.Pix = PixEstaticoDocumento(banco, doc, r, a.Valor);
    }
    // Quebras de linha como as da mensagem do documento.
    return PreencherModelo(a.EhOrcamento() ? config.ModeloOrcamento : config.ModeloSaldo, c)
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString LembrarPorWhatsApp(TBanco& banco, const TACobrar& a) {
    const QString mensagem =
        MensagemLembrete(banco, a, CarregarConfigLembrete(banco), CarregarRecebimento(banco));
    CopiarParaAreaTransferencia(mensagem);
    const QString endereco = EnderecoWhatsApp(a.Telefone, mensagem);
    if (endereco.isEmpty())
        MostrarInfo(AvisoSemTelefone);
    else
        AbrirNoSistema(endereco);
    RegistrarLembrete(banco, a.DocumentoId, Agora(), mensagem);
    return mensagem;
}
