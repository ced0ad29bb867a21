/*
 * Prints the path and schema version of the database that the command context opens; arguments are
 * closed first, so if Terminar() throws on them, the database has not been opened by this command.
 */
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

const char* const kAjuda = R"(uso: filavanto-cli [--banco ARQUIVO] banco

Abre o banco como o programa abre (cria, migra e semeia) e mostra:
  caminho: ARQUIVO
  versao: VERSÃO DO ESQUEMA

Não tem opções.
)";

const TRegistroComando registro("banco", "abre (cria, migra e semeia) o banco e mostra caminho e versão",
                                kAjuda, ComandoBanco);

} // namespace
