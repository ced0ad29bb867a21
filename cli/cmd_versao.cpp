/*
 * Prints the program's version as the versao command, after refusing any argument left on the
 * command line.
 */
#include "cli/comandos.h"
#include "update/versao.h"

namespace {

int ComandoVersao(TContextoCli& ctx) {
    ctx.Args.Terminar();
    ctx.Out << VersaoAtual() << Qt::endl;
    return 0;
}

const char* const kAjuda = R"(uso: filavanto-cli versao

Mostra a versão do programa ("2.3.2"). Não abre o banco e não tem opções.
)";

const TRegistroComando registro("versao", "mostra a versão do programa", kAjuda, ComandoVersao);

} // namespace
