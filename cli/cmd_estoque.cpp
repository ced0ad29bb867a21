/*
 * Shows and changes the filament stock: the state of the materials, a new spool, a weighing and
 * the ledger of one material. ComandoEstoque picks the function from an optional first word, and
 * without one it runs Situacao. The two that write, Entrada and Pesar, fill a request structure
 * from the arguments, have it validated through Exigir and only then call the core to record it.
 * Shared helpers turn bad ids, bad numbers and unknown materials into EUsoInvalido, and keep text
 * output and JSON in their own number formats.
 */
#include "cli/comandos.h"
#include "core/catalogo.h"
#include "core/estoque.h"
#include "core/formatacao.h"
#include "data/conversao.h"
#include "platform/relogio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Gramas e preços para máquina: com ponto, sem zeros à direita ("1218", "-140.5").
QString Numero(double v) {
    // The number always has two decimals at first, so the pattern can only eat zeros after the
    // point: "1218.00" gives "1218", "140.50" gives "140.5", and "100.00" keeps the zeros of its
    // integer part.
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QJsonValue Gramas(double v) {
    // The JSON counterpart of Numero: the value stays a number and is rounded, so long floating
    // point tails do not show up in the output.
    return ArredondarCentavos(v);
}

int IdDoMaterial(const QString& texto) {
    bool ok = false;
    const int id = texto.toInt(&ok);
    // Ids start at 1, so 0 and negative numbers are refused along with text that is not an
    // integer. Whether the material exists is checked later, by Material, once the database is
    // open.
    if (!ok || id <= 0) throw EUsoInvalido(QStringLiteral("Id de material inválido: %1").arg(texto));
    return id;
}

double GramasDoArgumento(const QString& nome, const QString& texto) {
    // NaN is the fallback for unreadable text because 0 would look like a number the user typed. A
    // typed 0 or negative passes here and is left to the validation rules, which have their own
    // message for it.
    const double g = TextoParaNumero(texto, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(g)) throw EUsoInvalido(QStringLiteral("Número inválido em %1: %2").arg(nome, texto));
    return g;
}

// O material tem de existir: um id que não é de material é entrada inválida (2).
TMaterialInfo Material(TBanco& banco, int id) {
    // Entrada, Pesar and Extrato call this and drop the result: the call is there for the
    // exception, raised before anything is recorded or listed.
    TMaterialInfo m;
    if (!CarregarMaterial(banco, id, m))
        throw EUsoInvalido(QStringLiteral("Material não encontrado: %1").arg(id));
    return m;
}

// A regra que recusou, com o nome do argumento da linha de comando à frente.
void Exigir(const TProblemaCadastro& p, const QHash<QString, QString>& nomes) {
    // Does nothing when the check passed. Otherwise the field is looked up in nomes, and a field
    // missing from it is shown under its own name.
    if (!p.Ok()) throw EUsoInvalido(nomes.value(p.Campo, p.Campo) + QStringLiteral(": ") + p.Mensagem);
}

int Situacao(TContextoCli& ctx) {
    const bool json = ctx.Args.Chave(QStringLiteral("--json"));
    ctx.Args.Terminar();
    TBanco& banco = ctx.Banco();
    // One list feeds both forms, so JSON and table show the same materials in the same order.
    const std::vector<TEstoqueMaterial> lista =
        SituacaoDoEstoque(banco, ListarMateriais(banco, false), Hoje());
    if (json) {
        QJsonArray a;
        for (const TEstoqueMaterial& e : lista) {
            // A negative number of days means no coverage can be given; it becomes null here and a
            // dash in the table. 0 is a real value and is printed as such.
            const int dias = e.DiasDeCobertura();
            a.append(
                QJsonObject{{QStringLiteral("id"), e.Material.Id},
                            {QStringLiteral("material"), e.Material.Nome},
                            {QStringLiteral("ativo"), e.Material.Ativo},
                            {QStringLiteral("estoque_g"), Gramas(e.Material.EstoqueG)},
                            {QStringLiteral("reservado_g"), Gramas(e.Reservado)},
                            {QStringLiteral("minimo_g"), Gramas(e.Material.EstoqueMinimoG)},
                            {QStringLiteral("uso_30_dias_g"), Gramas(e.Uso30Dias)},
                            {QStringLiteral("dias_de_cobertura"), dias < 0 ? QJsonValue() : QJsonValue(dias)},
                            {QStringLiteral("acabando"), e.Acabando()}});
        }
        ctx.Out << QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)) << Qt::endl;
        return 0;
    }
    // The spacing of the heading follows the column widths used below: 2 and 2 spaces, then 24, 9,
    // 12, 11, 13 and 6. Change a width in one place and the other has to follow.
    ctx.Out << QStringLiteral(
                   "id  material                  estoque   reservado     mínimo  uso 30 dias  dura")
            << Qt::endl;
    for (const TEstoqueMaterial& e : lista) {
        const int dias = e.DiasDeCobertura();
        // The name is cut to 24 characters before padding, since leftJustified alone does not
        // shorten. The numbers are padded but never cut, so a long one pushes its row to the right
        // instead of losing digits.
        ctx.Out << QString::number(e.Material.Id).rightJustified(2) << QStringLiteral("  ")
                << e.Material.Nome.left(24).leftJustified(24)
                << FormatarPeso(e.Material.EstoqueG).rightJustified(9)
                << FormatarPeso(e.Reservado).rightJustified(12)
                << FormatarPeso(e.Material.EstoqueMinimoG).rightJustified(11)
                << FormatarPeso(e.Uso30Dias).rightJustified(13)
                << (dias < 0 ? QStringLiteral("—") : QStringLiteral("%1 d").arg(dias)).rightJustified(6)
                << (e.Acabando() ? QStringLiteral("  acabando") : QString()) << Qt::endl;
    }
    return 0;
}

