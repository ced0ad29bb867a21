#pragma once

// A morte sorteada dos exercícios de resiliência: o filho começa, diz "pronto" com o banco aberto,
// trabalha por `esperaMs` contando o que faz pela saída padrão e leva SIGKILL. Cada pedaço da saída vai
// para `ler`, que guarda as linhas inteiras e deixa no buffer a que a morte cortou.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <functional>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/types.h>

// Falhas saem pelo QtTest: quem chama confere QTest::currentTestFailed().
inline void RodarEMatar(const QString& programa, const QStringList& argumentos, int esperaMs,
                        const std::function<void(QByteArray&)>& ler) {
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(programa, argumentos);
    QVERIFY2(filho.waitForStarted(30000), qPrintable(filho.errorString()));
    QByteArray buffer;
    // a espera sorteada começa com o banco aberto pelo filho
    while (!buffer.contains("pronto\n")) {
        QVERIFY2(filho.waitForReadyRead(30000), "o filho não ficou pronto");
        buffer += filho.readAllStandardOutput();
    }
    QElapsedTimer espera;
    espera.start();
    for (qint64 falta; (falta = esperaMs - espera.elapsed()) > 0;) {
        filho.waitForReadyRead(static_cast<int>(falta));
        buffer += filho.readAllStandardOutput();
        ler(buffer);
        if (QTest::currentTestFailed()) break;
        QVERIFY2(filho.state() == QProcess::Running, "o filho parou sozinho");
    }
    ::kill(static_cast<pid_t>(filho.processId()), SIGKILL);
    QVERIFY(filho.waitForFinished(30000));
    QCOMPARE(filho.exitStatus(), QProcess::CrashExit);
    buffer += filho.readAllStandardOutput();
    ler(buffer);
}
#endif
