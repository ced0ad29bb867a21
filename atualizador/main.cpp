// filavanto-atualizar: instala a atualização que o Filavanto baixou e conferiu.
//
//   filavanto-atualizar [--pid PID] [--programa CAMINHO] [--espera SEGUNDOS] --sha256 RESUMO
//                       --versao VERSAO ARQUIVO.deb
//
// Espera o processo PID sair, confere que ARQUIVO é um pacote do Filavanto inteiro e pede, pelo
// pkexec (a senha pedida pela própria área de trabalho), que ele mesmo rode como administrador com
// "--instalar": nessa etapa o pacote é copiado para uma pasta só do administrador e a cópia é conferida
// de novo (SHA-256 e versão do arquivo de versão assinado, nome "filavanto", versão mais nova que a
// instalada) antes do "apt-get install". Depois abre CAMINHO de novo, com o resultado
// ("--atualizacao RESULTADO ARQUIVO") para o programa avisar o usuário. Sem pkexec, ou com a senha
// recusada, entrega o pacote ao instalador de programas da área de trabalho (xdg-open). Cada programa
// é chamado pelo caminho absoluto, com uma lista de argumentos, nunca por uma linha de shell.
// Saída: 0 instalado ou entregue ao instalador de programas, 1 falha, 2 uso inválido, 3 (da etapa de
// administrador) pacote recusado.
#include "atualizador/pacote_deb.h"
#include "update/instalacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <optional>

namespace {

// pkexec sai com 126 quando o usuário fecha o pedido de senha e com 127 quando a autorização não
// pôde ser obtida.
constexpr int kPkexecRecusado = 126;
constexpr int kPkexecSemAutorizacao = 127;
constexpr int kPacoteRecusado = 3;
constexpr int kEsperaPadraoS = 60;

struct TOpcoes {
    qint64 Pid = 0;
    QString Programa; // vazio: não abre nada no fim
    int EsperaS = kEsperaPadraoS;
    bool Instalar = false; // a etapa de administrador
    QString Sha256;
    QString Versao;
    QString Arquivo;
};

const QString kUso =
    QStringLiteral("uso: filavanto-atualizar [--pid PID] [--programa CAMINHO] [--espera SEGUNDOS] "
                   "--sha256 RESUMO --versao VERSAO ARQUIVO.deb");

bool ResumoValido(const QString& s) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return hex.match(s).hasMatch();
}

// Como o Debian escreve versões: nada que uma opção ou um caminho possam ser.
bool VersaoValida(const QString& v) {
    static const QRegularExpression forma(QStringLiteral("^[0-9][0-9A-Za-z.+~:-]{0,63}$"));
    return forma.match(v).hasMatch();
}

std::optional<TOpcoes> LerOpcoes(QStringList args) {
    TOpcoes o;
    static const QStringList comValor = {QStringLiteral("--pid"), QStringLiteral("--programa"),
                                         QStringLiteral("--espera"), QStringLiteral("--sha256"),
                                         QStringLiteral("--versao")};
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (comValor.contains(a)) {
            if (args.isEmpty()) return std::nullopt;
            const QString v = args.takeFirst();
            bool ok = true;
            if (a == QLatin1String("--pid")) o.Pid = v.toLongLong(&ok);
            if (a == QLatin1String("--espera")) o.EsperaS = v.toInt(&ok);
            if (a == QLatin1String("--programa")) o.Programa = v;
            if (a == QLatin1String("--sha256")) o.Sha256 = v;
            if (a == QLatin1String("--versao")) o.Versao = v;
            if (!ok || o.Pid < 0 || o.EsperaS < 0) return std::nullopt;
        } else if (a == QLatin1String("--instalar")) {
            o.Instalar = true;
        } else if (a.startsWith(QLatin1Char('-')) || !o.Arquivo.isEmpty()) {
            return std::nullopt;
        } else {
            o.Arquivo = a;
        }
    }
    if (o.Arquivo.isEmpty() || !ResumoValido(o.Sha256) || !VersaoValida(o.Versao)) return std::nullopt;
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

