#pragma once

#include "core/mei.h"
#include "ui/pagina.h"

class TCard;
class TComboModerno;
class TGrade;
class TGraficoBarras;
class TRotulo;

// O MEI: o relatório mensal das receitas brutas do mês escolhido, com as linhas I a X do formulário
// ("Imprimir / PDF" abre a página no navegador, "Exportar CSV" grava o arquivo do contador), e o ano
// para a DASN-SIMEI com o limite, a parte usada, o que ela quer dizer e o recebido mês a mês.
// "Configurar MEI" abre as configurações.
class TPagMei : public TPagina {
    Q_OBJECT

public:
    explicit TPagMei(QWidget* pai = nullptr);
    void Atualizar() override;

    TComboModerno* CbMes = nullptr; // id: AAAAMM
    TComboModerno* CbAno = nullptr; // id: o ano
    TGrade* GradeMes = nullptr;
    TRotulo* LbEmpresa = nullptr;
    TRotulo* LbBase = nullptr;
    TRotulo* LbComercio = nullptr;
    TRotulo* LbServicos = nullptr;
    TRotulo* LbTotal = nullptr;
    TRotulo* LbLimite = nullptr;
    TRotulo* LbPercentual = nullptr;
    TRotulo* LbExplicacao = nullptr;
    TGraficoBarras* GraficoAno = nullptr;
    TBotao* BtImprimir = nullptr;
    TBotao* BtCsv = nullptr;

    int Ano() const;
    int Mes() const;

protected:
    void Construir() override;

private:
    void CarregarMes();
    void CarregarAno();
    void PreencherPeriodos();
};
