#pragma once

#include "core/catalogo.h"
#include "ui/dlg_base.h"

class TComboModerno;
class TEditModerno;
class TRotulo;
struct TAjusteEstoque;

// "Ajustar estoque": o ajuste à mão (entra ou sai, com o motivo) ou a impressão que falhou (o que ela
// gastou sai do estoque). Cada um é uma linha do livro.
class TDlgAjusteEstoque : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgAjusteEstoque(int materialId, QWidget* pai = nullptr);
    // Verdadeiro quando o ajuste foi gravado.
    static bool Executar(int materialId);

    TComboModerno* CbTipo;
    TEditModerno* EdGramas;
    TEditModerno* EdMotivo;
    TRotulo* FNota;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TAjusteEstoque Ajuste() const;
    void AoMudarTipo();

    TMaterialInfo FMaterial;
};
