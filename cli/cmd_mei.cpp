/*
 * Shows the gross revenue of the MEI, either as the ten lines of the monthly report or as the
 * year's totals set against the revenue limit. ComandoMei reads the subcommand and the period,
 * then calls Mes or Ano, and each checks the period for itself because the formats differ. The
 * figures come ready from RelatorioMensal and ResumoAnoMei; here they are only laid out as text or
 * JSON. For the month, HTML and CSV go to files instead, and just the result of writing them is
 * printed.
 */
#include "cli/comandos.h"
#include "core/formatacao.h"
#include "core/mei.h"
#include "output/relatorio_mei.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// These words are part of the JSON and are listed in kAjuda, so they stay unaccented and fixed.
// The empty string after the switch is reached only by a value outside the four enumerators.
QString NomeFaixa(TFaixaLimite f) {
    switch (f) {
    case TFaixaLimite::flFolga:
        return QStringLiteral("folga");
    case TFaixaLimite::flAtencao:
        return QStringLiteral("atencao");
    case TFaixaLimite::flExcedido:
        return QStringLiteral("excedido");
    case TFaixaLimite::flAlemDaTolerancia:
        return QStringLiteral("alem_da_tolerancia");
    }
    return QString();
}

// Takes a QJsonObject so that callers can pass the braced list of keys directly. Compact form
// keeps the whole object on one line, and Qt::endl flushes it.
void Imprimir(TContextoCli& ctx, const QJsonObject& o) {
    ctx.Out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << Qt::endl;
}

int Mes(TContextoCli& ctx, const QString& periodo, bool json, bool html, bool csv) {
    // Completing the text to the first of the month lets QDate do the checking: "2024-05" becomes
    // 2024-05-01, while "2024-13" gives an invalid date.
    const QDate inicio = QDate::fromString(periodo + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!inicio.isValid()) throw EUsoInvalido(QStringLiteral("Mês inválido: %1 (use AAAA-MM)").arg(periodo));
    // Handled before the report is computed, and ahead of --json: with either option no JSON comes
    // out. With both, the HTML and the CSV are each written and each gets its own output line.
    if (html || csv) {
        if (html)
            ctx.Out << AbrirRelatorioMeiHtml(ctx.Banco(), inicio.year(), inicio.month(), false) << Qt::endl;
        if (csv) ctx.Out << GravarCsvRelatorioMei(ctx.Banco(), inicio.year(), inicio.month()) << Qt::endl;
        return 0;
    }
    const TRelatorioMensal r = RelatorioMensal(ctx.Banco(), inicio.year(), inicio.month());
    if (json) {
        QJsonArray linhas;
        // Lines count from 1, not 0, up to 10 inclusive, and NumeroRomano turns 4 into "IV". The
        // subtotals III, VI and IX and the total X are also asked of Linha, not added up here.
        for (int l = 1; l <= 10; ++l)
            linhas.append(QJsonObject{{QStringLiteral("linha"), NumeroRomano(l)},
                                      {QStringLiteral("descricao"), DescricaoLinhaMei(l)},
                                      {QStringLiteral("valor"), r.Receitas.Linha(l)}});
        Imprimir(ctx, {{QStringLiteral("cnpj"), r.Cnpj},
                       {QStringLiteral("empresa"), r.Nome},
                       {QStringLiteral("inicio"), DataISO(r.Inicio())},
                       {QStringLiteral("fim"), DataISO(r.Fim())},
                       {QStringLiteral("base"), r.Base},
                       {QStringLiteral("documentos"), r.Documentos},
                       {QStringLiteral("linhas"), linhas}});
        return 0;
    }
    ctx.Out << QStringLiteral("RELATÓRIO MENSAL DAS RECEITAS BRUTAS") << Qt::endl;
    ctx.Out << QStringLiteral("CNPJ: ") << r.Cnpj << Qt::endl;
    ctx.Out << QStringLiteral("Empreendedor individual: ") << r.Nome << Qt::endl;
    ctx.Out
        << QStringLiteral("Período de apuração: %1 a %2").arg(FormatarData(r.Inicio()), FormatarData(r.Fim()))
        << Qt::endl;
    // The count needs an arg call of its own: in arg(text, number) Qt would take the number as the
    // field width and leave %2 unfilled.
    ctx.Out << QStringLiteral("Base: %1 (%2 documento(s))").arg(RotuloBaseMei(r.Base)).arg(r.Documentos)
            << Qt::endl;
    for (int l = 1; l <= 10; ++l)
        ctx.Out << NumeroRomano(l).rightJustified(5) << QStringLiteral("  ")
                << FormatarMoeda(r.Receitas.Linha(l)).rightJustified(16) << QStringLiteral("  ")
                << DescricaoLinhaMei(l) << Qt::endl;
    return 0;
}

