/*
 * Turns one month of gross revenue into a printable HTML page or a CSV file. The two entry points,
 * AbrirRelatorioMeiHtml and GravarCsvRelatorioMei, load the month from the database, build the
 * bytes, write them to the documents folder and return the path. MontarRelatorioMeiHtml touches
 * neither database nor disk, so the figures and names it prints come from its two arguments. Both
 * formats share the naming function and the writer.
 */
#include "output/relatorio_mei.h"

#include "core/empresa.h"
#include "core/formatacao.h"
#include "output/documento_html.h"
#include "platform/pastas.h"
#include "platform/sistema.h"

#include <QDir>

namespace {

// Uma regra por linha; o clang-format partiria as regras no meio.
// clang-format off
const char* const kCss =
    "<style>"
    "*{box-sizing:border-box;margin:0;padding:0}"
    "body{font-family:\"Segoe UI\",Inter,Arial,sans-serif;color:#101828;background:#eef0f4;font-size:12.5px;line-height:1.4}"
    ".page{width:210mm;min-height:297mm;margin:24px auto;background:#fff;padding:18mm 16mm 14mm;box-shadow:0 8px 30px rgba(16,24,40,.12)}"
    "h1{font-size:17px;text-align:center;letter-spacing:.4px;margin-bottom:14px}"
    "table{width:100%;border-collapse:collapse}"
    "td{border:1px solid #101828;padding:6px 8px;vertical-align:middle}"
    ".id td{font-size:12.5px}.id b{font-weight:600}"
    ".sec td{background:#e4e7ec;font-weight:700;font-size:11.5px;letter-spacing:.2px}"
    ".v{width:34mm;text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}"
    ".tot td{font-weight:700}"
    ".geral td{font-weight:700;background:#f2f4f7}"
    ".ass td{height:26mm;vertical-align:top;font-size:11px;font-weight:600}"
    ".anexos{margin-top:10px;font-size:11px}.anexos p{margin-top:3px}"
    ".nota{margin-top:14px;font-size:10.5px;color:#667085}"
    "@page{size:A4;margin:0}"
    "@media print{body{background:#fff}.page{margin:0;box-shadow:none;width:auto;min-height:auto}}"
    "</style>";
// clang-format on

const char* const kSecoes[] = {"RECEITA BRUTA MENSAL – REVENDA DE MERCADORIAS (COMÉRCIO)",
                               "RECEITA BRUTA MENSAL – VENDA DE PRODUTOS INDUSTRIALIZADOS (INDÚSTRIA)",
                               "RECEITA BRUTA MENSAL – PRESTAÇÃO DE SERVIÇOS"};

// Months count from 1 here and the array from 0, so 4 reads index 3, abril. A month outside 1 to
// 12 gives an empty string instead of reading past the array.
QString NomeDoMes(int mes) {
    static const char* const nomes[] = {"janeiro",  "fevereiro", "março",    "abril",
                                        "maio",     "junho",     "julho",    "agosto",
                                        "setembro", "outubro",   "novembro", "dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

void Gravar(const QString& caminho, const QByteArray& conteudo) {
    GravarDocumentoHtml(caminho, conteudo);
}

} // namespace

QByteArray MontarRelatorioMeiHtml(const TRelatorioMensal& r, const QString& cidade) {
    // The three-string arg() fills %1 to %3 in one pass and the integer call then takes the
    // remaining %4. April 2026 ends in "(abril de 2026)".
    const QString periodo = QStringLiteral("%1 a %2 (%3 de %4)")
                                .arg(FormatarData(r.Inicio()), FormatarData(r.Fim()), NomeDoMes(r.Mes))
                                .arg(r.Ano);
    QString h;
    h.reserve(12 * 1024);
    h += QStringLiteral("<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>");
    h += EscaparHtml(QStringLiteral("Relatório mensal das receitas brutas — %1/%2")
                         .arg(r.Mes, 2, 10, QLatin1Char('0'))
                         .arg(r.Ano));
    h += QStringLiteral("</title>") + QString::fromUtf8(kCss) +
         QStringLiteral("</head><body><div class=\"page\">");
    h += QStringLiteral("<h1>RELATÓRIO MENSAL DAS RECEITAS BRUTAS</h1><table>");
    h += QStringLiteral("<tr class=\"id\"><td colspan=\"2\"><b>CNPJ:</b> %1</td></tr>")
             .arg(EscaparHtml(r.Cnpj));
    h += QStringLiteral("<tr class=\"id\"><td colspan=\"2\"><b>Empreendedor individual:</b> %1</td></tr>")
             .arg(EscaparHtml(r.Nome));
    h += QStringLiteral("<tr class=\"id\"><td colspan=\"2\"><b>Período de apuração:</b> %1</td></tr>")
             .arg(EscaparHtml(periodo));
    for (int linha = 1; linha <= 10; ++linha) {
        if (linha <= 9 && (linha - 1) % 3 == 0)
            h += QStringLiteral("<tr class=\"sec\"><td colspan=\"2\">%1</td></tr>")
                     .arg(QString::fromUtf8(kSecoes[(linha - 1) / 3]));
        const QString classe = linha == 10      ? QStringLiteral(" class=\"geral\"")
                               : linha % 3 == 0 ? QStringLiteral(" class=\"tot\"")
                                                : QString();
        // All four values go in through one arg() call, so a percent sign followed by a digit in a
        // description is kept as text and not taken for a placeholder.
        h += QStringLiteral("<tr%1><td>%2 – %3</td><td class=\"v\">%4</td></tr>")
                 .arg(classe, NumeroRomano(linha), EscaparHtml(DescricaoLinhaMei(linha)),
                      FormatarMoeda(r.Receitas.Linha(linha)));
    }
    // An empty city leaves the whole field blank, without a stray comma or date line. The % in
    // width:50% survives arg() because no digit follows it.
    h +=
        QStringLiteral(
            "</table><table style=\"margin-top:-1px\"><tr class=\"ass\"><td style=\"width:50%\">LOCAL E "
            "DATA:<br><br><span style=\"font-weight:400\">%1</span></td><td>ASSINATURA DO "
            "EMPRESÁRIO:</td></tr></table>")
            .arg(EscaparHtml(cidade.isEmpty() ? QString() : cidade + QStringLiteral(", ____/____/________")));
    h += QStringLiteral("<div class=\"anexos\"><b>ENCONTRAM-SE ANEXADOS A ESTE RELATÓRIO:</b>"
                        "<p>– Os documentos fiscais comprobatórios das entradas de mercadorias e serviços "
                        "tomados referentes ao período;</p><p>– As notas fiscais relativas às operações ou "
                        "prestações realizadas eventualmente emitidas.</p></div>");
    // The label is lower-cased because it lands in the middle of a sentence.
    h += QStringLiteral("<p class=\"nota\">Base da contagem: %1. Cada valor é repartido entre os itens do "
                        "documento pelos totais deles; o pedido marcado com nota fiscal entra nas linhas "
                        "com documento fiscal emitido.</p>")
             .arg(EscaparHtml(RotuloBaseMei(r.Base).toLower()));
    h += QStringLiteral("</div></body></html>");
    return QByteArray("\xEF\xBB\xBF") + h.toUtf8();
}

// Zero-padding the month keeps the files in calendar order when sorted by name. The same year,
// month and extension give the same name, so a second run targets the same path.
QString NomeArquivoRelatorioMei(int ano, int mes, const QString& extensao) {
    return QStringLiteral("MEI %1-%2 - Receitas brutas.%3")
        .arg(ano)
        .arg(mes, 2, 10, QLatin1Char('0'))
        .arg(extensao);
}

QString AbrirRelatorioMeiHtml(TBanco& banco, int ano, int mes, bool abrir) {
    QString caminho;
    {
        // The inner block destroys the cursor object before the browser is called; caminho is
        // declared outside it because the path is still needed afterwards.
        TCursorOcupado cursor;
        const TRelatorioMensal r = RelatorioMensal(banco, ano, mes);
        caminho = QDir(PastaDocumentos()).filePath(NomeArquivoRelatorioMei(ano, mes, QStringLiteral("html")));
        Gravar(caminho, MontarRelatorioMeiHtml(r, CidadeEmpresa(banco)));
    }
    if (abrir) AbrirNoSistema(caminho);
    return caminho;
}

QString GravarCsvRelatorioMei(TBanco& banco, int ano, int mes) {
    const QString caminho =
        QDir(PastaDocumentos()).filePath(NomeArquivoRelatorioMei(ano, mes, QStringLiteral("csv")));
    // Com o BOM, a planilha abre os acentos certos.
    Gravar(caminho,
           QByteArray("\xEF\xBB\xBF") + CsvRelatorioMensal(RelatorioMensal(banco, ano, mes)).toUtf8());
    return caminho;
}
