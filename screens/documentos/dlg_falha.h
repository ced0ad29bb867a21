#pragma once

#include "core/documento.h"
#include "core/falhas.h"
#include "ui/dlg_base.h"

class TComboModerno;
class TEditModerno;
class TRotulo;

// "Registrar falha": a impressão de um item do pedido que falhou. O item, o filamento e as horas perdidos
// (de começo, uma peça inteira) e o motivo; a prévia mostra o custo da perda, o que sai do estoque e o que
// entra no contador da impressora. Gravar muda os três juntos (core/falhas).
class TDlgFalha : public TDlgBase {
    Q_OBJECT

public:
    // O pedido gravado; `itemId` 0: o primeiro item.
    explicit TDlgFalha(int documentoId, int itemId = 0, QWidget* pai = nullptr);
    // Verdadeiro quando a falha foi registrada.
    static bool Executar(int documentoId, int itemId = 0);

    TComboModerno* CbItem;
    TEditModerno* EdGramas;
    TEditModerno* EdHoras;
    TComboModerno* CbMotivo;
    TEditModerno* EdDetalhe;
    TRotulo* LbCusto;
    TRotulo* LbEfeitos;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TFalha Falha() const;
    const TItemDoc* ItemEscolhido() const;
    void AoMudarItem();
    void AtualizarPrevia();

    TDocumento FDoc;
    QString FImpressora; // o nome da impressora do item escolhido (vazio: sem impressora)
};
