/*
 * Shows the month's gross receipts report in one card and the year's totals against the limit in
 * another. Atualizar refills both period combos with their signals blocked and then loads both
 * cards; afterwards a change in a combo reloads just its own card. Printing and the CSV export
 * take their period from the month combo through Ano and Mes, so the year combo has no effect on
 * them.
 */
#include "screens/pagamentos/pag_mei.h"

#include "core/formatacao.h"
#include "core/painel.h"
#include "data/banco.h"
#include "output/relatorio_mei.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/pagamentos/card_limite_mei.h"
#include "screens/pagamentos/dlg_config_mei.h"
#include "ui/area_rolavel.h"
#include "ui/card.h"
#include "ui/combo_moderno.h"
#include "ui/encaixe.h"
#include "ui/formulario.h"
#include "ui/grade.h"
#include "ui/grafico_barras.h"
#include "ui/icones.h"
#include "ui/rotulo.h"

namespace {

constexpr int kLarguraMes = 506;
constexpr int kLarguraAno = 336;
constexpr int kAltura = 580;
// Also sets the length of the year list: 36 / 12 + 1 gives four years.
constexpr int kMesesNaLista = 36;

// Needs a valid date: an invalid QDate has month 0, which would index before the start of the
// table.
QString NomeDoMes(const QDate& d) {
    static const char* const nomes[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                        "Maio",     "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",   "Novembro", "Dezembro"};
    return QStringLiteral("%1 de %2").arg(QString::fromUtf8(nomes[d.month() - 1])).arg(d.year());
}

// Legenda pequena e o valor embaixo, no cartão do ano.
TRotulo* Numero(QWidget* pai, int y, const QString& legenda) {
    CriarRotulo(pai, 24, y, legenda, 9, CorTextoSuave, false);
    // The dash stays until CarregarAno writes a value. Only this lower label is returned; the
    // caption above it does not change.
    return CriarRotulo(pai, 24, y + 18, QStringLiteral("\u2014"), 12, CorTexto, true);
}

} // namespace

TPagMei::TPagMei(QWidget* pai) : TPagina(pai) {}

void TPagMei::Construir() {
    DefinirTitulo(QStringLiteral("MEI"),
                  QStringLiteral("Relatório mensal das receitas brutas e os números da DASN-SIMEI"));
    AdicionarAcao(QStringLiteral("Configurar MEI"), Glifo(0xE713), TEstiloBotao::ebSecundario, [this] {
        if (TDlgConfigMei::Executar()) Atualizar();
    });
    BtCsv = AdicionarAcao(QStringLiteral("Exportar CSV"), Glifo(0xE896), TEstiloBotao::ebSecundario, [this] {
        // The report is written first and returns its path, which the message then shows.
        const QString caminho = GravarCsvRelatorioMei(*Banco, Ano(), Mes());
        MostrarInfo(QStringLiteral("O relatório de %1 foi gravado em:\n%2")
                        .arg(NomeDoMes(QDate(Ano(), Mes(), 1)).toLower(), caminho));
    });
    BtImprimir = AdicionarAcao(QStringLiteral("Imprimir / PDF"), Glifo(0xE749), TEstiloBotao::ebPrimario,
                               [this] { AbrirRelatorioMeiHtml(*Banco, Ano(), Mes()); });

    QWidget* conteudo = CriarAreaRolavel(FCorpo, kLarguraMes + 20 + kLarguraAno, kAltura);
    TCard* mes =
        CriarCardTitulo(conteudo, 0, 0, kLarguraMes, kAltura, QStringLiteral("Relatório mensal"), QString());
    LbEmpresa = CriarRotulo(mes, 24, 46, QString(), 9, CorTextoSuave, false);
    LbEmpresa->DefinirAutoTamanho(false);
    // With automatic size off, the width is fixed at 506 - 24 - 210 = 272 units before scaling,
    // whatever the company name's length.
    LbEmpresa->resize(EscalaDpi(kLarguraMes - 24 - 210), LbEmpresa->height());
    CbMes = CriarCombo(mes, kLarguraMes - 24 - 190, 14, 190, QString());
    GradeMes = new TGrade(mes);
    // The position 1 and the - 2 are not scaled, which leaves one pixel of the card free on each
    // side. The height takes eleven strips of 38, while CarregarMes adds ten rows; the note below
    // starts from the same 11 * 38, so change them together.
    GradeMes->setGeometry(1, EscalaDpi(80), EscalaDpi(kLarguraMes) - 2, EscalaDpi(11 * 38 + 4));
    GradeMes->DefinirAlturaLinha(38);
    GradeMes->AddColuna(QStringLiteral("Linha"), {}, TTipoColuna::tcForte, 8);
    GradeMes->AddColuna(QStringLiteral("Receita bruta"), {}, TTipoColuna::tcTexto, 34);
    GradeMes->AddColuna(QStringLiteral("Valor"), {}, TTipoColuna::tcMoedaForte, 17, Qt::AlignRight);
    LbBase = CriarNota(mes, 24, 80 + 11 * 38 + 14, kLarguraMes - 48, 60, QString(), CorTextoSuave);

    TCard* ano = CriarCardTitulo(conteudo, kLarguraMes + 20, 0, kLarguraAno, kAltura,
                                 QStringLiteral("Ano (DASN-SIMEI)"), QString());
    CbAno = CriarCombo(ano, kLarguraAno - 24 - 110, 14, 110, QString());
    LbComercio = Numero(ano, 78, QStringLiteral("Receita bruta de comércio e indústria"));
    LbServicos = Numero(ano, 124, QStringLiteral("Receita bruta de prestação de serviços"));
    LbTotal = Numero(ano, 170, QStringLiteral("Receita bruta total"));
    LbLimite = Numero(ano, 216, QStringLiteral("Limite do ano"));
    LbPercentual = CriarRotulo(ano, 24, 262, QString(), 16, CorTexto, true);
    LbExplicacao = CriarNota(ano, 24, 296, kLarguraAno - 48, 112, QString(), CorTextoSuave);
    GraficoAno = new TGraficoBarras(ano);
    GraficoAno->setGeometry(EscalaDpi(16), EscalaDpi(412), EscalaDpi(kLarguraAno - 32), EscalaDpi(156));

    // The two connections are separate on purpose of loading: a new month does not recompute the
    // year, nor the reverse.
    connect(CbMes, &QComboBox::currentIndexChanged, this, [this] { CarregarMes(); });
    connect(CbAno, &QComboBox::currentIndexChanged, this, [this] { CarregarAno(); });
}

