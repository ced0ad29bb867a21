#pragma once

#include "core/estoque.h"
#include "ui/dlg_base.h"

#include <vector>

class TComboModerno;
class TEditModerno;
class TRotulo;

// "Pesar bobina": o dono põe a bobina na balança e digita o peso; o carretel vazio sai da conta e a
// diferença para o que o programa esperava vira uma correção do estoque, mostrada antes de gravar.
class TDlgPesarBobina : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgPesarBobina(int materialId, QWidget* pai = nullptr);
    // Verdadeiro quando a pesagem foi gravada.
    static bool Executar(int materialId);

    TComboModerno* CbBobina;
    TEditModerno* EdBalanca;
    TEditModerno* EdTara;
    TRotulo* LbLiquido;
    TRotulo* LbDiferenca;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TPesagem Pesagem() const;
    void AoEscolherBobina();
    void AtualizarPrevia();

    TMaterialInfo FMaterial;
    std::vector<TBobina> FBobinas;
};
