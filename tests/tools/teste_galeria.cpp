/*
 * Runs the built executable as a child process with --galeria and checks what it leaves behind:
 * exit code 0 and a readable PNG of sufficient size, or exit code 2 when no output path follows
 * the option.
 */
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// A galeria é o primeiro uso do executável: tem de abrir sem tela, montar tudo e gravar o PNG,
// também com a escala de 1,5.
class TesteGaleria : public QObject {
    Q_OBJECT

private slots:
    void gravaPng_data() {
        QTest::addColumn<QString>("escala");
        QTest::newRow("1x") << QStringLiteral("1");
        QTest::newRow("1,5x") << QStringLiteral("1.5");
    }
    void gravaPng() {
        QFETCH(QString, escala);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("galeria.png"));
        QProcess p;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        amb.insert(QStringLiteral("QT_SCALE_FACTOR"), escala);
        p.setProcessEnvironment(amb);
        p.start(QStringLiteral(FILAVANTO_EXECUTAVEL), {QStringLiteral("--galeria"), arquivo});
        // False both on timeout and when the process never started, so the exit checks below only
        // see a finished run.
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QImage img(arquivo);
        QVERIFY(!img.isNull());
        const double e = escala.toDouble();
        // The minimum grows with the scale: at 1.5 it is 1800 by 3000 pixels.
        QVERIFY(img.width() >= int(1200 * e));
        QVERIFY(img.height() >= int(2000 * e));
    }

    void semArquivoEhUsoInvalido() {
        QProcess p;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(amb);
        p.start(QStringLiteral(FILAVANTO_EXECUTAVEL), {QStringLiteral("--galeria")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
    }
};

// No QApplication is needed here: the drawing happens in the child process and QImage loads
// without one.
QTEST_GUILESS_MAIN(TesteGaleria)
#include "teste_galeria.moc"
