#pragma once

#include "ui/pagina.h"

#include <memory>

class QScrollArea;
class TCard;
class TCardCanais;
class TEditModerno;
class TImportadorFatiador;
class TPainelParametros;
class TPainelResumo;
class TRotuloEstoque;
struct TPaineisCusto;

// Quanto cobrar por uma peça: peso e tempo do fatiador e os custos da loja, com o preço e a
// composição recalculados a cada tecla; dali sai um orçamento com a peça ou um produto do catálogo.
class TPagCalculadora : public TPagina {
    Q_OBJECT

public:
    explicit TPagCalculadora(QWidget* pai = nullptr);
    ~TPagCalculadora() override;

    // Relê o catálogo mantendo o que está digitado.
    void Atualizar() override;
    void Limpar();
    void CriarOrcamento();
    void SalvarComoProduto();

    TCard* FCard = nullptr;
    TEditModerno* FDescricao = nullptr;
    TPainelParametros* FParams = nullptr;
    TPainelResumo* FResumo = nullptr;
    TRotuloEstoque* LbEstoque = nullptr; // o estoque do material ao lado do peso, ou o que falta
    TBotao* BtOrcamento = nullptr;
    TBotao* BtProduto = nullptr;
    TBotao* BtFatiador = nullptr;
    TImportadorFatiador* FImportador = nullptr;
    TCardCanais* FCanais = nullptr;
    QScrollArea* FArea = nullptr;

protected:
    void Construir() override;

private:
    void Recalcular();

    std::unique_ptr<TPaineisCusto> FPaineis;
};
