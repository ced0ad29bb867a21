// Arquivos de banco que não dá para usar: a partida recusa com uma mensagem clara e não toca
// em um byte do arquivo (nem do -wal/-shm), pelo TBanco e pelo filavanto-cli.
#include "core/lista_documentos.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "platform/ao_sair.h"
#include "platform/tarefas.h"
#include "tests/suporte/ambiente.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace {

const QString kPrimeiraLinha = QStringLiteral("Não foi possível abrir o banco de dados.");

void ExecutarScript(const QString& arquivo, const QString& sql) {
    sqlite3* db = nullptr;
    QCOMPARE_EQ(sqlite3_open(arquivo.toUtf8().constData(), &db), SQLITE_OK);
    char* erro = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro);
    const QString msg = QString::fromUtf8(erro ? erro : "");
    sqlite3_free(erro);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(msg));
}

// Bytes do banco e dos arquivos de diário ao lado; ausente conta como diferente de vazio.
using TFoto = std::vector<std::optional<QByteArray>>;
TFoto Fotografar(const QString& arq) {
    TFoto foto;
    for (const QString& sufixo :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        QFile f(arq + sufixo);
        foto.push_back(f.open(QIODevice::ReadOnly) ? std::optional(f.readAll()) : std::nullopt);
    }
    return foto;
}

// Banco de verdade do programa (WAL), com itens suficientes para ocupar várias páginas.
void CriarBancoReal(const QString& arq) {
    TBanco b;
    b.Inicializar(arq);
    b.Exec(QStringLiteral("INSERT INTO cliente (id, nome) VALUES (1, 'Ana')"));
    b.Exec(QStringLiteral("INSERT INTO documento (id, tipo, numero, cliente_id) VALUES (1, 'O', 1, 1)"));
    for (int i = 0; i < 400; ++i)
        b.Exec(QStringLiteral("INSERT INTO documento_item (documento_id, descricao) VALUES (1, :d)"),
               {QStringLiteral("Peça %1 com uma descrição comprida").arg(i)});
}

// O atraso da conferência de fundo trocado enquanto o objeto vive.
constexpr int AtrasoCurto = 20;
struct TAtraso {
    int Antes = TBanco::AtrasoConferenciaEmFundoMs;
    explicit TAtraso(int ms) { TBanco::AtrasoConferenciaEmFundoMs = ms; }
    ~TAtraso() { TBanco::AtrasoConferenciaEmFundoMs = Antes; }
};

void Truncar(const QString& arq) {
    QFile f(arq);
    QVERIFY(f.resize(f.size() / 2 + 100));
}

// Uma página inteira da tabela de itens trocada por bytes aleatórios (semente fixa).
void EmbaralharPagina(const QString& arq) {
    const int pagina =
        SqlShell(arq, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'documento_item'"))
            .toInt();
    const int tamanho = SqlShell(arq, QStringLiteral("PRAGMA page_size")).toInt();
    QVERIFY(pagina > 1 && tamanho > 0);
    QByteArray lixo(tamanho, Qt::Uninitialized);
    QRandomGenerator gerador(18);
    gerador.fillRange(reinterpret_cast<quint32*>(lixo.data()), tamanho / 4);
    QFile f(arq);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(pagina - 1) * tamanho));
    QCOMPARE(f.write(lixo), qint64(tamanho));
}

} // namespace

