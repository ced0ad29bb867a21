#pragma once

#include "core/custo.h"
#include "core/tarifas.h"
#include "ui/card.h"

#include <vector>

class TComboModerno;
class TGrade;
class TRotulo;

// "Preço por canal" na calculadora: para cada canal ativo, o preço que guarda a margem depois da
// tarifa e dos impostos, a tarifa, o que a loja recebe e a margem que sobra, com o aviso de zona
// morta, de peça sem faixa de peso ou de canal sem preço possível. O canal escolhido ("Canal do
// orçamento") é o do resumo da calculadora e o do orçamento criado dali.
class TCardCanais : public TCard {
    Q_OBJECT

public:
    // A largura do card (unidades de 96 DPI): o combo fica na ponta direita do cabeçalho.
    TCardCanais(QWidget* pai, int largura);

    // As tabelas dos canais ativos, já na data (uma leitura do banco por visita da página).
    void DefinirTabelas(std::vector<TTabelaCanal> tabelas, double precoMinimo);
    // Recalcula as linhas para a peça; a cada tecla.
    void Exibir(const TParamsCusto& p);

    int CanalId() const;
    const TTabelaCanal& TabelaEscolhida() const;
    double PrecoMinimo() const { return FPrecoMinimo; }

    TComboModerno* CbCanal;
    TGrade* FGrade;
    TRotulo* LbData;

signals:
    void CanalMudou();

private:
    std::vector<TTabelaCanal> FTabelas;
    TTabelaCanal FSemCanal; // sem tabelas carregadas: a venda direta sem regra
    double FPrecoMinimo = 0;
};

// O texto do aviso de uma linha (vazio quando não há o que avisar).
struct TPrecoNoCanal;
QString AvisoDoCanal(const TTabelaCanal& t, const TPrecoNoCanal& p);
