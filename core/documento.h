#pragma once

#include "core/custo.h"

#include <QDate>
#include <QString>

#include <vector>

// Orçamentos ("O") e pedidos ("P"). Cada item guarda a cópia de todos os seus parâmetros de
// custo, e os valores do documento são sempre recalculados a partir dos itens.

struct TItemDoc {
    int Id = 0; // informativo: os itens são regravados a cada salvamento
    int ProdutoId = 0;
    QString Descricao;
    int MaterialId = 0;
    QString MaterialNome;
    int ImpressoraId = 0;
    TParamsCusto P;
    bool PrecoManual = false;
    double PrecoUnitManual = 0;

    friend bool operator==(const TItemDoc&, const TItemDoc&) = default;
};
using PItemDoc = TItemDoc*;

struct TDocumento {
    int Id = 0; // 0 = ainda não salvo
    QString Tipo;
    int Numero = 0; // 0 = ainda sem número
    int ClienteId = 0;
    QDate DataEmissao;
    QDate DataValidade;
    QDate DataEntrega;
    QString Status;
    QString FormaPagamento;
    double Desconto = 0;
    double Frete = 0;
    double Embalagem = 0;
    double ValorPago = 0;
    QString Observacao;
    int OrigemId = 0;
    std::vector<TItemDoc> Itens;

    friend bool operator==(const TDocumento&, const TDocumento&) = default;
};

inline const QString TipoOrcamento = QStringLiteral("O");
inline const QString TipoPedido = QStringLiteral("P");

// Valores (puros, sem banco).
TResultadoCusto CalcularItem(const TItemDoc& item);
double TotalItem(const TItemDoc& item);
double CustoItem(const TItemDoc& item);
double SubtotalDocumento(const TDocumento& doc);
double TotalDocumento(const TDocumento& doc); // nunca negativo, em centavos
double CustoDocumento(const TDocumento& doc);
double LucroDocumento(const TDocumento& doc);
QString CodigoDocumento(const TDocumento& doc); // "Novo" enquanto não tem número

// Gravação (pelo Banco do programa).
int ProximoNumero(const QString& tipo);
TDocumento NovoDocumento(const QString& tipo);
TDocumento CarregarDocumento(int id);
void SalvarDocumento(TDocumento& doc);
void ExcluirDocumento(int id);
int ConverterEmPedido(int id);
int DuplicarDocumento(int id);
