/*
 * Keeps one set of cost parameters split between visible fields and FBase, and joins the two in
 * Params(). DefinirParams writes a whole set into both; afterwards typed edits reach Params()
 * through the fields, while a change of printer rewrites FBase. Field and combo signals end in
 * Notificar, which emits Mudou unless FCarregando is set, so code that fills fields raises that
 * flag first. Construir has to run before lists or values are set, because it creates the widgets,
 * and the lists should be loaded before AplicarPadroes, which takes their first entries.
 */
#include "screens/precificacao/painel_parametros.h"

#include "core/formatacao.h"
#include "data/banco.h"
#include "ui/caixa.h"
#include "ui/card.h"
#include "ui/combo_moderno.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/rotulo.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

void DefinirCor(QWidget* w, TCor cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ParaQColor(cor));
    w->setPalette(p);
}

TEditModerno* CampoNumerico(QWidget* pai, int x, int y, int largura, const QString& rotulo, int casas,
                            const QString& sufixo, const QString& prefixo = {}) {
    TEditModerno* e = CriarEdit(pai, x, y, largura, rotulo, true, sufixo, prefixo);
    e->DefinirCasas(casas);
    return e;
}

void DefinirDica(TEditModerno* e, const QString& dica) {
    // Na caixa também: o mouse sobre a moldura ou o sufixo mostra a mesma dica.
    e->setToolTip(dica);
    if (TCaixa* c = e->Caixa()) c->setToolTip(dica);
}

} // namespace

TPainelParametros::TPainelParametros(QWidget* dono) : QWidget(dono), FBase(NovoParams()) {
    // Branco até ser colocado; Construir troca pela cor de fundo do pai.
    setAutoFillBackground(true);
    DefinirCor(this, CorSuperficie);
}

void TPainelParametros::Construir(QWidget* pai, int x, int y) {
    // setParent hides a widget, which is why Construir ends in show(). Reparenting also comes
    // before CorFundoPai(this), so the colour is looked up with the new parent in place.
    if (pai && pai != parentWidget()) setParent(pai);
    setGeometry(EscalaDpi(x), EscalaDpi(y), EscalaDpi(500), EscalaDpi(372));
    DefinirCor(this, CorFundoPai(this));

    CbMaterial = CriarCombo(this, 0, 0, 330, QStringLiteral("Material"));
    EdPrecoKg = CampoNumerico(this, 345, 0, 155, QStringLiteral("Preço do kg"), 2, {}, QStringLiteral("R$"));
    CbImpressora = CriarCombo(this, 0, 74, 330, QStringLiteral("Impressora"));
    EdCustoHora = CampoNumerico(this, 345, 74, 155, QStringLiteral("Custo da máquina"), 2,
                                QStringLiteral("/h"), QStringLiteral("R$"));
    EdCustoHora->DefinirSomenteLeitura(true);
    EdPeso = CampoNumerico(this, 0, 148, 115, QStringLiteral("Peso"), -1, QStringLiteral("g"));
    EdHoras =
        CampoNumerico(this, 130, 148, 115, QStringLiteral("Tempo de impressão"), 0, QStringLiteral("h"));
    // Sem rótulo: a caixa fica na altura das caixas rotuladas ao lado (148 + 22).
    EdMinutos = CampoNumerico(this, 255, 170, 115, {}, 0, QStringLiteral("min"));
    const QString rotuloQtd = QStringLiteral("Quantidade");
    EdQtd = CampoNumerico(this, 385, 148, 115, rotuloQtd, 0, QStringLiteral("un"));
    // O rótulo vem do CriarEdit; guardado para sumir junto com a caixa.
    for (TRotulo* r : findChildren<TRotulo*>(Qt::FindDirectChildrenOnly))
        if (r->text() == rotuloQtd) FRotQtd = r;
    EdMaoObra = CampoNumerico(this, 0, 222, 170, QStringLiteral("Mão de obra"), 0, QStringLiteral("min"));
    EdExtras = CampoNumerico(this, 255, 222, 245, QStringLiteral("Insumos extras (por peça)"), 2, {},
                             QStringLiteral("R$"));
    EdMargem = CampoNumerico(this, 0, 296, 155, QStringLiteral("Margem de lucro"), -1, QStringLiteral("%"));
    EdFalha = CampoNumerico(this, 172, 296, 155, QStringLiteral("Perdas / falhas"), -1, QStringLiteral("%"));
    EdImpostos =
        CampoNumerico(this, 345, 296, 155, QStringLiteral("Impostos e taxas"), -1, QStringLiteral("%"));

    DefinirDica(EdMaoObra, QStringLiteral("Minutos de trabalho manual por peça: fatiar, preparar, remover "
                                          "suportes, lixar, pintar."));
    DefinirDica(EdMargem, QStringLiteral("Percentual aplicado sobre o custo de produção."));
    DefinirDica(EdFalha,
                QStringLiteral("Reserva para impressões que falham (aplicada sobre material e máquina)."));
    DefinirDica(EdImpostos,
                QStringLiteral("Impostos, taxa de cartão/marketplace. O preço é calculado por divisor."));

    // O custo da máquina é só leitura: muda junto com a impressora, que já avisa.
    for (TEditModerno* e :
         {EdPrecoKg, EdPeso, EdHoras, EdMinutos, EdQtd, EdMaoObra, EdExtras, EdMargem, EdFalha, EdImpostos})
        connect(e, &QLineEdit::textChanged, this, &TPainelParametros::Notificar);
    connect(CbMaterial, &QComboBox::currentIndexChanged, this, &TPainelParametros::AoMudarMaterial);
    connect(CbImpressora, &QComboBox::currentIndexChanged, this, &TPainelParametros::AoMudarImpressora);

    AtualizarCustoHora();
    if (pai) show();
}