int Ano(TContextoCli& ctx, const QString& texto, bool json) {
    bool ok = false;
    const int ano = texto.toInt(&ok);
    // The length test refuses forms that toInt accepts, such as "02024" or "+2024". "-123" has
    // four characters and does convert, but falls to the 1900 minimum.
    if (!ok || texto.size() != 4 || ano < 1900)
        throw EUsoInvalido(QStringLiteral("Ano inválido: %1 (use AAAA)").arg(texto));
    const TAnoMei a = ResumoAnoMei(ctx.Banco(), ano);
    // Worked out before the formats part, so JSON and text carry the same sentence.
    const QString explicacao = ExplicarFaixa(a.Faixa(), a.Receitas.Total(), a.Limite, a.AnoDeAbertura);
    if (json) {
        QJsonArray meses;
        // The values go out in the order of PorMes, with no month beside them; a reader of the
        // JSON depends on that position.
        for (double v : a.PorMes)
            meses.append(v);
        // "limite" is the limit that applies to this year, while "limite_anual" and
        // "limite_mensal" come from the rule behind it. In the opening year they differ: with 5
        // months at 6000 a month, the limit is 30000. The percentage is rounded to one decimal:
        // 81.26 becomes 812.6, then 813, then 81.3.
        Imprimir(ctx, {{QStringLiteral("ano"), ano},
                       {QStringLiteral("base"), a.Base},
                       {QStringLiteral("comercio_industria"), a.Receitas.ComercioIndustria()},
                       {QStringLiteral("servicos"), a.Receitas.Servicos()},
                       {QStringLiteral("total"), a.Receitas.Total()},
                       {QStringLiteral("por_mes"), meses},
                       {QStringLiteral("limite"), a.Limite},
                       {QStringLiteral("meses_do_limite"), a.Meses},
                       {QStringLiteral("ano_de_abertura"), a.AnoDeAbertura},
                       {QStringLiteral("vigencia_do_limite"), DataISO(a.Regra.Vigencia)},
                       {QStringLiteral("limite_anual"), a.Regra.Anual},
                       {QStringLiteral("limite_mensal"), a.Regra.Mensal},
                       {QStringLiteral("percentual"), std::round(a.Percentual() * 10) / 10},
                       {QStringLiteral("faixa"), NomeFaixa(a.Faixa())},
                       {QStringLiteral("explicacao"), explicacao}});
        return 0;
    }
    ctx.Out << QStringLiteral("DASN-SIMEI %1 (%2)").arg(ano).arg(RotuloBaseMei(a.Base)) << Qt::endl;
    ctx.Out << QStringLiteral("Receita bruta de comércio e indústria: %1")
                   .arg(FormatarMoeda(a.Receitas.ComercioIndustria()))
            << Qt::endl;
    ctx.Out << QStringLiteral("Receita bruta de prestação de serviços: %1")
                   .arg(FormatarMoeda(a.Receitas.Servicos()))
            << Qt::endl;
    ctx.Out << QStringLiteral("Receita bruta total: %1").arg(FormatarMoeda(a.Receitas.Total())) << Qt::endl;
    // The strings go in through one arg call, which replaces them in a single pass, so a percent
    // sign inside a value isn't taken for a marker. The opening-year fragment brings its own
    // leading space and is empty in other years, leaving no gap before the semicolon.
    ctx.Out << QStringLiteral("Limite: %1%2; usado %3")
                   .arg(FormatarMoeda(a.Limite),
                        a.AnoDeAbertura ? QStringLiteral(" (ano da abertura: %1 meses × %2)")
                                              .arg(a.Meses)
                                              .arg(FormatarMoeda(a.Regra.Mensal))
                                        : QString(),
                        FormatarPercentual(a.Percentual()))
            << Qt::endl;
    ctx.Out << explicacao << Qt::endl;
    return 0;
}

