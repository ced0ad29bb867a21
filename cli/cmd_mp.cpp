#include "cli/comandos.h"
#include "core/formatacao.h"
#include "payments/cobranca.h"
#include "payments/mercadopago.h"
#include "payments/recebimento.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// O token nunca vem como texto na linha de comando, onde ficaria na lista de processos e no
// histórico do terminal: "--token -" lê da entrada padrão; sem isso, FILAVANTO_MP_TOKEN; sem
// nenhum dos dois, o token salvo nas configurações.
QString TokenDaConta(TContextoCli& ctx, const std::optional<QString>& opcao) {
    if (opcao) {
        if (*opcao != QLatin1String("-"))
            throw EUsoInvalido(
                QStringLiteral("Por segurança o token não vai na linha de comando: use --token - "
                               "(lido da entrada padrão) ou a variável FILAVANTO_MP_TOKEN."));
        QTextStream entrada(stdin);
        return entrada.readLine().trimmed();
    }
    const QString ambiente = qEnvironmentVariable("FILAVANTO_MP_TOKEN").trimmed();
    if (!ambiente.isEmpty()) return ambiente;
    return CarregarRecebimento(ctx.Banco()).MpToken;
}

int ComandoMp(TContextoCli& ctx) {
    const QString sub = ctx.Args.Posicional(QStringLiteral("o subcomando (conta)"));
    if (sub != QLatin1String("conta"))
        throw EUsoInvalido(QStringLiteral("Subcomando desconhecido: %1").arg(sub));
    const std::optional<QString> opcao = ctx.Args.Opcao(QStringLiteral("--token"));
    ctx.Args.Terminar();
    const QString token = TokenDaConta(ctx, opcao);
    if (token.isEmpty())
        throw EUsoInvalido(QStringLiteral("Nenhum token: use --token - (entrada padrão), a variável "
                                          "FILAVANTO_MP_TOKEN ou salve o token nas configurações."));
    ctx.Out << TestarConexaoMP(token) << Qt::endl;
    return 0;
}

int ComandoCobrancas(TContextoCli& ctx) {
    const QString sub = ctx.Args.Posicional(QStringLiteral("o subcomando (conferir)"));
    if (sub != QLatin1String("conferir"))
        throw EUsoInvalido(QStringLiteral("Subcomando desconhecido: %1").arg(sub));
    ctx.Args.Terminar();
    TBanco& banco = ctx.Banco();
    // Mesma conferência da janela: consulta em segundo plano, lançamento aqui, ao fim.
    QEventLoop laco;
    bool terminou = false;
    QList<TPagamentoRecebido> recebidos;
    ConferirCobrancas(banco, [&](const QList<TPagamentoRecebido>& l) {
        recebidos = l;
        terminou = true;
        laco.quit();
    });
    // Se o lançamento falhar, o AoTerminar não vem (o erro já foi mostrado); a conferência em
    // andamento apagada também encerra a espera.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &laco, [&] {
        if (!ConferenciaEmAndamento()) laco.quit();
    });
    vigia.start(100);
    if (!terminou) laco.exec();
    if (!terminou) return 1;
    for (const TPagamentoRecebido& p : std::as_const(recebidos)) {
        if (p.Estorno) ctx.Out << QStringLiteral("estorno\t");
        ctx.Out << p.Codigo << QLatin1Char('\t') << FormatarMoeda(p.Valor) << Qt::endl;
    }
    // Consultas que falharam: o que foi lançado vale, mas o script fica sabendo (sai com 1).
    for (const QString& f : FalhasDaUltimaConferencia())
        ctx.Err << QStringLiteral("falha: ") << f << Qt::endl;
    return FalhasDaUltimaConferencia().isEmpty() ? 0 : 1;
}

const char* const kAjudaMp = R"(uso: filavanto-cli [--banco ARQUIVO] mp conta [--token -]

Testa o token do Mercado Pago e descreve a conta. O token nunca vai na linha de comando: vem da
entrada padrão (--token -), da variável FILAVANTO_MP_TOKEN ou, sem as duas, das configurações
salvas no banco.

opções:
  --token -  lê o token da entrada padrão
)";

const char* const kAjudaCobrancas = R"(uso: filavanto-cli [--banco ARQUIVO] cobrancas conferir

Confere no Mercado Pago as cobranças Pix pendentes e lança os pagamentos aprovados, como a conferência
do programa; uma vez por dia, olha de novo os Pix pagos nos últimos 30 dias atrás de estornos. Cada
pagamento lançado sai numa linha: CÓDIGO<tab>VALOR; cada estorno encontrado, estorno<tab>CÓDIGO<tab>VALOR
(o valor recebido do documento não muda). Uma consulta que falhou, ou uma resposta que não bate com a
cobrança (outro pedido, valor acima do cobrado, outra moeda), sai no stderr como "falha: MOTIVO", e a
saída é 1 (o que foi lançado vale; a resposta recusada não lança nada).

Não tem opções.
)";

const TRegistroComando registroMp("mp",
                                  "mp conta [--token -]: descreve a conta do Mercado Pago (token da entrada "
                                  "padrão, de FILAVANTO_MP_TOKEN ou o salvo)",
                                  kAjudaMp, ComandoMp);
const TRegistroComando registroCobrancas("cobrancas",
                                         "cobrancas conferir: confere as cobranças Pix pendentes",
                                         kAjudaCobrancas, ComandoCobrancas);

} // namespace
