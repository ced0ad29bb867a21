/*
 * Works on one quote or order by its internal id: writes its page, shows its WhatsApp message,
 * changes its status or records a failed print. ComandoDocumento takes the subcommand and the id,
 * then hands status and falha to MudarStatus and RegistrarFalhaCli, which read the rest of the
 * arguments themselves; html and whatsapp are handled in place. Each path finishes with the
 * arguments before it opens the database. Bad input is thrown as EUsoInvalido, and refusals by the
 * core services are turned into it too.
 */
#include "cli/comandos.h"
#include "core/catalogo.h"
#include "core/custo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "core/falhas.h"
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
    // The id was already taken by ComandoDocumento, so the next positional argument is the status.
    const QString status = ctx.Args.Posicional(QStringLiteral("o status"));
    ctx.Args.Terminar();
    bool ok = false;
    const int id = idTexto.toInt(&ok);
    if (!ok) throw EUsoInvalido(QStringLiteral("Id de documento inválido: %1").arg(idTexto));
    TBanco& banco = ctx.Banco();
    // Taken before the change, because the stock lines below are the difference between this
    // reading and the one made afterwards.
    const std::map<int, double> antes = RetiradoPeloDocumento(banco, id);
    try {
        // Only a refused status becomes a usage error; other exceptions pass through unchanged.
        MudarStatusDocumento(banco, id, status);
    } catch (const EStatusInvalido& e) {
        throw EUsoInvalido(e.Mensagem());
    }
    // Code and status are read back from the database, so the output shows what was stored and not
    // what was typed.
    ctx.Out << QStringLiteral("documento: ") << CodigoDoDocumento(banco, id) << Qt::endl
            << QStringLiteral("status: ") << StatusDoDocumento(banco, id) << Qt::endl;
    // Starts from what the document holds after the change and subtracts what it held before. A
    // material found only in the old map is created here at 0: with 120 g before and none after,
    // it ends at -120.
    std::map<int, double> mudou = RetiradoPeloDocumento(banco, id);
    for (const auto& [material, gramas] : antes)
        mudou[material] -= gramas;
    // A positive difference is filament taken out of stock and prints with a minus; a negative one
    // came back and prints with a plus, so -120 shows as +120. Differences that round to 0 are
    // left out, which hides floating point remainders and materials that did not change.
    for (const auto& [material, gramas] : mudou)
        if (ArredondarCentavos(gramas) != 0)
            ctx.Out << QStringLiteral("estoque: ") << NomeDoMaterial(banco, material) << QLatin1Char(' ')
                    << (gramas < 0 ? QStringLiteral("+") : QStringLiteral("-"))
                    << FormatarPeso(std::abs(gramas)) << Qt::endl;
    return 0;
}

// A impressão de um item que falhou, pelo mesmo serviço do editor: o filamento sai do estoque, as horas
// entram na impressora e o custo vai para o custo real do pedido.
int RegistrarFalhaCli(TContextoCli& ctx, const QString& idTexto) {
    TArgs& a = ctx.Args;
    // A missing --item becomes 0 and is refused below together with 0 and negative numbers.
    const int n = a.Inteiro(QStringLiteral("--item")).value_or(0);
    TFalha f;
    // Grams and hours may each be left out; whether the pair makes sense is decided later by
    // ConferirFalha.
    f.Gramas = a.Numero(QStringLiteral("--gramas"), 0);
    f.Horas = a.Numero(QStringLiteral("--horas"), 0);
    f.Motivo = a.Opcao(QStringLiteral("--motivo")).value_or(QString());
    f.Detalhe = a.Opcao(QStringLiteral("--detalhe")).value_or(QString());
    a.Terminar();
    bool ok = false;
    f.DocumentoId = idTexto.toInt(&ok);
    if (!ok) throw EUsoInvalido(QStringLiteral("Id de documento inválido: %1").arg(idTexto));
    if (n <= 0)
        throw EUsoInvalido(QStringLiteral("--item: informe o número do item no pedido (1 é o primeiro)."));
    TBanco& banco = ctx.Banco();
    // Only an order has its items looked up. For another type the item id stays unset and
    // ConferirFalha gets the failure as it is.
    if (TipoDoDocumento(banco, f.DocumentoId) == TipoPedido) {
        const TDocumento d = CarregarDocumento(banco, f.DocumentoId);
        // The upper limit is checked before indexing, and n is at least 1 by now: with 3 items,
        // --item 4 stops here.
        if (n > static_cast<int>(d.Itens.size()))
            throw EUsoInvalido(QStringLiteral("--item: O pedido %1 não tem o item %2 (tem %3).")
                                   .arg(CodigoDocumento(d))
                                   .arg(n)
                                   .arg(d.Itens.size()));
        // The user counts from 1 and the vector from 0, so --item 1 reads Itens[0]. From here on
        // the failure carries the item's database id, not its position.
        f.ItemId = d.Itens[static_cast<size_t>(n - 1)].Id;
    }
    // Translates the field names used by the validation into what the user typed on the command
    // line. A field missing from the table is shown under its own name.
    static const QHash<QString, QString> nomes = {{QStringLiteral("gramas"), QStringLiteral("--gramas")},
                                                  {QStringLiteral("horas"), QStringLiteral("--horas")},
                                                  {QStringLiteral("item"), QStringLiteral("--item")},
                                                  {QStringLiteral("documento"), QStringLiteral("ID")}};
    // Has to pass before RegistrarFalha runs, so a refused failure is reported with the argument
    // to correct, such as "--gramas: " before the message.
    if (const TProblemaCadastro p = ConferirFalha(banco, f); !p.Ok())
        throw EUsoInvalido(nomes.value(p.Campo, p.Campo) + QStringLiteral(": ") + p.Mensagem);
    const TResultadoFalha r = RegistrarFalha(banco, f);
    // Loaded again after recording, so the costs printed below are worked out from the document as
    // it stands with this failure.
    const TDocumento d = CarregarDocumento(banco, f.DocumentoId);
    ctx.Out << QStringLiteral("falha: ") << r.Id << Qt::endl
            << QStringLiteral("documento: ") << CodigoDocumento(d) << Qt::endl
            << QStringLiteral("item: ") << d.Itens[static_cast<size_t>(n - 1)].Descricao << Qt::endl;
    // The stock and hours lines appear only when the result names a material or a printer; an id
    // of 0 means there is none to show.
    if (r.MaterialId > 0)
        ctx.Out << QStringLiteral("estoque: ") << NomeDoMaterial(banco, r.MaterialId) << QStringLiteral(" -")
                << FormatarPeso(f.Gramas) << Qt::endl;
    if (r.ImpressoraId > 0) {
        TImpressoraInfo i;
        CarregarImpressora(banco, r.ImpressoraId, i);
        ctx.Out << QStringLiteral("horas: ") << i.Nome << QStringLiteral(" +") << FormatarHoras(f.Horas)
                << Qt::endl;
    }
    // Amounts for scripts: QString::number ignores the locale, so the separator is a point and
    // there are two decimals, 12.5 giving 12.50.
    const auto dinheiro = [](double v) { return QString::number(ArredondarCentavos(v), 'f', 2); };
    ctx.Out << QStringLiteral("custo: ") << dinheiro(r.Custo.Total()) << Qt::endl
            << QStringLiteral("custo_falhas: ") << dinheiro(r.CustoFalhas) << Qt::endl
            << QStringLiteral("custo_orcado: ") << dinheiro(CustoDocumento(d)) << Qt::endl
            << QStringLiteral("custo_real: ") << dinheiro(CustoRealDocumento(d)) << Qt::endl
            << QStringLiteral("lucro_real: ") << dinheiro(LucroRealDocumento(d)) << Qt::endl;
    return 0;
}

