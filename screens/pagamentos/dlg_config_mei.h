#pragma once

#include "core/mei.h"
#include "ui/dlg_base.h"

class TCheckModerno;
class TComboModerno;
class TDataModerna;
class TEditModerno;

// As configurações do MEI: se a loja é MEI, a abertura do CNPJ (o limite do primeiro ano é
// proporcional), a base da contagem e o limite da lei com a data em que passa a valer (gravar outra
// data guarda um limite novo sem apagar o de antes).
class TDlgConfigMei : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgConfigMei(QWidget* pai = nullptr);
    static bool Executar();

    TCheckModerno* CkAtivo = nullptr;
    TDataModerna* DtAbertura = nullptr; // no mínimo: "Não informada"
    TComboModerno* CbBase = nullptr;
    TDataModerna* DtVigencia = nullptr;
    TEditModerno* EdAnual = nullptr;
    TEditModerno* EdMensal = nullptr;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TConfigMei LerConfig() const;
    TLimiteMei LerLimite() const;
};
