#include "cli/comandos.h"
#include "update/versao.h"

namespace {

int ComandoVersao(TContextoCli& ctx) {
    ctx.Args.Terminar();
    ctx.Out << VersaoAtual() << Qt::endl;
    return 0;
}

const TRegistroComando registro("versao", "mostra a versão do programa", ComandoVersao);

} // namespace
