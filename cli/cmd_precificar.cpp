/*
 * Prices one printed part from the command line, as a table or as one line of JSON.
 * ComandoPrecificar drives it: LerOpcoes turns the arguments into a TPedidoPreco, MontarParams
 * layers defaults, catalogue, slicer file and explicit numbers into one TParamsCusto, and
 * PrecoPeloCanal prices through a sales channel when one was asked for. Parsing comes first, so a
 * mistyped option fails before the database is opened, and the database is opened only when a step
 * calls ctx.Banco(). The static object at the end makes the command known to the program.
 */
#include "cli/comandos.h"
#include "core/canais.h"
#include "core/catalogo.h"
#include "core/custo.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "fatiador/leitor_fatiador.h"
#include "platform/relogio.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {

// Ties an option to the TParamsCusto member it fills, through a pointer to member, so one loop can
// read and store them without a branch per option.
struct TCampo {
    const char* Opcao;
    double TParamsCusto::*Campo;
};

// A new row is enough for LerOpcoes to accept an option and for MontarParams to apply it, as long
// as the member is a double. The help text in kAjuda is kept by hand and needs its own line.
const TCampo kCampos[] = {
    {"--quantidade", &TParamsCusto::Quantidade},
    {"--peso", &TParamsCusto::PesoG},
    {"--tempo", &TParamsCusto::TempoH},
    {"--preco-kg", &TParamsCusto::PrecoKg},
    {"--potencia", &TParamsCusto::PotenciaW},
    {"--kwh", &TParamsCusto::CustoKwh},
    {"--valor-impressora", &TParamsCusto::ValorImpressora},
    {"--vida-util", &TParamsCusto::VidaUtilH},
    {"--manutencao", &TParamsCusto::ManutencaoH},
    {"--mao-obra", &TParamsCusto::MaoObraMin},
    {"--hora-mao-obra", &TParamsCusto::ValorHoraMaoObra},
    {"--extras", &TParamsCusto::Extras},
    {"--falha", &TParamsCusto::TaxaFalhaPct},
    {"--margem", &TParamsCusto::MargemPct},
    {"--impostos", &TParamsCusto::ImpostosPct},
};

// Número JSON com todos os 17 algarismos significativos do double.
QString NumeroJson(double v) {
    // The longest "%.17g" text has a sign, 17 digits, a point and an exponent such as e-308: 24
    // characters plus the terminator, so 32 is enough. 0.1 comes out as 0.10000000000000001, which
    // reads back as the same double.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return QString::fromLatin1(buf);
}

// --arquivo ARQUIVO [--placa N]: peso e tempo lidos do fatiador (sem --placa, todas somadas).
std::optional<TPlacaFatiada> PlacaDoArquivo(TArgs& a) {
    // Taken before looking at --arquivo, so that a --placa given alone gets its own message
    // instead of being reported by Terminar as unrecognised.
    const std::optional<int> placa = a.Inteiro(QStringLiteral("--placa"));
    const std::optional<QString> arquivo = a.Opcao(QStringLiteral("--arquivo"));
    if (!arquivo) {
        if (placa) throw EUsoInvalido(QStringLiteral("A opção --placa só vale com --arquivo."));
        return std::nullopt;
    }
    // The slicer file is read here, while the options are still being parsed, so a failure to read
    // it comes before any use of the database.
    const TLeituraFatiador l = LerArquivoFatiador(*arquivo);
    if (!placa) return SomarPlacas(l.Placas);
    const TPlacaFatiada* p = ProcurarPlaca(l, *placa);
    if (!p) throw EUsoInvalido(QStringLiteral("O arquivo não tem a placa %1.").arg(*placa));
    // Returned as a copy, because l is local and ends with this function.
    return *p;
}

