#pragma once

#include "core/canais.h"
#include "core/custo.h"
#include "core/pagamentos.h"
#include "core/receita.h"
#include "core/status_documento.h"
#include "core/validacao.h"

#include <QDate>
#include <QString>

#include <vector>

// Orçamentos ("O") e pedidos ("P"). Cada item guarda a cópia de todos os seus parâmetros de
// custo, e os valores do documento são sempre recalculados a partir dos itens.

struct TItemDoc {
    int Id = 0; // o item guarda o id entre as gravações (0: novo); o filamento tirado é por item
    int ProdutoId = 0;
    QString Descricao;
    int MaterialId = 0;
    QString MaterialNome;
    int ImpressoraId = 0;
    TParamsCusto P;
    bool PrecoManual = false;
    double PrecoUnitManual = 0;
    // Do canal de venda, por peça: a tarifa e o preço que guarda a margem depois dela (0: o preço do
    // motor). Calculados quando o item entra ou o canal muda, e guardados: regras mudadas depois não
    // mexem no documento.
    double TarifaUnit = 0;
    double PrecoCanalUnit = 0;
    QString TipoReceita = ReceitaFabricado; // para o relatório do MEI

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
    int CanalId = CanalVendaDireta;
    double PrecoMinimo = 0;      // por peça
    double TaxaPreparacao = 0;   // o que a loja cobra pelo preparo do documento
    double PreparacaoPreco = 0;  // a taxa como o canal a vende (na venda direta, ela mesma)
    double PreparacaoTarifa = 0; // a tarifa do canal sobre ela
    QDate TarifasEm;             // a data das regras do canal usadas
    bool NotaFiscal = false;     // o pedido saiu com nota fiscal (o relatório do MEI separa)
    // Só leitura: a soma das impressões que falharam (core/falhas, que é quem a muda); a gravação do
    // documento não mexe nela.
    double CustoFalhas = 0;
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
// A linha da taxa de preparação (0 sem taxa): o preço dela pelo canal, ou a própria taxa.
double PreparacaoDocumento(const TDocumento& doc);
// As tarifas do canal no documento (itens e taxa de preparação) e o que sobra do total depois delas.
double TarifasDocumento(const TDocumento& doc);
double RecebeDocumento(const TDocumento& doc);
double TotalDocumento(const TDocumento& doc); // nunca negativo, em centavos
double CustoDocumento(const TDocumento& doc);
double LucroDocumento(const TDocumento& doc); // total − frete − custo − impostos − tarifas
// O custo real: o orçado (CustoDocumento) mais as falhas e as tarifas do canal; e o lucro que sobra dele.
double CustoRealDocumento(const TDocumento& doc);
double LucroRealDocumento(const TDocumento& doc); // LucroDocumento − falhas

QString CodigoDocumento(const TDocumento& doc); // "Novo" enquanto não tem número

// O preço de um item pelo canal (a tabela já na data): com tarifa, o menor preço que deixa depois dela
// e dos impostos o que a venda direta deixaria, com o preço mínimo por peça valendo antes; sem tarifa,
// o preço do motor, no mínimo o preço mínimo. Preço manual fica como está, e só a tarifa é calculada.
void AplicarCanalItem(TItemDoc& item, const TTabelaCanal& tabela, double precoMinimo);
// Todos os itens e a taxa de preparação (vendida pelo canal como uma peça de custo igual à taxa, sem
// margem nem impostos), com a data da tabela.
void AplicarCanalDocumento(TDocumento& doc, const TTabelaCanal& tabela);
// O item no canal não tem preço que guarde a margem (percentual + impostos de 100 % ou mais).
bool ItemSemPrecoNoCanal(const TItemDoc& item, const TTabelaCanal& tabela, double precoMinimo);

// Uma peça (os parâmetros da calculadora ou do item) vendida por um canal: o custo e o preço como
// CalcularItem daria, com a tarifa, e o que a tela precisa dizer dele.
struct TPrecoNoCanal {
    TResultadoCusto Resultado; // PrecoUnit pelo canal, Tarifa, e o Lucro já sem ela
    double Recebe = 0;         // o que o canal repassa por peça: preço − tarifa
    bool Possivel = true;      // falso: nenhum preço guarda a margem (o preço mostrado é o do motor)
    bool SemRegras = false;    // o canal não tem regra na data: vale como venda direta
    QStringList SemFaixaPeso;  // componentes sem faixa para o peso da peça
    bool DesviouZonaMorta = false;
    double PrecoNoPasso = 0; // com o desvio, o preço de R$ 0,50 que ficaria
};
TPrecoNoCanal PrecoNoCanal(const TParamsCusto& p, const TTabelaCanal& tabela, double precoMinimo);

class TBanco;

// Dono das tabelas "documento" e "documento_item" e da numeração: todo comando que lê ou grava um
// orçamento ou pedido passa por aqui.
int ProximoNumero(TBanco& banco, const QString& tipo);
TDocumento NovoDocumento(TBanco& banco, const QString& tipo);
// Lança EFilavanto "Documento não encontrado." quando não existe.
TDocumento CarregarDocumento(TBanco& banco, int id);
// O documento e todos os itens numa transação; um documento novo ganha Id e o próximo número do tipo,
// e um item novo, o seu Id. Os efeitos do status no estoque (core/producao) vão na mesma transação.
// O valor recebido é o do livro de pagamentos: um ValorPago acima da soma do livro entra nele como um
// pagamento de hoje (um abaixo é recusado, só o estorno diminui o recebido).
void SalvarDocumento(TBanco& banco, TDocumento& doc);
// O que o editor grava: o valor recebido pode ter mudado no banco enquanto ele estava aberto (a
// conferência de cobranças lançou um pagamento); vale o do banco mais o que o usuário mudou no campo
// desde `pagoLido`, o valor que o editor leu, lançado como um pagamento de hoje (conferido como todo
// pagamento digitado; um valor menor é recusado). A leitura e a gravação na mesma transação.
void SalvarDocumentoEditado(TBanco& banco, TDocumento& doc, double pagoLido);
// Um pagamento (ou, com Estorno, um estorno) no livro do documento, e o valor recebido passa a ser a
// soma do livro, na mesma transação. O digitado passa por ValidarPagamento; a recusa é EFilavanto com
// o motivo. Devolve o id da linha.
int LancarPagamento(TBanco& banco, const TNovoPagamento& p);
void ExcluirDocumento(TBanco& banco, int id); // devolve ao estoque o que o pedido tirou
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
double TotalDoDocumento(TBanco& banco, int id); // o total gravado; 0 quando não existe

// A data da última mudança de um documento que chega de fora já com história (a demonstração): gravar
// marca a hora de agora, e a espera dos lembretes conta dela.
void DefinirUltimaMudanca(TBanco& banco, int id, const QDateTime& quando);

// O orçamento mandado ao cliente (WhatsApp) sai do rascunho e fica "Enviado"; outro status fica
// como está. Devolve o status que ficou gravado.
QString RegistrarEnvio(TBanco& banco, int id);

// "Este orçamento já foi convertido em pedido." quando ele não pode mais virar pedido; vazio quando pode.
QString MotivoParaNaoConverter(TBanco& banco, int id);
