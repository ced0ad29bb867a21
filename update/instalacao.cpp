/*
 * Carries the outcome of an update across a program restart as three command-line arguments and
 * turns them back into a message. ArgumentosResultadoInstalacao writes the flag, a code and the
 * file path; AvisoInstalacao finds the flag, decodes the code and picks the message type and text.
 * Both directions read the same table, so they agree on the codes.
 */
#include "update/instalacao.h"

#include "update/versao.h"

#include <array>

namespace {

struct TNomeResultado {
    TResultadoInstalacao Resultado;
    const char* Codigo;
};

// A new outcome needs a row here as well as a case in AvisoInstalacao: without the row Codigo
// writes an empty code, which Resultado does not recognise, and no notice appears.
constexpr std::array<TNomeResultado, 4> kCodigos = {{
    {TResultadoInstalacao::riInstalada, "instalada"},
    {TResultadoInstalacao::riManual, "manual"},
    {TResultadoInstalacao::riInvalido, "invalido"},
    {TResultadoInstalacao::riFalhou, "falhou"},
}};

QString Codigo(TResultadoInstalacao resultado) {
    for (const TNomeResultado& n : kCodigos)
        if (n.Resultado == resultado) return QString::fromLatin1(n.Codigo);
    return QString();
}

std::optional<TResultadoInstalacao> Resultado(const QString& codigo) {
    for (const TNomeResultado& n : kCodigos)
        if (codigo == QLatin1String(n.Codigo)) return n.Resultado;
    return std::nullopt;
}

} // namespace

QStringList ArgumentosResultadoInstalacao(TResultadoInstalacao resultado, const QString& arquivo) {
    return {ArgumentoResultadoInstalacao, Codigo(resultado), arquivo};
}

std::optional<TAvisoInstalacao> AvisoInstalacao(const QStringList& argumentos) {
    const qsizetype i = argumentos.indexOf(ArgumentoResultadoInstalacao);
    // Both values after the flag must exist: with the flag at index 1, four arguments pass (3 <
    // 4), but three give no notice.
    if (i < 0 || i + 2 >= argumentos.size()) return std::nullopt;
    const std::optional<TResultadoInstalacao> r = Resultado(argumentos.at(i + 1));
    if (!r) return std::nullopt;
    const QString& arquivo = argumentos.at(i + 2);
    switch (*r) {
    case TResultadoInstalacao::riInstalada:
        return TAvisoInstalacao{
            TTipoMensagem::tmInfo,
            QStringLiteral("Atualização instalada: este é o Filavanto %1.").arg(VersaoAtual())};
    case TResultadoInstalacao::riManual:
        return TAvisoInstalacao{
            TTipoMensagem::tmAviso,
            QStringLiteral(
                "A atualização não foi instalada automaticamente: a senha de administrador não "
                "foi pedida ou foi recusada.\r\n\r\nO pacote foi aberto no instalador de programas "
                "do sistema; conclua a instalação por lá e abra o Filavanto de novo.\r\n\r\n"
                "Pacote: %1")
                .arg(arquivo)};
    case TResultadoInstalacao::riInvalido:
        // The two-value arg fills %1 and %2 in one pass, so a path that itself contains "%1" is
        // shown unchanged.
        return TAvisoInstalacao{
            TTipoMensagem::tmErro,
            QStringLiteral("O arquivo da atualização não é um pacote do Filavanto que possa ser lido; nada "
                           "foi instalado e o Filavanto continua na versão %1.\r\n\r\nBaixe a atualização de "
                           "novo.\r\n\r\nArquivo: %2")
                .arg(VersaoAtual(), arquivo)};
    case TResultadoInstalacao::riFalhou:
        return TAvisoInstalacao{
            TTipoMensagem::tmErro,
            QStringLiteral("A instalação da atualização falhou e o Filavanto continua na versão %1.\r\n\r\n"
                           "Para instalar à mão, abra um terminal e use: sudo apt install %2")
                .arg(VersaoAtual(), arquivo)};
    }
    return std::nullopt;
}
