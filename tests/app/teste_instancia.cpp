#include "platform/instancia.h"
#include "tests/suporte/ambiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

class TesteInstancia : public QObject {
    Q_OBJECT

private slots:
    void segunda_copia_ativa_a_primeira() {
        TAmbienteTeste amb;
        const QString canal = amb.Caminho(QStringLiteral("canal"));
        TInstanciaUnica primeira(canal);
        QVERIFY(primeira.Primeira());
        int ativacoes = 0;

        // ainda sem janela (tela de abertura): o pedido é ignorado, e a segunda cópia sai
        TInstanciaUnica segunda(canal);
        QVERIFY(!segunda.Primeira());
        QTest::qWait(100);
        QCOMPARE(ativacoes, 0);

        primeira.AoAtivar([&] { ++ativacoes; });
        TInstanciaUnica terceira(canal);
        QVERIFY(!terceira.Primeira());
        QTRY_COMPARE(ativacoes, 1);
    }

    void canal_que_sobrou_de_uma_copia_que_caiu() {
        TAmbienteTeste amb;
        const QString canal = amb.Caminho(QStringLiteral("canal"));
        QFile sobra(canal);
        QVERIFY(sobra.open(QIODevice::WriteOnly));
        sobra.close();
        TInstanciaUnica primeira(canal);
        QVERIFY(primeira.Primeira());
        TInstanciaUnica segunda(canal);
        QVERIFY(!segunda.Primeira());
    }

    // Duas cópias abertas no mesmo instante: exatamente uma fica, a outra pede a ativação e sai com 0.
    // Cem pares, vinte de cada vez, cada par com o seu canal.
    void duas_copias_ao_mesmo_tempo() {
        TAmbienteTeste amb;
        int pares = 0;
        for (int lote = 0; lote < 5; ++lote) {
            std::vector<std::unique_ptr<QProcess>> processos;
            for (int i = 0; i < 20; ++i) {
                const QString canal = amb.Caminho(QStringLiteral("canal-%1-%2").arg(lote).arg(i));
                for (int k = 0; k < 2; ++k) {
                    processos.push_back(std::make_unique<QProcess>());
                    processos.back()->start(QStringLiteral(FILAVANTO_COPIA), {canal});
                }
            }
            for (size_t i = 0; i < processos.size(); i += 2) {
                QStringList saidas;
                for (size_t k = i; k < i + 2; ++k) {
                    QProcess& p = *processos[k];
                    QVERIFY(p.waitForFinished(30000));
                    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
                    QCOMPARE(p.exitCode(), 0);
                    saidas << QString::fromUtf8(p.readAllStandardOutput()).trimmed();
                }
                saidas.sort();
                QCOMPARE(saidas, (QStringList{QStringLiteral("primeira"), QStringLiteral("segunda")}));
                ++pares;
            }
        }
        QCOMPARE(pares, 100);
    }

    void nome_por_usuario() {
        TAmbienteTeste amb;
        qputenv("XDG_RUNTIME_DIR", amb.Pasta().toUtf8());
        QVERIFY(NomeCanalInstancia().startsWith(amb.Pasta() + QStringLiteral("/Filavanto.Instancia-")));
    }

    // Sem a pasta de execução da sessão, o canal e a trava ficam na pasta de cache, só do usuário:
    // uma trava com o mesmo nome na pasta temporária (de outro usuário, que não dá para pegar) não
    // impede o programa de abrir.
    void sem_pasta_de_sessao() {
        TAmbienteTeste amb;
        qputenv("XDG_RUNTIME_DIR", "/caminho/que/nao/existe");
        const QString canal = NomeCanalInstancia();
        const QString pasta = amb.Pasta() + QStringLiteral("/cache/Filavanto");
        QVERIFY2(canal.startsWith(pasta + QStringLiteral("/Filavanto.Instancia-")), qPrintable(canal));
        QCOMPARE(ModoArquivo(pasta), 0700);
        const QString alheia =
            QDir(QDir::tempPath()).filePath(QFileInfo(canal).fileName() + QStringLiteral(".trava"));
        const bool criada = QDir().mkdir(alheia); // uma pasta no lugar da trava: nunca se pega
        TInstanciaUnica primeira;
        QVERIFY(primeira.Primeira());
        if (criada) QDir().rmdir(alheia);
        qunsetenv("XDG_RUNTIME_DIR");
    }
};

QTEST_GUILESS_MAIN(TesteInstancia)
#include "teste_instancia.moc"
