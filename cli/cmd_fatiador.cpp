// filavanto-cli fatiador ARQUIVO [--json] [--placa N]: o que foi lido do arquivo do fatiador.
#include "cli/comandos.h"
#include "core/formatacao.h"
#include "fatiador/leitor_fatiador.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Gives copies of the plates to show: the full list without --placa, or a list of one. A number
// the file lacks ends as a usage error (2), unlike a failed read, which main reports as 1.
std::vector<TPlacaFatiada> PlacasPedidas(const TLeituraFatiador& l, std::optional<int> placa) {
    if (!placa) return l.Placas;
    const TPlacaFatiada* p = ProcurarPlaca(l, *placa);
    if (!p) throw EUsoInvalido(QStringLiteral("O arquivo não tem a placa %1.").arg(*placa));
    return {*p};
}

// Numbers go out raw, without the two-decimal formatting of MostrarTexto. "gramas" is written even
// when SemPeso is set, so a script has to read it together with "semPeso" and "pesoEstimado".
QJsonObject PlacaJson(const TPlacaFatiada& p) {
    QJsonArray filamentos;
    for (const TFilamentoFatiado& f : p.Filamentos)
        filamentos.append(QJsonObject{{QStringLiteral("gramas"), f.Gramas},
                                      {QStringLiteral("metros"), f.Metros},
                                      {QStringLiteral("tipo"), f.Tipo},
                                      {QStringLiteral("cor"), f.Cor}});
    return {{QStringLiteral("placa"), p.Numero},
            {QStringLiteral("gramas"), p.Gramas},
            {QStringLiteral("horas"), p.Horas},
            {QStringLiteral("metros"), p.Metros},
            {QStringLiteral("pesoEstimado"), p.PesoEstimado},
            {QStringLiteral("semPeso"), p.SemPeso},
            {QStringLiteral("filamentos"), filamentos}};
}

void MostrarTexto(QTextStream& s, const TLeituraFatiador& l, const std::vector<TPlacaFatiada>& placas) {
    // Trimming removes the joining space when the name or the version is missing; when both are, a
    // dash is shown.
    const QString fatiador = QString(l.Fatiador + QLatin1Char(' ') + l.Versao).trimmed();
    s << QStringLiteral("fatiador: ") << SeTexto(fatiador.isEmpty(), QStringLiteral("—"), fatiador)
      << Qt::endl;
    s << QStringLiteral("formato: ") << NomeFormato(l.Formato) << Qt::endl;
    // Counts the plates selected, not those in the file: with --placa 2 it shows 1.
    s << QStringLiteral("placas: ") << placas.size() << Qt::endl;
    for (const TPlacaFatiada& p : placas) {
        // SemPeso is tested first, so Gramas is not shown for such a plate, and the estimate mark
        // appears only beside a real figure.
        const QString peso = p.SemPeso
                                 ? QStringLiteral("sem peso")
                                 : FormatarNumero(p.Gramas, 2) + QStringLiteral(" g") +
                                       SeTexto(p.PesoEstimado, QStringLiteral(" (estimado)"), QString());
        s << QStringLiteral("placa %1: %2; %3 h; %4 m")
                 .arg(p.Numero)
                 .arg(peso, FormatarNumero(p.Horas, 2), FormatarNumero(p.Metros, 2))
          << Qt::endl;
        // Filament numbers restart at 1 for each plate.
        int i = 0;
        for (const TFilamentoFatiado& f : p.Filamentos) {
            // Tipo and Cor are text from the file. Passing the four texts in one arg call replaces
            // their markers in a single step, so a "%4" inside a name is not mistaken for a
            // marker.
            s << QStringLiteral("  filamento %1: %2 g; %3 m; %4; %5")
                     .arg(++i)
                     .arg(FormatarNumero(f.Gramas, 2), FormatarNumero(f.Metros, 2),
                          SeTexto(f.Tipo.isEmpty(), QStringLiteral("—"), f.Tipo),
                          SeTexto(f.Cor.isEmpty(), QStringLiteral("—"), f.Cor))
              << Qt::endl;
        }
    }
}

int ComandoFatiador(TContextoCli& ctx) {
    TArgs& a = ctx.Args;
    const bool json = a.Chave(QStringLiteral("--json"));
    // --placa has to be taken before the positional. In "--placa 2 peca.gcode" Posicional would
    // otherwise return "2" as the file, since it skips only arguments starting with "--".
    const std::optional<int> placa = a.Inteiro(QStringLiteral("--placa"));
    const QString arquivo = a.Posicional(QStringLiteral("o arquivo do fatiador"));
    a.Terminar();

    const TLeituraFatiador l = LerArquivoFatiador(arquivo);
    const std::vector<TPlacaFatiada> placas = PlacasPedidas(l, placa);
    if (json) {
        QJsonArray lista;
        for (const TPlacaFatiada& p : placas)
            lista.append(PlacaJson(p));
        // QJsonObject keeps its keys sorted, so the output order is alphabetical and not the order
        // written here. Compact format keeps it on one line.
        const QJsonObject o{{QStringLiteral("fatiador"), l.Fatiador},
                            {QStringLiteral("versao"), l.Versao},
                            {QStringLiteral("formato"), NomeFormato(l.Formato)},
                            {QStringLiteral("placas"), lista}};
        ctx.Out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << Qt::endl;
        return 0;
    }
    MostrarTexto(ctx.Out, l, placas);
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli fatiador ARQUIVO [--json] [--placa N]

Lê peso, tempo, comprimento e filamentos de cada placa do arquivo fatiado: G-code em texto, G-code
binário (.bgcode) ou 3MF fatiado. Não abre o banco. Placa de arquivo que só traz o tempo sai "sem
peso". Um arquivo sem o tempo sai com 1; uma placa que não existe, com 2.

opções:
  --json     a leitura em JSON, numa linha
  --placa N  só a placa N
)";

const TRegistroComando registro("fatiador", "peso, tempo e filamento lidos do arquivo do fatiador (--json)",
                                kAjuda, ComandoFatiador);

} // namespace
