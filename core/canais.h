#pragma once

#include "core/tarifas.h"
#include "core/validacao.h"

#include <QDate>
#include <QString>

#include <vector>

class TBanco;

// Dono das tabelas "canal" e "canal_regra": os canais de venda (a venda direta, os marketplaces) e as
// regras datadas das tarifas de cada um. As regras são dados, nunca código: uma tabela nova de um
// marketplace é um grupo novo de linhas com a data dela, e as antigas ficam para os documentos feitos
// sob elas (que guardam as tarifas calculadas, e não mudam quando as regras mudam).

// O canal da primeira execução que nunca tem tarifa e é o de todo documento novo e da calculadora.
constexpr int CanalVendaDireta = 1;

struct TCanal {
    int Id = 0;
    QString Nome;
    bool Ativo = true;
    QString Observacao;

    friend bool operator==(const TCanal&, const TCanal&) = default;
};

std::vector<TCanal> ListarCanais(TBanco& banco, bool somenteAtivos);
bool CarregarCanal(TBanco& banco, int id, TCanal& c);
// Pelo nome, sem diferença de maiúsculas nem de espaços nas pontas; 0 quando não há.
int CanalPorNome(TBanco& banco, const QString& nome);
// Nome vazio ou repetido, ou a venda direta desativada, recusados com o campo.
TProblemaCadastro ValidarCanal(TBanco& banco, const TCanal& c);
void SalvarCanal(TBanco& banco, TCanal& c);

// Todas as regras do canal, de todas as vigências, por vigência, componente e faixa.
std::vector<TRegraTarifa> RegrasDoCanal(TBanco& banco, int canalId);
// As vigências (datas das tabelas) do canal, da mais nova para a mais antiga.
std::vector<QDate> VigenciasDoCanal(TBanco& banco, int canalId);
// As regras do canal que valem na data (por componente, a vigência mais recente até ela).
TTabelaCanal TabelaDoCanal(TBanco& banco, int canalId, const QDate& data);
// As tabelas de todos os canais ativos na data, na ordem da lista de canais.
std::vector<TTabelaCanal> TabelasDosCanais(TBanco& banco, const QDate& data);
// A vigência em vigor na data (a mais recente de qualquer componente até ela); inválida sem regras.
QDate VigenciaEmVigor(const TTabelaCanal& t);

// As linhas de uma tabela datada (um canal, uma vigência): faixa com "de" maior que "até", faixas que
// se cruzam no mesmo componente e faixa de peso, percentual de 100 ou mais e valores negativos são
// recusados com o campo ("preco_ate", "percentual", "fixo"...) e a linha (a partir de 1).
struct TProblemaRegras {
    TProblemaCadastro Problema;
    int Linha = 0;
    bool Ok() const { return Problema.Ok(); }
};
TProblemaRegras ValidarRegras(const std::vector<TRegraTarifa>& linhas);
// Troca as linhas da tabela do canal nessa vigência pelas dadas, numa transação; recusa (EFilavanto)
// o que ValidarRegras recusa, e nada muda. Documentos já gravados não mudam.
void SalvarTabela(TBanco& banco, int canalId, const QDate& vigencia, std::vector<TRegraTarifa> linhas);
// Uma tabela nova com a data dada, copiando as regras que valem nela; devolve quantas linhas copiou.
// Já existindo uma tabela com essa data, recusa.
int CopiarTabela(TBanco& banco, int canalId, const QDate& novaVigencia);
