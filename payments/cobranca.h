#pragma once

#include "core/cobrancas.h"
#include "core/documento.h"
#include "core/formatacao.h"
#include "payments/mercadopago.h"
#include "payments/recebimento.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TBanco;

// Qual código Pix um documento mostra, e a confirmação automática quando o cliente paga.
// Com o Mercado Pago ligado, cria (ou reaproveita) um pedido Pix lá e guarda em "cobranca";
// as cobranças pendentes são conferidas em segundo plano e o pagamento é lançado no documento.
// Os Pix pagos nos últimos 30 dias são olhados de novo uma vez por dia, atrás de estornos.

// Por que o Pix saiu da chave da loja em vez de uma cobrança do Mercado Pago.
enum class TFalhaPix {
    fpNenhuma,
    fpIndisponivel, // o Mercado Pago não respondeu como devia (ou o token não abre aqui)
    fpRecusada,     // 402: o pedido foi criado e a transação recusada
    fpSemCodigo,    // o pedido foi criado sem o código a tempo; segue conferido
};

struct TPixGerado {
    QString Codigo;          // vazio quando nenhum código pôde ser feito
    bool Automatico = false; // código de cobrança do Mercado Pago, confirmado sozinho
    int CobrancaId = 0;      // 0 para código estático
    QString Falha;           // mensagem da tentativa que falhou no Mercado Pago
    TFalhaPix Tipo = TFalhaPix::fpNenhuma;
};

// Um pagamento lançado ou, com Estorno, um estorno encontrado num Pix já pago (Valor é o estornado).
struct TPagamentoRecebido {
    int DocumentoId = 0;
    QString Codigo; // "PED-0012"
    double Valor = 0;
    bool Estorno = false;
};

// Uma cobrança a conferir (o que vai para a linha de execução de fundo).
struct TConsultaCobranca {
    int CobrancaId = 0;
    QString ExternoId;
    double Valor = 0;
    bool Ok = false;
    QString Falha; // por que a consulta não deu certo (Ok falso)
    TPagamentoMP Pag;
    bool Paga = false;    // já lançada: a consulta procura estornos
    double ValorPago = 0; // o lançado, nas pagas
};

using TAoConferir = std::function<void(const QList<TPagamentoRecebido>&)>;

// Verdadeiro enquanto uma conferência completa roda em segundo plano.
bool ConferenciaEmAndamento();

TPixGerado GerarPixDocumento(TBanco& banco, const TDocumento& doc, const TRecebimento& r, double valor);
TPixGerado CriarCobrancaMP(TBanco& banco, const TDocumento& doc, const TRecebimento& r, double valor);

// Como a conferência começou. cfTokenIlegivel: há o que conferir (ou o Mercado Pago está ligado),
// mas o token guardado não abre neste computador; nada foi consultado, e o motivo está em
// FalhasDaUltimaConferencia para quem quiser avisar o usuário. cfAguardando: o Mercado Pago pediu
// para esperar (429 ou 5xx) e a espera ainda não acabou; nada foi consultado.
enum class TInicioConferencia { cfIniciada, cfNadaAConferir, cfEmAndamento, cfTokenIlegivel, cfAguardando };

// cobrancaId 0: todas as pendentes e a reconferência diária das pagas. O AoTerminar roda na linha de
// execução da interface; só não roda quando outra conferência completa já está em andamento.
// O banco precisa existir até o AoTerminar rodar (o da janela, que fecha depois das tarefas).
TInicioConferencia ConferirCobrancas(TBanco& banco, TAoConferir aoTerminar, int cobrancaId = 0);
// Por que cada consulta da última conferência concluída não deu certo ("Cobrança 7: motivo"); vazia
// quando todas responderam. A cobrança fica pendente e é consultada de novo na próxima vez.
const QStringList& FalhasDaUltimaConferencia();
// Quanto falta (ms) para o fim da espera que o Mercado Pago pediu; 0 quando não há espera.
qint64 EsperaMercadoPagoMs();
QString StatusCobranca(TBanco& banco, int cobrancaId);

// As duas pontas da conferência que tocam o banco, pela conexão dada. Outra conferência (a periódica,
// a do diálogo do Pix, o filavanto-cli noutro processo) pode ver o mesmo pagamento aprovado no mesmo
// instante, cada uma com a sua conexão: o lançamento é uma atualização condicional numa transação,
// e o pagamento entra no documento uma vez só.
// Cobranças a consultar (cobrancaId 0: as pendentes do Mercado Pago e, depois delas, as pagas a
// reconferir hoje; senão, só essa, se pendente).
QList<TConsultaCobranca> CobrancasAConferir(TBanco& banco, int cobrancaId = 0);
// Lança as aprovadas que batem com a cobrança (o mesmo pedido, valor finito e positivo até um
// centavo acima do cobrado, em reais), marca o fim das outras (cancelado, expirado, falhou,
// estornado), registra os estornos das pagas e junta em `falhas` as consultas que não deram certo e
// as respostas recusadas (essas ficam gravadas na cobrança, que segue pendente).
QList<TPagamentoRecebido> LancarConsultas(TBanco& banco, const QList<TConsultaCobranca>& consultas,
                                          QStringList& falhas);
bool RegistrarPagamento(TBanco& banco, int cobrancaId, double valor, const QDateTime& pagoEm,
                        TPagamentoRecebido& recebido);

// Pagador usado quando o cliente não tem e-mail válido (o Mercado Pago exige um).
inline const QString EmailPagadorPadrao = QStringLiteral("pagador@filavanto.com.br");
// O primeiro nome do pagador que o Pix de teste do Mercado Pago aprova sozinho.
inline const QString NomePagadorTesteMP = QStringLiteral("APRO");

// Tempos das consultas de fundo; os testes encurtam. Recomeça também sem espera pedida pendente.
void DefinirTemposMP(const TTemposMP& tempos);
