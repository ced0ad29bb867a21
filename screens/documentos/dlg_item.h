#pragma once

#include "core/catalogo.h"
#include "core/documento.h"
#include "ui/dlg_base.h"

#include <memory>
#include <vector>

class TCheckModerno;
class TComboModerno;
class TEditModerno;
class TImportadorFatiador;
class TPainelParametros;
class TPainelResumo;
class TRotuloEstoque;
class TRotulo;
struct TPaineisCusto;

// Uma linha de orçamento ou pedido: um produto do catálogo (que traz descrição e parâmetros com
// os preços de hoje) ou uma peça personalizada, com o preço ao vivo e, se quiser, preço manual.
// Trabalha numa cópia do item e só a devolve quando o usuário salva; do banco, só lê o catálogo.
class TDlgItem : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgItem(QWidget* pai = nullptr);
    ~TDlgItem() override;

    // Com OK, o item editado volta em item e o resultado é true; senão item fica como estava. Com o
    // canal do documento (e o preço mínimo por peça dele), o preço é o que guarda a margem depois da
    // tarifa, e o item volta com ela. Com o documento (e a posição do item nele, −1 para um novo), o
    // aviso de estoque conta os outros itens dele.
    static bool Executar(TItemDoc& item, bool novo, const TTabelaCanal* canal = nullptr,
                         double precoMinimo = 0, const TDocumento* documento = nullptr, int indice = -1);
    void Preparar(const TItemDoc& item, bool novo, const TTabelaCanal* canal = nullptr,
                  double precoMinimo = 0, const TDocumento* documento = nullptr, int indice = -1);
    const TItemDoc& Item() const { return FItem; }

    TComboModerno* CbProduto;
    TEditModerno* EdDescricao;
    TComboModerno* CbReceita; // o tipo de receita do item, para o relatório do MEI
    TPainelParametros* FParams;
    TCheckModerno* CkManual;
    TRotulo* LbCanal = nullptr;          // tarifa e o que a loja recebe, pelo canal; avisos de zona morta
    TRotuloEstoque* LbEstoque = nullptr; // o estoque do material ao lado do peso, ou o que falta
    TEditModerno* EdPrecoManual;
    TPainelResumo* FResumo;
    TBotao* BtFatiador;
    TImportadorFatiador* FImportador;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    void AoEscolherProduto();
    void AoMarcarManual();
    void Recalcular();
    TItemDoc ItemDosCampos() const;
    void AtualizarNotaCanal(const TItemDoc& item);

    TItemDoc FItem;
    std::vector<TProdutoInfo> FProdutos;
    std::unique_ptr<TPaineisCusto> FPaineis;
    TTabelaCanal FCanal;
    double FPrecoMinimo = 0;
    TDocumento FDocumento; // o do item, para o aviso de estoque (sem ele: uma peça avulsa)
    int FIndice = -1;
    bool FCarregando = false;
};