// O que a linha de comando pediu, lido e validado antes de tocar no banco.
struct TPedidoPreco {
    // Besides choosing the starting parameters, this decides whether the shop's minimum price
    // applies in PrecoPeloCanal.
    bool Padroes = false;
    bool Json = false;
    // Three states: empty leaves the rounding that the starting parameters carry, while true or
    // false replaces it.
    std::optional<bool> Arredondar;
    std::optional<int> Material;
    std::optional<int> Impressora;
    std::optional<TPlacaFatiada> DoArquivo; // --arquivo: peso e tempo do fatiador
    std::optional<QString> Canal;           // --canal: o preço pelo canal de venda
    std::optional<QDate> Data;              // --data: a data das regras do canal
    // Holds just the numbers that were given, so an explicit 0 overrides a default and an absent
    // option leaves it alone.
    std::vector<std::pair<double TParamsCusto::*, double>> Campos;
};

// Each read removes what it recognises from the arguments, so the order of the calls matters and
// whatever is left at the end is an error.
TPedidoPreco LerOpcoes(TArgs& a) {
    TPedidoPreco p;
    // The switches go before the options with values, so none of them can be swallowed as a value:
    // "--canal --json" loses --json first, and --canal then fails for lack of a value instead of
    // looking for a channel named "--json".
    p.Padroes = a.Chave(QStringLiteral("--padroes"));
    p.Json = a.Chave(QStringLiteral("--json"));
    const bool arredondar = a.Chave(QStringLiteral("--arredondar"));
    const bool semArredondar = a.Chave(QStringLiteral("--sem-arredondar"));
    if (arredondar && semArredondar)
        throw EUsoInvalido(QStringLiteral("Use --arredondar ou --sem-arredondar, não os dois."));
    // With --sem-arredondar alone, arredondar is false, and that false is stored as an explicit
    // choice.
    if (arredondar || semArredondar) p.Arredondar = arredondar;
    p.Material = a.Inteiro(QStringLiteral("--material"));
    p.Impressora = a.Inteiro(QStringLiteral("--impressora"));
    p.DoArquivo = PlacaDoArquivo(a);
    p.Canal = a.Opcao(QStringLiteral("--canal"));
    p.Data = a.Data(QStringLiteral("--data"));
    if (p.Data && !p.Canal) throw EUsoInvalido(QStringLiteral("A opção --data só vale com --canal."));
    for (const TCampo& c : kCampos) {
        // NaN can stand for "not given" because Numero rejects text that yields NaN; "--extras 0"
        // therefore reaches Campos as a real 0.
        const double v = a.Numero(QString::fromLatin1(c.Opcao), std::numeric_limits<double>::quiet_NaN());
        if (!std::isnan(v)) p.Campos.emplace_back(c.Campo, v);
    }
    // Has to follow every read above: an option not yet taken would be refused as unrecognised.
    a.Terminar();
    return p;
}

// Parâmetros da peça: zerados ou os padrões da loja, depois material e impressora do catálogo, e
// por cima os números dados um a um.
TParamsCusto MontarParams(TContextoCli& ctx, const TPedidoPreco& pedido) {
    // Later steps overwrite earlier ones, so their order is the precedence: with "--material 3
    // --preco-kg 90" the price per kilo ends as 90, whatever the catalogue holds for material 3.
    TParamsCusto p = pedido.Padroes ? ParamsPadrao(ctx.Banco()) : NovoParams();
    if (pedido.Material) {
        TMaterialInfo m;
        // An id that is not in the catalogue is a plain EFilavanto, so the program exits with 1,
        // not with the 2 of invalid usage.
        if (!CarregarMaterial(ctx.Banco(), *pedido.Material, m))
            throw EFilavanto(QStringLiteral("Material não encontrado: %1").arg(*pedido.Material));
        p.PrecoKg = m.PrecoKg;
    }
    if (pedido.Impressora) {
        TImpressoraInfo i;
        if (!CarregarImpressora(ctx.Banco(), *pedido.Impressora, i))
            throw EFilavanto(QStringLiteral("Impressora não encontrada: %1").arg(*pedido.Impressora));
        AplicarImpressora(p, i);
    }
    if (pedido.DoArquivo) { // --peso e --tempo explícitos, aplicados logo abaixo, prevalecem
        // Arquivo só com o tempo: o peso fica o dos padrões ou o de --peso.
        if (!pedido.DoArquivo->SemPeso) p.PesoG = pedido.DoArquivo->Gramas;
        // The time always comes from the file, even when the weight does not.
        p.TempoH = pedido.DoArquivo->Horas;
    }
    for (const auto& [campo, valor] : pedido.Campos)
        p.*campo = valor;
    // Applied only when one of the two rounding switches was given.
    if (pedido.Arredondar) p.Arredondar = *pedido.Arredondar;
    return p;
}

