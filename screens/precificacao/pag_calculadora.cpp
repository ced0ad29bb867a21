#include "screens/precificacao/pag_calculadora.h"

#include "core/canais.h"
#include "core/custo.h"
#include "core/documento.h"
#include "core/estoque.h"
#include "data/banco.h"
#include "platform/relogio.h"
#include "platform/sistema.h"
#include "screens/cadastros/dlg_produto.h"
#include "screens/documentos/dlg_documento.h"
#include "screens/estoque/rotulo_estoque.h"
#include "screens/precificacao/card_canais.h"
#include "screens/precificacao/importar_fatiador.h"
#include "screens/precificacao/paineis_custo.h"
#include "screens/precificacao/painel_parametros.h"
#include "screens/precificacao/painel_resumo.h"
#include "ui/area_rolavel.h"
#include "ui/card.h"
#include "ui/edit_moderno.h"
#include "ui/formulario.h"
#include "ui/icones.h"

namespace {

// O conteúdo da página, em unidades de 96 DPI: as duas colunas (552 + 20 + 400) e o card dos canais
// embaixo delas.
constexpr int kLargura = 972;
constexpr int kAltura = 638 + 376;

} // namespace

TPagCalculadora::TPagCalculadora(QWidget* pai) : TPagina(pai) {}

void TPagCalculadora::Construir() {
    DefinirTitulo(QStringLiteral("Calculadora de preço"),
                  QStringLiteral("Descubra quanto cobrar por uma peça em segundos"));
    AdicionarAcao(QStringLiteral("Limpar"), Glifo(0xE72C), TEstiloBotao::ebSecundario, [this] { Limpar(); });

    // As duas colunas e, embaixo, o preço por canal: numa janela mais baixa, a página rola.
    QWidget* conteudo = CriarAreaRolavel(FCorpo, kLargura, kAltura, &FArea);
    FCard = CriarCard(conteudo, 0, 0, 552, 622);
    CriarRotulo(FCard, 24, 20, QStringLiteral("Dados da peça"), 12, CorTexto, true);
    CriarRotulo(
        FCard, 24, 46,
        QStringLiteral("Informe os dados do fatiador (peso e tempo). O preço atualiza enquanto você digita."),
        9, CorTextoSuave, false);
    // Mais estreita que a linha: o botão do fatiador fica ao lado, na altura da caixa.
    FDescricao = CriarEdit(FCard, 24, 76, 312, QStringLiteral("Descrição (opcional)"));
    FDescricao->setPlaceholderText(QStringLiteral("Ex.: Suporte de headset articulado"));
    FPaineis = std::make_unique<TPaineisCusto>(this, FCard, 24, 150, conteudo, QRect(572, 0, 400, 520));
    FParams = FPaineis->Params;
    FResumo = FPaineis->Resumo;
    FCanais = new TCardCanais(conteudo, kLargura);
    FCanais->setGeometry(0, EscalaDpi(638), EscalaDpi(kLargura), EscalaDpi(kAltura - 638));
    connect(FCanais, &TCardCanais::CanalMudou, this, [this] { Recalcular(); });
    // A cada tecla nos parâmetros, também os preços por canal (o resumo os painéis já refazem).
    connect(FParams, &TPainelParametros::Mudou, this, [this] { FCanais->Exibir(FParams->Params()); });
    // O resumo mostra a peça vendida pelo canal escolhido (a venda direta: o preço de sempre).
    FPaineis->DefinirCalculo([this] {
        const TParamsCusto p = FParams->Params();
        if (LbEstoque)
            LbEstoque->ConferirMaterial(FParams->MaterialId(),
                                        GramasDoItem(p.PesoG, p.Quantidade, p.TaxaFalhaPct));
        return PrecoNoCanal(p, FCanais->TabelaEscolhida(), FCanais->PrecoMinimo()).Resultado;
    });

    BtOrcamento = CriarBotao(FCard, QStringLiteral("Criar orçamento"), Glifo(0xE8A5),
                             TEstiloBotao::ebPrimario, [this] { CriarOrcamento(); });
    BtOrcamento->setGeometry(EscalaDpi(24), EscalaDpi(558), BtOrcamento->width(), EscalaDpi(40));
    BtProduto = CriarBotao(FCard, QStringLiteral("Salvar como produto"), Glifo(0xE7B8),
                           TEstiloBotao::ebSecundario, [this] { SalvarComoProduto(); });
    BtProduto->setGeometry(BtOrcamento->geometry().right() + 1 + EscalaDpi(10), EscalaDpi(558),
                           BtProduto->width(), EscalaDpi(40));

    FImportador = FPaineis->LigarFatiador(this, FDescricao);
    BtFatiador = FImportador->CriarBotao(FCard);
    BtFatiador->setGeometry(EscalaDpi(524) - BtFatiador->width(), EscalaDpi(98), BtFatiador->width(),
                            EscalaDpi(40));
    LbEstoque = new TRotuloEstoque(FCard, 24, 512, 504);
    FImportador->CriarNota(FCard, 24, 534, 500);

    FParams->AplicarPadroes();
    Recalcular();
}

TPagCalculadora::~TPagCalculadora() = default;

void TPagCalculadora::Recalcular() {
    FPaineis->Recalcular();
    FCanais->Exibir(FParams->Params());
}

void TPagCalculadora::Atualizar() {
    // O catálogo pode ter mudado noutra página; o que está digitado fica (inclusive o preço por kg).
    const TParamsCusto p = FParams->Params();
    const int material = FParams->MaterialId();
    const int impressora = FParams->ImpressoraId();
    FParams->CarregarListas();
    FParams->DefinirParams(p, material, impressora);
    FCanais->DefinirTabelas(TabelasDosCanais(*Banco, Hoje()), Banco->Config().PrecoMinimo);
    Recalcular();
}

void TPagCalculadora::Limpar() {
    FDescricao->clear();
    FParams->CarregarListas();
    FParams->AplicarPadroes();
    Recalcular();
}

void TPagCalculadora::CriarOrcamento() {
    TItemDoc item;
    item.Descricao = FDescricao->text().trimmed();
    if (item.Descricao.isEmpty()) item.Descricao = QStringLiteral("Peça impressa em 3D");
    item.MaterialId = FParams->MaterialId();
    item.MaterialNome = FParams->MaterialNome();
    item.ImpressoraId = FParams->ImpressoraId();
    item.P = FParams->Params();
    TDlgDocumento::Executar(0, TipoOrcamento, &item, FCanais->CanalId());
}

void TPagCalculadora::SalvarComoProduto() {
    if (TDlgProduto::ExecutarComParams(FParams->Params(), FParams->MaterialId(), FParams->ImpressoraId()) > 0)
        MostrarInfo(QStringLiteral("Produto salvo no catálogo."));
}