int ComandoMei(TContextoCli& ctx) {
    const QString sub = ctx.Args.Posicional(QStringLiteral("o subcomando (mes ou ano)"));
    // Read before the subcommand is examined, hence a description that covers both formats.
    const QString periodo = ctx.Args.Posicional(QStringLiteral("o período (AAAA-MM ou AAAA)"));
    const bool json = ctx.Args.Chave(QStringLiteral("--json"));
    const bool html = ctx.Args.Chave(QStringLiteral("--html"));
    const bool csv = ctx.Args.Chave(QStringLiteral("--csv"));
    ctx.Args.Terminar();
    if (sub == QLatin1String("mes")) return Mes(ctx, periodo, json, html, csv);
    // Stands after the mes branch, so it catches "ano" with --html or --csv instead of silently
    // ignoring the option. An unknown subcommand with one of them gets this message too.
    if (html || csv) throw EUsoInvalido(QStringLiteral("--html e --csv são do relatório do mês."));
    if (sub == QLatin1String("ano")) return Ano(ctx, periodo, json);
    throw EUsoInvalido(QStringLiteral("Subcomando desconhecido: %1").arg(sub));
}

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] mei mes AAAA-MM [--json | --html | --csv]
     filavanto-cli [--banco ARQUIVO] mei ano AAAA [--json]

mes  o relatório mensal das receitas brutas do MEI, linhas I a X do formulário: revenda (I sem
     nota, II com nota, III = I + II), produtos fabricados (IV, V, VI = IV + V), serviços (VII,
     VIII, IX = VII + VIII) e X = III + VI + IX. Cada valor recebido (ou, com a base de emissão,
     o total de cada pedido emitido) é repartido entre os itens do documento pelos totais deles.
ano  os números da DASN-SIMEI do ano (comércio e indústria, serviços, total), o limite do ano
     (proporcional no ano da abertura do CNPJ), o quanto dele foi usado e o que isso quer dizer

opções:
  --html  grava a página do relatório (o formulário, para imprimir ou salvar em PDF pelo navegador)
          na pasta dos documentos e mostra o caminho
  --csv   grava o CSV do mês para o contador (cnpj;empresa;periodo;linha;descricao;valor) na pasta
          dos documentos e mostra o caminho
  --json  em JSON, numa linha. mes: {"cnpj", "empresa", "inicio", "fim", "base", "documentos",
          "linhas": [{"linha", "descricao", "valor"}]}; ano: {"ano", "base",
          "comercio_industria", "servicos", "total", "por_mes", "limite", "meses_do_limite",
          "ano_de_abertura", "vigencia_do_limite", "limite_anual", "limite_mensal", "percentual",
          "faixa" (folga, atencao, excedido ou alem_da_tolerancia), "explicacao"}
)";

// Runs at static initialization. kAjuda is a constant already set by then, so its address can be
// handed over here.
const TRegistroComando registro("mei",
                                "mei mes AAAA-MM | mei ano AAAA: relatório mensal e números da DASN-SIMEI",
                                kAjuda, ComandoMei);

} // namespace
