#pragma once

#include "core/catalogo.h"
#include "ui/dlg_base.h"

class TDataModerna;
class TEditModerno;
class TRotulo;
struct TEntradaFilamento;

// "Entrada de filamento": uma bobina nova do material, com o filamento, o carretel vazio (para a
// pesagem), o que se pagou, quando e de quem; mostra como o estoque e o preço do kg vão ficar.
class TDlgEntradaFilamento : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgEntradaFilamento(int materialId, QWidget* pai = nullptr);
    // Verdadeiro quando a bobina foi lançada.
    static bool Executar(int materialId);

    TEditModerno* EdGramas;
    TEditModerno* EdTara;
    TEditModerno* EdPreco;
    TDataModerna* DtCompra;
    TEditModerno* EdFornecedor;
    TEditModerno* EdLote;
    TRotulo* LbPrevia;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TEntradaFilamento Entrada() const;
    void AtualizarPrevia();

    TMaterialInfo FMaterial;
    bool FMedia = false;
};
