#include "cli/comandos.h"
#include "payments/pix.h"

namespace {

int ComandoPix(TContextoCli& ctx) {
    const QString tipo = ctx.Args.Opcao(QStringLiteral("--tipo")).value_or(QString());
    const QString chave = ctx.Args.Opcao(QStringLiteral("--chave")).value_or(QString());
    const QString nome = ctx.Args.Opcao(QStringLiteral("--nome")).value_or(QString());
    const QString cidade = ctx.Args.Opcao(QStringLiteral("--cidade")).value_or(QString());
    const QString identificador = ctx.Args.Opcao(QStringLiteral("--identificador")).value_or(QString());
    const double valor = ctx.Args.Numero(QStringLiteral("--valor"), 0);
    ctx.Args.Terminar();
    // Um tipo digitado errado ("email") passaria sem validar nada: melhor recusar.
    if (!TiposChavePix().contains(tipo))
        throw EUsoInvalido(QStringLiteral("Informe --tipo com um destes: %1.")
                               .arg(TiposChavePix().join(QStringLiteral(", "))));
    QString erro;
    if (!ValidarChavePix(tipo, chave, erro)) throw EUsoInvalido(erro);
    ctx.Out << GerarPayloadPix(NormalizarChavePix(tipo, chave), nome, cidade, identificador, valor)
            << Qt::endl;
    return 0;
}

const TRegistroComando registro("pix",
                                "código Pix copia e cola: --tipo T --chave C [--nome] [--cidade] "
                                "[--identificador] [--valor]",
                                ComandoPix);

} // namespace
