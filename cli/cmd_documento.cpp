#include "cli/comandos.h"
#include "output/documento_html.h"
#include "output/whatsapp.h"
#include "platform/sistema.h"

namespace {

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
    ctx.Banco();
    if (sub == QLatin1String("html")) {
        ctx.Out << AbrirDocumentoHtml(id, !semAbrir) << Qt::endl;
        return 0;
    }
    const TEnvioWhatsApp e = PrepararWhatsApp(id);
    ctx.Out << e.Mensagem << Qt::endl;
    ctx.Out << (e.Endereco.isEmpty() ? AvisoSemTelefone : QStringLiteral("link: ") + e.Endereco) << Qt::endl;
    if (!semAbrir) {
        CopiarParaAreaTransferencia(e.Mensagem);
        if (!e.Endereco.isEmpty()) AbrirNoSistema(e.Endereco);
    }
    return 0;
}

const TRegistroComando registro("documento",
                                "documento html|whatsapp ID [--sem-abrir]: página ou mensagem do documento",
                                ComandoDocumento);

} // namespace
