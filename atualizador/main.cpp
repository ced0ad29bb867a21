// filavanto-atualizar: instala a atualização que o Filavanto baixou e conferiu (SHA-256).
//
//   filavanto-atualizar [--pid PID] [--programa CAMINHO] [--espera SEGUNDOS] ARQUIVO.deb
//
// Espera o processo PID sair, confere que ARQUIVO é um pacote do Filavanto inteiro, instala com
// "pkexec apt-get install -y --reinstall ARQUIVO" (a senha pedida pela própria área de trabalho) e
// abre CAMINHO de novo, com o resultado ("--atualizacao RESULTADO ARQUIVO") para o programa avisar o
// usuário. Sem pkexec, ou com a senha recusada, entrega o pacote ao instalador de programas da área
// de trabalho (xdg-open). Cada programa recebe uma lista de argumentos, nunca uma linha de shell.
// Saída: 0 instalado ou entregue ao instalador de programas, 1 falha, 2 uso inválido.
#include "atualizador/pacote_deb.h"
#include "update/instalacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <optional>

namespace {

// pkexec sai com 126 quando o usuário fecha o pedido de senha e com 127 quando a autorização não
// pôde ser obtida.
constexpr int kPkexecRecusado = 126;
constexpr int kPkexecSemAutorizacao = 127;
constexpr int kEsperaPadraoS = 60;

struct TOpcoes {
    qint64 Pid = 0;
    QString Programa; // vazio: não abre nada no fim
    int EsperaS = kEsperaPadraoS;
    QString Arquivo;
};

const QString kUso = QStringLiteral(
    "uso: filavanto-atualizar [--pid PID] [--programa CAMINHO] [--espera SEGUNDOS] ARQUIVO.deb");

std::optional<TOpcoes> LerOpcoes(QStringList args) {
    TOpcoes o;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        const bool comValor =
            a == QLatin1String("--pid") || a == QLatin1String("--programa") || a == QLatin1String("--espera");
        if (comValor) {
            if (args.isEmpty()) return std::nullopt;
            const QString v = args.takeFirst();
            bool ok = true;
            if (a == QLatin1String("--pid")) o.Pid = v.toLongLong(&ok);
            if (a == QLatin1String("--espera")) o.EsperaS = v.toInt(&ok);
            if (a == QLatin1String("--programa")) o.Programa = v;
            if (!ok || o.Pid < 0 || o.EsperaS < 0) return std::nullopt;
        } else if (a.startsWith(QLatin1Char('-')) || !o.Arquivo.isEmpty()) {
            return std::nullopt;
        } else {
            o.Arquivo = a;
        }
    }
    if (o.Arquivo.isEmpty()) return std::nullopt;
    return o;
}

// /proc/PID/stat é "PID (nome) ESTADO ..."; um zumbi já saiu e só espera ser recolhido.
bool ProcessoVivo(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray s = f.readAll();
    const qsizetype fim = s.lastIndexOf(')');
    if (fim < 0 || fim + 2 >= s.size()) return false;
    const char estado = s.at(fim + 2);
    return estado != 'Z' && estado != 'X';
}

bool EsperarSair(qint64 pid, int segundos) {
    QElapsedTimer relogio;
    relogio.start();
    while (ProcessoVivo(pid)) {
        if (relogio.elapsed() >= qint64(segundos) * 1000) return false;
        QThread::msleep(100);
    }
    return true;
}

// Instala e diz como terminou; o motivo de cada falha vai para o stderr.
TResultadoInstalacao Instalar(const QString& arquivo, QTextStream& err) {
    if (const QString motivo = ConferirPacoteDeb(arquivo); !motivo.isEmpty()) {
        err << QStringLiteral("O arquivo não é um pacote do Filavanto legível: %1\n%2\nNada foi instalado.")
                   .arg(arquivo, motivo)
            << Qt::endl;
        return TResultadoInstalacao::riInvalido;
    }
    QProcess pkexec;
    pkexec.setProcessChannelMode(QProcess::ForwardedChannels);
    pkexec.start(QStringLiteral("pkexec"), {QStringLiteral("apt-get"), QStringLiteral("install"),
                                            QStringLiteral("-y"), QStringLiteral("--reinstall"), arquivo});
    const bool partiu = pkexec.waitForStarted();
    if (partiu) pkexec.waitForFinished(-1);
    const int codigo = partiu && pkexec.exitStatus() == QProcess::NormalExit ? pkexec.exitCode() : -1;
    if (partiu && codigo == 0) return TResultadoInstalacao::riInstalada;
    if (partiu && codigo != kPkexecRecusado && codigo != kPkexecSemAutorizacao) {
        err << QStringLiteral("A instalação falhou (pkexec apt-get saiu com %1).").arg(codigo) << Qt::endl;
        return TResultadoInstalacao::riFalhou;
    }
    err << (partiu ? QStringLiteral("Autorização recusada") : QStringLiteral("pkexec não encontrado"))
        << QStringLiteral(": o pacote vai para o instalador de programas do sistema (xdg-open).") << Qt::endl;
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {arquivo})) return TResultadoInstalacao::riManual;
    err << QStringLiteral("xdg-open não encontrado: instale o pacote à mão.") << Qt::endl;
    return TResultadoInstalacao::riFalhou;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const std::optional<TOpcoes> o = LerOpcoes(QCoreApplication::arguments().mid(1));
    if (!o) {
        err << kUso << Qt::endl;
        return 2;
    }
    if (o->Pid > 0 && !EsperarSair(o->Pid, o->EsperaS)) {
        // Ele continua aberto: não há o que abrir de novo.
        err << QStringLiteral("O Filavanto (processo %1) não fechou em %2 s; a atualização foi cancelada.")
                   .arg(o->Pid)
                   .arg(o->EsperaS)
            << Qt::endl;
        return 1;
    }
    const QString arquivo = QFileInfo(o->Arquivo).absoluteFilePath();
    const TResultadoInstalacao r = Instalar(arquivo, err);
    if (!o->Programa.isEmpty() &&
        !QProcess::startDetached(o->Programa, ArgumentosResultadoInstalacao(r, arquivo)))
        err << QStringLiteral("Não foi possível abrir %1 de novo.").arg(o->Programa) << Qt::endl;
    return r == TResultadoInstalacao::riInstalada || r == TResultadoInstalacao::riManual ? 0 : 1;
}
