/*
 * Gives tests an isolated place to run and a way to judge results from outside the program. A
 * temporary folder takes over the environment variables that point to user data, and a new
 * database inside it becomes the program-wide Banco while its owner lives. Helpers run child
 * processes that inherit this environment and the fixed clock, query the stored file through the
 * sqlite3 shell, or collect query plans from Banco. The scoped objects undo the clock, the Banco
 * pointer and the file limit in their destructors, so their lifetime sets how long each effect
 * lasts.
 */
#include "tests/suporte/ambiente.h"

#include "platform/relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <stdexcept>

TAmbienteTeste::TAmbienteTeste() {
    const QString p = FPasta.path();
    QDir(p).mkpath(QStringLiteral("config"));
    QDir(p).mkpath(QStringLiteral("Documents"));
    // qputenv changes the whole process, so children started later inherit these paths too; code
    // that reads them must run after this constructor.
    qputenv("LOCALAPPDATA", p.toUtf8());
    qputenv("HOME", p.toUtf8());
    qputenv("XDG_CONFIG_HOME", (p + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (p + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (p + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (p + QStringLiteral("/Documents")).toUtf8());
}

TAmbienteTeste::~TAmbienteTeste() {
    DefinirRelogio({});
}

// FAmbiente is declared before FBanco, so the folder and variables exist before the database is
// created, and the folder is removed only after the database object is destroyed.
TBancoTeste::TBancoTeste(const QString& arquivo) : FBanco(std::make_unique<TBanco>()) {
    FBanco->Inicializar(FAmbiente.Caminho(arquivo));
    Banco = FBanco.get();
}

TBancoTeste::~TBancoTeste() {
    // Cleared only if it still points here: a TBancoTeste created later may have installed its own
    // database.
    if (Banco == FBanco.get()) Banco = nullptr;
}

TResultadoCli RodarCli(const QStringList& args, const QString& pastaDados, const QByteArray& entrada,
                       const QList<QPair<QString, QString>>& variaveis) {
    QProcess p;
    // The copy already carries what TAmbienteTeste set, so an empty pastaDados leaves the child in
    // the test's current folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!pastaDados.isEmpty()) {
        env.insert(QStringLiteral("LOCALAPPDATA"), pastaDados);
        env.insert(QStringLiteral("HOME"), pastaDados);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), pastaDados + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), pastaDados + QStringLiteral("/cache"));
    }
    // A hora que o teste fixou vale também no filavanto-cli (senão uma cobrança de dezembro de 2026
    // venceria no relógio de verdade).
    if (RelogioFixado()) env.insert(QStringLiteral("FILAVANTO_AGORA"), Agora().toString(Qt::ISODateWithMs));
    // Inserted last, so a caller can override the folders and the clock set above.
    for (const auto& [nome, valor] : variaveis)
        env.insert(nome, valor);
    return RodarProcesso(QString::fromUtf8(FILAVANTO_CLI), args, env, entrada);
}

TResultadoProcesso RodarProcesso(const QString& programa, const QStringList& args,
                                 const QProcessEnvironment& ambiente, const QByteArray& entrada, int ms) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programa, args);
    p.write(entrada);
    // Signals end of input; a program that reads stdin to the end would otherwise wait until the
    // timeout.
    p.closeWriteChannel();
    TResultadoProcesso r;
    // Also false when the program could not start. Codigo then keeps its initial -1 and Erro
    // carries Qt's description instead of stderr.
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        r.Erro = p.errorString();
        return r;
    }
    r.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Saida = QString::fromUtf8(p.readAllStandardOutput());
    r.Erro = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void GravarRoteiro(const QString& arquivo, const QString& corpo) {
    QFile f(arquivo);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(arquivo));
    f.write((QStringLiteral("#!/bin/sh\n") + corpo + QLatin1Char('\n')).toUtf8());
    // Closed before anyone runs it: the text must be on disk, and Linux refuses to execute a file
    // still open for writing.
    f.close();
    QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

