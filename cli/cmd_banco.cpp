#include "cli/comandos.h"
#include "data/banco.h"

namespace {

int ComandoBanco(TContextoCli& ctx) {
    ctx.Args.Terminar();
    TBanco& banco = ctx.Banco();
    ctx.Out << QStringLiteral("caminho: ") << banco.Caminho() << Qt::endl;
    ctx.Out << QStringLiteral("versao: ") << banco.Versao() << Qt::endl;
    return 0;
}

const TRegistroComando registro("banco", "abre (cria, migra e semeia) o banco e mostra caminho e versão",
                                ComandoBanco);

} // namespace
