/*
 * Checks the QR generator from text to finished image. Sample texts become matrices, the matrices
 * are drawn as PNG, and zbarimg reads them back, so an encoding mistake shows up as a difference
 * in bytes rather than being judged by the generator's own code. Other cases look directly at the
 * matrix, at the penalty score used for comparing masks, at the SVG text and at the `qr` command
 * with its exit codes. The helpers in the anonymous namespace build texts of an exact byte length,
 * since the symbol version depends on bytes and not on characters. The zbarimg program must be
 * installed for the reading tests to pass.
 */
#include "payments/pix.h"
#include "payments/qrcode.h"
#include "tests/suporte/ambiente.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Lets a whole matrix travel as a data column, from `addColumn` to `QFETCH`, in the penalty tests.
Q_DECLARE_METATYPE(TQRMatriz)

namespace {

// O primeiro exemplo de código Pix (164 caracteres).
QString ExemploPix() {
    return GerarPayloadPix(QStringLiteral("123e4567-e89b-12d3-a456-426614174000"),
                           QStringLiteral("Oficina Impressões 3D"), QStringLiteral("Florianópolis"),
                           QStringLiteral("PED0012"), 150);
}

// Texto com `n` bytes em UTF-8, variado para não dar sempre o mesmo desenho.
QString Texto(int n) {
    QString t;
    // The characters stay between '!' (33) and '~' (126), so each is one byte in UTF-8 and `n`
    // characters are exactly `n` bytes. Since 7 and 94 share no factor, 94 characters pass before
    // the sequence repeats: i = 0 gives '!', i = 1 gives '(' and i = 14 gives '%' (98 % 94 = 4).
    for (int i = 0; i < n; ++i)
        t += QLatin1Char(static_cast<char>('!' + (i * 7) % 94));
    return t;
}

// Failures come back as text between angle brackets instead of stopping the test here; the
// caller's comparison then fails and prints the reason next to the expected bytes.
QByteArray LerArquivoComZbar(const QString& arquivo) {
    QProcess p;
    // -Sbinary: os bytes como estão, sem o zbar adivinhar a codificação (nem pôr "\n" no fim)
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                        QStringLiteral("-Sbinary"), QStringLiteral("--nodbus"), arquivo});
    // False also when the program could not start, so a machine without zbarimg ends here too.
    if (!p.waitForFinished(60000)) return "<zbarimg não terminou>";
    if (p.exitCode() != 0) return "<zbarimg saiu com " + QByteArray::number(p.exitCode()) + ">";
    return p.readAllStandardOutput();
}