// O preço pelo canal pedido, com o que a saída diz dele.
struct TSaidaCanal {
    // Taken from the rules table, not from the text the user typed.
    QString Canal;
    TPrecoNoCanal Preco;
    QString Aviso; // canal sem regra na data, peça sem faixa de peso
};

// Writes one object on a single line. The channel members appear only when a channel was asked
// for, so a reader must not expect them otherwise.
void EscreverJson(QTextStream& out, const TResultadoCusto& r, const std::optional<TSaidaCanal>& canal) {
    // These names are the JSON keys that scripts read; renaming one changes the output format. The
    // totals, the real margin and the machine cost are worked out from r at this point.
    const std::pair<const char*, double> membros[] = {{"Material", r.Material},
                                                      {"Energia", r.Energia},
                                                      {"Depreciacao", r.Depreciacao},
                                                      {"Manutencao", r.Manutencao},
                                                      {"Falhas", r.Falhas},
                                                      {"MaoObra", r.MaoObra},
                                                      {"Extras", r.Extras},
                                                      {"CustoUnit", r.CustoUnit},
                                                      {"Lucro", r.Lucro},
                                                      {"Impostos", r.Impostos},
                                                      {"PrecoUnit", r.PrecoUnit},
                                                      {"Quantidade", r.Quantidade},
                                                      {"PrecoTotal", PrecoTotal(r)},
                                                      {"CustoTotal", CustoTotal(r)},
                                                      {"LucroTotal", LucroTotal(r)},
                                                      {"MargemReal", MargemReal(r)},
                                                      {"CustoMaquina", CustoMaquina(r)}};
    // Members are joined by hand, which keeps them in the order listed and lets NumeroJson decide
    // how each number is written.
    QStringList partes;
    for (const auto& [nome, valor] : membros)
        partes << QStringLiteral("\"%1\": %2").arg(QLatin1String(nome), NumeroJson(valor));
    if (canal) {
        const TPrecoNoCanal& p = canal->Preco;
        // Lets Qt do the quoting and escaping: a one-element array gives ["Loja"], and dropping
        // the first and last characters leaves "Loja" with its quotes.
        const auto texto = [](const QString& t) {
            return QString::fromUtf8(QJsonDocument(QJsonArray{t}).toJson(QJsonDocument::Compact))
                .mid(1)
                .chopped(1);
        };
        // When the dead zone was avoided, "no_passo" is the price at the rounding step and
        // "melhor" the one actually used, equal to PrecoUnit above. Otherwise the member is null,
        // as is "aviso" when there is nothing to warn about.
        partes << QStringLiteral("\"canal\": ") + texto(canal->Canal)
               << QStringLiteral("\"tarifa\": ") + NumeroJson(p.Resultado.Tarifa)
               << QStringLiteral("\"recebe\": ") + NumeroJson(p.Recebe)
               << QStringLiteral("\"zona_morta\": ") +
                      (p.DesviouZonaMorta
                           ? QStringLiteral("{\"no_passo\": %1, \"melhor\": %2}")
                                 .arg(NumeroJson(p.PrecoNoPasso), NumeroJson(p.Resultado.PrecoUnit))
                           : QStringLiteral("null"))
               << QStringLiteral("\"aviso\": ") +
                      (canal->Aviso.isEmpty() ? QStringLiteral("null") : texto(canal->Aviso));
    }
    out << QLatin1Char('{') << partes.join(QStringLiteral(", ")) << QLatin1Char('}') << Qt::endl;
}

