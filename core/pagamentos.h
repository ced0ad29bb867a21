#pragma once

#include "core/validacao.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class TBanco;

// Dono da tabela "pagamento": o livro do dinheiro de cada orçamento ou pedido, uma linha por movimento
// com o dia, o valor, a forma e de onde veio; o estorno é uma linha negativa, com o motivo. O valor
// recebido do documento é a soma do livro, mantida pelo dono do documento na mesma transação
// (LancarPagamento, em core/documento): aqui só as regras e os comandos da tabela.

inline const QString FormaPix = QStringLiteral("Pix");
inline const QString FormaPixMercadoPago = QStringLiteral("Pix Mercado Pago");
inline const QString FormaTransferencia = QStringLiteral("Transferência");
inline const QString FormaCartao = QStringLiteral("Cartão");
inline const QString FormaBoleto = QStringLiteral("Boleto");
inline const QString FormaDinheiro = QStringLiteral("Dinheiro");
// Na ordem das telas.
const QStringList& FormasDoLivro();
// A forma do livro para a forma de pagamento do documento ("Cartão de crédito" é "Cartão", "PIX" é
// "Pix"); o que não tem par ("A combinar") fica em dinheiro.
QString FormaDoDocumento(const QString& formaPagamento);

// De onde veio a linha: digitada, lançada pela conferência das cobranças ou trazida do valor recebido
// de antes do livro.
inline const QString OrigemManual = QStringLiteral("manual");
inline const QString OrigemConferencia = QStringLiteral("conferencia");
inline const QString OrigemMigracao = QStringLiteral("migrado");
QString RotuloOrigem(const QString& origem); // "digitado", "conferência do Pix", "migrado"

struct TPagamento {
    int Id = 0;
    int DocumentoId = 0;
    QDate Data;
    double Valor = 0; // negativo no estorno
    QString Forma;
    QString Origem;
    int CobrancaId = 0;
    QString Motivo;
    QDateTime RegistradoEm;
};

// O que se pede para lançar: o valor sempre positivo (no estorno, o que foi devolvido).
struct TNovoPagamento {
    int DocumentoId = 0;
    double Valor = 0;
    QDate Data;
    QString Forma;
    QString Origem = OrigemManual;
    bool Estorno = false;
    QString Motivo;
    int CobrancaId = 0;
};

// O primeiro problema de um lançamento, com a coluna do campo ("valor", "data", "forma", "motivo"):
// valor zero ou negativo, data no futuro ou sem data, recebido que passaria do total do documento em
// mais de um centavo; no estorno, sem motivo ou maior que o recebido. Vale para o digitado: o que a
// conferência e a migração trazem é dinheiro que já entrou e fica como veio.
TProblemaCadastro ValidarPagamento(const TNovoPagamento& p, double totalDocumento, double recebido,
                                   const QDate& hoje);

// Os comandos da tabela, para o dono do documento, dentro da transação dele. O valor vai em centavos,
// com o sinal do estorno.
int InserirPagamento(TBanco& banco, const TNovoPagamento& p, const QDateTime& agora);
double SomaDosPagamentos(TBanco& banco, int documentoId);
std::vector<TPagamento> ListarPagamentos(TBanco& banco, int documentoId); // por data, depois por id
// O livro de um orçamento passa ao pedido feito dele, como as cobranças.
void TransferirPagamentos(TBanco& banco, int deDocumento, int paraDocumento);