int Entrada(TContextoCli& ctx) {
    TArgs& a = ctx.Args;
    // The positional arguments are consumed in order, so the material id has to be read before the
    // grams.
    const int id = IdDoMaterial(a.Posicional(QStringLiteral("o id do material")));
    TEntradaFilamento e;
    e.MaterialId = id;
    e.Gramas =
        GramasDoArgumento(QStringLiteral("GRAMAS"), a.Posicional(QStringLiteral("os gramas de filamento")));
    // Price and spool weight fall back to 0 when they are not given, and a missing date travels as
    // an invalid QDate.
    e.Preco = a.Numero(QStringLiteral("--preco"), 0);
    e.TaraG = a.Numero(QStringLiteral("--tara"), 0);
    e.Fornecedor = a.Opcao(QStringLiteral("--fornecedor")).value_or(QString());
    e.CorLote = a.Opcao(QStringLiteral("--lote")).value_or(QString());
    e.CompradaEm = a.Data(QStringLiteral("--data")).value_or(QDate());
    a.Terminar();
    // These rules need only the request itself, so they run before the database is opened. The
    // table gives the argument names for the messages, GRAMAS being positional and the others
    // options.
    Exigir(ValidarEntrada(e), {{QStringLiteral("gramas"), QStringLiteral("GRAMAS")},
                               {QStringLiteral("preco"), QStringLiteral("--preco")},
                               {QStringLiteral("tara"), QStringLiteral("--tara")}});
    TBanco& banco = ctx.Banco();
    // Checked before recording, so an unknown id ends as a usage error and no spool is registered
    // for it.
    Material(banco, id);
    const TResultadoEntrada r = RegistrarEntrada(banco, e);
    ctx.Out << QStringLiteral("bobina: ") << r.BobinaId << Qt::endl
            << QStringLiteral("estoque_g: ") << Numero(r.Estoque) << Qt::endl
            << QStringLiteral("preco_kg: ") << Numero(r.PrecoKg) << Qt::endl;
    return 0;
}

