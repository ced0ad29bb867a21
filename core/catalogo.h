#pragma once

#include "core/custo.h"
#include "data/consulta.h"

#include <QString>
#include <QStringList>

#include <vector>

// Listas fixas do programa. A ordem importa: outras partes escolhem entradas pela posição.
const QStringList& StatusOrcamento(); // "Rascunho" ... "Convertido"
const QStringList& StatusPedido();    // "Aguardando" ... "Cancelado"
const QStringList& FormasPagamento();
const QStringList& TiposMaterial();
const QStringList& UFs();

struct TMaterialInfo {
    int Id = 0;
    QString Nome;
    QString Tipo;
    double PrecoKg = 0;
};

struct TImpressoraInfo {
    int Id = 0;
    QString Nome;
    double PotenciaW = 0;
    double Valor = 0;
    double VidaUtilH = 0;
    double ManutencaoH = 0;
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

    friend bool operator==(const TProdutoInfo&, const TProdutoInfo&) = default;
};

QString RotuloMaterial(const TMaterialInfo& m); // "PLA Preto  ·  R$ 110,00/kg"

// Um produto lido da linha atual de uma consulta de "produto" (SELECT p.* ...).
TProdutoInfo LerProduto(const TConsulta& q);

std::vector<TMaterialInfo> ListarMateriais(bool somenteAtivos);
std::vector<TImpressoraInfo> ListarImpressoras(bool somenteAtivas);
std::vector<TProdutoInfo> ListarProdutos();
bool BuscarProduto(int id, TProdutoInfo& p);

TParamsCusto ParamsPadrao(); // parâmetros com os padrões da loja; material e impressora zerados
void AplicarImpressora(TParamsCusto& p, const TImpressoraInfo& imp);
// Parâmetros de um produto: os padrões da loja com os números do produto, o preço de hoje do
// material e a impressora do produto (ativos ou não); sem impressora, os custos de máquina ficam 0.
TParamsCusto ParamsDoProduto(const TProdutoInfo& prod);
TResultadoCusto CalcularProduto(const TProdutoInfo& p); // com os custos de hoje

// Exclusão de material ou impressora numa transação: os produtos que os usavam ficam sem eles;
// orçamentos e pedidos guardam cópias e não mudam.
void ExcluirMaterial(int id);
void ExcluirImpressora(int id);

// A lista de clientes com os pedidos (não cancelados) e o total comprado, em ordem de nome. `filtro`
// procura no nome, telefone, documento e cidade ("%" e "_" digitados valem como curingas); o CPF/CNPJ
// também por qualquer trecho sem a pontuação ("ABC345" acha 12.ABC.345/01DE-35).
TConsulta ListarClientes(const QString& filtro);

// Quantos orçamentos e pedidos (de qualquer situação) o cliente tem: com algum, ele não pode ser excluído.
int64_t DocumentosDoCliente(int id);
void ExcluirCliente(int id);
