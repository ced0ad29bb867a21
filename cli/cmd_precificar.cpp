#include "cli/comandos.h"
#include "core/catalogo.h"
#include "core/custo.h"
#include "core/formatacao.h"
#include "data/banco.h"

#include <cstdio>

namespace {

struct TCampo {
    const char* Opcao;
    double TParamsCusto::*Campo;
};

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
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return QString::fromLatin1(buf);
}

int ComandoPrecificar(TContextoCli& ctx) {
    TArgs& a = ctx.Args;
    const bool padroes = a.Chave(QStringLiteral("--padroes"));
    const bool json = a.Chave(QStringLiteral("--json"));
    const bool arredondar = a.Chave(QStringLiteral("--arredondar"));
    const bool semArredondar = a.Chave(QStringLiteral("--sem-arredondar"));
    if (arredondar && semArredondar)
        throw EUsoInvalido(QStringLiteral("Use --arredondar ou --sem-arredondar, não os dois."));
    const std::optional<int> material = a.Inteiro(QStringLiteral("--material"));
    const std::optional<int> impressora = a.Inteiro(QStringLiteral("--impressora"));

    // Lê e valida todas as opções antes de tocar no banco.
    std::vector<std::pair<double TParamsCusto::*, double>> dados;
    for (const TCampo& c : kCampos) {
        const QString nome = QString::fromLatin1(c.Opcao);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double v = a.Numero(nome, nan);
        if (!std::isnan(v)) dados.emplace_back(c.Campo, v);
    }
    a.Terminar();

    TParamsCusto p = padroes ? (ctx.Banco(), ParamsPadrao()) : NovoParams();
    if (material) {
        ctx.Banco();
        const TValor preco =
            Banco->Escalar(QStringLiteral("SELECT preco_kg FROM material WHERE id = :id"), {*material});
        if (preco.Vazio()) throw EFilavanto(QStringLiteral("Material não encontrado: %1").arg(*material));
        p.PrecoKg = ValorParaNumero(preco);
    }
    if (impressora) {
        ctx.Banco();
        bool achou = false;
        for (const TImpressoraInfo& i : ListarImpressoras(false))
            if (i.Id == *impressora) {
                AplicarImpressora(p, i);
                achou = true;
            }
        if (!achou) throw EFilavanto(QStringLiteral("Impressora não encontrada: %1").arg(*impressora));
    }
    for (const auto& [campo, valor] : dados)
        p.*campo = valor;
    if (arredondar || semArredondar) p.Arredondar = arredondar;

    const TResultadoCusto r = Calcular(p);
    if (json) {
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
        QStringList partes;
        for (const auto& [nome, valor] : membros)
            partes << QStringLiteral("\"%1\": %2").arg(QLatin1String(nome), NumeroJson(valor));
        ctx.Out << QLatin1Char('{') << partes.join(QStringLiteral(", ")) << QLatin1Char('}') << Qt::endl;
        return 0;
    }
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
        ctx.Out << QString::fromUtf16(rotulo).leftJustified(18) << valor.rightJustified(16) << Qt::endl;
    return 0;
}

const TRegistroComando registro("precificar", "calcula custo e preço de uma peça (--json para máquina)",
                                ComandoPrecificar);

} // namespace
