/*
 * Builds a Pix code from command-line options and prints it, as the pix command. A missing text
 * option becomes empty text, and the key type and the key are checked before the code is
 * generated. No database is involved at any step.
 */
#include "cli/comandos.h"
#include "payments/pix.h"

namespace {

int ComandoPix(TContextoCli& ctx) {
    const QString tipo = ctx.Args.Opcao(QStringLiteral("--tipo")).value_or(QString());
    const QString chave = ctx.Args.Opcao(QStringLiteral("--chave")).value_or(QString());
    const QString nome = ctx.Args.Opcao(QStringLiteral("--nome")).value_or(QString());
    const QString cidade = ctx.Args.Opcao(QStringLiteral("--cidade")).value_or(QString());
    const QString identificador = ctx.Args.Opcao(QStringLiteral("--identificador")).value_or(QString());
    // Without --valor the amount is 0, which the help describes as leaving the value for the payer
    // to type.
    const double valor = ctx.Args.Numero(QStringLiteral("--valor"), 0);
    ctx.Args.Terminar();
    // Um tipo digitado errado ("email") passaria sem validar nada: melhor recusar.
    if (!TiposChavePix().contains(tipo))
        throw EUsoInvalido(QStringLiteral("Informe --tipo com um destes: %1.")
                               .arg(TiposChavePix().join(QStringLiteral(", "))));
    // ValidarChavePix leaves its reason in erro, which becomes the usage message.
    QString erro;
    if (!ValidarChavePix(tipo, chave, erro)) throw EUsoInvalido(erro);
    // The key is checked as typed and normalized only afterwards, so what goes into the code is
    // the normalized form, not the text from the command line.
    ctx.Out << GerarPayloadPix(NormalizarChavePix(tipo, chave), nome, cidade, identificador, valor)
            << Qt::endl;
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli pix --tipo TIPO --chave CHAVE [opções]

Mostra o código Pix "copia e cola" da chave. Não abre o banco.

opções:
  --tipo TIPO             o tipo da chave: "CPF/CNPJ", "Celular", "E-mail" ou "Chave aleatória"
  --chave CHAVE           a chave, conferida conforme o tipo
  --nome NOME             o nome de quem recebe
  --cidade CIDADE         a cidade de quem recebe
  --identificador ID      o identificador da cobrança
  --valor V               o valor, em reais ("12,50" ou "12.50"); sem ele, quem paga digita o valor
)";

const TRegistroComando registro("pix",
                                "código Pix copia e cola: --tipo T --chave C [--nome] [--cidade] "
                                "[--identificador] [--valor]",
                                kAjuda, ComandoPix);

} // namespace
