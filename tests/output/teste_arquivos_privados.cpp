// Quem mais usa o computador não lê o banco (com o token do Mercado Pago), os backups nem as páginas
// com os dados dos clientes: pasta de dados 0700 e arquivos 0600, também os de antes.
#include "data/backup.h"
#include "output/documento_html.h"
#include "platform/pastas.h"
#include "tests/output/cenario_saida.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

class TesteArquivosPrivados : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // a máscara comum das sessões: sem o cuidado do programa, tudo sairia legível por todos
        ::umask(022);
    }

    void partida_backup_e_pagina() {
        TCenarioSaida c;
        QCOMPARE(ModoArquivo(PastaDados()), 0700);
        // uma gravação em WAL cria o -wal e o -shm, com as permissões do banco
        const int id =
            c.Documento(TipoPedido, c.Cliente(QStringLiteral("Ana")), {ItemDoc(QStringLiteral("Vaso"), 40)});
        const QString banco = c.Banco.Arquivo();
        for (const QString& sufixo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QVERIFY2(QFile::exists(banco + sufixo), qPrintable(sufixo));
            QCOMPARE(ModoArquivo(banco + sufixo), 0600);
        }

        const QString copia = c.Banco.Ambiente().Caminho(QStringLiteral("backups/copia.db"));
        FazerBackup(*Banco, copia);
        QCOMPARE(ModoArquivo(copia), 0600);
        FazerBackup(*Banco, copia); // a troca por uma cópia nova também
        QCOMPARE(ModoArquivo(copia), 0600);

        QCOMPARE(ModoArquivo(GerarDocumentoHtml(*Banco, id)), 0600);
        QCOMPARE(ModoArquivo(GerarDocumentoHtml(*Banco, id)), 0600); // regravada por cima
    }

    // Um banco e uma pasta de dados de uma versão anterior (0644 e 0755) são fechados ao abrir.
    void banco_de_antes() {
        TAmbienteTeste amb;
        const QString pasta = PastaDados();
        const QString arquivo = pasta + QStringLiteral("/banco.db");
        {
            TBanco b;
            b.Inicializar(); // o banco da pasta de dados, como na partida do programa
        }
        for (const QString& a :
             QStringList{arquivo, arquivo + QStringLiteral("-wal"), arquivo + QStringLiteral("-shm")})
            if (QFile::exists(a)) QVERIFY(::chmod(QFile::encodeName(a).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(pasta).constData(), 0755) == 0);
        QCOMPARE(ModoArquivo(arquivo), 0644);
        TBanco b;
        b.Inicializar();
        QCOMPARE(b.Caminho(), arquivo);
        QCOMPARE(ModoArquivo(pasta), 0700);
        QCOMPARE(ModoArquivo(arquivo), 0600);
        QCOMPARE(ModoArquivo(arquivo + QStringLiteral("-wal")), 0600);
    }
};

QTEST_GUILESS_MAIN(TesteArquivosPrivados)
#include "teste_arquivos_privados.moc"