int ComandoDocumento(TContextoCli& ctx) {
    // Both positional arguments are taken before the subcommand is looked at, since all four forms
    // start with the same pair.
    const QString sub = ctx.Args.Posicional(QStringLiteral("o subcomando (html, whatsapp, status ou falha)"));
    const QString idTexto = ctx.Args.Posicional(QStringLiteral("o número interno (id) do documento"));
    // These two leave before --sem-abrir is read, so that option belongs to html and whatsapp
    // only.
    if (sub == QLatin1String("status")) return MudarStatus(ctx, idTexto);
    if (sub == QLatin1String("falha")) return RegistrarFalhaCli(ctx, idTexto);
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
        // Prints the text that AbrirDocumentoHtml returns, the path of the page; the last argument
        // asks for it to be opened unless --sem-abrir was given.
        ctx.Out << AbrirDocumentoHtml(banco, id, !semAbrir) << Qt::endl;
        return 0;
    }
    const TEnvioWhatsApp e = PrepararWhatsApp(banco, id);
    // No terminal, quebras de linha simples; a área de transferência e o endereço ficam com o CR LF
    // com que a mensagem é montada.
    ctx.Out << QString(e.Mensagem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl;
    // With no phone there is no address to show, but the message was still printed and can still
    // be copied.
    ctx.Out << (e.Endereco.isEmpty() ? kSemTelefone : QStringLiteral("link: ") + e.Endereco) << Qt::endl;
    if (!semAbrir) {
        // Diz só o que fez: sem área de transferência ao alcance, nada foi copiado.
        ctx.Out << (CopiarParaAreaTransferencia(e.Mensagem) ? kCopiada : kNaoCopiada) << Qt::endl;
        // Opened after the copy, so the message is already there to paste when the conversation
        // comes up.
        if (!e.Endereco.isEmpty()) AbrirNoSistema(e.Endereco);
    }
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] documento html ID [--sem-abrir]
     filavanto-cli [--banco ARQUIVO] documento whatsapp ID [--sem-abrir]
     filavanto-cli [--banco ARQUIVO] documento status ID STATUS
     filavanto-cli [--banco ARQUIVO] documento falha ID --item N [--gramas G] [--horas H]
                   [--motivo TEXTO] [--detalhe TEXTO]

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

falha     a impressão do item N do pedido (1 é o primeiro) que falhou: os G gramas perdidos saem do
          estoque do material do item, as H horas perdidas entram no contador da impressora e o
          custo do que se perdeu (material, energia e máquina, pelos números do item) vai para o
          custo real do pedido, tudo junto. Mostra "falha: ID", "documento: CÓDIGO", "item:",
          "estoque: MATERIAL -G", "horas: IMPRESSORA +H", "custo:", "custo_falhas:" (o de todas as
          falhas do pedido), "custo_orcado:", "custo_real:" e "lucro_real:" (valores com ponto).
          Gramas ou horas negativos, os dois zerados, um item que o pedido não tem, um documento que
          não é pedido, gramas num item sem material ou horas num item sem impressora saem com 2,
          com o argumento que falhou

opções:
  --sem-abrir  não abre nada nem copia: só grava a página ou mostra a mensagem
)";

// The single word documento covers the four subcommands; ComandoDocumento does the splitting.
const TRegistroComando registro("documento",
                                "documento html|whatsapp|status|falha ID: página, mensagem, status ou falha",
                                kAjuda, ComandoDocumento);

} // namespace
