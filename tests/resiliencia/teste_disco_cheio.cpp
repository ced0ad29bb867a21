// Disco cheio e destino sem gravação: cada gravação falha com mensagem clara, o que estava salvo
// fica igual (conferido pelo shell do sqlite3) e o programa segue; o backup que falha não estraga o
// anterior. O disco cheio de verdade é um limite de tamanho de arquivo (RLIMIT_FSIZE): a escrita no
// WAL, ou a cópia dele para o arquivo do banco, falha no sistema.
#include "core/custo.h"
#include "core/documento.h"
#include "data/backup.h"
#include "data/conversao.h"
#include "payments/recebimento.h"
#include "tests/suporte/ambiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <functional>
#include <optional>
#include <sqlite3.h>

#if !defined(Q_OS_UNIX)
// O limite de tamanho de arquivo é só do Unix: os casos que dependem dele são pulados.
struct TLimiteArquivo {
    explicit TLimiteArquivo(qint64) {}
};
#endif

namespace {

QString Despejo(const QString& arquivo) {
    return SqlShell(arquivo, QStringLiteral(".dump"));
}

// Texto grande o bastante para exigir páginas novas no arquivo.
QString Grande(const QString& marca) {
    return marca.repeated(4000);
}

TItemDoc Item(const QString& descricao) {
    TItemDoc i;
    i.Descricao = descricao;
    i.P = NovoParams();
    i.P.Extras = 12.5;
    return i;
}

// Banco com um cliente e um pedido de três itens já salvos.
struct TLoja {
    int ClienteId = 0;
    TDocumento Pedido;
    TLoja() {
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        ClienteId = static_cast<int>(Banco->UltimoId());
        Pedido = NovoDocumento(*Banco, TipoPedido);
        Pedido.ClienteId = ClienteId;
        for (int i = 0; i < 3; ++i)
            Pedido.Itens.push_back(Item(QStringLiteral("Peça %1").arg(i)));
        SalvarDocumento(*Banco, Pedido);
    }
};

// O arquivo não pode crescer mais que uma página além do tamanho atual.
void EncherBanco() {
    const int64_t paginas = ValorParaInteiro(Banco->Escalar(QStringLiteral("PRAGMA page_count")));
    Banco->Abrir(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas + 1));
}

void LiberarEspaco() {
    Banco->Abrir(QStringLiteral("PRAGMA max_page_count = 1073741823"));
}

// Como root as permissões do arquivo não valem; query_only dá à conexão a mesma recusa
// (SQLITE_READONLY) que um arquivo protegido contra gravação.
void ProtegerBanco(bool protegido) {
    Banco->Exec(protegido ? QStringLiteral("PRAGMA query_only = ON")
                          : QStringLiteral("PRAGMA query_only = OFF"));
}

// Tudo o que está no WAL passa para o arquivo do banco e o WAL volta a zero.
void EsvaziarWal(TBanco& banco) {
    QCOMPARE(ValorParaInteiro(banco.Escalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))), 0);
    QCOMPARE(QFileInfo(banco.Caminho() + QStringLiteral("-wal")).size(), 0);
}

// A mensagem para o usuário, sem o texto do SQLite.
void ConferirMensagemDeDisco(const EBanco& e) {
    QVERIFY2(e.Codigo() == SQLITE_FULL || e.Codigo() == SQLITE_IOERR,
             qPrintable(QString::number(e.Codigo())));
    QVERIFY2(e.Mensagem().contains(QStringLiteral("o que já estava salvo não foi alterado")),
             qPrintable(e.Mensagem()));
    for (const char* ingles : {"disk", "database", "error"})
        QVERIFY2(!e.Mensagem().contains(QLatin1String(ingles)), qPrintable(e.Mensagem()));
}

} // namespace