QString SqlShell(const QString& arquivo, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {arquivo, sql});
    // Sem o shell, ou com ele falhando, duas saídas vazias seriam "iguais": o teste falha aqui.
    const bool terminou = p.waitForFinished(60000);
    if (!terminou || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString motivo =
            QStringLiteral("sqlite3 falhou em %1 (%2): %3")
                .arg(arquivo, p.errorString(), QString::fromUtf8(p.readAllStandardError()));
        QTest::qFail(qPrintable(motivo), __FILE__, __LINE__);
        // qFail only records the failure; the exception is what stops the caller from comparing a
        // result that does not exist.
        throw std::runtime_error(motivo.toStdString());
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The LEFT JOIN keeps documents without payments, whose sum counts as 0. Rounding to cents stops
// binary residue from showing as a difference. Document 7 with valor_pago 50 and payments of 20
// and 20 gives "7: 50.00 <> 40.00".
QString ForaDoLivro(const QString& arquivo) {
    return SqlShell(
        arquivo,
        QStringLiteral("SELECT d.id || ': ' || printf('%.2f', COALESCE(d.valor_pago, 0)) || ' <> ' || "
                       "printf('%.2f', COALESCE(SUM(p.valor), 0)) FROM documento d LEFT JOIN pagamento p "
                       "ON p.documento_id = d.id GROUP BY d.id HAVING ROUND(COALESCE(d.valor_pago, 0), 2) "
                       "<> ROUND(COALESCE(SUM(p.valor), 0), 2)"));
}

int RodadasDoExercicio(int padrao) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("FILAVANTO_RODADAS", &ok);
    return ok && n > 0 ? n : padrao;
}

quint32 SementeDoExercicio() {
    bool ok = false;
    const uint s = qEnvironmentVariable("FILAVANTO_SEMENTE").toUInt(&ok);
    // Only the parse decides, so 0 is a valid seed; missing or non-numeric text draws a new one.
    return ok ? s : QRandomGenerator::global()->generate();
}

QStringList PlanosDasConsultas(const std::function<void()>& acao) {
    QStringList consultas;
    Banco->Rastrear([&consultas](const QString& sql) {
        // A query that opens with WITH is not collected.
        if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) consultas << sql;
    });
    try {
        acao();
    } catch (...) {
        // The callback holds a reference to the local list, so it must be removed on the exception
        // path as well.
        Banco->Rastrear({});
        throw;
    }
    Banco->Rastrear({});
    QStringList planos;
    for (const QString& sql : std::as_const(consultas)) {
        QStringList linhas{sql};
        for (TConsulta q = Banco->Abrir(QStringLiteral("EXPLAIN QUERY PLAN ") + sql); !q.Fim(); q.Proximo())
            linhas << q.Texto(QStringLiteral("detail"));
        planos << linhas.join(QLatin1Char('\n'));
    }
    return planos;
}

QString PlanoCom(const QStringList& planos, const QString& trecho) {
    QStringList achados;
    for (const QString& p : planos)
        if (p.section(QLatin1Char('\n'), 0, 0).contains(trecho)) achados << p;
    if (achados.size() != 1)
        throw std::runtime_error(QStringLiteral("%1 consultas com \"%2\" (esperada uma)")
                                     .arg(achados.size())
                                     .arg(trecho)
                                     .toStdString());
    return achados.front();
}

QByteArray LerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void GravarArquivo(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dados), dados.size());
}

#if defined(Q_OS_UNIX)
TLimiteArquivo::TLimiteArquivo(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &FAntes);
    FSinal = std::signal(SIGXFSZ, SIG_IGN); // ignorado, o sinal passa também aos filhos
    rlimit novo = FAntes;
    // Only the soft limit changes; with the hard one intact, the destructor can raise it again
    // without privileges.
    novo.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &novo);
}

TLimiteArquivo::~TLimiteArquivo() {
    // The limit goes back before the signal handler, so no write meets the low limit with SIGXFSZ
    // active again.
    setrlimit(RLIMIT_FSIZE, &FAntes);
    std::signal(SIGXFSZ, FSinal);
}
#endif

int ModoArquivo(const QString& caminho) {
    const QFileDevice::Permissions p = QFileInfo(caminho).permissions();
    int modo = 0;
    const std::pair<QFileDevice::Permission, int> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    // Owner read and write give 0400 | 0200 = 0600. Qt's separate flags for the current user are
    // not in the table and do not count.
    for (const auto& [bit, valor] : bits)
        if (p.testFlag(bit)) modo |= valor;
    return modo;
}

TRelogioParado::TRelogioParado(const QDateTime& agora) {
    DefinirRelogio([agora] { return agora; });
}

TRelogioParado::~TRelogioParado() {
    DefinirRelogio({});
}