int TPagMei::Ano() const {
    // The id packs year and month as AAAAMM: 202403 / 100 is 2024 here, and 202403 % 100 is 3 in
    // Mes.
    return CbMes->IdSelecionado() / 100;
}

int TPagMei::Mes() const {
    return CbMes->IdSelecionado() % 100;
}

void TPagMei::PreencherPeriodos() {
    // The choices are read before the lists are cleared, so a refresh can put them back at the
    // end.
    const int mes = CbMes->IdSelecionado(), ano = CbAno->IdSelecionado();
    // Clearing and refilling would emit currentIndexChanged and load reports for passing
    // selections. Since nothing fires here, Atualizar has to call both loads itself.
    QSignalBlocker b1(CbMes), b2(CbAno);
    CbMes->clear();
    CbAno->clear();
    // Do mês de hoje para trás; o relatório é do mês que passou, então ele vem escolhido.
    const QDate hoje = Hoje();
    for (int i = 0; i < kMesesNaLista; ++i) {
        const QDate d = QDate(hoje.year(), hoje.month(), 1).addMonths(-i);
        CbMes->AdicionarId(NomeDoMes(d), d.year() * 100 + d.month());
    }
    // In 2025 this lists 2025 down to 2022. The oldest of the 36 months, seen from January 2025,
    // is February 2022, so the year of each listed month is here too.
    for (int a = hoje.year(); a > hoje.year() - kMesesNaLista / 12 - 1; --a)
        CbAno->AdicionarId(QString::number(a), a);
    const QDate passado = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    // An id above zero is an earlier choice and is kept. On the first fill, a day in January 2025
    // selects 202412, since addMonths crosses the year.
    CbMes->SelecionarId(mes > 0 ? mes : passado.year() * 100 + passado.month());
    CbAno->SelecionarId(ano > 0 ? ano : hoje.year());
}

void TPagMei::Atualizar() {
    // Must come first: both loads read the selected ids and return without doing anything when
    // there is none.
    PreencherPeriodos();
    CarregarMes();
    CarregarAno();
}

void TPagMei::CarregarMes() {
    if (CbMes->IdSelecionado() <= 0) return;
    const TRelatorioMensal r = RelatorioMensal(*Banco, Ano(), Mes());
    LbEmpresa->setText(r.Nome + (r.Cnpj.isEmpty() ? QStringLiteral(" \u00B7 CNPJ não cadastrado")
                                                  : QStringLiteral(" \u00B7 CNPJ ") + r.Cnpj));
    GradeMes->Limpar();
    // The row id is the line number, 1 to 10, which also gives the Roman numeral, the label and
    // the amount.
    for (int linha = 1; linha <= 10; ++linha)
        GradeMes->AddLinha(linha, {NumeroRomano(linha), RotuloCurtoLinhaMei(linha), r.Receitas.Linha(linha)});
    GradeMes->Finalizar();
    LbBase->setText(
        QStringLiteral("%1 a %2 \u00B7 %3 (%4 documento(s)). Cada valor é repartido entre os itens "
                       "do documento pelos totais deles; o pedido com nota fiscal entra nas linhas "
                       "com documento fiscal emitido.")
            .arg(FormatarData(r.Inicio()), FormatarData(r.Fim()), RotuloBaseMei(r.Base))
            .arg(r.Documentos));
}

void TPagMei::CarregarAno() {
    if (CbAno->IdSelecionado() <= 0) return;
    const TAnoMei a = ResumoAnoMei(*Banco, CbAno->IdSelecionado());
    LbComercio->setText(FormatarMoeda(a.Receitas.ComercioIndustria()));
    LbServicos->setText(FormatarMoeda(a.Receitas.Servicos()));
    LbTotal->setText(FormatarMoeda(a.Receitas.Total()));
    // In the opening year the limit comes with the months and the monthly amount behind it; in
    // other years it stands alone.
    LbLimite->setText(a.AnoDeAbertura ? QStringLiteral("%1 (%2 meses × %3)")
                                            .arg(FormatarMoeda(a.Limite))
                                            .arg(a.Meses)
                                            .arg(FormatarMoeda(a.Regra.Mensal))
                                      : FormatarMoeda(a.Limite));
    LbPercentual->setText(QStringLiteral("%1 do limite").arg(FormatarPercentual(a.Percentual())));
    // The colour depends on the band the year falls in, so the font is applied again at each load,
    // with the size and weight used in Construir.
    AplicarFonte(LbPercentual, 16, CorDaFaixa(a.Faixa()), true);
    LbExplicacao->setText(ExplicarFaixa(a.Faixa(), a.Receitas.Total(), a.Limite, a.AnoDeAbertura));
    // The chart takes a vector, so PorMes is copied in its own order, which must match the month
    // names beside it.
    GraficoAno->Definir(MesesAbreviados(), std::vector<double>(a.PorMes.begin(), a.PorMes.end()));
}