class TesteDiscoCheio : public QObject {
    Q_OBJECT

private slots:
    // "cheio": o SQLite não pode passar de um número de páginas; "protegido": a conexão não grava;
    // "limite": o sistema recusa a escrita no WAL (o arquivo não pode passar de 16 KB).
    void gravar_sem_espaco_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("falta");
        for (const char* falta : {"cheio", "protegido", "limite"}) {
            const QString f = QString::fromLatin1(falta);
            QTest::addRow("documento novo, %s", falta) << QStringLiteral("novo") << f;
            QTest::addRow("documento regravado, %s", falta) << QStringLiteral("regravado") << f;
            QTest::addRow("cliente, %s", falta) << QStringLiteral("cliente") << f;
            QTest::addRow("configuracao, %s", falta) << QStringLiteral("configuracao") << f;
            QTest::addRow("recebimento, %s", falta) << QStringLiteral("recebimento") << f;
        }
    }
    void gravar_sem_espaco() {
        QFETCH(QString, caso);
        QFETCH(QString, falta);
        const bool cheio = falta == QLatin1String("cheio");
        const bool limite = falta == QLatin1String("limite");
#if !defined(Q_OS_UNIX)
        if (limite) QSKIP("limite de tamanho de arquivo só no Unix");
#endif
        TBancoTeste b;
        TLoja loja;
        TDocumento novo = NovoDocumento(*Banco, TipoOrcamento);
        novo.ClienteId = loja.ClienteId;
        // o que cada caso grava, e como conferir que gravou
        std::function<void()> gravar;
        QString conferir;
        if (caso == QLatin1String("novo") || caso == QLatin1String("regravado")) {
            TDocumento& d = caso == QLatin1String("novo") ? novo : loja.Pedido;
            d.Itens.clear();
            for (int i = 0; i < 30; ++i)
                d.Itens.push_back(Item(Grande(QStringLiteral("item%1 ").arg(i))));
            gravar = [&d] { SalvarDocumento(*Banco, d); };
            conferir = QStringLiteral("SELECT COUNT(*) FROM documento_item WHERE descricao LIKE 'item29 %'");
        } else if (caso == QLatin1String("cliente")) {
            gravar = [] {
                Banco->Exec(QStringLiteral("INSERT INTO cliente (nome, observacao) VALUES (:n, :o)"),
                            {QStringLiteral("Bruno"), Grande(QStringLiteral("obs "))});
            };
            conferir = QStringLiteral("SELECT COUNT(*) FROM cliente WHERE nome = 'Bruno'");
        } else if (caso == QLatin1String("configuracao")) {
            TConfig c = Banco->Config();
            c.CustoKwh = 1.25;
            c.Termos = Grande(QStringLiteral("termo "));
            gravar = [c] { Banco->SalvarConfig(c); };
            conferir = QStringLiteral("SELECT COUNT(*) FROM configuracao WHERE custo_kwh = 1.25");
        } else {
            // o primeiro comando cabe; o do Mercado Pago já não (com o banco cheio)
            TRecebimento r = CarregarRecebimento(*Banco);
            r.PixNome = QStringLiteral("Loja Nova");
            r.MpConta = Grande(QStringLiteral("conta "));
            gravar = [r] { SalvarRecebimento(*Banco, r); };
            conferir = QStringLiteral("SELECT COUNT(*) FROM recebimento WHERE pix_nome = 'Loja Nova'");
        }

        const QString antes = Despejo(b.Arquivo());
        if (limite) EsvaziarWal(*b);
        std::optional<TLimiteArquivo> limiteArquivo;
        if (cheio)
            EncherBanco();
        else if (limite)
            limiteArquivo.emplace(16 * 1024);
        else
            ProtegerBanco(true);
        std::optional<EBanco> falha;
        try {
            gravar();
        } catch (const EBanco& e) {
            falha = e;
        }
        QVERIFY(!b->EmTransacao());
        limiteArquivo.reset();
        QCOMPARE(Despejo(b.Arquivo()), antes);
        QVERIFY2(falha, "a gravação deveria falhar com o banco cheio");
        const QString motivo = cheio ? QStringLiteral("espaço") : QStringLiteral("protegido contra gravação");
        if (limite)
            ConferirMensagemDeDisco(*falha);
        else
            QVERIFY2(falha->Mensagem().contains(motivo), qPrintable(falha->Mensagem()));
        QCOMPARE(novo.Id, 0); // o documento novo continua novo: a próxima tentativa insere
        QCOMPARE(novo.Numero, 0);

        // o programa segue: com espaço, a mesma gravação vale
        if (cheio)
            LiberarEspaco();
        else if (!limite)
            ProtegerBanco(false);
        gravar();
        QVERIFY(SqlShell(b.Arquivo(), conferir).toInt() > 0);
        QCOMPARE(SqlShell(b.Arquivo(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(ForaDoLivro(b.Arquivo()), QString());
    }

    // O banco fecha sem espaço para crescer: a cópia do WAL para o arquivo do banco falha no sistema
    // (o WAL fica, com o que foi salvo) e o que foi salvo está lá ao abrir de novo.
    void fechar_sem_espaco_para_o_banco() {
#if !defined(Q_OS_UNIX)
        QSKIP("limite de tamanho de arquivo só no Unix");
#endif
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("banco.db"));
        {
            TBanco b;
            b.Inicializar(arq);
        }
        // fechado, tudo foi para o arquivo do banco
        QCOMPARE(QFileInfo(arq + QStringLiteral("-wal")).size(), 0);
        const qint64 tamanho = QFileInfo(arq).size();
        {
            // o WAL, vazio, recebe o cliente (uns 20 KB); o banco não cresce mais que 8 KB
            TLimiteArquivo limite(tamanho + 8 * 1024);
            {
                TBanco b;
                b.Inicializar(arq);
                b.Exec(QStringLiteral("INSERT INTO cliente (nome, observacao) VALUES ('Bruno', :o)"),
                       {Grande(QStringLiteral("obs "))});
            }
            QVERIFY(QFileInfo(arq).size() <= tamanho + 8 * 1024);
            QVERIFY2(QFileInfo(arq + QStringLiteral("-wal")).size() > 0, "a cópia do WAL devia ter falhado");
        }
        QCOMPARE(SqlShell(arq, QStringLiteral("SELECT length(observacao) FROM cliente WHERE nome = 'Bruno'")),
                 QString::number(Grande(QStringLiteral("obs ")).size()));
        QCOMPARE(SqlShell(arq, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        TBanco b;
        b.Inicializar(arq);
        QCOMPARE(
            ValorParaInteiro(b.Escalar(QStringLiteral("SELECT COUNT(*) FROM cliente WHERE nome = 'Bruno'"))),
            1);
    }

    void backup() {
        TBancoTeste b;
        TLoja loja;
        const QString destino = b.Ambiente().Caminho(QStringLiteral("backups/loja.db"));
        FazerBackup(*Banco, destino);
        QCOMPARE(Despejo(destino), Despejo(b.Arquivo()));
        // um segundo backup troca o primeiro
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Bruno')"));
        FazerBackup(*Banco, destino);
        QCOMPARE(Despejo(destino), Despejo(b.Arquivo()));
        QCOMPARE(QDir(b.Ambiente().Caminho(QStringLiteral("backups"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("loja.db")});
    }

    void backup_que_falha_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("disco cheio") << QStringLiteral("cheio");
        QTest::newRow("pasta que nao pode ser criada") << QStringLiteral("sem pasta");
    }
    void backup_que_falha() {
        QFETCH(QString, caso);
        TBancoTeste b;
        TLoja loja;
        const QString pasta = b.Ambiente().Caminho(QStringLiteral("backups"));
        QString destino = pasta + QStringLiteral("/loja.db");
        FazerBackup(*Banco, destino);
        // o banco cresce, para que o novo backup não caiba no limite
        Banco->Exec(QStringLiteral("INSERT INTO cliente (nome, observacao) VALUES ('Bruno', :o)"),
                    {Grande(QStringLiteral("obs "))});
        const QByteArray anterior = LerArquivo(destino);
        QVERIFY(!anterior.isEmpty());

        auto tentar = [&destino] {
            try {
                FazerBackup(*Banco, destino);
                QFAIL("o backup deveria falhar");
            } catch (const EBanco& e) {
                QVERIFY2(e.Mensagem().startsWith(QStringLiteral("Não foi possível gravar o backup")),
                         qPrintable(e.Mensagem()));
            }
        };
        if (caso == QLatin1String("cheio")) {
#if defined(Q_OS_UNIX)
            TLimiteArquivo limite(static_cast<rlim_t>(anterior.size()));
            tentar();
#else
            QSKIP("limite de tamanho de arquivo só no Unix");
#endif
        } else {
            // no lugar da pasta há um arquivo: nada pode ser criado ali
            QFile(pasta + QStringLiteral("/sub")).open(QIODevice::WriteOnly);
            destino = pasta + QStringLiteral("/sub/loja.db");
            tentar();
            destino = pasta + QStringLiteral("/loja.db");
        }
        QCOMPARE(LerArquivo(destino), anterior);
        QStringList esperados{QStringLiteral("loja.db")};
        if (caso != QLatin1String("cheio")) esperados << QStringLiteral("sub");
        QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden), esperados); // nenhuma sobra
        // o programa segue: o banco está inteiro e o backup seguinte vale
        FazerBackup(*Banco, destino);
        QCOMPARE(Despejo(destino), Despejo(b.Arquivo()));
    }
};

QTEST_GUILESS_MAIN(TesteDiscoCheio)
#include "teste_disco_cheio.moc"
