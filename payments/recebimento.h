#pragma once

#include "core/documento.h"
#include "core/empresa.h"
#include "core/formatacao.h"
#include "data/config.h"

#include <QString>
#include <QStringList>

class TBanco;

// Como a loja recebe: Pix, transferência, cartões, boleto, dinheiro, entrada e Mercado Pago.
// A linha única (id 1) da tabela "recebimento". Cada tela carrega a sua cópia quando começa.
// Os valores iniciais são os de quando a linha não existe.
struct TRecebimento {
    bool PixAtivo = false;
    QString PixTipo = QStringLiteral("CPF/CNPJ");
    QString PixChave; // como o usuário digitou; normalizada só na hora de usar
    QString PixNome;
    QString PixCidade; // vazio: a cidade da empresa
    bool PixQRCode = false;
    bool TedAtivo = false;
    QString TedBanco;
    QString TedAgencia;
    QString TedConta;
    QString TedTipoConta = QStringLiteral("Corrente");
    QString TedTitular;
    QString TedDocumento;
    bool CreditoAtivo = false;
    double CreditoTaxa = 0; // %
    int CreditoParcelas = 1;
    int CreditoSemJuros = 1;
    QString CreditoLink;
    bool DebitoAtivo = false;
    double DebitoTaxa = 0; // %
    bool DinheiroAtivo = false;
    bool BoletoAtivo = false;
    QString BoletoProvedor;
    double BoletoTaxa = 0; // R$ por boleto
    int BoletoVencimento = 3;
    double BoletoMulta = 0; // %
    double BoletoJuros = 0; // % ao mês
    QString BoletoInstrucoes;
    QString BoletoLink;
    double SinalPct = 0; // entrada, % do total; 0 = sem entrada
    bool MpAtivo = false;
    QString MpToken; // em claro só na memória; no banco vai protegido
    // Há um token guardado que não abre aqui (outro usuário ou computador, chave local perdida ou
    // truncada): MpToken vem vazio, e salvar sem um token novo mantém o guardado como está.
    bool MpTokenIlegivel = false;
    QString MpConta;
    double MpTaxa = 0.99; // %
    // Modo de teste: credenciais de teste, e o Pix vai no nome do pagador que o Mercado Pago aprova
    // sozinho (o usuário de teste deste e-mail).
    bool MpTeste = false;
    QString MpTesteEmail;

    friend bool operator==(const TRecebimento&, const TRecebimento&) = default;
};

const QStringList& TiposConta();
const QStringList& ProvedoresBoleto();

TRecebimento CarregarRecebimento(TBanco& banco);
// Três comandos numa transação: recebimento, Mercado Pago e a cópia da chave Pix na empresa;
// uma falha (proteção do token, disco cheio) não grava nada. Com MpTokenIlegivel e MpToken vazio,
// o token guardado fica intacto; para apagá-lo, MpTokenIlegivel falso e MpToken vazio.
void SalvarRecebimento(TBanco& banco, const TRecebimento& r);

// O que a página de configurações grava de uma vez: os padrões de preço e de documento, a empresa
// (conferida e normalizada, como SalvarDadosEmpresa) e os recebimentos, numa transação só: uma falha
// no meio (a empresa recusada, o disco cheio) não deixa metade gravada.
void SalvarConfiguracoesLoja(TBanco& banco, const TConfig& config, TDadosEmpresa& empresa,
                             const TRecebimento& r);

// O que dizer quando o token guardado não abre neste computador (conferência, Pix, documento).
QString MensagemTokenIlegivel();

// Token em claro <-> forma guardada ("dpapi:" + Base64). Vazio fica vazio. Ao abrir, um valor
// sem o prefixo é o próprio token; um que não abre (outro usuário ou computador) vira vazio.
QString ProtegerToken(const QString& token);
QString DesprotegerToken(const QString& guardado);

QString ChavePixNormalizada(const TRecebimento& r);
bool PixValido(const TRecebimento& r);
bool MercadoPagoAtivo(const TRecebimento& r);
bool PixDisponivel(const TRecebimento& r);
bool TedDisponivel(const TRecebimento& r);

// Quanto a loja paga para receber `valor` pela forma de pagamento, em centavos.
double TaxaRecebimento(const TRecebimento& r, const QString& forma, double valor);

QString DescreverFormasAceitas(const TRecebimento& r); // "Pix, cartão de crédito (até 3x), dinheiro"
QString
DescreverContaBancaria(const TRecebimento& r); // "260 - Nu Pagamentos · Ag. 0001 · Conta corrente 1-2"

// Quanto cobrar agora por Pix (a entrada enquanto nada foi pago, senão o saldo) e a legenda.
double ValorSugeridoPix(const TDocumento& doc, const TRecebimento& r, QString& descricao);

// Código Pix estático do documento com a chave da loja. Valor <= 0: sem valor no código.
QString PixEstaticoDocumento(TBanco& banco, const TDocumento& doc, const TRecebimento& r, double valor);
