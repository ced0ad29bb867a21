// filavanto-cli: a face de linha de comando do núcleo, para automação.
// Saída: 0 feito, 1 falha (mensagem no stderr), 2 uso ou entrada inválida.
#include "cli/comandos.h"
#include "core/formatacao.h"
#include "data/banco.h"
#include "platform/relogio.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <map>

namespace {

// What a command leaves behind when it registers: its line in the list, its full help and the
// function to run.
struct TComando {
    QString Resumo;
    QString Ajuda;
    TFuncaoComando Funcao;
};

// A function-local static is built on first use. Registrations run from static constructors whose
// order across source files is not defined, so a plain global map might not exist yet when the
// first one arrives.
std::map<QString, TComando>& Comandos() {
    static std::map<QString, TComando> comandos;
    return comandos;
}

const QString kFalhaAbrir = QStringLiteral("Não foi possível abrir o banco de dados.");

void MostrarUso(QTextStream& s) {
    s << QStringLiteral("uso: filavanto-cli [--banco ARQUIVO] COMANDO [opções]") << Qt::endl << Qt::endl;
    s << QStringLiteral("comandos:") << Qt::endl;
    // The map is ordered by key, so commands are listed by name, not in the order they registered.
    for (const auto& [nome, c] : Comandos())
        s << QStringLiteral("  ") << nome.leftJustified(14) << c.Resumo << Qt::endl;
    s << QStringLiteral(
             "\n"
             "opções gerais:\n"
             "  --banco ARQUIVO  o banco a usar (sem ela, o banco.db da pasta de dados)\n"
             "  --ajuda, -h      esta ajuda; depois de um comando, as opções dele\n"
             "\n"
             "saída: 0 feito; 1 falha (a mensagem no stderr); 2 uso ou entrada inválida (o motivo\n"
             "no stderr)")
      << Qt::endl;
}

// Looks at every position, so "precificar --peso 10 -h" shows the help too.
bool PedeAjuda(const QStringList& args) {
    return args.contains(QLatin1String("--ajuda")) || args.contains(QLatin1String("-h"));
}

} // namespace

// Registering a name twice replaces the earlier entry.
TRegistroComando::TRegistroComando(const char* nome, const char* resumo, const char* ajuda,
                                   TFuncaoComando funcao) {
    Comandos()[QString::fromUtf8(nome)] =
        TComando{QString::fromUtf8(resumo), QString::fromUtf8(ajuda), std::move(funcao)};
}

// Takes the first occurrence together with its value. A repeated option stays in the list and
// Terminar later refuses it. The value is accepted as it is, so "-5" works.
std::optional<QString> TArgs::Opcao(const QString& nome) {
    const qsizetype i = FArgs.indexOf(nome);
    if (i < 0) return std::nullopt;
    if (i + 1 >= FArgs.size())
        throw EUsoInvalido(QStringLiteral("A opção %1 precisa de um valor.").arg(nome));
    QString v = FArgs.at(i + 1);
    FArgs.remove(i, 2);
    return v;
}

bool TArgs::Chave(const QString& nome) {
    // Removes every repetition, so giving a switch twice is the same as giving it once.
    return FArgs.removeAll(nome) > 0;
}

// Takes the first argument without a leading "--". Call it after the options with values were
// read: in "--peso 10 vaso" it would otherwise return "10".
std::optional<QString> TArgs::PosicionalOpcional() {
    for (qsizetype i = 0; i < FArgs.size(); ++i) {
        if (!FArgs.at(i).startsWith(QStringLiteral("--"))) {
            QString v = FArgs.at(i);
            FArgs.removeAt(i);
            return v;
        }
    }
    return std::nullopt;
}

QString TArgs::Posicional(const QString& descricao) {
    auto v = PosicionalOpcional();
    if (!v) throw EUsoInvalido(QStringLiteral("Falta %1.").arg(descricao));
    return *v;
}

// padrao is returned only when the option is absent; text that is not a number throws instead of
// falling back to it.
double TArgs::Numero(const QString& nome, double padrao) {
    auto v = Opcao(nome);
    if (!v) return padrao;
    const double n = TextoParaNumero(*v, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(n)) throw EUsoInvalido(QStringLiteral("Número inválido em %1: %2").arg(nome, *v));
    return n;
}

std::optional<int> TArgs::Inteiro(const QString& nome) {
    auto v = Opcao(nome);
    if (!v) return std::nullopt;
    bool ok = false;
    // toInt also refuses fractions and values outside the range of int, so "1,5" ends in the error
    // below.
    const int n = v->toInt(&ok);
    if (!ok) throw EUsoInvalido(QStringLiteral("Número inteiro inválido em %1: %2").arg(nome, *v));
    return n;
}

