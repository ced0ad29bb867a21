#pragma once

#include "core/custo.h"
#include "core/receita.h"
#include "core/validacao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TBanco;

// Dono das tabelas do catálogo ("material", "impressora", "produto"): os registros, as regras dos
// cadastros e todo comando que lê ou grava nelas; e as listas fixas do programa.

// Listas fixas. A ordem importa: outras partes escolhem entradas pela posição.
const QStringList& FormasPagamento();
const QStringList& TiposMaterial();
const QStringList& UFs();

struct TMaterialInfo {
    int Id = 0;
    QString Nome;
    QString Tipo;
    double PrecoKg = 0;
    QString Marca;
    QString Cor;
    double EstoqueG = 0; // só leitura: a soma do livro do estoque (core/estoque), que é quem o muda
    bool Ativo = true;
    double EstoqueMinimoG = 0; // abaixo dele, o painel avisa que o filamento está acabando

    friend bool operator==(const TMaterialInfo&, const TMaterialInfo&) = default;
};

struct TImpressoraInfo {
    int Id = 0;
    QString Nome;
    double PotenciaW = 0;
    double Valor = 0;
    double VidaUtilH = 0;
    double ManutencaoH = 0;
    QString Modelo;
    bool Ativo = true;
    double Horas = 0; // só leitura: a soma do livro das horas (core/horas), que é quem o muda

    friend bool operator==(const TImpressoraInfo&, const TImpressoraInfo&) = default;
};

struct TProdutoInfo {
    int Id = 0;
    QString Nome;
    QString Descricao;
    int MaterialId = 0;
    int ImpressoraId = 0;
    double PesoG = 0;
    double TempoH = 0;
    double MaoObraMin = 0;
    double Extras = 0;
    double Margem = 0;
    bool TemMargem = false; // sem margem própria, vale a margem padrão da loja
    bool Ativo = true;
    QString TipoReceita = ReceitaFabricado; // o item que vem do produto traz o tipo dele

    friend bool operator==(const TProdutoInfo&, const TProdutoInfo&) = default;
};

QString RotuloMaterial(const TMaterialInfo& m); // "PLA Preto  ·  R$ 110,00/kg"

// Os ativos (ou todos), em ordem de nome.
std::vector<TMaterialInfo> ListarMateriais(TBanco& banco, bool somenteAtivos);
std::vector<TImpressoraInfo> ListarImpressoras(TBanco& banco, bool somenteAtivas);
std::vector<TProdutoInfo> ListarProdutos(TBanco& banco); // só os ativos

// As páginas de cadastro: a busca no nome e nas outras colunas de texto ("%" e "_" digitados valem
// como curingas), os ativos primeiro, em ordem de nome sem diferença de maiúsculas.
std::vector<TMaterialInfo> BuscarMateriais(TBanco& banco, const QString& filtro);
std::vector<TImpressoraInfo> BuscarImpressoras(TBanco& banco, const QString& filtro);
struct TProdutoDaLista {
    TProdutoInfo Produto;
    QString Material; // nome do material; vazio sem material
};
std::vector<TProdutoDaLista> BuscarProdutos(TBanco& banco, const QString& filtro);

// Falso (e o registro vazio) quando não existe.
bool CarregarMaterial(TBanco& banco, int id, TMaterialInfo& m);
bool CarregarImpressora(TBanco& banco, int id, TImpressoraInfo& i);
bool BuscarProduto(TBanco& banco, int id, TProdutoInfo& p);
QString NomeDoMaterial(TBanco& banco, int id);   // vazio sem o material
double PrecoKgDoMaterial(TBanco& banco, int id); // 0 sem o material
// O preço do kg que a compra de filamento deixou (core/estoque).
void DefinirPrecoKgDoMaterial(TBanco& banco, int id, double precoKg);
bool MaterialExiste(TBanco& banco, int id);

// As regras de cada cadastro; o primeiro problema, com a coluna do campo.
TProblemaCadastro ValidarMaterial(const TMaterialInfo& m);
TProblemaCadastro ValidarImpressora(const TImpressoraInfo& i);
TProblemaCadastro ValidarProduto(const TProdutoInfo& p);
// Conferem, aparam os textos e gravam; um registro novo ganha o Id. Lançam EFilavanto com a mensagem
// da regra que falhou. O estoque do material não é gravado aqui: só os movimentos do livro o mudam.
void SalvarMaterial(TBanco& banco, TMaterialInfo& m);
void SalvarImpressora(TBanco& banco, TImpressoraInfo& i);
// A "manutenção por hora" da impressora passa a ser a medida nos últimos 12 meses (core/manutencao);
// devolve o valor gravado. Lança EFilavanto sem horas impressas no período.
double UsarManutencaoMedida(TBanco& banco, int impressoraId, const QDate& hoje);
void SalvarProduto(TBanco& banco, TProdutoInfo& p);

TParamsCusto ParamsPadrao(TBanco& banco); // parâmetros com os padrões da loja; material e impressora zerados
void AplicarImpressora(TParamsCusto& p, const TImpressoraInfo& imp);
// Parâmetros de um produto: os padrões da loja com os números do produto, o preço de hoje do
// material e a impressora do produto (ativos ou não); sem impressora, os custos de máquina ficam 0.
TParamsCusto ParamsDoProduto(TBanco& banco, const TProdutoInfo& prod);
TResultadoCusto CalcularProduto(TBanco& banco, const TProdutoInfo& p); // com os custos de hoje

// Exclusão de material ou impressora numa transação: os produtos que os usavam ficam sem eles;
// orçamentos e pedidos guardam cópias e não mudam.
void ExcluirMaterial(TBanco& banco, int id);
void ExcluirImpressora(TBanco& banco, int id);
// O produto sai do catálogo; os documentos já emitidos guardam a cópia dos itens e não mudam.
void ExcluirProduto(TBanco& banco, int id);
