#pragma once

#include "core/catalogo.h"
#include "core/custo.h"

#include <QWidget>

#include <optional>
#include <vector>

class TComboModerno;
class TEditModerno;
class TRotulo;

// Formulário dos parâmetros de custo de uma peça: material, impressora, peso, tempo, quantidade,
// mão de obra, extras, margem, falhas e impostos. O que não tem campo (preço da energia, valor da
// hora, números da impressora, arredondamento) fica em FBase. Calculadora, item e produto usam.
//
// Uso: Construir, CarregarListas, AplicarPadroes ou DefinirParams, e ligar Mudou ao recálculo.
class TPainelParametros : public QWidget {
    Q_OBJECT

public:
    explicit TPainelParametros(QWidget* dono = nullptr);

    // Coloca o painel em pai na posição dada (unidades de 96 DPI), 500 × 372, e cria os campos.
    void Construir(QWidget* pai, int x, int y);
    // Recarrega os seletores com o catálogo ativo, mantendo a seleção pelo id.
    void CarregarListas();
    // O mesmo com listas já lidas (primeiro da lista = primeiro por nome).
    void DefinirListas(std::vector<TMaterialInfo> materiais, std::vector<TImpressoraInfo> impressoras);
    // Padrões da loja com o primeiro material e a primeira impressora.
    void AplicarPadroes();
    void DefinirParams(const TParamsCusto& p, int materialId, int impressoraId);
    // Peso e tempo vindos de fora (o arquivo do fatiador): os dois campos e um aviso Mudou só; sem
    // o peso (o arquivo só trazia o tempo), o campo do peso fica como está.
    void DefinirPesoTempo(std::optional<double> gramas, double horas);
    TParamsCusto Params() const;

    int MaterialId() const;   // 0 na entrada "nenhum"
    int ImpressoraId() const; // 0 na entrada "nenhuma"
    QString MaterialNome() const;
    bool MostrarQuantidade() const;
    void DefinirMostrarQuantidade(bool valor);

    const std::vector<TMaterialInfo>& Materiais() const { return FMateriais; }
    const std::vector<TImpressoraInfo>& Impressoras() const { return FImpressoras; }

    // Campos, para quem precisa pôr o foco ou ler um valor (diálogo do item).
    TComboModerno* CbMaterial = nullptr;
    TComboModerno* CbImpressora = nullptr;
    TEditModerno* EdPrecoKg = nullptr;
    TEditModerno* EdCustoHora = nullptr;
    TEditModerno* EdPeso = nullptr;
    TEditModerno* EdHoras = nullptr;
    TEditModerno* EdMinutos = nullptr;
    TEditModerno* EdQtd = nullptr;
    TEditModerno* EdMaoObra = nullptr;
    TEditModerno* EdExtras = nullptr;
    TEditModerno* EdMargem = nullptr;
    TEditModerno* EdFalha = nullptr;
    TEditModerno* EdImpostos = nullptr;

signals:
    // Depois de cada mudança feita pelo usuário; nunca enquanto o painel se preenche.
    void Mudou();

private:
    void AoMudarMaterial();
    void AoMudarImpressora();
    void AtualizarCustoHora();
    void EscreverTempo(double horas);
    void Notificar();

    TParamsCusto FBase;
    std::vector<TMaterialInfo> FMateriais;
    std::vector<TImpressoraInfo> FImpressoras;
    bool FCarregando = false;
    TRotulo* FRotQtd = nullptr;
};