std::optional<QDate> TArgs::Data(const QString& nome) {
    auto v = Opcao(nome);
    if (!v) return std::nullopt;
    // Dates that fit the pattern but do not exist, such as 2023-02-30, come back invalid and are
    // refused.
    const QDate d = QDate::fromString(*v, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw EUsoInvalido(QStringLiteral("Data inválida em %1: %2 (use AAAA-MM-DD)").arg(nome, *v));
    return d;
}

void TArgs::Terminar() const {
    if (FArgs.isEmpty()) return;
    // Só repete o que tem cara de nome de opção: um argumento qualquer pode ser um segredo
    // digitado no lugar errado, e a mensagem de erro não o espalha.
    static const QRegularExpression nomeOpcao(QStringLiteral("^--[a-z0-9-]{1,32}$"));
    // Only the first leftover is reported: "--cor" is shown by name, while "vaso" is described
    // just as 4 characters.
    const QString& a = FArgs.first();
    if (nomeOpcao.match(a).hasMatch())
        throw EUsoInvalido(QStringLiteral("Argumento não reconhecido: %1").arg(a));
    throw EUsoInvalido(
        QStringLiteral("Argumento não reconhecido (%1 caracteres, não mostrado).").arg(a.size()));
}

TBanco& TContextoCli::Banco() {
    return AbrirBanco(true);
}

TBanco& TContextoCli::BancoComoEsta() {
    return AbrirBanco(false);
}

// Opens on the first call and returns the same database afterwards, so the first caller's choice
// of preparar holds for the whole command.
TBanco& TContextoCli::AbrirBanco(bool preparar) {
    if (!FBanco) {
        auto banco = std::make_unique<TBanco>();
        try {
            if (preparar)
                banco->Inicializar(CaminhoBanco);
            else
                banco->AbrirExistente(CaminhoBanco);
        } catch (const EFilavanto& e) {
            throw EFilavanto(kFalhaAbrir + QStringLiteral("\n\n") + e.Mensagem());
        }
        // Stored only once opening has succeeded; after a failure FBanco stays empty and no
        // half-open database can be returned.
        FBanco = std::move(banco);
    }
    return *FBanco;
}

TContextoCli::~TContextoCli() = default;

int main(int argc, char** argv) {
    FixarFusoDoProcesso();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Filavanto"));
    QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);

    QString caminho;
    // --banco is recognised only as the first argument, before the command name. This case catches
    // it standing alone, without a path.
    if (args.size() == 1 && args.first() == QLatin1String("--banco")) {
        err << QStringLiteral("A opção --banco precisa de um valor.") << Qt::endl;
        return 2;
    }
    if (args.size() >= 2 && args.first() == QLatin1String("--banco")) {
        // Made absolute against the current folder at start, so a later change of folder does not
        // alter which file is meant.
        caminho = QFileInfo(args.at(1)).absoluteFilePath();
        args.remove(0, 2);
    }
    if (args.isEmpty() || args.first() == QLatin1String("--ajuda") || args.first() == QLatin1String("-h")) {
        QTextStream out(stdout);
        // Help that was asked for is a result, on stdout with 0; a missing command is a usage
        // error, on stderr with 2.
        MostrarUso(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    // Removing the name leaves only the command's own arguments for TArgs.
    const QString nome = args.takeFirst();
    const auto it = Comandos().find(nome);
    if (it == Comandos().end()) {
        err << QStringLiteral("Comando desconhecido: ") << nome << Qt::endl;
        MostrarUso(err);
        return 2;
    }
    // A ajuda do comando não abre o banco nem faz nada do comando.
    if (PedeAjuda(args)) {
        QTextStream(stdout) << it->second.Ajuda;
        return 0;
    }
    // Built outside the try so that the handlers can still use its streams.
    TContextoCli ctx{TArgs(args), caminho};
    try {
        return it->second.Funcao(ctx);
    } catch (const EUsoInvalido& e) {
        // Output already written goes out before the message, which keeps the two in order on a
        // shared terminal.
        ctx.Out.flush();
        ctx.Err << e.Mensagem() << Qt::endl;
        return 2;
    } catch (...) {
        // Toda outra falha é falha (1), com o motivo: nenhuma sai como queda do processo.
        ctx.Out.flush();
        ctx.Err << MensagemDaExcecao() << Qt::endl;
        return 1;
    }
}
