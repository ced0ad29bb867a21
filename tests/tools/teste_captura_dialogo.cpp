// filavanto --captura com as chaves de diálogo: a imagem da janela do diálogo, ou saída 2 com a razão.
#include "tests/suporte/ambiente.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

namespace {

struct TSaida {
    // Stays -1 when the program did not start or finish, which matches neither 0 nor 2, so the
    // test fails.
    int Codigo = -1;
    QString Erro;
};

// Runs the program as a child process and waits for it. The variables are set on a copy of the
// environment, so neither the test process nor the next case sees them.
TSaida Capturar(const TAmbienteTeste& amb, const QString& chave, const QString& arquivo, double escala = 1,
                const QStringList& mais = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform draws into memory, so no display is needed.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(escala));
    env.insert(QStringLiteral("LOCALAPPDATA"), amb.Pasta());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(FILAVANTO_EXECUTAVEL),
            QStringList{QStringLiteral("--captura"), chave, arquivo} + mais);
    // Two minutes at most; a process still running then is killed when p is destroyed.
    if (!p.waitForFinished(120000)) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Each case creates its own TAmbienteTeste, runs the program once and judges it by exit code,
// stderr and the PNG left in that folder.
class TesteCapturaDialogo : public QObject {
    Q_OBJECT

private slots:
    // Rows come in two kinds: code 0 with the image size, or code 2 with a size of 0 and a piece
    // of the expected message.
    void chaves_data() {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("largura"); // da imagem a 1×; 0 sem imagem
        QTest::addColumn<int>("altura");
        QTest::addColumn<QString>("erro"); // trecho do stderr
        QTest::newRow("cliente novo") << QStringLiteral("cliente:0") << 0 << 720 << 612 << QString();
        QTest::newRow("material novo") << QStringLiteral("material:0") << 0 << 620 << 620 << QString();
        // The test stores nothing beforehand, so this row depends on a printer with id 1 already
        // existing in a fresh environment.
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
        QTest::newRow("configurações nos canais de venda")
            << QStringLiteral("configuracoes:4") << 0 << 1360 << 860 << QString();
        // With the row above, this fixes the limit: 4 is accepted and 5 refused. Adding a tab at
        // index 5 means changing this row.
        QTest::newRow("aba que não existe")
            << QStringLiteral("configuracoes:5") << 2 << 0 << 0 << QStringLiteral("Aba desconhecida");
        // Unlike cliente:0 or produto:0, where 0 opens a new record, here 0 is refused as a key.
        QTest::newRow("pix sem documento")
            << QStringLiteral("pix:0") << 2 << 0 << 0 << QStringLiteral("Chave de diálogo desconhecida");
        // The expected text is not the key that was passed, so the message has to name an accepted
        // key and not just echo the input.
        QTest::newRow("mensagem de tipo desconhecido")
            << QStringLiteral("mensagem:sucesso") << 2 << 0 << 0 << QStringLiteral("mensagem:pergunta");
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
            // A refused key must leave no image behind.
            QVERIFY(!QFile::exists(png));
            return;
        }
        const QImage img(png);
        // A missing or unreadable PNG gives a null QImage of size 0×0, so this comparison also
        // catches a file that was not written.
        QCOMPARE(img.size(), QSize(largura, altura));
    }

    // A janela em outro tamanho: a imagem tem o tamanho pedido (a 1,5×, 1,5 vez maior); abaixo do mínimo do
    // programa, ou fora da forma LxA, sai com 2.
    void tamanho_data() {
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<double>("escala");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QSize>("imagem");
        QTest::newRow("o mínimo") << QStringLiteral("1180x720") << 1.0 << 0 << QSize(1180, 720);
        QTest::newRow("notebook") << QStringLiteral("1366x768") << 1.0 << 0 << QSize(1366, 768);
        // 1180 × 1.5 = 1770 and 720 × 1.5 = 1080: the size is asked for in logical units and the
        // image is in device pixels.
        QTest::newRow("o mínimo a 1,5×") << QStringLiteral("1180x720") << 1.5 << 0 << QSize(1770, 1080);
        // The height of 768 is above the minimum; the width of 1024, below 1180, is enough for a
        // refusal.
        QTest::newRow("abaixo do mínimo") << QStringLiteral("1024x768") << 1.0 << 2 << QSize();
        QTest::newRow("forma errada") << QStringLiteral("1366 por 768") << 1.0 << 2 << QSize();
    }
    void tamanho() {
        QFETCH(QString, tamanho);
        QFETCH(double, escala);
        QFETCH(int, codigo);
        QFETCH(QSize, imagem);
        TAmbienteTeste amb;
        const QString png = amb.Caminho(QStringLiteral("t.png"));
        const TSaida s =
            Capturar(amb, QStringLiteral("pedidos"), png, escala, {QStringLiteral("--tamanho"), tamanho});
        QCOMPARE(s.Codigo, codigo);
        if (codigo != 0) {
            // Both refusals, too small and badly formed, must mention the minimum size.
            QVERIFY2(s.Erro.contains(QStringLiteral("1180x720")), qPrintable(s.Erro));
            QVERIFY(!QFile::exists(png));
            return;
        }
        QCOMPARE(QImage(png).size(), imagem);
    }

    // As caixas de mensagem, uma por tipo, com o ladrilho na cor dele (a 1,5×, tudo 1,5 vez maior).
    void mensagens_data() {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QColor>("ladrilho");
        QTest::addColumn<double>("escala");
        // QColor built from an RGB number is opaque whatever its top byte, so it can be compared
        // directly with the pixel read from the image.
        QTest::newRow("informação") << QStringLiteral("mensagem:informacao") << QColor(0xEFF8FF) << 1.0;
        QTest::newRow("aviso") << QStringLiteral("mensagem:aviso") << QColor(0xFFFAEB) << 1.0;
        QTest::newRow("erro") << QStringLiteral("mensagem:erro") << QColor(0xFEF3F2) << 1.0;
        QTest::newRow("pergunta") << QStringLiteral("mensagem:pergunta") << QColor(0xEEF2FF) << 1.0;
        QTest::newRow("pergunta a 1,5×") << QStringLiteral("mensagem:pergunta") << QColor(0xEEF2FF) << 1.5;
    }
    void mensagens() {
        QFETCH(QString, chave);
        QFETCH(QColor, ladrilho);
        QFETCH(double, escala);
        TAmbienteTeste amb;
        const QString png = amb.Caminho(QStringLiteral("m.png"));
        const TSaida s = Capturar(amb, chave, png, escala);
        QVERIFY2(s.Codigo == 0, qPrintable(s.Erro));
        const QImage img(png);
        QCOMPARE(img.width(), qRound(460 * escala));
        // Only a lower bound: 84 + 64 + 72 = 220 pixels, or 330 at 1.5×. The width above is exact,
        // 460 or 690.
        QVERIFY(img.height() >= qRound((84 + 64 + 72) * escala));
        // o ladrilho em (28, 20), 44 × 44: a borda de cima no meio é o fundo dele
        QCOMPARE(img.pixelColor(qRound(50 * escala), qRound(23 * escala)), ladrilho);
    }

    // A 1,5× a janela cresce junto (a imagem tem os pixels do dispositivo).
    void escala() {
        TAmbienteTeste amb;
        const QString png = amb.Caminho(QStringLiteral("d.png"));
        QCOMPARE(Capturar(amb, QStringLiteral("material:0"), png, 1.5).Codigo, 0);
        // The same dialog measures 620 × 620 at 1× in chaves_data, and 620 × 1.5 = 930.
        QCOMPARE(QImage(png).size(), QSize(930, 930));
    }
};

// No GUI application is needed here: the windows belong to the child process, and QImage reads
// files without one.
QTEST_GUILESS_MAIN(TesteCapturaDialogo)
#include "teste_captura_dialogo.moc"
