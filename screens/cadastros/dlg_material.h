#pragma once

#include "screens/cadastros/dlg_cadastro.h"

class TCheckModerno;
class TComboModerno;
class TEditModerno;
class TRotulo;
struct TMaterialInfo;

// Cadastro de um material (filamento ou resina), com o custo por grama calculado enquanto se digita.
class TDlgMaterial : public TDlgCadastro {
    Q_OBJECT

public:
    explicit TDlgMaterial(QWidget* pai = nullptr);

    static int Executar(int id);

    TEditModerno* EdNome;
    TComboModerno* CbTipo;
    TEditModerno* EdMarca;
    TEditModerno* EdCor;
    TEditModerno* EdPreco;
    TEditModerno* EdEstoque;
    TCheckModerno* CkAtivo;
    TRotulo* LbCustoGrama;

protected:
    void PrepararNovo() override; // o primeiro tipo
    bool CarregarRegistro(int id) override;
    TProblemaCadastro ConferirRegistro() const override;
    int GravarRegistro() override;
    QString NomeDoRegistro() const override;

private:
    TMaterialInfo Registro() const;
    void AtualizarPrevia();
};

// "Custo por grama: R$ 0,1100   ·   Peça de 100 g: R$ 11,00" para um preço por kg.
QString TextoCustoGrama(double precoKg);