void TPainelParametros::CarregarListas() {
    DefinirListas(ListarMateriais(*Banco, true), ListarImpressoras(*Banco, true));
}

void TPainelParametros::DefinirListas(std::vector<TMaterialInfo> materiais,
                                      std::vector<TImpressoraInfo> impressoras) {
    const int materialId = MaterialId();
    const int impressoraId = ImpressoraId();
    FMateriais = std::move(materiais);
    FImpressoras = std::move(impressoras);

    // Clearing and refilling a combo can emit currentIndexChanged. With the flag up,
    // AoMudarMaterial and AoMudarImpressora return at once, so reloading the catalogue overwrites
    // neither a typed price per kg nor the printer numbers in FBase, and Mudou is not emitted.
    QScopedValueRollback<bool> carregando(FCarregando, true);
    CbMaterial->clear();
    CbMaterial->AdicionarId(QStringLiteral("— Sem material cadastrado —"), 0);
    for (const TMaterialInfo& m : FMateriais)
        CbMaterial->AdicionarId(RotuloMaterial(m), m.Id);
    CbImpressora->clear();
    CbImpressora->AdicionarId(QStringLiteral("— Nenhuma —"), 0);
    for (const TImpressoraInfo& i : FImpressoras)
        CbImpressora->AdicionarId(i.Nome, i.Id);
    // Um id que saiu da lista deixa o seletor sem nada escolhido.
    CbMaterial->SelecionarId(materialId);
    CbImpressora->SelecionarId(impressoraId);
}

// With an empty list the id stays 0, and the price per kg or the printer numbers remain those of
// ParamsPadrao. Mudou is not emitted, since DefinirParams is silent.
void TPainelParametros::AplicarPadroes() {
    TParamsCusto p = ParamsPadrao(*Banco);
    int materialId = 0, impressoraId = 0;
    if (!FMateriais.empty()) {
        p.PrecoKg = FMateriais.front().PrecoKg;
        materialId = FMateriais.front().Id;
    }
    if (!FImpressoras.empty()) {
        AplicarImpressora(p, FImpressoras.front());
        impressoraId = FImpressoras.front().Id;
    }
    DefinirParams(p, materialId, impressoraId);
}

// Fields take their values from p, not from the catalogue: if p.PrecoKg is 90 and the selected
// material now costs 100, the field shows 90, because the flag stops AoMudarMaterial. No Mudou
// follows, so the caller recalculates.
void TPainelParametros::DefinirParams(const TParamsCusto& p, int materialId, int impressoraId) {
    QScopedValueRollback<bool> carregando(FCarregando, true);
    FBase = p;
    // Id fora da lista: a entrada "nenhum" (id 0), como o usuário a veria escolhida.
    CbMaterial->SelecionarId(materialId);
    if (CbMaterial->currentIndex() < 0) CbMaterial->SelecionarId(0);
    CbImpressora->SelecionarId(impressoraId);
    if (CbImpressora->currentIndex() < 0) CbImpressora->SelecionarId(0);
    EdPrecoKg->DefinirValor(p.PrecoKg);
    EdPeso->DefinirValor(p.PesoG);
    EscreverTempo(p.TempoH);
    // A quantity below 1, such as 0, is shown as 1, the same floor Params() applies.
    EdQtd->DefinirValor(p.Quantidade > 1 ? p.Quantidade : 1);
    EdMaoObra->DefinirValor(p.MaoObraMin);
    EdExtras->DefinirValor(p.Extras);
    EdMargem->DefinirValor(p.MargemPct);
    EdFalha->DefinirValor(p.TaxaFalhaPct);
    EdImpostos->DefinirValor(p.ImpostosPct);
    AtualizarCustoHora();
}

void TPainelParametros::DefinirPesoTempo(std::optional<double> gramas, double horas) {
    {
        // The inner block ends before Notificar() so that the flag is back to its earlier value;
        // with the flag still up, the one Mudou would be lost.
        QScopedValueRollback<bool> carregando(FCarregando, true);
        if (gramas) EdPeso->DefinirValor(*gramas);
        EscreverTempo(horas);
    }
    Notificar();
}

