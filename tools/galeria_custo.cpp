// Seção da galeria com os painéis de custo: parâmetros e resumo do preço lado a lado, como na
// calculadora, com a peça de exemplo do motor de custo. Sem banco: as listas dos seletores são
// montadas aqui e os parâmetros entram por DefinirParams; o resumo mostra Calcular do painel.
#include "core/custo.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "tools/galeria.h"
#include "ui/card.h"
#include "ui/combo_moderno.h"
#include "ui/formulario.h"

namespace {

// 50 g de PLA a R$ 110/kg, 3 h numa impressora de 150 W (R$ 3.500, 6.000 h, R$ 0,40/h) com energia a
// R$ 0,95/kWh, 15 min de mão de obra a R$ 25/h, R$ 2 de extras, 10% de falhas, 100% de margem.
TParamsCusto ParamsExemplo() {
    TParamsCusto p = NovoParams();
    p.PesoG = 50;
    p.TempoH = 3;
    p.PrecoKg = 110;
    p.PotenciaW = 150;
    p.CustoKwh = 0.95;
    p.ValorImpressora = 3500;
    p.VidaUtilH = 6000;
    p.ManutencaoH = 0.40;
    p.MaoObraMin = 15;
    p.ValorHoraMaoObra = 25;
    p.Extras = 2;
    p.TaxaFalhaPct = 10;
    p.MargemPct = 100;
    p.Arredondar = true;
    return p;
}

constexpr int kMaterialExemplo = 2;
constexpr int kImpressoraExemplo = 1;

TPainelParametros* CriarParametros(QWidget* pai, int y, const QString& legenda) {
    TCard* card = CriarCard(pai, 0, y, 552, 444);
    CriarRotulo(card, 24, 18, legenda, 9, CorTextoSuave, true);
    TPainelParametros* painel = new TPainelParametros(card);
    painel->Construir(card, 24, 48);
    painel->DefinirListas({{1, QStringLiteral("PETG Transparente"), QStringLiteral("PETG"), 130},
                           {kMaterialExemplo, QStringLiteral("PLA Preto"), QStringLiteral("PLA"), 110}},
                          {{kImpressoraExemplo, QStringLiteral("Impressora 1"), 150, 3500, 6000, 0.40}});
    painel->DefinirParams(ParamsExemplo(), kMaterialExemplo, kImpressoraExemplo);
    return painel;
}

TPainelResumo* CriarResumo(QWidget* pai, int x, int y, int largura, int altura) {
    TPainelResumo* resumo = new TPainelResumo(pai);
    resumo->setGeometry(EscalaDpi(x), EscalaDpi(y), EscalaDpi(largura), EscalaDpi(altura));
    resumo->Construir();
    return resumo;
}

QWidget* CriarPaineisCusto(QWidget* pai) {
    QWidget* w = new QWidget(pai);
    w->setFixedSize(EscalaDpi(972), EscalaDpi(540 + 490));

    // Como na calculadora: 400 × 520 ao lado do card de entrada.
    TPainelParametros* exemplo = CriarParametros(
        w, 0, QStringLiteral("Exemplo: 50 g, 3 h, PLA Preto, Impressora 1, 15 min, R$ 2 de extras"));
    TPainelResumo* resumo = CriarResumo(w, 572, 0, 400, 520);
    QObject::connect(exemplo, &TPainelParametros::Mudou, resumo,
                     [exemplo, resumo] { resumo->Exibir(Calcular(exemplo->Params())); });
    resumo->Exibir(Calcular(exemplo->Params()));

    // Como no produto: sem quantidade; "— Nenhuma —" escolhida como faria o usuário, e ao lado,
    // no tamanho do diálogo do item, um preço manual abaixo do custo (prejuízo em vermelho).
    TPainelParametros* semQtd = CriarParametros(
        w, 540,
        QStringLiteral(
            "Sem quantidade, impressora \u201C\u2014 Nenhuma \u2014\u201D; ao lado, preço manual R$ 12,00"));
    semQtd->DefinirMostrarQuantidade(false);
    semQtd->CbImpressora->SelecionarId(0);
    TPainelResumo* prejuizo = CriarResumo(w, 572, 540, 372, 490);
    const TParamsCusto p = semQtd->Params();
    prejuizo->Exibir(AplicarPrecoManual(Calcular(p), 12, p.ImpostosPct));
    return w;
}

const bool registrada =
    RegistrarSecaoGaleria({110, QStringLiteral("paineis_custo"),
                           QStringLiteral("Parâmetros de custo e resumo do preço"), &CriarPaineisCusto});

} // namespace
