#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

class TBanco;

// Dono da tabela "cobranca": as cobranças Pix criadas no Mercado Pago para um documento e o que a
// conferência descobriu delas. A conversa com o Mercado Pago fica em payments/; aqui só os comandos.

inline const QString CobrancaPendente = QStringLiteral("pendente");
inline const QString CobrancaPaga = QStringLiteral("pago");
inline const QString CobrancaFalhou = QStringLiteral("falhou");
inline const QString CobrancaEstornada = QStringLiteral("estornado");
inline const QString CobrancaExpirada = QStringLiteral("expirado");
inline const QString ProvedorMercadoPago = QStringLiteral("mercadopago");

QString DataHoraTexto(const QDateTime& d); // "yyyy-mm-dd hh:nn:ss"

struct TNovaCobranca {
    int DocumentoId = 0;
    QString ExternoId;
    double Valor = 0;
    QString Status;
    QString QrCode;
    QDateTime CriadaEm, ExpiraEm;
    QString Motivo;
    bool Teste = false;
};
int InserirCobranca(TBanco& banco, const TNovaCobranca& c); // devolve o id
void DefinirCodigoCobranca(TBanco& banco, int id, const QString& qrCode, const QDateTime& expira);

// Uma cobrança pendente do documento com o mesmo valor (a meio centavo), do mesmo modo (teste ou
// não) e válida ainda depois de `validaAte`, para reaproveitar; 0 quando não há.
struct TCobrancaReaproveitavel {
    int Id = 0;
    QString QrCode;
};
TCobrancaReaproveitavel CobrancaReaproveitavel(TBanco& banco, int documentoId, double valor,
                                               const QDateTime& validaAte, bool teste);

QString StatusDaCobranca(TBanco& banco, int id);
// As pendentes vencidas antes de `limite` passam a "expirado".
void ExpirarCobrancas(TBanco& banco, const QDateTime& limite);

struct TCobrancaAConferir {
    int Id = 0;
    QString ExternoId;
    double Valor = 0;
    bool Paga = false;
    double ValorPago = 0;
};
// cobrancaId 0: as pendentes do Mercado Pago e, depois delas, as pagas desde `pagasDesde` ainda não
// olhadas depois de `olhadasAte`; senão, só essa, se pendente.
std::vector<TCobrancaAConferir> CobrancasParaConferir(TBanco& banco, int cobrancaId,
                                                      const QDateTime& pagasDesde,
                                                      const QDateTime& olhadasAte);

// A resposta recusada fica gravada, sem mudar o estado; a aceita seguinte apaga.
void GravarFalhaCobranca(TBanco& banco, int id, const QString& falha);
void LimparFalhaCobranca(TBanco& banco, int id);
// Fim diferente de pago (cancelado, expirado, falhou, estornado) de uma pendente.
void EncerrarCobranca(TBanco& banco, int id, const QString& status, const QString& motivo);
void MarcarCobrancaReconferida(TBanco& banco, int id, const QDateTime& quando);

// Pendente vira paga uma vez só (condicional); devolve o documento dela quando mudou, 0 quando outra
// conferência já tinha lançado.
int MarcarCobrancaPaga(TBanco& banco, int id, double valor, const QDateTime& pagoEm, const QDateTime& agora);

struct TCobrancaPaga {
    int DocumentoId = 0;
    double ValorPago = 0;
    double Estornado = 0; // o estorno já visto
};
bool LerCobrancaPaga(TBanco& banco, int id, TCobrancaPaga& c);
void GravarEstornoCobranca(TBanco& banco, int id, double estornado, const QString& motivo, bool inteiro);

// As cobranças de um orçamento passam ao pedido feito dele.
void TransferirCobrancas(TBanco& banco, int deDocumento, int paraDocumento);
