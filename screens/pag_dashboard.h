#pragma once

#include "ui/pagina.h"

#include <array>
#include <functional>

class QScrollArea;
class TCard;
class TCardAReceber;
class TCardLimiteMei;
class TCardAcabando;
class TCardManutencao;
class TGrade;
class TGraficoBarras;
class TIconeCirculo;
struct TDadosPainel;

// A página inicial: faturamento do mês, pedidos em andamento, orçamentos em aberto e o que falta
// receber; o faturamento dos últimos seis meses, o filamento acabando, ações rápidas, as próximas
// entregas e os últimos orçamentos. Tudo relido a cada visita; "hoje" é o do relógio do programa.
class TPagDashboard : public TPagina {
    Q_OBJECT

public:
    explicit TPagDashboard(QWidget* pai = nullptr);

    void Atualizar() override;
    // Os números e as listas já lidos (CarregarDadosPainel): na partida, lidos junto com a abertura
    // do banco.
    void Exibir(const TDadosPainel& dados);
    // A janela principal abre as páginas pedidas pelo painel ("calculadora", "pedidos", ...).
    std::function<void(const QString&)> OnAbrirPagina;

    struct TKpi {
        TCard* Card = nullptr;
        TIconeCirculo* Icone = nullptr;
        TRotulo* Legenda = nullptr;
        TRotulo* Valor = nullptr;
        TRotulo* Detalhe = nullptr;
        QString DetalheInteiro; // o Detalhe mostra as partes dele que cabem no card
    };
    std::array<TKpi, 4> FKpis;
    // O detalhe do card, com as partes que cabem na largura atual (o inteiro na dica).
    static void DefinirDetalhe(TKpi& k, const QString& texto);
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
    TCardAReceber* FCardCobrar = nullptr;
    TCardLimiteMei* FCardMei = nullptr;
    TCardManutencao* FCardManutencao = nullptr; // só com manutenção vencendo ou vencida
    TBotao* FBtResultados = nullptr;            // no card do faturamento

protected:
    void Construir() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QScrollArea* FArea = nullptr;
    QWidget* FConteudo = nullptr; // o que rola, com os cards
    TCard* CriarCardLista(const QString& titulo, const QString& chave, TGrade*& grade);
    void AbrirPagina(const QString& chave);
    void AbrirDocumento(TGrade* grade, const QString& tipo);
    void Dispor();
    void DisporKpi(TKpi& k, int largura);
    void DisporAcoes(int largura, int altura);
};