int Pesar(TContextoCli& ctx) {
    TArgs& a = ctx.Args;
    const int id = IdDoMaterial(a.Posicional(QStringLiteral("o id do material")));
    TPesagem p;
    p.MaterialId = id;
    p.NaBalancaG = GramasDoArgumento(QStringLiteral("GRAMAS_NA_BALANCA"),
                                     a.Posicional(QStringLiteral("o peso na balança, em gramas")));
    // 0 stands for no spool chosen, which leaves the choice to the core.
    p.BobinaId = a.Inteiro(QStringLiteral("--bobina")).value_or(0);
    p.TaraG = a.Numero(QStringLiteral("--tara"), 0);
    a.Terminar();
    TBanco& banco = ctx.Banco();
    Material(banco, id);
    // Declared outside the try because the validation below needs it.
    TResultadoPesagem previsto;
    try {
        // Only the forecast is inside the try: an error here concerns the chosen spool and is
        // reported under --bobina, while an error from the later recording keeps its own form.
        previsto = PreverPesagem(banco, p);
    } catch (const EFilavanto& e) {
        throw EUsoInvalido(QStringLiteral("--bobina: ") + e.Mensagem());
    }
    // Unlike in Entrada, the rules also need the forecast, which comes from the database, so they
    // cannot run before it is opened.
    Exigir(ValidarPesagem(p, previsto), {{QStringLiteral("balanca"), QStringLiteral("GRAMAS_NA_BALANCA")},
                                         {QStringLiteral("tara"), QStringLiteral("--tara")}});
    // The actual weighing. The lines below print its result and not the forecast, and the stock is
    // read after it, so it already reflects the weighing.
    const TResultadoPesagem r = PesarBobina(banco, p);
    ctx.Out << QStringLiteral("bobina: ") << r.BobinaId << Qt::endl
            << QStringLiteral("carretel_g: ") << Numero(r.TaraG) << Qt::endl
            << QStringLiteral("liquido_g: ") << Numero(r.LiquidoG) << Qt::endl
            << QStringLiteral("esperado_g: ") << Numero(r.EsperadoG) << Qt::endl
            << QStringLiteral("diferenca_g: ") << Numero(r.DiferencaG) << Qt::endl
            << QStringLiteral("estoque_g: ") << Numero(EstoqueDoMaterial(banco, id)) << Qt::endl
            << QStringLiteral("acabada: ") << (r.Acabou ? QStringLiteral("sim") : QStringLiteral("não"))
            << Qt::endl;
    return 0;
}

int Extrato(TContextoCli& ctx) {
    TArgs& a = ctx.Args;
    const int id = IdDoMaterial(a.Posicional(QStringLiteral("o id do material")));
    const bool json = a.Chave(QStringLiteral("--json"));
    // A missing --limite becomes 0, which is passed on as no limit; negative values are refused
    // before the database is opened.
    const int limite = a.Inteiro(QStringLiteral("--limite")).value_or(0);
    if (limite < 0) throw EUsoInvalido(QStringLiteral("--limite: use um número a partir de 1."));
    a.Terminar();
    TBanco& banco = ctx.Banco();
    Material(banco, id);
    const std::vector<TMovimento> linhas = ExtratoDoMaterial(banco, id, limite);
    // Ids that are 0 or less mean that the movement has no such link, and go out as null instead
    // of a false id.
    const auto id0 = [](int v) { return v > 0 ? QJsonValue(v) : QJsonValue(); };
    if (json) {
        // An empty ledger gives [] here and no lines at all in the text form, which has no heading
        // either.
        QJsonArray l;
        for (const TMovimento& m : linhas)
            l.append(
                QJsonObject{{QStringLiteral("id"), m.Id},
                            {QStringLiteral("data"), m.Data.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                            {QStringLiteral("tipo"), m.Tipo},
                            {QStringLiteral("gramas"), Gramas(m.Gramas)},
                            {QStringLiteral("saldo_g"), Gramas(m.Saldo)},
                            {QStringLiteral("documento_id"), id0(m.DocumentoId)},
                            {QStringLiteral("item_id"), id0(m.ItemId)},
                            {QStringLiteral("bobina_id"), id0(m.BobinaId)},
                            {QStringLiteral("observacao"), m.Observacao}});
        ctx.Out << QString::fromUtf8(QJsonDocument(l).toJson(QJsonDocument::Compact)) << Qt::endl;
        return 0;
    }
    // Uma linha por movimento, separada por tabulação: data, tipo, gramas, saldo e a origem.
    for (const TMovimento& m : linhas)
        ctx.Out << m.Data.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << QLatin1Char('\t') << m.Tipo
                << QLatin1Char('\t') << Numero(m.Gramas) << QLatin1Char('\t') << Numero(m.Saldo)
                << QLatin1Char('\t') << m.Observacao << Qt::endl;
    return 0;
}

int ComandoEstoque(TContextoCli& ctx) {
    // The subcommand is taken before anything else, so that the next positional argument read by
    // the chosen function is the material id.
    const std::optional<QString> sub = ctx.Args.PosicionalOpcional();
    if (!sub) return Situacao(ctx);
    if (*sub == QLatin1String("entrada")) return Entrada(ctx);
    if (*sub == QLatin1String("pesar")) return Pesar(ctx);
    if (*sub == QLatin1String("extrato")) return Extrato(ctx);
    // Thrown before any function has opened the database.
    throw EUsoInvalido(QStringLiteral("Subcomando desconhecido: %1").arg(*sub));
}

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] estoque [--json]
     filavanto-cli [--banco ARQUIVO] estoque entrada MATERIAL_ID GRAMAS [--preco V] [--tara G]
                   [--fornecedor TEXTO] [--lote TEXTO] [--data AAAA-MM-DD]
     filavanto-cli [--banco ARQUIVO] estoque pesar MATERIAL_ID GRAMAS_NA_BALANCA [--bobina ID] [--tara G]
     filavanto-cli [--banco ARQUIVO] estoque extrato MATERIAL_ID [--limite N] [--json]

