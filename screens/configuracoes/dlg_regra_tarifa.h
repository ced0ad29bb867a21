#pragma once

#include "core/tarifas.h"
#include "ui/dlg_base.h"

#include <vector>

class TEditModerno;

// Uma linha da tabela de tarifas de um canal: o componente, a faixa de preço e de peso e a conta
// (percentual, fixo, teto, mínimo, metade do preço). Salvar confere a tabela inteira com a linha
// (faixas que se cruzam, valores fora do lugar) e grava a tabela; o aviso põe o foco no campo.
class TDlgRegraTarifa : public TDlgBase {
    Q_OBJECT

public:
    // `linhas`: a tabela como está; `indice` a linha editada (-1: uma linha nova no fim).
    TDlgRegraTarifa(int canalId, const QDate& vigencia, std::vector<TRegraTarifa> linhas, int indice,
                    QWidget* pai = nullptr);
    // Verdadeiro quando a tabela foi gravada.
    static bool Executar(int canalId, const QDate& vigencia, const std::vector<TRegraTarifa>& linhas,
                         int indice);

    TEditModerno* EdComponente;
    TEditModerno* EdPrecoDe;
    TEditModerno* EdPrecoAte;
    TEditModerno* EdPesoAte;
    TEditModerno* EdPercentual;
    TEditModerno* EdFixo;
    TEditModerno* EdTeto;
    TEditModerno* EdMinimo;
    TEditModerno* EdMetade;

protected:
    bool Validar() override;
    void Salvar() override;

private:
    TRegraTarifa RegraDosCampos() const;
    std::vector<TRegraTarifa> TabelaComALinha() const;
    int IndiceDaLinha() const;

    int FCanalId;
    QDate FVigencia;
    std::vector<TRegraTarifa> FLinhas;
    int FIndice;
};
