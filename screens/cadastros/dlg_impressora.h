#pragma once

#include "screens/cadastros/dlg_cadastro.h"

class TCheckModerno;
class TEditModerno;
class TRotulo;
struct TImpressoraInfo;

// Cadastro de uma impressora, com o custo da máquina por hora calculado enquanto se digita.
class TDlgImpressora : public TDlgCadastro {
    Q_OBJECT

public:
    explicit TDlgImpressora(QWidget* pai = nullptr);

    static int Executar(int id);

    TEditModerno* EdNome;
    TEditModerno* EdModelo;
    TEditModerno* EdPotencia;
    TEditModerno* EdValor;
    TEditModerno* EdVida;
    TEditModerno* EdManut;
    TCheckModerno* CkAtivo;
    TRotulo* LbCustoHora;
    TRotulo* LbDetalhe;

protected:
    bool CarregarRegistro(int id) override;
    TProblemaCadastro ConferirRegistro() const override;
    int GravarRegistro() override;
    QString NomeDoRegistro() const override;

private:
    TImpressoraInfo Registro() const;
    void AtualizarPrevia();
};

// As duas linhas da prévia: custo por hora e o detalhe de energia, depreciação e manutenção.
struct TPreviaImpressora {
    QString CustoHora;
    QString Detalhe;
};
TPreviaImpressora CalcularPreviaImpressora(double potenciaW, double valor, double vidaH, double manutH,
                                           double custoKwh);
