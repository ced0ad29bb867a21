#include "cli/comandos.h"
#include "output/documento_html.h"
#include "output/whatsapp.h"
#include "platform/sistema.h"

namespace {

const QString kSemTelefone = QStringLiteral("O cliente não tem telefone cadastrado.");
const QString kCopiada = QStringLiteral("A mensagem foi copiada \u2014 cole no WhatsApp (Ctrl+V).");
const QString kNaoCopiada = QStringLiteral("A mensagem não foi copiada: nenhuma área de transferência ao "
                                           "alcance (wl-copy no Wayland ou xclip no X).");

int ComandoDocumento(TContextoCli& ctx) {
    const QString sub = ctx.Args.Posicional(QStringLiteral("o subcomando (html ou whatsapp)"));
    const QString idTexto = ctx.Args.Posicional(QStringLiteral("o número interno (id) do documento"));
    const bool semAbrir = ctx.Args.Chave(QStringLiteral("--sem-abrir"));
    ctx.Args.Terminar();
    // Uso errado sai com 2 antes de abrir (e talvez criar) o banco.
    if (sub != QLatin1String("html") && sub != QLatin1String("whatsapp"))
        throw EUsoInvalido(QStringLiteral("Subcomando desconhecido: %1").arg(sub));
    bool ok = false;
    const int id = idTexto.toInt(&ok);
    if (!ok) throw EUsoInvalido(QStringLiteral("Id de documento inválido: %1").arg(idTexto));
    TBanco& banco = ctx.Banco();
    if (sub == QLatin1String("html")) {
        ctx.Out << AbrirDocumentoHtml(banco, id, !semAbrir) << Qt::endl;
        return 0;
    }
    const TEnvioWhatsApp e = PrepararWhatsApp(banco, id);
    // No terminal, quebras de linha simples; a área de transferência e o endereço ficam com o CR LF
    // com que a mensagem é montada.
    ctx.Out << QString(e.Mensagem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl;
    ctx.Out << (e.Endereco.isEmpty() ? kSemTelefone : QStringLiteral("link: ") + e.Endereco) << Qt::endl;
    if (!semAbrir) {
        // Diz só o que fez: sem área de transferência ao alcance, nada foi copiado.
        ctx.Out << (CopiarParaAreaTransferencia(e.Mensagem) ? kCopiada : kNaoCopiada) << Qt::endl;
        if (!e.Endereco.isEmpty()) AbrirNoSistema(e.Endereco);
    }
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] documento html ID [--sem-abrir]
     filavanto-cli [--banco ARQUIVO] documento whatsapp ID [--sem-abrir]

ID é o número interno do orçamento ou pedido.

html      grava a página do documento na pasta dos documentos, mostra o caminho e a abre no
          navegador
whatsapp  mostra a mensagem do documento e o endereço de conversa ("link: ...", quando o cliente tem
          telefone); copia a mensagem para a área de transferência da sessão (wl-copy no Wayland,
          xclip no X), diz se copiou e abre a conversa no navegador

opções:
  --sem-abrir  não abre nada nem copia: só grava a página ou mostra a mensagem
)";

const TRegistroComando registro("documento",
                                "documento html|whatsapp ID [--sem-abrir]: página ou mensagem do documento",
                                kAjuda, ComandoDocumento);

} // namespace