O estoque de filamento. Cada grama que entra ou sai é uma linha do livro do material; o estoque é a
soma dele e pode ficar negativo. Números em pt-BR ("1,5") ou com ponto ("1.5").

(sem subcomando)  cada material: estoque, o que os pedidos que aguardam a produção reservam, o
                  mínimo, o uso dos últimos 30 dias e quantos dias o estoque dura nesse ritmo
                  ("acabando" abaixo do mínimo ou negativo). --json: [{"id", "material", "ativo",
                  "estoque_g", "reservado_g", "minimo_g", "uso_30_dias_g", "dias_de_cobertura"
                  (null sem uso), "acabando"}]
entrada           uma bobina nova: GRAMAS de filamento (sem o carretel). --preco, o que se pagou por
                  ela, muda o preço do kg do material (pela última compra ou pela média do estoque,
                  como a configuração diz); --tara, o carretel vazio, para a pesagem. Mostra
                  "bobina: ID", "estoque_g: G" e "preco_kg: V"
pesar             o peso da bobina na balança: o carretel sai da conta e a diferença para o que o
                  programa esperava vira uma correção. Sem --bobina, a bobina em uso (a mais antiga
                  com filamento); sem bobina cadastrada, o estoque inteiro, com o carretel de --tara.
                  Mostra "bobina", "carretel_g", "liquido_g", "esperado_g", "diferenca_g",
                  "estoque_g" e "acabada" (sim quando a bobina ficou vazia)
extrato           as linhas do livro do material, da mais antiga à mais nova: data, tipo, gramas,
                  saldo e origem, separados por tabulação; --limite N, só as N últimas. --json:
                  [{"id", "data", "tipo", "gramas", "saldo_g", "documento_id", "item_id",
                  "bobina_id", "observacao"}]

Tipos de movimento: abertura (o estoque de antes do livro), compra, producao, estorno, pesagem,
falha e ajuste.

Gramas zero ou negativos, preço ou carretel negativos, peso na balança abaixo do carretel e um
material que não existe saem com 2, com o argumento que falhou.
)";

// The title shows the subcommands in brackets because the command also works without one.
const TRegistroComando
    registro("estoque", "estoque [entrada|pesar|extrato]: o filamento de cada material e o livro dele",
             kAjuda, ComandoEstoque);

} // namespace
