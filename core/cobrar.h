#pragma once

#include "core/validacao.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

class TBanco;

// "A receber e a responder": os pedidos com saldo que já estão prontos, entregues ou com a entrega
// vencida, e os orçamentos enviados sem mudança há alguns dias; os lembretes mandados a cada um e os
// documentos que o usuário pediu para não lembrar. Dono das tabelas "lembrete", "lembrete_pausa" e
// "lembrete_config". A mensagem com o Pix e o envio pelo WhatsApp ficam em output/lembrete.

struct TConfigLembrete {
    int DiasOrcamento = 3;   // orçamento enviado sem mudança há tantos dias entra na lista
    QString ModeloSaldo;     // o lembrete de um pedido com saldo
    QString ModeloOrcamento; // o de um orçamento sem resposta
};
const QString& ModeloSaldoPadrao();
const QString& ModeloOrcamentoPadrao();
// Os modelos vazios voltam ao texto padrão.
TConfigLembrete CarregarConfigLembrete(TBanco& banco);
// Dias de 1 a 365 e os dois modelos com texto (coluna "dias_orcamento", "modelo_saldo" ou
// "modelo_orcamento").
TProblemaCadastro ValidarConfigLembrete(const TConfigLembrete& c);
void SalvarConfigLembrete(TBanco& banco, const TConfigLembrete& c); // lança EFilavanto na regra que falhou

struct TACobrar {
    int DocumentoId = 0;
    QString Tipo; // "P": saldo a receber; "O": orçamento sem resposta
    int Numero = 0;
    QString Codigo;
    QString Status;
    int ClienteId = 0;
    QString Cliente;
    QString Telefone;
    double Total = 0;
    double Recebido = 0;
    double Valor = 0;         // o que falta receber (o total, no orçamento sem sinal)
    QDate Vencimento;         // a entrega do pedido, a validade do orçamento
    QDate Desde;              // de quando conta a espera
    int Dias = 0;             // dias esperando, até hoje
    QDateTime UltimoLembrete; // inválido: nenhum
    int Lembretes = 0;
    bool EhOrcamento() const;
};

// A lista, a espera mais longa primeiro (depois o maior valor e, no empate, o documento mais antigo). O
// pedido espera desde a entrega vencida ou, pronto ou entregue, desde a última mudança (vale a mais antiga);
// o orçamento, desde a última mudança. Não entram os cancelados, os quitados (a meio centavo) nem os marcados
// "não lembrar". limite 0: todos. pausados: só os marcados "não lembrar" (que seriam da lista), para voltar a
// lembrar.
std::vector<TACobrar> ListarACobrar(TBanco& banco, const QDate& hoje, int diasOrcamento, int limite = 0,
                                    bool pausados = false);
// Quantos a lista tem (o número do menu), sem montar as linhas.
int ContarACobrar(TBanco& banco, const QDate& hoje, int diasOrcamento);
struct TTotaisACobrar {
    int Pedidos = 0;
    double Saldo = 0;
    int Orcamentos = 0;
    double ValorOrcamentos = 0;
};
TTotaisACobrar SomarACobrar(const std::vector<TACobrar>& lista);
// Os mesmos totais da lista inteira direto do SQLite, sem montar as linhas (o card do painel).
TTotaisACobrar TotalizarACobrar(TBanco& banco, const QDate& hoje, int diasOrcamento);

void RegistrarLembrete(TBanco& banco, int documentoId, const QDateTime& quando, const QString& mensagem);
// "Não lembrar": o documento sai da lista até ser desmarcado.
void DefinirNaoLembrar(TBanco& banco, int documentoId, bool naoLembrar, const QDateTime& agora);
bool NaoLembrar(TBanco& banco, int documentoId);

// Os campos de um lembrete, já escritos como a mensagem mostra.
struct TCamposLembrete {
    QString Cliente;    // o primeiro nome
    QString Documento;  // "PED-0012"
    QString Valor;      // "R$ 120,00"
    QString Vencimento; // "05/03/2026"; vazio sem data
    QString Pix;        // o copia e cola do valor; vazio sem Pix
};
// Troca {cliente}, {documento}, {valor}, {vencimento} e {pix} no modelo. Uma linha com um campo que
// ficou vazio sai inteira, e a linha de antes também quando termina em dois-pontos (a legenda do
// campo, "Pix copia e cola:"); brancos repetidos e nas pontas somem. Quebras de linha em \n.
QString PreencherModelo(const QString& modelo, const TCamposLembrete& campos);
