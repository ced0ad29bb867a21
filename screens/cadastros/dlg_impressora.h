#pragma once

#include "ui/dlg_base.h"

class TCheckModerno;
class TEditModerno;
class TRotulo;

// Cadastro de uma impressora, com o custo da máquina por hora calculado enquanto se digita.
class TDlgImpressora : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgImpressora(QWidget* pai = nullptr);

    static int Executar(int id);
    void Preparar(int id); // id > 0 carrega; uma nova fica com o cabeçalho da criação
    int Id() const { return FId; }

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
    bool Validar() override;
    void Salvar() override;

private:
    void Carregar();
    void AtualizarPrevia();

    int FId = 0;
};

// As duas linhas da prévia: custo por hora e o detalhe de energia, depreciação e manutenção.
struct TPreviaImpressora {
    QString CustoHora;
    QString Detalhe;
};
TPreviaImpressora CalcularPreviaImpressora(double potenciaW, double valor, double vidaH, double manutH,
                                           double custoKwh);
