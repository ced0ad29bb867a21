#pragma once

#include "core/catalogo.h"
#include "core/validacao.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

class TBanco;

// Dono das tabelas "bobina" e "estoque_movimento" e do número material.estoque_g: cada grama que entra
// ou sai do estoque de filamento é uma linha do livro, e o estoque do material é mantido igual à soma
// das linhas dele, na mesma transação. Nada muda o estoque sem uma linha. O estoque pode ficar
// negativo (a loja imprimiu de uma bobina que esqueceu de lançar): é mostrado, nunca impedido.
//
// As reservas (o que os pedidos ainda não produzidos vão gastar) são lidas dos documentos; o que a
// mudança de status faz no estoque fica em core/producao.

// Os tipos de movimento, como o banco grava.
inline const QString MovAbertura = QStringLiteral("abertura"); // o estoque de antes do livro (+)
inline const QString MovCompra = QStringLiteral("compra");     // bobina nova (+)
inline const QString MovProducao = QStringLiteral("producao"); // o pedido entrou em produção (−)
inline const QString MovEstorno = QStringLiteral("estorno");   // o pedido devolveu (+)
inline const QString MovPesagem = QStringLiteral("pesagem");   // correção pela balança (±)
inline const QString MovFalha = QStringLiteral("falha");       // impressão que falhou (−)
inline const QString MovAjuste = QStringLiteral("ajuste");     // ajuste à mão, com motivo (±)

// "Saldo inicial", "Compra", "Produção", "Estorno", "Pesagem", "Impressão com falha", "Ajuste manual";
// um código desconhecido volta como está.
QString NomeDoMovimento(const QString& tipo);

// O filamento que uma linha de documento gasta: peso × quantidade × (1 + perdas %), em centésimos de
// grama. Peso e perdas negativos contam zero; quantidade até zero conta uma peça.
double GramasDoItem(double pesoG, double quantidade, double perdasPct);

// A data e hora dos movimentos: Agora(), ou a que uma TDataDosMovimentos fixou.
QDateTime MomentoDosMovimentos();
// Enquanto existir, os movimentos lançados nesta linha de execução levam `quando` em vez de Agora():
// para quem lança o passado (a demonstração).
class TDataDosMovimentos {
public:
    explicit TDataDosMovimentos(const QDateTime& quando);
    ~TDataDosMovimentos();
    TDataDosMovimentos(const TDataDosMovimentos&) = delete;
    TDataDosMovimentos& operator=(const TDataDosMovimentos&) = delete;

private:
    QDateTime FAnterior;
};

// ---- Entrada de filamento (uma bobina nova)

struct TEntradaFilamento {
    int MaterialId = 0;
    double Gramas = 0; // o filamento, sem o carretel
    double Preco = 0;  // o que se pagou pela bobina (0: não muda o preço do kg)
    double TaraG = 0;  // o carretel vazio
    QDate CompradaEm;  // vazia: hoje
    QString Fornecedor;
    QString CorLote;
};
// O primeiro problema, com a coluna do campo: "gramas", "preco" ou "tara".
TProblemaCadastro ValidarEntrada(const TEntradaFilamento& e);

struct TResultadoEntrada {
    int BobinaId = 0;
    double Estoque = 0;      // depois da entrada
    double PrecoKgAntes = 0; // do material
    double PrecoKg = 0;      // como ficou (pela última compra ou pela média, conforme a configuração)
};
// A bobina, a linha de compra e o preço do kg numa transação. Lança EFilavanto com a regra que falhou
// ou "Material não encontrado.".
TResultadoEntrada RegistrarEntrada(TBanco& banco, const TEntradaFilamento& e);

// O preço do kg depois de comprar `gramas` por `preco`: o da compra, ou (média) o do estoque que havia
// (o que passa de zero) junto com a compra; em centavos.
double PrecoKgDaCompra(double estoqueAntes, double precoKgAntes, double gramas, double preco, bool media);

// ---- Bobinas e pesagem

struct TBobina {
    int Id = 0;
    int MaterialId = 0;
    double PesoInicialG = 0;
    double TaraG = 0;
    double Preco = 0;
    QDate CompradaEm;
    QString Fornecedor;
    QString CorLote;
    bool Acabada = false;
    double RestanteG = 0; // pela conta do estoque (BobinasEmUso)
};
// As bobinas do material que ainda têm filamento pela conta do estoque, da mais antiga (a que está em
// uso) à mais nova. A produção gasta da mais antiga: o estoque ocupa as bobinas da mais nova para trás,
// cheias, e o que sobra fica na mais antiga delas; o que passa das bobinas é estoque solto (o de antes
// do livro, ajustes). Sem estoque, a mais nova que não foi dada como acabada, vazia. As que a pesagem
// deu como acabadas ficam de fora.
std::vector<TBobina> BobinasEmUso(TBanco& banco, int materialId);

