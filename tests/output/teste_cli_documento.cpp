// O comando "documento" da linha de comando: página e mensagem de um documento salvo.
#include "output/documento_html.h"
#include "output/whatsapp.h"
#include "platform/pastas.h"
#include "tests/output/cenario_saida.h"

#include <QDir>
#include <QtTest>

// Runs the "documento" command line through RodarCli against a database filled in this process,
// then checks exit code, output, files and the programs it called. TCenarioSaida must exist first,
// because it owns the temporary folder and the database file whose path goes in --banco.
// MensagemWhatsApp and EnderecoWhatsApp are called here on the same document, so their results are
// the expected values for what the command prints, copies and opens. Slots ending in _data feed
// the rows of the slot with the same name, and a new scenario is built for each row.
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
        // The output is the path and one line break, nothing else, so a script can take it as it
        // is. The name joins the type prefix, the number on four digits and the client: ORC-0001 -
        // Ana.html.
        QCOMPARE(r.Saida, caminho + QLatin1Char('\n'));
        const QByteArray bytes = LerArquivo(caminho);
        // The byte order mark has to be the very first thing in the file. LerPagina strips it, so
        // it can only be checked on the raw bytes.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF<!doctype html>"));
        QVERIFY(bytes.endsWith("</body></html>"));
        QVERIFY(LerPagina(caminho).contains(QStringLiteral("<title>ORÇAMENTO ORC-0001 - Ana</title>")));
    }

    void whatsapp_data() {
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<QString>("ultima"); // a linha depois da mensagem
        // The number loses its punctuation and gains the country code: (11) 98765-4321 becomes
        // 5511987654321. The address stops at "text=" because the message depends on the document;
        // the test appends it.
        QTest::newRow("com telefone")
            << QStringLiteral("(11) 98765-4321") << QStringLiteral("link: https://wa.me/5511987654321?text=");
        // com --sem-abrir nada é copiado, e a saída não diz que foi
        QTest::newRow("sem telefone")
            << QString() << QStringLiteral("O cliente não tem telefone cadastrado.");
    }
    void whatsapp() {
        QFETCH(QString, telefone);
        QFETCH(QString, ultima);
        TCenarioSaida c;
        const int id = c.Documento(TipoPedido, c.Cliente(QStringLiteral("Ana Lima"), telefone),
                                   {ItemDoc(QStringLiteral("Vaso"), 10)});
        // Built from the same saved document the command will read, so a change in the message
        // wording does not break this test.
        const QString msg = MensagemWhatsApp(*Banco, id);
        const TResultadoCli r =
            RodarCli({QStringLiteral("--banco"), c.Banco.Arquivo(), QStringLiteral("documento"),
                      QStringLiteral("whatsapp"), QString::number(id), QStringLiteral("--sem-abrir")},
                     c.Banco.Ambiente().Pasta());
        QVERIFY2(r.Codigo == 0, qPrintable(r.Erro));
        // o endereço leva o CR LF da mensagem; o terminal, quebras simples
        QVERIFY(msg.contains(QStringLiteral("\r\n")));
        // The whole message goes encoded into the address. Without a telephone there is no
        // address, and the expected line stays the plain notice.
        if (!telefone.isEmpty()) ultima += CodificarUrl(msg);
        // Expected output: message with LF breaks, a line break, the link or notice, and a final
        // line break.
        QCOMPARE(r.Saida, QString(msg).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                              QLatin1Char('\n') + ultima + QLatin1Char('\n'));
        QVERIFY(!r.Saida.contains(QLatin1Char('\r')));
        // Asking for the message must not produce the HTML page as a side effect.
        QVERIFY(QDir(PastaDocumentos()).entryList(QDir::Files).isEmpty());
    }

    // Sem --sem-abrir a mensagem vai para a área de transferência da sessão pelo programa dela
    // (substitutos de wl-copy e xclip à frente no PATH, que guardam o que receberam) e a saída diz se
    // foi copiada; a conversa abre pelo xdg-open (também substituto).
    void whatsapp_copia_data() {
        // An empty display value stands for a session of that kind not being there. The rows cross
        // the two sessions with the programs present: Wayland is tried first, and X serves both
        // when wl-copy is missing and when it exits with 1.
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QStringList>("programas"); // os substitutos presentes; "falha:" na frente sai com 1
        QTest::addColumn<QString>("copiador");      // quem ficou com a mensagem; vazio: ninguém
        const QString wl = QStringLiteral("wl-copy"), xclip = QStringLiteral("xclip");
        const QString w = QStringLiteral("wayland-0"), d = QStringLiteral(":0");
        QTest::newRow("Wayland") << w << QString() << QStringList{wl, xclip} << wl;
        QTest::newRow("X") << QString() << d << QStringList{wl, xclip} << xclip;
        QTest::newRow("Wayland e X: wl-copy primeiro") << w << d << QStringList{wl, xclip} << wl;
        QTest::newRow("Wayland sem wl-copy, X com xclip") << w << d << QStringList{xclip} << xclip;
        QTest::newRow("wl-copy falha, xclip copia")
            << w << d << QStringList{QStringLiteral("falha:wl-copy"), xclip} << xclip;
        QTest::newRow("sem sessão gráfica") << QString() << QString() << QStringList{wl, xclip} << QString();
        QTest::newRow("sessão sem os programas") << w << d << QStringList{} << QString();
        QTest::newRow("o único copiador falha")
            << w << QString() << QStringList{QStringLiteral("falha:wl-copy")} << QString();
    }
    void whatsapp_copia() {
        QFETCH(QString, wayland);
        QFETCH(QString, x);
        QFETCH(QStringList, programas);
        QFETCH(QString, copiador);
        TCenarioSaida c;
        const int id =
            c.Documento(TipoPedido, c.Cliente(QStringLiteral("Ana Lima"), QStringLiteral("(11) 98765-4321")),
                        {ItemDoc(QStringLiteral("Vaso"), 10)});
        const QString msg = MensagemWhatsApp(*Banco, id);
        const QString bin = c.Banco.Ambiente().Caminho(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        // Common prefix of the files the substitutes write: registro-wl-copy.txt holds what
        // arrived on standard input, registro-wl-copy.args the arguments.
        const QString registro = c.Banco.Ambiente().Caminho(QStringLiteral("registro-"));
        auto substituto = [&](const QString& nome, const QString& corpo) {
            GravarRoteiro(bin + QLatin1Char('/') + nome, corpo);
        };
        // Taken by value because the "falha:" mark is cut from the name before it becomes the
        // script's file name.
        for (QString p : programas) {
            const bool falha = p.startsWith(QStringLiteral("falha:"));
            p.remove(QStringLiteral("falha:"));
            // guarda a entrada e os argumentos; o que falha sai com 1 sem guardar nada
            substituto(p, falha ? QStringLiteral("exit 1")
                                : QStringLiteral("printf '%s\\n' \"$@\" > '%1%2.args'\n/bin/cat > '%1%2.txt'")
                                      .arg(registro, p));
        }
        // Present in all rows, since the conversation is opened whether or not the copy worked. It
        // stores its first argument, which is the address.
        substituto(QStringLiteral("xdg-open"),
                   QStringLiteral("printf '%s' \"$1\" > '%1xdg-open.txt'").arg(registro));

        // PATH holds only the substitutes' folder, so a wl-copy or xclip installed on the machine
        // cannot be picked up. That is also why the scripts call cat by its full path.
        const TResultadoCli r =
            RodarCli({QStringLiteral("--banco"), c.Banco.Arquivo(), QStringLiteral("documento"),
                      QStringLiteral("whatsapp"), QString::number(id)},
                     c.Banco.Ambiente().Pasta(), {},
                     {{QStringLiteral("PATH"), bin},
                      {QStringLiteral("WAYLAND_DISPLAY"), wayland},
                      {QStringLiteral("DISPLAY"), x}});
        // A message that could not be copied is not an error: the rows with no copier also expect
        // exit code 0.
        QVERIFY2(r.Codigo == 0, qPrintable(r.Erro));
        // The output ends in a line break, which would leave an empty last piece; skipping empty
        // parts makes last() the sentence about the copy.
        const QStringList linhas = r.Saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(linhas.last(),
                 copiador.isEmpty()
                     ? QStringLiteral("A mensagem não foi copiada: nenhuma área de transferência ao "
                                      "alcance (wl-copy no Wayland ou xclip no X).")
                     : QStringLiteral("A mensagem foi copiada — cole no WhatsApp (Ctrl+V)."));
        for (const QString& p : {QStringLiteral("wl-copy"), QStringLiteral("xclip")}) {
            const QByteArray copiado = LerArquivo(registro + p + QStringLiteral(".txt"));
            // A program that was not the final copier must have left nothing, which also shows
            // that xclip is not called after wl-copy succeeds.
            if (p != copiador) {
                QVERIFY2(copiado.isEmpty(), qPrintable(p));
                continue;
            }
            // na área de transferência, a mensagem como é montada, com CR LF
            QCOMPARE(QString::fromUtf8(copiado), msg);
            // printf repeats its format for each argument, so xclip's two give two lines. With no
            // arguments it still prints one line break, which is what wl-copy must show.
            QCOMPARE(QString::fromUtf8(LerArquivo(registro + p + QStringLiteral(".args"))),
                     p == QLatin1String("xclip") ? QStringLiteral("-selection\nclipboard\n")
                                                 : QStringLiteral("\n"));
        }
        // The opener may still be writing when the command returns, so the test polls for its file
        // for up to 10 seconds instead of reading it once.
        QVERIFY(QTest::qWaitFor(
            [&] { return !LerArquivo(registro + QStringLiteral("xdg-open.txt")).isEmpty(); }, 10000));
        QCOMPARE(QString::fromUtf8(LerArquivo(registro + QStringLiteral("xdg-open.txt"))),
                 EnderecoWhatsApp(QStringLiteral("(11) 98765-4321"), msg));
    }

    void erros_data() {
        // Exit code 1 means the request was well formed but the document does not exist; 2 means
        // the arguments themselves were wrong. The database of this test has no documents, so 999
        // cannot be found.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("html de id inexistente")
            << QStringList{QStringLiteral("html"), QStringLiteral("999"), QStringLiteral("--sem-abrir")} << 1
            << QStringLiteral("Documento não encontrado.\n");
        QTest::newRow("whatsapp de id inexistente")
            << QStringList{QStringLiteral("whatsapp"), QStringLiteral("999"), QStringLiteral("--sem-abrir")}
            << 1 << QStringLiteral("Documento não encontrado.\n");
        // These last rows leave out --sem-abrir because the command has to stop while reading its
        // arguments, before there is anything to open.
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
        // Errors go to the error output alone. Standard output stays empty, so a script waiting
        // for a path does not take the error for one.
        QCOMPARE(r.Saida, QString());
        QVERIFY(QDir(PastaDocumentos()).entryList(QDir::Files).isEmpty());
    }
};

// Runs the slots under QCoreApplication, with no graphical session needed. The .moc include below
// is required because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TesteCliDocumento)
#include "teste_cli_documento.moc"
