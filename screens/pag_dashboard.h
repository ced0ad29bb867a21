#pragma once

#include "ui/pagina.h"

#include <array>
#include <functional>

class TCard;
class TCardAcabando;
class TGrade;
class TGraficoBarras;
class TIconeCirculo;

// A página inicial: faturamento do mês, pedidos em andamento, orçamentos em aberto e o que falta
// receber; o faturamento dos últimos seis meses, o filamento acabando, ações rápidas, as próximas
// entregas e os últimos orçamentos. Tudo relido a cada visita; "hoje" é o do relógio do programa.
class TPagDashboard : public TPagina {
    Q_OBJECT

public:
    explicit TPagDashboard(QWidget* pai = nullptr);

    void Atualizar() override;
    // A janela principal abre as páginas pedidas pelo painel ("calculadora", "pedidos", ...).
    std::function<void(const QString&)> OnAbrirPagina;

    struct TKpi {
        TCard* Card = nullptr;
        TIconeCirculo* Icone = nullptr;
        TRotulo* Legenda = nullptr;
        TRotulo* Valor = nullptr;
        TRotulo* Detalhe = nullptr;
    };
    std::array<TKpi, 4> FKpis;
    TCard* FCardGrafico = nullptr;
    TGraficoBarras* FGrafico = nullptr;
    TRotulo* FLbGrafico = nullptr;
    TCard* FCardAcoes = nullptr;
    TCardAcabando* FCardAcabando = nullptr; // filamento abaixo do mínimo
    std::array<TBotao*, 4> AcoesRapidas{};
    TCard* FCardEntregas = nullptr;
    TCard* FCardOrcamentos = nullptr;
    TGrade* FGradeEntregas = nullptr;
    TGrade* FGradeOrcamentos = nullptr;

protected:
    void Construir() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TCard* CriarCardLista(const QString& titulo, const QString& chave, TGrade*& grade);
    void AbrirPagina(const QString& chave);
    void AbrirDocumento(TGrade* grade, const QString& tipo);
    void Dispor();
};