// Labels are padded to 18 characters and values to 16, so the amounts line up on the right.
// Padding is done on QString, where an accented letter such as "ç" counts as one character, not as
// its two UTF-8 bytes.
void EscreverTabela(QTextStream& out, const TResultadoCusto& r, const std::optional<TSaidaCanal>& canal) {
    // A whole quantity is shown without decimals and a fractional one with two: 3 asks for 0
    // places, 2.5 asks for 2.
    const std::pair<const char16_t*, QString> linhas[] = {
        {u"Material", FormatarMoeda(r.Material)},
        {u"Energia", FormatarMoeda(r.Energia)},
        {u"Depreciação", FormatarMoeda(r.Depreciacao)},
        {u"Manutenção", FormatarMoeda(r.Manutencao)},
        {u"Falhas", FormatarMoeda(r.Falhas)},
        {u"Mão de obra", FormatarMoeda(r.MaoObra)},
        {u"Extras", FormatarMoeda(r.Extras)},
        {u"Custo unitário", FormatarMoeda(r.CustoUnit)},
        {u"Impostos", FormatarMoeda(r.Impostos)},
        {u"Lucro", FormatarMoeda(r.Lucro)},
        {u"Preço unitário", FormatarMoeda(r.PrecoUnit)},
        {u"Quantidade", FormatarNumero(r.Quantidade, r.Quantidade == std::floor(r.Quantidade) ? 0 : 2)},
        {u"Preço total", FormatarMoeda(PrecoTotal(r))},
        {u"Custo total", FormatarMoeda(CustoTotal(r))},
        {u"Lucro total", FormatarMoeda(LucroTotal(r))},
        {u"Margem real", FormatarPercentual(MargemReal(r))},
        {u"Custo de máquina", FormatarMoeda(CustoMaquina(r))},
    };
    for (const auto& [rotulo, valor] : linhas)
        out << QString::fromUtf16(rotulo).leftJustified(18) << valor.rightJustified(16) << Qt::endl;
    if (!canal) return;
    const TPrecoNoCanal& p = canal->Preco;
    out << QStringLiteral("Canal").leftJustified(18) << canal->Canal.rightJustified(16) << Qt::endl;
    out << QStringLiteral("Tarifa").leftJustified(18) << FormatarMoeda(p.Resultado.Tarifa).rightJustified(16)
        << Qt::endl;
    out << QStringLiteral("Você recebe").leftJustified(18) << FormatarMoeda(p.Recebe).rightJustified(16)
        << Qt::endl;
    // The unit price in the table is already the better one; this line shows what the step would
    // have given.
    if (p.DesviouZonaMorta)
        out << QStringLiteral("Zona morta: no passo de R$ 0,50 seria %1; %2 rende mais")
                   .arg(FormatarMoeda(p.PrecoNoPasso), FormatarMoeda(p.Resultado.PrecoUnit))
            << Qt::endl;
    if (!canal->Aviso.isEmpty()) out << canal->Aviso << Qt::endl;
}

// O canal pedido por nome, com as regras da data; nome que não existe é uso inválido (com a lista).
std::optional<TSaidaCanal> PrecoPeloCanal(TContextoCli& ctx, const TPedidoPreco& pedido,
                                          const TParamsCusto& p) {
    // Leaves before ctx.Banco(), so pricing without a channel does not open the database here.
    if (!pedido.Canal) return std::nullopt;
    TBanco& banco = ctx.Banco();
    const int id = CanalPorNome(banco, *pedido.Canal);
    if (id <= 0) {
        QStringList nomes;
        for (const TCanal& c : ListarCanais(banco, false))
            nomes << c.Nome;
        // At most 80 characters of the typed name are echoed, which keeps the message short
        // whatever was passed.
        throw EUsoInvalido(QStringLiteral("Canal desconhecido: %1. Os canais: %2.")
                               .arg(pedido.Canal->left(80), nomes.join(QStringLiteral(", "))));
    }
    const TTabelaCanal t = TabelaDoCanal(banco, id, pedido.Data.value_or(Hoje()));
    // The shop's minimum price takes part only with --padroes; without it the floor passed is 0,
    // in line with parameters that start from zero.
    TSaidaCanal s{t.Canal, PrecoNoCanal(p, t, pedido.Padroes ? banco.Config().PrecoMinimo : 0), {}};
    // Checked before the result is used. It depends on the rates rather than on how the command
    // was written, so it is an ordinary failure with exit code 1.
    if (!s.Preco.Possivel)
        throw EFilavanto(
            QStringLiteral("Pelo canal %1 nenhum preço guarda a margem: a tarifa e os impostos passam "
                           "de 100%.")
                .arg(t.Canal));
    // A warning does not stop the pricing. Only one is kept, and missing rules come before a
    // missing weight range; direct sale without rules gets no such warning.
    if (s.Preco.SemRegras && id != CanalVendaDireta)
        s.Aviso = QStringLiteral("O canal %1 não tem tarifa em %2: preço da venda direta.")
                      .arg(t.Canal, FormatarData(t.Data));
    else if (!s.Preco.SemFaixaPeso.isEmpty())
        s.Aviso = QStringLiteral("Sem faixa de peso para a peça em %1: %2 não entra.")
                      .arg(t.Canal, s.Preco.SemFaixaPeso.join(QStringLiteral(", ")));
    return s;
}

