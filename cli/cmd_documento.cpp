#include "cli/comandos.h"
#include "core/catalogo.h"
#include "core/custo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/formatacao.h"
#include "core/producao.h"
#include "output/documento_html.h"
#include "output/whatsapp.h"
#include "platform/sistema.h"

namespace {

const QString kSemTelefone = QStringLiteral("O cliente não tem telefone cadastrado.");
const QString kCopiada = QStringLiteral("A mensagem foi copiada \u2014 cole no WhatsApp (Ctrl+V).");
const QString kNaoCopiada = QStringLiteral("A mensagem não foi copiada: nenhuma área de transferência ao "
                                           "alcance (wl-copy no Wayland ou xclip no X).");

// O status pelo mesmo serviço das telas, com os efeitos dele; mostra o que saiu ou voltou do estoque.
int MudarStatus(TContextoCli& ctx, const QString& idTexto) {
    const QString status = ctx.Args.Posicional(QStringLiteral("o status"));
    ctx.Args.Terminar();
    bool ok = false;
    const int id = idTexto.toInt(&ok);
    if (!ok) throw EUsoInvalido(QStringLiteral("Id de documento inválido: %1").arg(idTexto));
    TBanco& banco = ctx.Banco();
    const std::map<int, double> antes = RetiradoPeloDocumento(banco, id);
    try {
        MudarStatusDocumento(banco, id, status);
    } catch (const EStatusInvalido& e) {
        throw EUsoInvalido(e.Mensagem());
    }
    ctx.Out << QStringLiteral("documento: ") << CodigoDoDocumento(banco, id) << Qt::endl
            << QStringLiteral("status: ") << StatusDoDocumento(banco, id) << Qt::endl;
    std::map<int, double> mudou = RetiradoPeloDocumento(banco, id);
    for (const auto& [material, gramas] : antes)
        mudou[material] -= gramas;
    for (const auto& [material, gramas] : mudou)
        if (ArredondarCentavos(gramas) != 0)
            ctx.Out << QStringLiteral("estoque: ") << NomeDoMaterial(banco, material) << QLatin1Char(' ')
                    << (gramas < 0 ? QStringLiteral("+") : QStringLiteral("-"))
                    << FormatarPeso(std::abs(gramas)) << Qt::endl;
    return 0;
}

int ComandoDocumento(TContextoCli& ctx) {
    const QString sub = ctx.Args.Posicional(QStringLiteral("o subcomando (html, whatsapp ou status)"));
    const QString idTexto = ctx.Args.Posicional(QStringLiteral("o número interno (id) do documento"));
    if (sub == QLatin1String("status")) return MudarStatus(ctx, idTexto);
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
     filavanto-cli [--banco ARQUIVO] documento status ID STATUS

ID é o número interno do orçamento ou pedido.

html      grava a página do documento na pasta dos documentos, mostra o caminho e a abre no
          navegador
whatsapp  mostra a mensagem do documento e o endereço de conversa ("link: ...", quando o cliente tem
          telefone); copia a mensagem para a área de transferência da sessão (wl-copy no Wayland,
          xclip no X), diz se copiou e abre a conversa no navegador

status    muda o status do documento como as telas mudam, com os efeitos: o pedido que chega a "Em
          produção" (ou depois) tira o filamento dos itens, uma vez só; "Cancelado" devolve. Mostra
          "documento: CÓDIGO", "status: STATUS" e uma linha "estoque: MATERIAL -G" (ou +G) para
          cada material que saiu ou voltou. STATUS como as telas o escrevem ("Em produção");
          documento que não existe ou status que o tipo dele não tem saem com 2

opções:
  --sem-abrir  não abre nada nem copia: só grava a página ou mostra a mensagem
)";

const TRegistroComando registro("documento",
                                "documento html|whatsapp|status ID: página, mensagem ou status do documento",
                                kAjuda, ComandoDocumento);

} // namespace