class TesteBancoDanificado : public QObject {
    Q_OBJECT

private slots:
    void recusa_sem_alterar_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo"); // trecho esperado na mensagem
        QTest::newRow("truncado") << QStringLiteral("truncado") << QStringLiteral("danificado");
        QTest::newRow("pagina aleatoria") << QStringLiteral("pagina") << QStringLiteral("danificado");
        QTest::newRow("versao mais nova") << QStringLiteral("nova") << QStringLiteral("versão mais nova");
        QTest::newRow("legado sem coluna") << QStringLiteral("legado") << QStringLiteral("versão antiga");
    }
    void recusa_sem_alterar() {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("loja.db"));
        if (caso == QLatin1String("legado")) {
            // geração antiga cujo cliente perdeu a coluna do telefone
            ExecutarScript(arq, QStringLiteral("CREATE TABLE cliente (id INTEGER PRIMARY KEY, nome_cliente "
                                               "TEXT, cpf TEXT);"
                                               "INSERT INTO cliente VALUES (5, 'Ana', '123');"));
        } else {
            CriarBancoReal(arq);
            if (caso == QLatin1String("truncado")) Truncar(arq);
            if (caso == QLatin1String("pagina")) EmbaralharPagina(arq);
            if (caso == QLatin1String("nova"))
                ExecutarScript(
                    arq, QStringLiteral("UPDATE sistema SET versao = %1").arg(TBanco::VersaoEsquema + 1));
        }
        const TFoto antes = Fotografar(arq);

        std::optional<QString> mensagem;
        {
            TBanco b;
            try {
                b.Inicializar(arq);
            } catch (const EBanco& e) {
                mensagem = e.Mensagem();
            }
        }
        QVERIFY2(Fotografar(arq) == antes, "Inicializar alterou o arquivo");
        QVERIFY2(mensagem, "o arquivo deveria ter sido recusado");
        QVERIFY2(mensagem->contains(motivo), qPrintable(*mensagem));

        // a partida de verdade: mensagem de abertura, linha em branco, motivo; código 1
        const TResultadoCli r =
            RodarCli({QStringLiteral("--banco"), arq, QStringLiteral("banco")}, amb.Pasta());
        QCOMPARE(r.Codigo, 1);
        QVERIFY2(r.Erro.startsWith(kPrimeiraLinha + QStringLiteral("\n\n")), qPrintable(r.Erro));
        QVERIFY2(r.Erro.contains(motivo), qPrintable(r.Erro));
        QVERIFY(r.Saida.isEmpty());
        QVERIFY2(Fotografar(arq) == antes, "o filavanto-cli alterou o arquivo");
    }

    // Um arquivo grande é conferido em fundo enquanto a janela abre: a abertura passa, o defeito
    // chega à interface, e nenhuma gravação toca o arquivo (espera a conferência e é recusada). Um
    // arquivo bom grava normalmente depois dela.
    void conferencia_em_fundo() {
        const qint64 limite = TBanco::TamanhoConferenciaEmFundo;
        TBanco::TamanhoConferenciaEmFundo = 0; // todo arquivo conta como grande
        QStringList achados;
        TBanco::AoAcharDanificado = [&achados](const QString& m) { achados << m; };
        TAmbienteTeste amb;
        for (const bool estragado : {true, false}) {
            const QString arq = amb.Caminho(estragado ? QStringLiteral("ruim.db") : QStringLiteral("bom.db"));
            CriarBancoReal(arq);
            if (estragado) EmbaralharPagina(arq);
            const TFoto antes = Fotografar(arq);
            std::optional<QString> recusa;
            int64_t clientes = 0;
            {
                TBanco b;
                b.Inicializar(arq);
                try {
                    b.Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Bia')"));
                    clientes = ValorParaInteiro(b.Escalar(QStringLiteral("SELECT COUNT(*) FROM cliente")));
                } catch (const EBanco& e) {
                    recusa = e.Mensagem();
                }
            }
            if (estragado) {
                QVERIFY(recusa && recusa->contains(QStringLiteral("danificado")));
                QTRY_COMPARE(achados.size(), 1);
                QVERIFY(achados.front().contains(QStringLiteral("danificado")));
                QVERIFY2(Fotografar(arq) == antes, "a gravação chegou ao arquivo danificado");
            } else {
                QVERIFY(!recusa);
                QCOMPARE(clientes, int64_t(2));
            }
        }
        QTest::qWait(50);
        QCOMPARE(achados.size(), 1); // o arquivo bom não avisa nada
        TBanco::AoAcharDanificado = {};
        TBanco::TamanhoConferenciaEmFundo = limite;
    }

    // A conferência de fundo espera a janela abrir, mas não deixa de acontecer: sem nenhuma gravação
    // ela roda depois do atraso e avisa do defeito; uma gravação antes do atraso não espera por ele.
    void conferencia_adiada() {
        const qint64 limite = TBanco::TamanhoConferenciaEmFundo;
        TBanco::TamanhoConferenciaEmFundo = 0;
        QStringList achados;
        TBanco::AoAcharDanificado = [&achados](const QString& m) { achados << m; };
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("ruim.db"));
        CriarBancoReal(arq);
        EmbaralharPagina(arq);
        {
            const TAtraso atraso(AtrasoCurto);
            TBanco b;
            b.Inicializar(arq);
            QCOMPARE(achados.size(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(achados.size(), 1, 5000);
        }
        {
            // Aberto noutra linha de execução, como na partida: o relógio da conferência é ligado na da
            // interface e ela roda do mesmo jeito.
            const TAtraso atraso(AtrasoCurto);
            TBanco b;
            std::thread([&b, &arq] { b.Inicializar(arq); }).join();
            QCOMPARE(achados.size(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(achados.size(), 2, 5000);
        }
        {
            const TAtraso atraso(3600 * 1000);
            TBanco b;
            b.Inicializar(arq);
            QElapsedTimer t;
            t.start();
            QVERIFY_EXCEPTION_THROWN(b.Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Bia')")),
                                     EBanco);
            QVERIFY(t.elapsed() < 60000);
        }
        TBanco::AoAcharDanificado = {};
        TBanco::TamanhoConferenciaEmFundo = limite;
    }

    // Abrir a lista de orçamentos sem nada a expirar não grava, e não espera a conferência de fundo (num
    // arquivo danificado, não é recusada); com um orçamento vencido, a gravação espera e é recusada.
    void lista_sem_nada_a_expirar_nao_grava() {
        const qint64 limite = TBanco::TamanhoConferenciaEmFundo;
        TBanco::TamanhoConferenciaEmFundo = 0;
        TBanco::AoAcharDanificado = [](const QString&) {};
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("ruim.db"));
        CriarBancoReal(arq);
        SqlShell(arq,
                 QStringLiteral("UPDATE documento SET status = 'Enviado', data_validade = '2026-01-01'"));
        EmbaralharPagina(arq);
        {
            const TAtraso atraso(3600 * 1000);
            TBanco b;
            b.Inicializar(arq);
            const QDate antesDeTudo(2000, 1, 1);
            QCOMPARE(ExpirarOrcamentos(b, antesDeTudo), 0);
            QVERIFY_EXCEPTION_THROWN(ExpirarOrcamentos(b, QDate(2999, 1, 1)), EBanco);
        }
        TBanco::AoAcharDanificado = {};
        TBanco::TamanhoConferenciaEmFundo = limite;
    }

    // Fechar o banco interrompe a conferência de fundo no meio da varredura: o programa que sai não
    // espera a leitura inteira de um arquivo grande. A varredura das páginas é uma instrução só do
    // SQLite, que só o sqlite3_interrupt corta (o progress handler só vale entre instruções); com
    // poucas linhas grandes, ela é quase todo o quick_check.
    void fechar_interrompe_a_conferencia() {
        using TEtapa = TBanco::TEtapaConferencia;
        const TAtraso atraso(AtrasoCurto);
        TAmbienteTeste amb;
        const QString arq = amb.Caminho(QStringLiteral("grande.db"));
        CriarBancoReal(arq);
        {
            TBanco b;
            b.Inicializar(arq);
            b.Exec(QStringLiteral("CREATE TABLE lastro (x BLOB)"));
            b.Exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                "INSERT INTO lastro SELECT randomblob(100000) FROM n"));
        }
        const qint64 limite = TBanco::TamanhoConferenciaEmFundo;
        TBanco::TamanhoConferenciaEmFundo = 0;
        QElapsedTimer relogio;
        relogio.start();
        std::atomic<qint64> comecou = -1; // quando a varredura começou e acabou (ms do relógio)
        std::atomic<qint64> acabou = -1;
        std::atomic<int> fim = -1;
        TBanco::AoConferirEmFundo = [&](TEtapa etapa) {
            if (etapa == TEtapa::ecComecou) {
                comecou = relogio.elapsed();
            } else {
                acabou = relogio.elapsed();
                fim = int(etapa);
            }
        };
        const TAoSair restaurar([limite] {
            AguardarTarefas();
            TBanco::AoConferirEmFundo = {};
            TBanco::TamanhoConferenciaEmFundo = limite;
        });
        // Inteira, para saber quanto a varredura leva aqui: o banco fecha a um terço dela.
        {
            TBanco b;
            b.Inicializar(arq);
            b.AguardarConferencia();
        }
        AguardarTarefas();
        QCOMPARE(fim.load(), int(TEtapa::ecTerminou));
        const qint64 inteira = acabou - comecou;
        QVERIFY2(inteira >= 20, qPrintable(QStringLiteral("a varredura levou só %1 ms").arg(inteira)));

        comecou = -1;
        fim = -1;
        qint64 fechou = 0;
        {
            TBanco b;
            b.Inicializar(arq);
            // a conferência parte de um timer da interface; esperada de perto, sem os 50 ms do QTRY
            while (comecou < 0 && relogio.elapsed() < 20000) {
                QCoreApplication::processEvents();
                QThread::usleep(200);
            }
            QVERIFY(comecou >= 0);
            // a instrução da varredura já está rodando (as de antes dela levam microssegundos)
            QThread::msleep(
                static_cast<unsigned long>(std::max<qint64>(0, comecou + inteira / 3 - relogio.elapsed())));
            QCOMPARE(fim.load(), -1);
            fechou = relogio.elapsed();
        }
        AguardarTarefas();
        // Sem o sqlite3_interrupt a varredura iria até o fim (mais dois terços dela) e só pararia na
        // instrução seguinte, também como interrompida: o que mostra o corte é a hora do fim.
        QVERIFY2(acabou - fechou < inteira / 3,
                 qPrintable(QStringLiteral("varredura de %1 ms; acabou %2 ms depois de fechar")
                                .arg(inteira)
                                .arg(acabou - fechou)));
        QCOMPARE(fim.load(), int(TEtapa::ecInterrompida));
    }
};

QTEST_GUILESS_MAIN(TesteBancoDanificado)
#include "teste_banco_danificado.moc"
