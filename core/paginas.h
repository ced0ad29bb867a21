#pragma once

#include "data/consulta.h"
#include "data/valor.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class TBanco;

// Uma lista para ler aos trechos: o que ela mostra, de onde, em que ordem. `DeOnde` termina na
// condição (o FROM e o WHERE, sem ORDER BY), com os parâmetros de `Parametros`; quem lê acrescenta
// as suas condições com AND e os seus parâmetros depois. `Chave` é a expressão da ordem (um número
// ou um texto com a sua collation, nunca nula), lida por um índice; `Id`, a do id do registro.
struct TListaPaginada {
    QString Colunas; // "SELECT ..."
    QString DeOnde;
    QString Chave;
    bool Decrescente = false;
    QString Id;
    TParametros Parametros;
    QString Resumo = QStringLiteral("COUNT(*)"); // o primeiro valor é a quantidade
    // De onde o resumo lê, quando há um caminho mais curto que o das linhas para as mesmas linhas.
    QString DeOndeDoResumo;
    // Com o resumo lido, o caminho das linhas (um FROM e WHERE das mesmas linhas, com os mesmos
    // parâmetros) pode mudar: o melhor depende de quantas a lista tem.
    std::function<QString(const std::vector<TValor>& resumo)> EscolherDeOnde;
    QString Desempate; // acrescentado ao ORDER BY de um caminho que ordena à parte (", d.id DESC")
};

// A lista lida aos trechos pela chave da sua ordem, nunca por OFFSET: cada trecho começa na chave de
// uma linha já vista antes dele (guardada a cada kPassoChaves linhas) ou, num salto para longe, na de
// uma âncora (a chave a cada kPassoAncoras linhas, lidas de uma vez só, no primeiro salto, só do
// índice). Chaves iguais vêm na ordem do índice: a chave guardada diz quantas iguais vêm antes da
// linha, e a leitura as pula. O que a lista tem é o da última Reler; Mudou diz se alguém gravou
// desde então (esta conexão ou outro processo), e quem mostra as linhas relê antes de juntar trechos
// de antes e de depois da mudança.
class TPaginas {
public:
    TPaginas(TBanco& banco, TListaPaginada lista);

    void Reler(); // refaz o resumo e esquece as chaves vistas
    bool Mudou();
    const std::vector<TValor>& Resumo() const { return FResumo; }
    int Quantidade() const;
    // As linhas [inicio, inicio + quantidade) na ordem da lista, para `aoLer` (a linha só vale
    // durante a chamada); menos no fim dela.
    void Ler(int inicio, int quantidade, const std::function<void(const TConsulta& linha)>& aoLer);
    // A posição do registro na lista, ou −1 quando ele não está nela.
    int Posicao(int id);

    // O comando de um trecho: a partir da chave :k (inclusive) ou, sem chave, do começo, no máximo :lim
    // linhas; a última coluna é a chave.
    QString SqlTrecho(bool comChave) const;

    static constexpr int kPassoChaves = 64;
    static constexpr int kPassoAncoras = 512;

private:
    struct TChave {
        TValor Valor;   // nulo: antes da primeira linha
        int Empate = 0; // quantas linhas da mesma chave vêm antes desta
    };
    QString Ordem() const;
    TParametros Mais(std::initializer_list<TValor> extras) const;
    bool MesmaChave(const TValor& a, const TValor& b) const;
    void LerAncoras();

    TBanco& FBanco;
    TListaPaginada FLista;
    std::vector<TValor> FResumo;
    QString FMarca;
    std::map<int, TChave> FChaves; // posição → chave da linha
    bool FAncorasLidas = false;
};
