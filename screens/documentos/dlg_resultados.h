#pragma once

#include "core/resultados.h"
#include "ui/dlg_base.h"

class TDataModerna;
class TGrade;
class TRotulo;

// "Resultados" de um período: os pedidos emitidos nele com o custo orçado ao lado do real (mais as
// falhas e as tarifas dos canais) e o lucro real, e a taxa de falha medida (gramas perdidos sobre os
// gramas impressos) ao lado da configurada em "Perdas / falhas". Só mostra; a taxa medida se usa nas
// configurações.
class TDlgResultados : public TDlgBase {
    Q_OBJECT

public:
    explicit TDlgResultados(QWidget* pai = nullptr);
    static void Executar();

    void Atualizar();

    TDataModerna* DtDe;
    TDataModerna* DtAte;
    TRotulo* LbPedidos;
    TRotulo* LbDetalhePedidos;
    TRotulo* LbOrcado;
    TRotulo* LbDetalheOrcado;
    TRotulo* LbReal;
    TRotulo* LbDetalheReal;
    TRotulo* LbTaxa;
    TRotulo* LbDetalheTaxa;
    TGrade* FGrade;
    const TResultadoPeriodo& Resultado() const { return FResultado; }

    // Quantos pedidos a lista mostra (os que mais passaram do orçado).
    static constexpr int kPedidosListados = 200;

private:
    TResultadoPeriodo FResultado;
};
