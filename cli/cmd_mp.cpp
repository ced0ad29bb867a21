#include "cli/comandos.h"
#include "core/formatacao.h"
#include "payments/cobranca.h"
#include "payments/mercadopago.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

int ComandoMp(TContextoCli& ctx) {
    const QString sub = ctx.Args.Posicional(QStringLiteral("o subcomando (conta)"));
    if (sub != QLatin1String("conta"))
        throw EUsoInvalido(QStringLiteral("Subcomando desconhecido: %1").arg(sub));
    const std::optional<QString> token = ctx.Args.Opcao(QStringLiteral("--token"));
    ctx.Args.Terminar();
    if (!token) throw EUsoInvalido(QStringLiteral("Informe o token com --token."));
    ctx.Out << TestarConexaoMP(*token) << Qt::endl;
    return 0;
}

int ComandoCobrancas(TContextoCli& ctx) {
    const QString sub = ctx.Args.Posicional(QStringLiteral("o subcomando (conferir)"));
    if (sub != QLatin1String("conferir"))
        throw EUsoInvalido(QStringLiteral("Subcomando desconhecido: %1").arg(sub));
    ctx.Args.Terminar();
    ctx.Banco();
    // Mesma conferência da janela: consulta em segundo plano, lançamento aqui, ao fim.
    QEventLoop laco;
    bool terminou = false;
    QList<TPagamentoRecebido> recebidos;
    ConferirCobrancas([&](const QList<TPagamentoRecebido>& l) {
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
    for (const TPagamentoRecebido& p : std::as_const(recebidos))
        ctx.Out << p.Codigo << QLatin1Char('\t') << FormatarMoeda(p.Valor) << Qt::endl;
    return 0;
}

const TRegistroComando registroMp("mp", "mp conta --token TOKEN: descreve a conta do Mercado Pago",
                                  ComandoMp);
const TRegistroComando registroCobrancas("cobrancas",
                                         "cobrancas conferir: confere as cobranças Pix pendentes",
                                         ComandoCobrancas);

} // namespace
