#pragma once

#include "core/custo.h"
#include "screens/cadastros/dlg_cadastro.h"

#include <memory>

class TCheckModerno;
class TComboModerno;
class TEditModerno;
class TImportadorFatiador;
struct TPaineisCusto;
struct TProdutoInfo;
class TPainelParametros;
class TPainelResumo;

// Cadastro de um produto do catálogo: nome, parâmetros da peça e o preço que ele terá hoje.
class TDlgProduto : public TDlgCadastro {
    Q_OBJECT

public:
    explicit TDlgProduto(QWidget* pai = nullptr);
    ~TDlgProduto() override;

    static int Executar(int id);
    // Produto novo já com os parâmetros, o material e a impressora dados (a calculadora usa).
    static int ExecutarComParams(const TParamsCusto& p, int materialId, int impressoraId);

    // Preparar(id): id ≤ 0 com os padrões da loja; senão carrega; depois recalcula o resumo.
    void PrepararComParams(const TParamsCusto& p, int materialId, int impressoraId);

    TEditModerno* EdNome;
    TEditModerno* EdDescricao;
    TCheckModerno* CkAtivo;
    TComboModerno* CbReceita; // o tipo de receita que os itens do produto trazem (relatório do MEI)
    TPainelParametros* FParams;
    TPainelResumo* FResumo;
    TBotao* BtFatiador;
    TImportadorFatiador* FImportador;

protected:
    void PrepararNovo() override;
    void AoPreparar() override;
    bool CarregarRegistro(int id) override;
    TProblemaCadastro ConferirRegistro() const override;
    int GravarRegistro() override;
    QString NomeDoRegistro() const override;

private:
    TProdutoInfo Registro() const;

    std::unique_ptr<TPaineisCusto> FPaineis;
    int FMaterialFora = 0;   // material do produto que a lista não mostra (inativo)
    int FImpressoraFora = 0; // idem, impressora
};
