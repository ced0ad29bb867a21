// O comando "documento" da linha de comando: página e mensagem de um documento salvo.
#include "output/documento_html.h"
#include "output/whatsapp.h"
#include "platform/pastas.h"
#include "tests/output/cenario_saida.h"

#include <QDir>
#include <QtTest>

class TesteCliDocumento : public QObject {
    Q_OBJECT

private slots:
    void html() {
        TCenarioSaida c;
        const int id = c.Documento(TipoOrcamento, c.Cliente(QStringLiteral("Ana")),
                                   {ItemDoc(QStringLiteral("Vaso"), 10)});
        const TResultadoCli r =
            RodarCli({QStringLiteral("--banco"), c.Banco.Arquivo(), QStringLiteral("documento"),
                      QStringLiteral("html"), QString::number(id), QStringLiteral("--sem-abrir")},
                     c.Banco.Ambiente().Pasta());
        QVERIFY2(r.Codigo == 0, qPrintable(r.Erro));
        const QString caminho = QDir(PastaDocumentos()).filePath(QStringLiteral("ORC-0001 - Ana.html"));
        QCOMPARE(r.Saida, caminho + QLatin1Char('\n'));
        const QByteArray bytes = LerArquivo(caminho);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF<!doctype html>"));
        QVERIFY(bytes.endsWith("</body></html>"));
        QVERIFY(LerPagina(caminho).contains(QStringLiteral("<title>ORÇAMENTO ORC-0001 - Ana</title>")));
    }

    void whatsapp_data() {
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<QString>("ultima"); // a linha depois da mensagem
        QTest::newRow("com telefone")
            << QStringLiteral("(11) 98765-4321") << QStringLiteral("link: https://wa.me/5511987654321?text=");
        QTest::newRow("sem telefone")
            << QString()
            << QStringLiteral("O cliente não tem telefone cadastrado.\r\nA mensagem foi "
                              "copiada — cole no WhatsApp (Ctrl+V).");
    }
    void whatsapp() {
        QFETCH(QString, telefone);
        QFETCH(QString, ultima);
        TCenarioSaida c;
        const int id = c.Documento(TipoPedido, c.Cliente(QStringLiteral("Ana Lima"), telefone),
                                   {ItemDoc(QStringLiteral("Vaso"), 10)});
        const QString msg = MensagemWhatsApp(id);
        const TResultadoCli r =
            RodarCli({QStringLiteral("--banco"), c.Banco.Arquivo(), QStringLiteral("documento"),
                      QStringLiteral("whatsapp"), QString::number(id), QStringLiteral("--sem-abrir")},
                     c.Banco.Ambiente().Pasta());
        QVERIFY2(r.Codigo == 0, qPrintable(r.Erro));
        if (!telefone.isEmpty()) ultima += CodificarUrl(msg);
        QCOMPARE(r.Saida, msg + QLatin1Char('\n') + ultima + QLatin1Char('\n'));
        QVERIFY(QDir(PastaDocumentos()).entryList(QDir::Files).isEmpty());
    }

    void erros_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("html de id inexistente")
            << QStringList{QStringLiteral("html"), QStringLiteral("999"), QStringLiteral("--sem-abrir")} << 1
            << QStringLiteral("Documento não encontrado.\n");
        QTest::newRow("whatsapp de id inexistente")
            << QStringList{QStringLiteral("whatsapp"), QStringLiteral("999"), QStringLiteral("--sem-abrir")}
            << 1 << QStringLiteral("Documento não encontrado.\n");
        QTest::newRow("id que não é número") << QStringList{QStringLiteral("html"), QStringLiteral("um")} << 2
                                             << QStringLiteral("Id de documento inválido: um\n");
        QTest::newRow("subcomando desconhecido") << QStringList{QStringLiteral("pdf"), QStringLiteral("1")}
                                                 << 2 << QStringLiteral("Subcomando desconhecido: pdf\n");
        QTest::newRow("sem id") << QStringList{QStringLiteral("html")} << 2
                                << QStringLiteral("Falta o número interno (id) do documento.\n");
    }
    void erros() {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, erro);
        TCenarioSaida c;
        const TResultadoCli r = RodarCli(
            QStringList{QStringLiteral("--banco"), c.Banco.Arquivo(), QStringLiteral("documento")} + args,
            c.Banco.Ambiente().Pasta());
        QCOMPARE(r.Codigo, codigo);
        QCOMPARE(r.Erro, erro);
        QCOMPARE(r.Saida, QString());
        QVERIFY(QDir(PastaDocumentos()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TesteCliDocumento)
#include "teste_cli_documento.moc"
