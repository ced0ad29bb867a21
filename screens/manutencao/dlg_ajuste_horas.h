#pragma once

#include "core/catalogo.h"
#include "ui/dlg_base.h"

class TComboModerno;
class TEditModerno;
class TRotulo;
struct TAjusteHoras;

// "Ajustar horas": as horas que a impressora já tinha antes do programa (o número inteiro; só a
// diferença entra no livro) ou um ajuste à mão, com o motivo. Cada um é uma linha do livro das horas.
class TDlgAjusteHoras : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgAjusteHoras(int impressoraId, QWidget* pai = nullptr);
    // Verdadeiro quando o ajuste foi gravado.
    static bool Executar(int impressoraId);

    TComboModerno* CbTipo;
    TEditModerno* EdHoras;
    TEditModerno* EdMotivo;
    TRotulo* FNota;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TAjusteHoras Ajuste() const;
    void AoMudarTipo();

    TImpressoraInfo FImpressora;
    double FIniciais = 0;
};