// O dono põe a bobina na balança: o carretel vazio sai do peso, e a diferença para o que o programa
// esperava dela vira uma linha de pesagem. Sem bobina (0), a mais antiga em uso; sem bobina nenhuma,
// vale `TaraG` e o estoque inteiro do material.
struct TPesagem {
    int MaterialId = 0;
    int BobinaId = 0;
    double NaBalancaG = 0;
    double TaraG = 0; // só sem bobina cadastrada
};
struct TResultadoPesagem {
    int BobinaId = 0;    // 0: sem bobina cadastrada
    double TaraG = 0;    // o carretel que saiu do peso
    double LiquidoG = 0; // o filamento que está na bobina
    // O que o programa esperava dela: o restante dela pela conta do estoque; um estoque negativo (a
    // loja gastou mais do que lançou) também é dela.
    double EsperadoG = 0;
    double DiferencaG = 0; // o que a pesagem lança (0: nada)
    bool Acabou = false;   // menos de 1 g: a bobina passa a acabada
};
// A conta sem gravar nada (o diálogo mostra enquanto se digita). Lança EFilavanto sem o material ou
// com uma bobina de outro material.
TResultadoPesagem PreverPesagem(TBanco& banco, const TPesagem& p);
// O primeiro problema, com a coluna do campo ("balanca"): peso negativo ou abaixo do carretel vazio.
TProblemaCadastro ValidarPesagem(const TPesagem& p, const TResultadoPesagem& previsao);
// Confere, lança a diferença e marca a bobina acabada quando vazia, numa transação.
TResultadoPesagem PesarBobina(TBanco& banco, const TPesagem& p);

// ---- Ajuste à mão e impressão que falhou

struct TAjusteEstoque {
    int MaterialId = 0;
    bool Falha = false;  // impressão que falhou: Gramas é o que ela gastou (sai do estoque)
    double Gramas = 0;   // no ajuste, positivo entra e negativo sai
    QString Motivo;      // obrigatório no ajuste
    int DocumentoId = 0; // a falha de um item de pedido (core/falhas): o pedido e o item
    int ItemId = 0;
};
// O primeiro problema, com a coluna do campo: "gramas" ou "motivo".
TProblemaCadastro ValidarAjuste(const TAjusteEstoque& a);
void AjustarEstoque(TBanco& banco, const TAjusteEstoque& a);

// ---- O filamento dos pedidos (para core/producao)

// O que uma linha de pedido deve ter tirado do estoque.
struct TRetirada {
    int ItemId = 0;
    int MaterialId = 0;
    double Gramas = 0;
    QString Observacao; // "PED-0012 · Vaso"
};
// Deixa o que o documento tem tirado, item a item e material a material, igual a `alvo` (vazio: devolve
// tudo): tira o que falta (produção) e devolve o que sobra (estorno), só a diferença. Repetido com o
// mesmo alvo, não lança nada. Itens de material que não existe mais ficam de fora. `origem` descreve as
// devoluções de itens que saíram do documento. Dentro da transação de quem chama.
void AcertarRetiradas(TBanco& banco, int documentoId, const std::vector<TRetirada>& alvo,
                      const QString& origem);
// O que o documento tem tirado de cada material agora (material -> gramas).
std::map<int, double> RetiradoPeloDocumento(TBanco& banco, int documentoId);

// ---- Leituras

double EstoqueDoMaterial(TBanco& banco, int materialId); // 0 sem o material
// Os pedidos em "Aguardando" que ainda não tiraram o filamento (nunca entraram em produção, ou
// devolveram) reservam o que vão gastar: material -> gramas. `exceto` fica fora da conta.
std::map<int, double> ReservasPorMaterial(TBanco& banco, int exceto = 0);
// O que saiu de cada material (produção menos estornos, mais falhas) de `desde` em diante: material ->
// gramas.
std::map<int, double> UsoPorMaterial(TBanco& banco, const QDate& desde);

// A situação de um material: o estoque, o mínimo, a reserva e o ritmo dos últimos 30 dias.
struct TEstoqueMaterial {
    TMaterialInfo Material;
    double Reservado = 0;
    double Uso30Dias = 0;

    double Disponivel() const { return Material.EstoqueG - Reservado; }
    // Quantos dias o estoque dura no ritmo dos últimos 30 dias; -1 sem uso no período.
    int DiasDeCobertura() const;
    // Abaixo do mínimo (quando há mínimo), ou negativo.
    bool Acabando() const;
};
// Os materiais dados, na mesma ordem, com a reserva e o uso (duas consultas para todos).
std::vector<TEstoqueMaterial> SituacaoDoEstoque(TBanco& banco, const std::vector<TMaterialInfo>& materiais,
                                                const QDate& hoje);
// Os ativos que estão acabando, do mais crítico (estoque sobre o mínimo) ao menos.
std::vector<TEstoqueMaterial> MateriaisAcabando(TBanco& banco, const QDate& hoje);
// A barra do estoque, de 0 a 1: cheia em duas vezes o mínimo (sem mínimo, em 1 kg).
double NivelDoEstoque(double estoque, double minimo);
// "Falta 180 g de PLA Preto".
QString TextoFalta(double gramas, const QString& material);
// A cobertura: "12 dias", "1 dia", "0 dias"; "—" sem uso nos últimos 30 dias (−1).
QString TextoCobertura(int dias);

struct TMovimento {
    int Id = 0;
    int MaterialId = 0;
    QDateTime Data;
    QString Tipo;
    double Gramas = 0;
    int DocumentoId = 0;
    int ItemId = 0;
    int BobinaId = 0;
    QString Observacao;
    double Saldo = 0; // o estoque logo depois deste movimento
};
// As linhas do livro do material na ordem em que entraram, com o saldo de cada uma; com `limite`, só as
// últimas.
std::vector<TMovimento> ExtratoDoMaterial(TBanco& banco, int materialId, int limite = 0);
