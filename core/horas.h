#pragma once

#include "core/validacao.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

class TBanco;

// Dono da tabela "impressora_hora" e do número impressora.horas: cada hora que entra no contador de uma
// impressora (os trabalhos dos pedidos, as impressões que falharam, as horas que ela já tinha antes do
// programa e os ajustes) é uma linha do livro, e o contador é mantido igual à soma das linhas dela, na
// mesma transação. Nada muda o contador sem uma linha. Quando um pedido conta as horas fica em
// core/producao; as falhas, em core/falhas.

// Os tipos de movimento, como o banco grava.
inline const QString HoraInicial = QStringLiteral("inicial");   // as horas de antes do programa (±)
inline const QString HoraProducao = QStringLiteral("producao"); // o trabalho do pedido foi impresso (+)
inline const QString HoraEstorno = QStringLiteral("estorno");   // o pedido devolveu (−)
inline const QString HoraFalha = QStringLiteral("falha");       // a impressão que falhou (+)
inline const QString HoraAjuste = QStringLiteral("ajuste");     // ajuste à mão, com motivo (±)

// "Horas iniciais", "Produção", "Estorno", "Impressão com falha", "Ajuste manual"; um código desconhecido
// volta como está.
QString NomeDoMovimentoDeHoras(const QString& tipo);

// Uma linha do livro e o contador juntos, na transação de quem chama; horas em centésimos. Zero não é
// movimento: nada é gravado. Lança EFilavanto sem a impressora.
void LancarHoras(TBanco& banco, int impressoraId, const QString& tipo, double horas,
                 const QString& observacao, int documentoId = 0, int itemId = 0, int falhaId = 0);

// As horas que a impressora já tinha antes do programa (Inicial: Horas é o número inteiro, e só a
// diferença para o que estava lançado entra no livro) ou um ajuste (Horas positivo entra, negativo sai,
// com o motivo).
struct TAjusteHoras {
    int ImpressoraId = 0;
    bool Inicial = false;
    double Horas = 0;
    QString Motivo;
};
// O primeiro problema, com a coluna do campo: "horas" ou "motivo".
TProblemaCadastro ValidarAjusteHoras(const TAjusteHoras& a);
// Confere e lança numa transação; devolve o contador que ficou.
double AjustarHoras(TBanco& banco, const TAjusteHoras& a);
double HorasIniciais(TBanco& banco, int impressoraId);

// O que um item de pedido deve ter contado numa impressora.
struct TContagemHoras {
    int ItemId = 0;
    int ImpressoraId = 0;
    double Horas = 0;
    QString Observacao; // "PED-0012 · Vaso"
};
// Deixa o que o documento tem contado, item a item e impressora a impressora, igual a `alvo` (vazio:
// devolve tudo), só pela diferença; repetido com o mesmo alvo, não lança nada. Impressoras que não existem
// mais ficam de fora; as horas das falhas não entram na conta. Dentro da transação de quem chama.
void AcertarHorasContadas(TBanco& banco, int documentoId, const std::vector<TContagemHoras>& alvo,
                          const QString& origem);
// O que o documento tem contado em cada impressora agora (impressora -> horas), sem as falhas.
std::map<int, double> HorasContadasPeloDocumento(TBanco& banco, int documentoId);

double HorasDaImpressora(TBanco& banco, int impressoraId); // 0 sem a impressora
// As horas impressas de `desde` em diante (produção, estornos e falhas; as iniciais e os ajustes não são
// impressão desse período): impressora -> horas.
std::map<int, double> HorasImpressasDesde(TBanco& banco, const QDate& desde);
// Horas para ler de relance: a partir de 10, inteiras e com milhar ("2.831h"); abaixo, com os minutos
// ("9h 30min", "45 min").
QString TextoHoras(double horas);
// A parte da vida útil já usada, em %; 0 sem vida útil.
double VidaUsadaPct(double horas, double vidaUtilH);

struct TMovimentoHoras {
    int Id = 0;
    QDateTime Data;
    QString Tipo;
    double Horas = 0;
    int DocumentoId = 0;
    int ItemId = 0;
    int FalhaId = 0;
    QString Observacao;
    double Saldo = 0; // o contador logo depois deste movimento
};
// As linhas do livro da impressora na ordem em que entraram, com o saldo de cada uma; com `limite`, só as
// últimas.
std::vector<TMovimentoHoras> ExtratoDeHoras(TBanco& banco, int impressoraId, int limite = 0);
