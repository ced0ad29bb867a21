#include "platform/instancia.h"
#include "tests/suporte/ambiente.h"

#include <QFile>
#include <QtTest>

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

    void nome_por_usuario() {
        qputenv("XDG_RUNTIME_DIR", "/caminho/que/nao/existe");
        QVERIFY(NomeCanalInstancia().startsWith(QStringLiteral("Filavanto.Instancia-")));
        TAmbienteTeste amb;
        qputenv("XDG_RUNTIME_DIR", amb.Pasta().toUtf8());
        QVERIFY(NomeCanalInstancia().startsWith(amb.Pasta() + QStringLiteral("/Filavanto.Instancia-")));
    }
};

QTEST_GUILESS_MAIN(TesteInstancia)
#include "teste_instancia.moc"