// A etapa sem privilégios: confere, pede a etapa de administrador e diz como terminou; o motivo de
// cada falha vai para o stderr.
TResultadoInstalacao PedirInstalacao(const TOpcoes& o, const QString& arquivo, QTextStream& err) {
    if (const QString motivo = ConferirPacoteDeb(arquivo); !motivo.isEmpty()) {
        err << QStringLiteral("O arquivo não é um pacote do Filavanto legível: %1\n%2\nNada foi instalado.")
                   .arg(arquivo, motivo)
            << Qt::endl;
        return TResultadoInstalacao::riInvalido;
    }
    QProcess pkexec;
    pkexec.setProcessChannelMode(QProcess::ForwardedChannels);
    pkexec.start(ProgramaDoSistema(QStringLiteral("pkexec")),
                 {QCoreApplication::applicationFilePath(), QStringLiteral("--instalar"),
                  QStringLiteral("--sha256"), o.Sha256, QStringLiteral("--versao"), o.Versao, arquivo});
    const bool partiu = pkexec.waitForStarted();
    if (partiu) pkexec.waitForFinished(-1);
    const int codigo = partiu && pkexec.exitStatus() == QProcess::NormalExit ? pkexec.exitCode() : -1;
    if (partiu && codigo == 0) return TResultadoInstalacao::riInstalada;
    if (partiu && codigo == kPacoteRecusado) return TResultadoInstalacao::riInvalido;
    if (partiu && codigo != kPkexecRecusado && codigo != kPkexecSemAutorizacao) {
        err << QStringLiteral("A instalação falhou (saída %1).").arg(codigo) << Qt::endl;
        return TResultadoInstalacao::riFalhou;
    }
    err << (partiu ? QStringLiteral("Autorização recusada") : QStringLiteral("pkexec não encontrado"))
        << QStringLiteral(": o pacote vai para o instalador de programas do sistema (xdg-open).") << Qt::endl;
    if (QProcess::startDetached(ProgramaDoSistema(QStringLiteral("xdg-open")), {arquivo}))
        return TResultadoInstalacao::riManual;
    err << QStringLiteral("xdg-open não encontrado: instale o pacote à mão.") << Qt::endl;
    return TResultadoInstalacao::riFalhou;
}

int Sair(const TOpcoes& o, TResultadoInstalacao r, const QString& arquivo, QTextStream& err) {
    if (!o.Programa.isEmpty() &&
        !QProcess::startDetached(o.Programa, ArgumentosResultadoInstalacao(r, arquivo)))
        err << QStringLiteral("Não foi possível abrir %1 de novo.").arg(o.Programa) << Qt::endl;
    return r == TResultadoInstalacao::riInstalada || r == TResultadoInstalacao::riManual ? 0 : 1;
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
    const QString arquivo = QFileInfo(o->Arquivo).absoluteFilePath();
    if (o->Instalar) {
        const TInstalacaoConferida r = InstalarPacoteConferido(arquivo, {o->Sha256, o->Versao});
        if (!r.Motivo.isEmpty()) err << r.Motivo << Qt::endl;
        return r.Fim == TFimInstalacao::fiInstalado  ? 0
               : r.Fim == TFimInstalacao::fiRecusado ? kPacoteRecusado
                                                     : 1;
    }
    if (o->Pid > 0 && !EsperarSair(o->Pid, o->EsperaS)) {
        // Ele continua aberto: não há o que abrir de novo.
        err << QStringLiteral("O Filavanto (processo %1) não fechou em %2 s; a atualização foi cancelada.")
                   .arg(o->Pid)
                   .arg(o->EsperaS)
            << Qt::endl;
        return 1;
    }
    return Sair(*o, PedirInstalacao(*o, arquivo, err), arquivo, err);
}
