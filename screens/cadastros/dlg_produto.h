#pragma once

#include "core/custo.h"
#include "ui/dlg_base.h"

class TCheckModerno;
class TEditModerno;
class TImportadorFatiador;
class TPainelParametros;
class TPainelResumo;

// Cadastro de um produto do catálogo: nome, parâmetros da peça e o preço que ele terá hoje.
class TDlgProduto : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgProduto(QWidget* pai = nullptr);

    static int Executar(int id);
    // Produto novo já com os parâmetros, o material e a impressora dados (a calculadora usa).
    static int ExecutarComParams(const TParamsCusto& p, int materialId, int impressoraId);

    void Preparar(int id); // id ≤ 0: padrões da loja; senão carrega; depois recalcula o resumo
    void PrepararComParams(const TParamsCusto& p, int materialId, int impressoraId);
    int Id() const { return FId; }

    TEditModerno* EdNome;
    TEditModerno* EdDescricao;
    TCheckModerno* CkAtivo;
    TPainelParametros* FParams;
    TPainelResumo* FResumo;
    TBotao* BtFatiador;
    TImportadorFatiador* FImportador;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    void Carregar();
    void Recalcular();

    int FId = 0;
    int FMaterialFora = 0;   // material do produto que a lista não mostra (inativo)
    int FImpressoraFora = 0; // idem, impressora
};
