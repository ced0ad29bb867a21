#pragma once

#include "core/custo.h"
#include "core/status_documento.h"
#include "core/validacao.h"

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

// O primeiro problema de um item (sem descrição; sem peso, tempo, extras, mão de obra nem preço
// manual; preço manual sem valor), com a coluna do campo: "descricao", "peso_g" ou "preco_unit".
TProblemaCadastro ValidarItem(const TItemDoc& item);

// Valores (puros, sem banco).
TResultadoCusto CalcularItem(const TItemDoc& item);
double TotalItem(const TItemDoc& item);
double CustoItem(const TItemDoc& item);
double SubtotalDocumento(const TDocumento& doc);
double TotalDocumento(const TDocumento& doc); // nunca negativo, em centavos
double CustoDocumento(const TDocumento& doc);
double LucroDocumento(const TDocumento& doc);
QString CodigoDocumento(const TDocumento& doc); // "Novo" enquanto não tem número

class TBanco;

// Dono das tabelas "documento" e "documento_item" e da numeração: todo comando que lê ou grava um
// orçamento ou pedido passa por aqui.
int ProximoNumero(TBanco& banco, const QString& tipo);
TDocumento NovoDocumento(TBanco& banco, const QString& tipo);
// Lança EFilavanto "Documento não encontrado." quando não existe.
TDocumento CarregarDocumento(TBanco& banco, int id);
// O documento e todos os itens numa transação; um documento novo ganha Id e o próximo número do tipo.
void SalvarDocumento(TBanco& banco, TDocumento& doc);
// O que o editor grava: o valor recebido pode ter mudado no banco enquanto ele estava aberto (a
// conferência de cobranças lançou um pagamento); vale o do banco mais o que o usuário mudou no campo
// desde `pagoLido`, o valor que o editor leu. A leitura e a gravação na mesma transação.
void SalvarDocumentoEditado(TBanco& banco, TDocumento& doc, double pagoLido);
void ExcluirDocumento(TBanco& banco, int id);
// Um pedido novo com os itens do orçamento, que passa a "Convertido" e entrega as cobranças ao
// pedido, tudo numa transação. Um orçamento só vira pedido uma vez: de novo, ou um pedido, lança
// EFilavanto e nada muda.
int ConverterEmPedido(TBanco& banco, int id);
int DuplicarDocumento(TBanco& banco, int id);

// Os mais novos do tipo, em ordem de número (do maior para o menor).
struct TDocumentoResumo {
    int Id = 0;
    int64_t Numero = 0;
    double Total = 0;
};
std::vector<TDocumentoResumo> DocumentosMaisNovos(TBanco& banco, const QString& tipo, int limite);
// Quantos orçamentos e pedidos há no banco.
int64_t ContarDocumentos(TBanco& banco);
// Campos soltos de um documento gravado (vazio ou 0 quando ele não existe).
QString TipoDoDocumento(TBanco& banco, int id);
QString StatusDoDocumento(TBanco& banco, int id);
int64_t NumeroDoDocumento(TBanco& banco, int id);
QString CodigoDoDocumento(TBanco& banco, int id); // "PED-0012"
double ValorPagoDoDocumento(TBanco& banco, int id);
// Soma um pagamento ao valor recebido, em centavos; para quem já abriu a transação do lançamento.
void SomarAoValorPago(TBanco& banco, int id, double valor);

// O orçamento mandado ao cliente (WhatsApp) sai do rascunho e fica "Enviado"; outro status fica
// como está. Devolve o status que ficou gravado.
QString RegistrarEnvio(TBanco& banco, int id);

// "Este orçamento já foi convertido em pedido." quando ele não pode mais virar pedido; vazio quando pode.
QString MotivoParaNaoConverter(TBanco& banco, int id);
