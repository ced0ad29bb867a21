#pragma once

#include "ui/dlg_base.h"

class TCheckModerno;
class TComboModerno;
class TEditModerno;
class TRotulo;

// Cadastro de um material (filamento ou resina), com o custo por grama calculado enquanto se digita.
class TDlgMaterial : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgMaterial(QWidget* pai = nullptr);

    static int Executar(int id);
    void Preparar(int id); // id > 0 carrega; senão o primeiro tipo
    int Id() const { return FId; }

    TEditModerno* EdNome;
    TComboModerno* CbTipo;
    TEditModerno* EdMarca;
    TEditModerno* EdCor;
    TEditModerno* EdPreco;
    TEditModerno* EdEstoque;
    TCheckModerno* CkAtivo;
    TRotulo* LbCustoGrama;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    void Carregar();
    void AtualizarPrevia();

    int FId = 0;
};

// "Custo por grama: R$ 0,1100   ·   Peça de 100 g: R$ 11,00" para um preço por kg.
QString TextoCustoGrama(double precoKg);
