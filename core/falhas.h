#pragma once

#include "core/validacao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class TBanco;
struct TItemDoc;

// Dono da tabela "falha_impressao" e do número documento.custo_falhas (a soma das falhas do pedido): a
// impressão de um item de pedido que falhou. Registrar uma falha tira o filamento perdido pelo livro do
// estoque, põe as horas perdidas no contador da impressora e soma o custo do que se perdeu (material,
// energia e máquina, pelos números com que o item foi orçado) ao custo real do pedido, tudo numa
// transação: ou as quatro coisas mudam, ou nenhuma.

// Os motivos que a tela oferece; o motivo gravado é o texto (um digitado vale também).
const QStringList& MotivosDeFalha();

struct TFalha {
    int DocumentoId = 0;
    int ItemId = 0;
    double Gramas = 0; // o filamento perdido
    double Horas = 0;  // o tempo de impressão perdido
    QString Motivo;
    QString Detalhe;
};

// O custo do que se perdeu, cada parte em centavos.
struct TCustoFalha {
    double Material = 0;
    double Energia = 0;
    double Maquina = 0; // depreciação + manutenção
    double Total() const;
};
// Pelos números do item (o preço do kg, a potência e o kWh, o valor, a vida útil e a manutenção da
// impressora), como o motor de custo faria com este peso e este tempo.
TCustoFalha CustoDaFalha(const TItemDoc& item, double gramas, double horas);

// O primeiro problema dos números, com a coluna do campo: "gramas" ou "horas" negativos, ou os dois
// zerados ("gramas").
TProblemaCadastro ValidarFalha(const TFalha& f);
// Os números e o pedido: documento que não é um pedido gravado ("documento"), item que não é dele
// ("item"), filamento perdido num item sem material ("gramas") ou horas num item sem impressora
// ("horas").
TProblemaCadastro ConferirFalha(TBanco& banco, const TFalha& f);

struct TResultadoFalha {
    int Id = 0;
    int MaterialId = 0;   // 0: nada saiu do estoque
    int ImpressoraId = 0; // 0: nenhuma hora entrou
    TCustoFalha Custo;
    double CustoFalhas = 0; // o das falhas do pedido, depois desta
};
// Confere (ConferirFalha, lançado como EFilavanto) e grava tudo numa transação.
TResultadoFalha RegistrarFalha(TBanco& banco, const TFalha& f);

struct TFalhaRegistrada {
    int Id = 0;
    int ItemId = 0;
    QDateTime Data;
    double Gramas = 0;
    double Horas = 0;
    QString Motivo;
    QString Detalhe;
    double Custo = 0;
};
// As do pedido, da mais antiga à mais nova.
std::vector<TFalhaRegistrada> FalhasDoDocumento(TBanco& banco, int documentoId);
