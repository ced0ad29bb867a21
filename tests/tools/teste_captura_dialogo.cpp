// filavanto --captura com as chaves de diálogo: a imagem da janela do diálogo, ou saída 2 com a razão.
#include "tests/suporte/ambiente.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

namespace {

struct TSaida {
    int Codigo = -1;
    QString Erro;
};

TSaida Capturar(const TAmbienteTeste& amb, const QString& chave, const QString& arquivo, double escala = 1) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(escala));
    env.insert(QStringLiteral("LOCALAPPDATA"), amb.Pasta());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(FILAVANTO_EXECUTAVEL), {QStringLiteral("--captura"), chave, arquivo});
    if (!p.waitForFinished(120000)) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TesteCapturaDialogo : public QObject {
    Q_OBJECT

private slots:
    void chaves_data() {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("largura"); // da imagem a 1×; 0 sem imagem
        QTest::addColumn<int>("altura");
        QTest::addColumn<QString>("erro"); // trecho do stderr
        QTest::newRow("cliente novo") << QStringLiteral("cliente:0") << 0 << 720 << 612 << QString();
        QTest::newRow("material novo") << QStringLiteral("material:0") << 0 << 620 << 620 << QString();
        QTest::newRow("impressora semeada") << QStringLiteral("impressora:1") << 0 << 620 << 520 << QString();
        QTest::newRow("produto novo") << QStringLiteral("produto:0") << 0 << 960 << 680 << QString();
        QTest::newRow("calculadora depois do fatiador")
            << QStringLiteral("calculadora:fatiador") << 0 << 1360 << 860 << QString();
        QTest::newRow("cliente inexistente") << QStringLiteral("cliente:999") << 2 << 0 << 0
                                             << QStringLiteral("Não existe cliente com o id 999.");
        QTest::newRow("id não numérico")
            << QStringLiteral("material:x") << 2 << 0 << 0 << QStringLiteral("Chave de diálogo desconhecida");
        QTest::newRow("tipo desconhecido") << QStringLiteral("fornecedor:1") << 2 << 0 << 0
                                           << QStringLiteral("Chave de diálogo desconhecida");
        QTest::newRow("documento inexistente") << QStringLiteral("item:5:0") << 2 << 0 << 0
                                               << QStringLiteral("Não existe documento com o id 5.");
        QTest::newRow("configurações na aba 2")
            << QStringLiteral("configuracoes:2") << 0 << 1360 << 860 << QString();
        QTest::newRow("aba que não existe")
            << QStringLiteral("configuracoes:4") << 2 << 0 << 0 << QStringLiteral("Aba desconhecida");
        QTest::newRow("pix sem documento")
            << QStringLiteral("pix:0") << 2 << 0 << 0 << QStringLiteral("Chave de diálogo desconhecida");
    }
    void chaves() {
        QFETCH(QString, chave);
        QFETCH(int, codigo);
        QFETCH(int, largura);
        QFETCH(int, altura);
        QFETCH(QString, erro);
        TAmbienteTeste amb;
        const QString png = amb.Caminho(QStringLiteral("d.png"));
        const TSaida s = Capturar(amb, chave, png);
        QCOMPARE(s.Codigo, codigo);
        QVERIFY2(s.Erro.contains(erro), qPrintable(s.Erro));
        if (largura == 0) {
            QVERIFY(!QFile::exists(png));
            return;
        }
        const QImage img(png);
        QCOMPARE(img.size(), QSize(largura, altura));
    }

    // A 1,5× a janela cresce junto (a imagem tem os pixels do dispositivo).
    void escala() {
        TAmbienteTeste amb;
        const QString png = amb.Caminho(QStringLiteral("d.png"));
        QCOMPARE(Capturar(amb, QStringLiteral("material:0"), png, 1.5).Codigo, 0);
        QCOMPARE(QImage(png).size(), QSize(930, 930));
    }
};

QTEST_GUILESS_MAIN(TesteCapturaDialogo)
#include "teste_captura_dialogo.moc"
