// Backup: o próprio banco em uso é recusado como destino, e o filavanto-cli faz o mesmo backup da página
// (por cima do anterior): caminho na saída e 0, ou 1 com o motivo e o backup anterior intacto; um banco que
// não existe não é criado.
#include "data/backup.h"
#include "data/conversao.h"
#include "tests/suporte/ambiente.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

QString Despejo(const QString& arquivo) {
    return SqlShell(arquivo, QStringLiteral(".dump"));
}

// Um cliente com observação grande, para o banco ter algumas páginas a mais.
void Crescer(const QString& nome) {
    Banco->Exec(QStringLiteral("INSERT INTO cliente (nome, observacao) VALUES (:n, :o)"),
                {nome, QStringLiteral("obs ").repeated(20000)});
}

} // namespace

class TesteBackup : public QObject {
    Q_OBJECT

private slots:
    // O backup sobre o arquivo do banco aberto (ou o seu diário) trocaria o arquivo debaixo da
    // conexão; é recusado e nada muda.
    void sobre_o_proprio_banco_data() {
        QTest::addColumn<QString>("sufixo");
        QTest::newRow("o banco") << QString();
        QTest::newRow("o diário") << QStringLiteral("-wal");
    }
    void sobre_o_proprio_banco() {
        QFETCH(QString, sufixo);
        TBancoTeste b;
        Crescer(QStringLiteral("Ana"));
        const QByteArray antes = LerArquivo(b.Arquivo());
        // pelo caminho com uma volta ("pasta/../pasta"), que é o mesmo arquivo
        const QFileInfo banco(b.Arquivo());
        const QString destino = banco.absolutePath() + QStringLiteral("/../") + banco.dir().dirName() +
                                QLatin1Char('/') + banco.fileName() + sufixo;
        try {
            FazerBackup(*Banco, destino);
            QFAIL("o backup sobre o banco em uso deveria ser recusado");
        } catch (const EBanco& e) {
            QVERIFY2(e.Mensagem().contains(QStringLiteral("próprio banco de dados em uso")),
                     qPrintable(e.Mensagem()));
        }
        QCOMPARE(LerArquivo(b.Arquivo()), antes);
        Crescer(QStringLiteral("Bruno")); // a conexão continua gravando no arquivo certo
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("SELECT COUNT(*) FROM cliente")), QStringLiteral("2"));
    }

    // Durante a cópia vale o cache pequeno do SQLite (com o grande do programa o VACUUM INTO fica duas
    // vezes mais lento); depois, também quando a cópia falha, volta o do programa.
    void cache_volta_depois_da_copia() {
        TBancoTeste b;
        const QString cache = ValorParaTexto(Banco->Escalar(QStringLiteral("PRAGMA cache_size")));
        QCOMPARE(cache, QStringLiteral("-32768"));
        FazerBackup(*Banco, b.Ambiente().Caminho(QStringLiteral("copia.db")));
        QCOMPARE(ValorParaTexto(Banco->Escalar(QStringLiteral("PRAGMA cache_size"))), cache);
        QVERIFY_THROWS_EXCEPTION(
            EBanco, FazerBackup(*Banco, b.Ambiente().Caminho(QStringLiteral("copia.db/dentro.db"))));
        QCOMPARE(ValorParaTexto(Banco->Escalar(QStringLiteral("PRAGMA cache_size"))), cache);
    }

    void linha_de_comando() {
        TBancoTeste b;
        Crescer(QStringLiteral("Ana"));
        const QString pasta = b.Ambiente().Caminho(QStringLiteral("backups"));
        const QString destino = pasta + QStringLiteral("/loja.db");
        GravarArquivo(destino, "backup antigo");
        // caminho relativo: a saída mostra o caminho completo
        QProcess p;
        const QStringList args = {QStringLiteral("--banco"), b.Arquivo(), QStringLiteral("backup"),
                                  QStringLiteral("loja.db")};
        p.setWorkingDirectory(pasta);
        p.start(QString::fromUtf8(FILAVANTO_CLI), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), destino + QLatin1Char('\n'));
        QCOMPARE(Despejo(destino), Despejo(b.Arquivo()));

        // sem espaço para a cópia nova: 1, o motivo, e o backup anterior byte a byte como estava
        Crescer(QStringLiteral("Bruno"));
        const QByteArray anterior = LerArquivo(destino);
        TResultadoCli r;
        {
            TLimiteArquivo limite(static_cast<rlim_t>(anterior.size()));
            r = RodarCli({QStringLiteral("--banco"), b.Arquivo(), QStringLiteral("backup"), destino});
        }
        QCOMPARE(r.Codigo, 1);
        QCOMPARE(r.Saida, QString());
        QVERIFY2(r.Erro.startsWith(QStringLiteral("Não foi possível gravar o backup em %1.").arg(destino)),
                 qPrintable(r.Erro));
        QVERIFY2(r.Erro.contains(QStringLiteral("Não há espaço livre")), qPrintable(r.Erro));
        QCOMPARE(LerArquivo(destino), anterior);
        QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("loja.db")});

        // sem o arquivo: uso inválido
        QCOMPARE(RodarCli({QStringLiteral("--banco"), b.Arquivo(), QStringLiteral("backup")}).Codigo, 2);
        // um banco que não existe não é criado só para ser copiado
        const QString inexistente = b.Ambiente().Caminho(QStringLiteral("nada.db"));
        r = RodarCli({QStringLiteral("--banco"), inexistente, QStringLiteral("backup"), destino});
        QCOMPARE(r.Codigo, 1);
        QVERIFY2(r.Erro.startsWith(QStringLiteral("Não foi possível abrir o banco de dados.")),
                 qPrintable(r.Erro));
        QVERIFY(!QFile::exists(inexistente));
        QCOMPARE(LerArquivo(destino), anterior);
    }
};

QTEST_GUILESS_MAIN(TesteBackup)
#include "teste_backup.moc"
