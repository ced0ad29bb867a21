#include "platform/relogio.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <optional>

// O fuso do processo: sem TZ, o programa passa a apontar o arquivo do fuso padrão (sem o stat a cada
// conversão), e nada muda nas horas nem no fuso que o Qt enxerga; um TZ já escolhido fica.
class TTesteFuso : public QObject {
    Q_OBJECT

    static void DefinirTz(const std::optional<QByteArray>& valor) {
        if (valor)
            qputenv("TZ", *valor);
        else
            qunsetenv("TZ");
        tzset();
    }

    static qint64 InstanteLocal() { return QDateTime(QDate(2027, 1, 15), QTime(10, 30)).toMSecsSinceEpoch(); }

private slots:
    void ambiente_data() {
        QTest::addColumn<std::optional<QByteArray>>("antes");
        QTest::addColumn<QByteArray>("depois");
        QTest::newRow("sem TZ") << std::optional<QByteArray>() << QByteArray(":/etc/localtime");
        QTest::newRow("TZ escolhido")
            << std::optional<QByteArray>("America/Sao_Paulo") << QByteArray("America/Sao_Paulo");
        // Vazio é UTC para o glibc: uma escolha, não a falta dela.
        QTest::newRow("TZ vazio") << std::optional<QByteArray>(QByteArray()) << QByteArray();
    }

    void ambiente() {
        QFETCH(std::optional<QByteArray>, antes);
        QFETCH(QByteArray, depois);
        const std::optional<QByteArray> original =
            qEnvironmentVariableIsSet("TZ") ? std::optional<QByteArray>(qgetenv("TZ")) : std::nullopt;
        DefinirTz(antes);
        const qint64 instante = InstanteLocal();
        FixarFusoDoProcesso();
        const bool definido = qEnvironmentVariableIsSet("TZ");
        const QByteArray valor = qgetenv("TZ");
        const qint64 instanteDepois = InstanteLocal();
        DefinirTz(original);
        QVERIFY(definido);
        QCOMPARE(valor, depois);
        QCOMPARE(instanteDepois, instante);
    }

    // O fuso que o Qt lê do sistema é o mesmo com o TZ que o programa define e sem nenhum.
    void mesmo_fuso_para_o_qt() {
        const std::optional<QByteArray> original =
            qEnvironmentVariableIsSet("TZ") ? std::optional<QByteArray>(qgetenv("TZ")) : std::nullopt;
        DefinirTz(std::nullopt);
        const QByteArray sem = QTimeZone::systemTimeZoneId();
        FixarFusoDoProcesso();
        const QByteArray com = QTimeZone::systemTimeZoneId();
        DefinirTz(original);
        QVERIFY(!sem.isEmpty());
        QCOMPARE(com, sem);
    }
};

QTEST_GUILESS_MAIN(TTesteFuso)
#include "teste_fuso.moc"