// Desenha a matriz num PNG e devolve o que o zbarimg (leitor independente) leu, byte a byte.
QByteArray LerComZbar(const TQRMatriz& m, const QString& pasta) {
    const int n = static_cast<int>(m.size());
    // Four light modules on each side are the quiet zone the QR standard asks for; readers may
    // miss the symbol without it.
    const int borda = 4;
    // Large symbols use smaller modules to keep the image modest: version 1 gives (21 + 8) * 4 =
    // 116 pixels a side, version 40 gives (177 + 8) * 3 = 555.
    const int px = n > 100 ? 3 : 4;
    QImage img((n + 2 * borda) * px, (n + 2 * borda) * px, QImage::Format_Grayscale8);
    // A new QImage has undefined pixels, and the loops below paint just the dark modules, so the
    // white has to come first.
    img.fill(255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (m[y][x])
                for (int dy = 0; dy < px; ++dy)
                    for (int dx = 0; dx < px; ++dx)
                        img.setPixel((x + borda) * px + dx, (y + borda) * px + dy, qRgb(0, 0, 0));
    const QString arquivo = pasta + QStringLiteral("/qr.png");
    if (!img.save(arquivo)) return "<não salvou>";
    return LerArquivoComZbar(arquivo);
}

// Número da máscara lido dos bits de formato ao lado do localizador de cima à esquerda.
int MascaraDoFormato(const TQRMatriz& m) {
    int bits = 0;
    // The format bits run down column 8 and then left along row 8. Row 6 and column 6 belong to
    // the timing pattern, which is why bits 6 to 8 are picked one by one and the last loop starts
    // at column 5.
    for (int i = 0; i <= 5; ++i)
        bits |= m[i][8] << i;
    bits |= m[7][8] << 6;
    bits |= m[8][8] << 7;
    bits |= m[8][7] << 8;
    for (int i = 9; i < 15; ++i)
        bits |= m[8][14 - i] << i;
    // Undoes the fixed pattern that the standard applies over the format bits. Level M with mask 0
    // is stored as 0x5412 itself and becomes 0 here; with mask 5 the five top bits become 00101.
    bits ^= 0x5412;
    if ((bits >> 13) != 0) // nível M é 00
        return -1;
    // The mask number sits above the ten error correction bits.
    return (bits >> 10) & 7;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in `_data` supplies the rows for the one
// with the same name without the ending.
class TesteQRCode : public QObject {
    Q_OBJECT

private slots:
    // The rows sit on the edges of the byte capacity at level M: 14 bytes fill version 1 and the
    // 15th needs version 2. Moving an expected version means the capacity or the size of the
    // header has changed.
    void simbolos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("versao");
        QTest::newRow("vazio") << QString() << 1;
        QTest::newRow("14 bytes") << Texto(14) << 1;
        QTest::newRow("15 bytes") << Texto(15) << 2;
        QTest::newRow("ã conta dois bytes") << QStringLiteral("ããããããã") << 1;
        QTest::newRow("15 bytes com ã") << QStringLiteral("ãããããããa") << 2;
        // 34 bytes in UTF-8: the emoji takes four, the dash three and each accented letter two.
        // That is above the 26 of version 2 and within the 42 of version 3.
        QTest::newRow("acentos e emoji") << QStringLiteral("Impressão 3D — peça nº 7 🚀") << 3;
        // 106 bytes fill version 6. One byte more needs version 7, the first that also carries the
        // version information blocks.
        QTest::newRow("106 bytes, sem versão") << Texto(106) << 6;
        QTest::newRow("107 bytes, com versão") << Texto(107) << 7;
        QTest::newRow("exemplo Pix") << ExemploPix() << 9;
        // The key is shorter than the 36 characters of the random key in the previous row, enough
        // to drop one version.
        QTest::newRow("Pix com CNPJ de letras")
            << GerarPayloadPix(
                   NormalizarChavePix(QStringLiteral("CPF/CNPJ"), QStringLiteral("12.abc.345/01de-35")),
                   QStringLiteral("Oficina Impressões 3D"), QStringLiteral("Florianópolis"),
                   QStringLiteral("PED0012"), 150)
            << 8;
        QTest::newRow("enche a versão 9") << Texto(180) << 9;
        // From version 10 on the byte count takes 16 bits instead of 8, so this row catches a
        // count field of the wrong width.
        QTest::newRow("contagem de 16 bits") << Texto(181) << 10;
        QTest::newRow("versão 21") << Texto(700) << 21;
        QTest::newRow("2331 bytes") << Texto(2331) << 40;
    }
    void simbolos() {
        QFETCH(QString, texto);
        QFETCH(int, versao);
        QTemporaryDir pasta;
        // Uses the class directly because the chosen version can be asked from it; the comparison
        // with `GerarMatrizQR` further down ties the free function to the same result.
        TGerador g;
        const TQRMatriz m = g.Gerar(texto.toUtf8());
        QCOMPARE(g.Versao(), versao);
        // Each version adds four modules a side: version 1 has 21, version 9 has 53 and version 40
        // has 177.
        const size_t n = static_cast<size_t>(4 * versao + 17);
        QCOMPARE(m.size(), n);
        for (const auto& linha : m)
            QCOMPARE(linha.size(), n);
        QVERIFY(m[n - 8][8]); // módulo escuro fixo
        QCOMPARE(GerarMatrizQR(texto), m);
        QCOMPARE(LerComZbar(m, pasta.path()), texto.toUtf8());
    }

    void todas_as_mascaras() {
        // Cada máscara tem sua fórmula: procura um símbolo para cada uma e deixa o zbarimg julgar.
        QTemporaryDir pasta;
        QSet<int> vistas;
        // Stops as soon as eight distinct results were seen; the limit of 2000 keeps a mask that
        // is never chosen from looping forever, and the final count then fails.
        for (int i = 0; i < 2000 && vistas.size() < 8; ++i) {
            // Repeating the text 1 to 13 times varies the length, and with it the version, besides
            // the content.
            const QString texto = QStringLiteral("Pedido %1 - Pix ").arg(i).repeated(1 + i % 13);
            const TQRMatriz m = GerarMatrizQR(texto);
            const int mascara = MascaraDoFormato(m);
            // One reading per mask is enough, which keeps the number of zbarimg runs to eight.
            if (vistas.contains(mascara)) continue;
            vistas.insert(mascara);
            QVERIFY2(LerComZbar(m, pasta.path()) == texto.toUtf8(), qPrintable(texto));
        }
        QCOMPARE(vistas.size(), 8);
    }

    void longo_demais() {
        QCOMPARE(GerarMatrizQR(Texto(2331)).size(), size_t(177));
        try {
            // One byte above what version 40 holds at level M.
            GerarMatrizQR(Texto(2332));
            QFAIL("deveria falhar");
        } catch (const EQRCode& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Texto longo demais para gerar o QR Code."));
        }
        // 1166 "ã" = 2332 bytes, embora sejam só 1166 caracteres
        QVERIFY_THROWS_EXCEPTION(EQRCode, GerarMatrizQR(QString(1166, QChar(0xE3))));
    }

    // Expected scores are worked out by hand. A run of five or more equal modules costs 3 plus 1
    // for each module past the fifth, so 21 in a row cost 19; each 2 x 2 block of one colour costs
    // 3.
    void penalidade_data() {
        QTest::addColumn<TQRMatriz>("matriz");
        QTest::addColumn<int>("penalidade");
        TQRMatriz escura(21, std::vector<uint8_t>(21, 1));
        // sequências 2 x 21 x 19, blocos 400 x 3, equilíbrio 10 x 9
        QTest::newRow("toda escura") << escura << 2088;
        TQRMatriz xadrez(21, std::vector<uint8_t>(21, 0));
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                xadrez[y][x] = (x + y) % 2 == 0;
        // 221 of the 441 modules are dark, close enough to half for no balance penalty, and no two
        // neighbours in a row or column are equal.
        QTest::newRow("xadrez") << xadrez << 0;
        // linha 0 parecida com o localizador, resto claro: sequências 184, blocos 279,
        // localizador 40, equilíbrio 90
        TQRMatriz local(11, std::vector<uint8_t>(11, 0));
        local[0] = {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};
        // The 184 for runs: ten light rows at 9 make 90, five columns with a dark top at 8 make
        // 40, and six fully light columns at 9 make 54. The blocks are 90 below row 0 plus 3
        // touching its light tail, 93 x 3 = 279.
        QTest::newRow("localizador") << local << 593;
        TQRMatriz inverso(11, std::vector<uint8_t>(11, 0));
        inverso[0] = {0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1};
        QTest::newRow("localizador invertido") << inverso << 593;
        // o mesmo na coluna 0 (a transposta) pesa igual
        TQRMatriz coluna(11, std::vector<uint8_t>(11, 0));
        for (int y = 0; y < 11; ++y)
            coluna[y][0] = local[0][y];
        QTest::newRow("localizador na coluna") << coluna << 593;
        // 177 módulos ocupam três palavras de 64 bits: o padrão atravessa a divisa do bit 63/64
        // e vale duas vezes (ele e o inverso, com os quatro claros antes). Sequências 61936,
        // blocos 30968 x 3, localizador 2 x 40, equilíbrio 90.
        TQRMatriz grande(177, std::vector<uint8_t>(177, 0));
        for (int k = 0; k < 11; ++k)
            grande[0][58 + k] = local[0][k];
        QTest::newRow("177, na divisa das palavras") << grande << 155010;
        // The transposed matrix must score the same, which checks the column pass across the word
        // boundary as well as the row pass.
        TQRMatriz grandeColuna(177, std::vector<uint8_t>(177, 0));
        for (int k = 0; k < 11; ++k)
            grandeColuna[58 + k][0] = local[0][k];
        QTest::newRow("177, na coluna") << grandeColuna << 155010;
        // Runs 2 x 177 x 175 = 61950, blocks 176 x 176 x 3 = 92928, balance 90.
        QTest::newRow("177 toda escura") << TQRMatriz(177, std::vector<uint8_t>(177, 1)) << 154968;
    }
    void penalidade() {
        QFETCH(TQRMatriz, matriz);
        QFETCH(int, penalidade);
        QCOMPARE(PenalidadeQR(matriz), penalidade);
    }

    void versao_7_tem_informacao_de_versao() {
        // versão 7 = 000111 + resto BCH 110010010100, bit 0 no canto
        const TQRMatriz m = GerarMatrizQR(Texto(107));
        const int n = static_cast<int>(m.size());
        const int bits = 0x07C94;
        // The 18 bits appear twice, as a 6 x 3 block and its transpose. With n = 45, bit 0 is at
        // row 0, column 34 and at row 34, column 0; bit 17 is at row 5, column 36 and its mirror.
        for (int i = 0; i < 18; ++i) {
            const bool escuro = (bits >> i) & 1;
            QCOMPARE(bool(m[i / 3][n - 11 + i % 3]), escuro);
            QCOMPARE(bool(m[n - 11 + i % 3][i / 3]), escuro);
        }
    }

    void svg_pequeno() {
        // Two modules plus a border of 1 on both sides give the viewBox of 4, and module (0,0) is
        // drawn at 1,1.
        const TQRMatriz m{{1, 0}, {0, 1}};
        QCOMPARE(MatrizParaSvg(m, 1),
                 QStringLiteral(
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\" "
                     "shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>"
                     "<path d=\"M1,1h1v1h-1zM2,2h1v1h-1z\" fill=\"#000\"/></svg>"));
    }

    void svg_do_exemplo_pix() {
        const QString codigo = ExemploPix();
        QCOMPARE(codigo.size(), 164);
        const TQRMatriz m = GerarMatrizQR(codigo);
        QCOMPARE(m.size(), size_t(53));
        const QString svg = MatrizParaSvg(m, 2);
        QVERIFY(svg.startsWith(
            QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 57 57\" ")));
        QVERIFY(svg.endsWith(QStringLiteral("\" fill=\"#000\"/></svg>")));
        QVERIFY(!svg.contains(QLatin1Char('\n')));
        // o caminho, lido de volta, é a matriz inteira deslocada pela borda
        TQRMatriz lida(53, std::vector<uint8_t>(53, 0));
        static const QRegularExpression re(QStringLiteral("M(\\d+),(\\d+)h1v1h-1z"));
        // Starting at -1 lets a module at 0,0 pass the order check. Since the check is strict, it
        // also rejects a module drawn twice.
        int anteriorY = -1, anteriorX = -1;
        for (const QRegularExpressionMatch& r : re.globalMatch(svg)) {
            const int x = r.captured(1).toInt() - 2;
            const int y = r.captured(2).toInt() - 2;
            QVERIFY(x >= 0 && x < 53 && y >= 0 && y < 53);
            QVERIFY2(y > anteriorY || (y == anteriorY && x > anteriorX), "fora da ordem de linhas");
            anteriorY = y;
            anteriorX = x;
            lida[y][x] = 1;
        }
        QCOMPARE(lida, m);
    }

    void linha_de_comando() {
        TAmbienteTeste amb;
        const QString codigo = ExemploPix();
        TResultadoCli r = RodarCli({QStringLiteral("qr"), codigo});
        QCOMPARE(r.Codigo, 0);
        // Without options the command writes SVG with a border of 2, followed by one line break.
        QCOMPARE(r.Saida, MatrizParaSvg(GerarMatrizQR(codigo), 2) + QLatin1Char('\n'));
        r = RodarCli({QStringLiteral("qr"), QStringLiteral("--svg"), QStringLiteral("--borda"),
                      QStringLiteral("0"), QStringLiteral("abc")});
        QCOMPARE(r.Codigo, 0);
        QVERIFY(r.Saida.contains(QStringLiteral("viewBox=\"0 0 21 21\"")));

        const QString png = amb.Caminho(QStringLiteral("pix.png"));
        r = RodarCli({QStringLiteral("qr"), codigo, QStringLiteral("--png"), png, QStringLiteral("--modulo"),
                      QStringLiteral("3")});
        QCOMPARE(r.Codigo, 0);
        QCOMPARE(r.Saida, QString());
        const QImage img(png);
        // The PNG has a border of 4 when none is given, unlike the SVG: (53 + 8) * 3 = 183 pixels.
        QCOMPARE(img.size(), QSize((53 + 8) * 3, (53 + 8) * 3));
        QCOMPARE(img.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(img.pixel(4 * 3, 4 * 3), qRgb(0, 0, 0)); // canto do localizador
        QCOMPARE(LerArquivoComZbar(png), codigo.toUtf8());

        // Exit code 1 is for a valid command whose work failed; the loop below expects 2 for a
        // wrong use: no text, a negative border, a zero module size, or both output formats at
        // once.
        r = RodarCli({QStringLiteral("qr"), Texto(2332)});
        QCOMPARE(r.Codigo, 1);
        QCOMPARE(r.Erro, QStringLiteral("Texto longo demais para gerar o QR Code.\n"));
        QCOMPARE(r.Saida, QString());
        for (const QStringList& ruim : {QStringList{QStringLiteral("qr")},
                                        QStringList{QStringLiteral("qr"), QStringLiteral("a"),
                                                    QStringLiteral("--borda"), QStringLiteral("-1")},
                                        QStringList{QStringLiteral("qr"), QStringLiteral("a"),
                                                    QStringLiteral("--modulo"), QStringLiteral("0")},
                                        QStringList{QStringLiteral("qr"), QStringLiteral("a"),
                                                    QStringLiteral("--svg"), QStringLiteral("--png"), png}}) {
            r = RodarCli(ruim);
            QVERIFY2(r.Codigo == 2, qPrintable(ruim.join(QLatin1Char(' '))));
            QVERIFY(!r.Erro.isEmpty());
        }
    }
};

// Creates an application object without a graphical interface, so no display is needed. The class
// lives in this .cpp, so the generated .moc has to be included after it.
QTEST_GUILESS_MAIN(TesteQRCode)
#include "teste_qrcode.moc"