// All the work that can be refused happens before the first write, so a bad option or an unknown
// channel leaves stdout empty.
int ComandoPrecificar(TContextoCli& ctx) {
    const TPedidoPreco pedido = LerOpcoes(ctx.Args);
    const TParamsCusto p = MontarParams(ctx, pedido);
    const std::optional<TSaidaCanal> canal = PrecoPeloCanal(ctx, pedido, p);
    // The channel price already carries a full cost result, so both writers receive the same type
    // and Calcular runs only without a channel.
    const TResultadoCusto r = canal ? canal->Preco.Resultado : Calcular(p);
    if (pedido.Json)
        EscreverJson(ctx.Out, r, canal);
    else
        EscreverTabela(ctx.Out, r, canal);
    return 0;
}

// The text starts right after the opening delimiter and ends with a line break, so it can be
// printed as it stands.
const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] precificar [opções]

Calcula o custo detalhado e o preço de uma peça, numa tabela ou em JSON. Os parâmetros começam
zerados (ou com os padrões da loja, --padroes), recebem o material e a impressora do cadastro e,
por cima, cada número dado. Números em pt-BR ("1,5") ou com ponto ("1.5").

opções:
  --json                 o resultado em JSON, numa linha
  --padroes              começa pelos padrões da loja (abre o banco)
  --arredondar           arredonda o preço para cima, ao próximo múltiplo de R$ 0,50
  --sem-arredondar       não arredonda
  --material ID          preço do quilo do material cadastrado
  --impressora ID        potência, valor, vida útil e manutenção da impressora cadastrada
  --arquivo ARQUIVO      peso e tempo lidos do arquivo do fatiador (todas as placas somadas;
                         arquivo só com o tempo deixa o peso de --peso ou dos padrões)
  --placa N              com --arquivo, só a placa N
  --canal NOME           o preço pelo canal de venda: o menor que guarda a margem depois da tarifa
                         (o JSON ganha "canal", "tarifa" e "recebe" por peça, "zona_morta" com o
                         preço do passo de R$ 0,50 e o melhor, quando o topo da faixa rende mais,
                         e "aviso")
  --data AAAA-MM-DD      com --canal, as regras que valem nessa data (hoje, sem ela)
  --quantidade N         peças
  --peso G               gramas de filamento por peça
  --tempo H              horas de impressão por peça
  --preco-kg V           preço do quilo do filamento
  --potencia W           potência média da impressora, em watts
  --kwh V                preço do kWh
  --valor-impressora V   valor da impressora
  --vida-util H          horas de vida útil da impressora
  --manutencao V         custo de manutenção por hora de impressão
  --mao-obra MIN         minutos de mão de obra por peça
  --hora-mao-obra V      valor da hora de mão de obra
  --extras V             outros custos por peça
  --falha P              taxa de falha, em %
  --margem P             margem de lucro, em %
  --impostos P           impostos sobre o preço, em %
)";

// Its constructor runs during static initialisation, before main looks the command up by name.
const TRegistroComando registro("precificar", "calcula custo e preço de uma peça (--json para máquina)",
                                kAjuda, ComandoPrecificar);

} // namespace