// Splits decimal hours into the two fields: 2.51 h is 150.6 min, rounded to 151, written as 2 h
// and 31 min. Params() then reads back 2 + 31/60, about 2.517 h, so a time survives the round trip
// to the nearest minute.
void TPainelParametros::EscreverTempo(double horas) {
    // Em minutos inteiros, para 1,999 h virar 2 h 0 min e não 1 h 60 min.
    const int64_t minutos = ArredondarPar(horas * 60);
    EdHoras->DefinirValor(double(minutos / 60));
    EdMinutos->DefinirValor(double(minutos % 60));
}

// Starts from FBase so that values with no field, such as CustoKwh, pass through, then overwrites
// what the fields hold.
TParamsCusto TPainelParametros::Params() const {
    TParamsCusto p = FBase;
    p.PrecoKg = EdPrecoKg->Valor();
    p.PesoG = EdPeso->Valor();
    // Minutes above 59 simply add up: 90 min and 1 h give 1.5 + 1 = 2.5 h.
    p.TempoH = EdMinutos->Valor() / 60 + EdHoras->Valor();
    const double qtd = EdQtd->Valor();
    // A hidden quantity counts as 1 even though its field keeps its number; showing the field
    // again brings that number back.
    p.Quantidade = MostrarQuantidade() && qtd > 1 ? qtd : 1;
    p.MaoObraMin = EdMaoObra->Valor();
    p.Extras = EdExtras->Valor();
    p.MargemPct = EdMargem->Valor();
    p.TaxaFalhaPct = EdFalha->Valor();
    p.ImpostosPct = EdImpostos->Valor();
    return p;
}

// Before Construir the combo is null and the answer is 0, as for the "none" entry.
int TPainelParametros::MaterialId() const {
    return CbMaterial ? CbMaterial->IdSelecionado() : 0;
}

int TPainelParametros::ImpressoraId() const {
    return CbImpressora ? CbImpressora->IdSelecionado() : 0;
}

QString TPainelParametros::MaterialNome() const {
    const int id = MaterialId();
    const auto m = std::find_if(FMateriais.begin(), FMateriais.end(),
                                [id](const TMaterialInfo& x) { return x.Id == id; });
    // An id that is not in the loaded list gives an empty name.
    return m == FMateriais.end() ? QString() : m->Nome;
}

bool TPainelParametros::MostrarQuantidade() const {
    // Oculta de propósito, não só porque o painel ainda não apareceu.
    return !EdQtd->Caixa()->isHidden();
}

// Does not emit Mudou, although Params() may now return another quantity; the caller has to
// recalculate.
void TPainelParametros::DefinirMostrarQuantidade(bool valor) {
    EdQtd->Caixa()->setVisible(valor);
    if (FRotQtd) FRotQtd->setVisible(valor);
}

void TPainelParametros::AoMudarMaterial() {
    if (FCarregando) return;
    const int id = MaterialId();
    const auto m = std::find_if(FMateriais.begin(), FMateriais.end(),
                                [id](const TMaterialInfo& x) { return x.Id == id; });
    // An id missing from the list, such as the "none" entry, leaves the price per kg as it was;
    // Mudou still goes out below.
    if (m != FMateriais.end()) {
        // Um aviso só, depois do preço escrito.
        QScopedValueRollback<bool> carregando(FCarregando, true);
        EdPrecoKg->DefinirValor(m->PrecoKg);
    }
    Notificar();
}

void TPainelParametros::AoMudarImpressora() {
    if (FCarregando) return;
    const int id = ImpressoraId();
    const auto i = std::find_if(FImpressoras.begin(), FImpressoras.end(),
                                [id](const TImpressoraInfo& x) { return x.Id == id; });
    if (i != FImpressoras.end()) {
        AplicarImpressora(FBase, *i);
    } else {
        // Sem impressora não há energia, depreciação nem manutenção a cobrar.
        FBase.PotenciaW = 0;
        // CustoKwh is not cleared with the others: it is not a printer number, and a printer
        // chosen later needs it again.
        FBase.ValorImpressora = 0;
        FBase.VidaUtilH = 0;
        FBase.ManutencaoH = 0;
    }
    AtualizarCustoHora();
    Notificar();
}

void TPainelParametros::AtualizarCustoHora() {
    QScopedValueRollback<bool> carregando(FCarregando, true);
    // The rounding to cents is for display. Params() does not read this field back; it returns the
    // unrounded numbers from FBase.
    EdCustoHora->DefinirValor(ArredondarCentavos(CustoHoraImpressora(
        FBase.PotenciaW, FBase.CustoKwh, FBase.ValorImpressora, FBase.VidaUtilH, FBase.ManutencaoH)));
}

void TPainelParametros::Notificar() {
    if (!FCarregando) emit Mudou();
}
