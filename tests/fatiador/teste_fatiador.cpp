// Leitura do arquivo do fatiador: G-code de cada fatiador, G-code binário, 3MF fatiado e o que
// não se deixa ler.
#include "fatiador/leitor_fatiador.h"
#include "tests/fatiador/montador.h"
#include "tests/suporte/ambiente.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kMensagem =
    QStringLiteral("Este arquivo não traz peso nem tempo de impressão: fatie e exporte de novo.");

QByteArray Fixture(const QString& nome) {
    QFile f(QStringLiteral(FILAVANTO_FIXTURES "/fixtures/") + nome);
    if (!f.open(QIODevice::ReadOnly)) qFatal("fixture ausente: %s", qPrintable(nome));
    return f.readAll();
}

// "13.68 PLA #F2F0E8 | 28.19 PLA #5FAA72": o que importa de cada filamento, numa linha.
QString Filamentos(const TPlacaFatiada& p) {
    QStringList l;
    for (const TFilamentoFatiado& f : p.Filamentos)
        l << QStringLiteral("%1 %2 %3").arg(QString::number(f.Gramas, 'f', 2), f.Tipo, f.Cor).trimmed();
    return l.join(QStringLiteral(" | "));
}

// Pico de memória residente do processo, em KB (Linux).
qint64 PicoMemoriaKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:")) return linha.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

class TesteFatiador : public QObject {
    Q_OBJECT

    QTemporaryDir FPasta;

    QString Caminho(const QString& nome) const {
        const QString fixture = QStringLiteral(FILAVANTO_FIXTURES "/fixtures/") + nome;
        return QFile::exists(fixture) ? fixture : FPasta.filePath(nome);
    }

    // Um 3MF fatiado do Bambu Studio, com o modelo e duas placas.
    QByteArray ProjetoBambu() {
        return MontarZip({{QStringLiteral("[Content_Types].xml"), QByteArrayLiteral("<Types/>")},
                          {QStringLiteral("3D/3dmodel.model"), QByteArray(20000, 'v'), false},
                          {QStringLiteral("Metadata/slice_info.config"),
                           Fixture(QStringLiteral("slice_info_bambu.config"))}});
    }

    QByteArray Bgcode(bool comprimir) {
        return MontarBgcode({{0, Fixture(QStringLiteral("bgcode_arquivo.ini"))},
                             {3, Fixture(QStringLiteral("bgcode_impressora.ini"))},
                             {5, QByteArray(300, '\x89')},
                             {4, Fixture(QStringLiteral("bgcode_impressao.ini"))},
                             {2, Fixture(QStringLiteral("bgcode_fatiador.ini"))},
                             {1, QByteArrayLiteral("G28\nG1 X1 Y1\n")}},
                            comprimir);
    }

private slots:
    void initTestCase() {
        QVERIFY(FPasta.isValid());
        GravarArquivo(FPasta.filePath(QStringLiteral("bambu.3mf")), ProjetoBambu());
        GravarArquivo(FPasta.filePath(QStringLiteral("orca.gcode.3mf")),
               MontarZip({{QStringLiteral("Metadata/slice_info.config"),
                           Fixture(QStringLiteral("slice_info_orca.config"))},
                          {QStringLiteral("Metadata/plate_1.gcode"),
                           Fixture(QStringLiteral("orca_plate_1.gcode"))}}));
        GravarArquivo(FPasta.filePath(QStringLiteral("prusa.bgcode")), Bgcode(true));
        GravarArquivo(FPasta.filePath(QStringLiteral("prusa_sem_compressao.bgcode")), Bgcode(false));
    }

    void ler_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("placa");
        QTest::addColumn<QString>("fatiador");
        QTest::addColumn<double>("gramas");
        QTest::addColumn<double>("horas");
        QTest::addColumn<double>("metros");
        QTest::addColumn<bool>("estimado");
        QTest::addColumn<QString>("filamentos");
        const auto linha = [](const char* nome, const char* arquivo, int placa, const char* fatiador,
                              double g, double h, double m, bool est, const char* fil) {
            QTest::newRow(nome) << QString::fromUtf8(arquivo) << placa << QString::fromUtf8(fatiador) << g
                                << h << m << est << QString::fromUtf8(fil);
        };
        linha("PrusaSlicer", "prusaslicer.gcode", 1, "PrusaSlicer 2.7.1+win64", 12.30, 1.5, 4.12356, false,
              "12.30 PETG #FF8000");
        linha("SuperSlicer multimaterial", "superslicer_multimaterial.gcode", 1, "SuperSlicer 2.5.59.2", 7.50,
              26 + 3 / 60.0 + 4 / 3600.0, 2.32, false, "4.48 PLA #FFFFFF | 2.50 PETG #000000");
        linha("OrcaSlicer", "orcaslicer.gcode", 1, "OrcaSlicer 2.1.1", 8.80, 0.76, 2.9504, false,
              "8.80 PLA #00AE42");
        linha("Bambu Studio", "bambustudio.gcode", 1, "Bambu Studio 01.09.07.52", 52.29, 2 + 20 / 60.0,
              17.53016, false, "48.38 PLA #F2F0E8 | 3.91 PLA #5FAA72");
        linha("Cura", "cura.gcode", 1, "Cura 5.7.2", 19.38657, 1.5, 6.5, true, "19.39");
        linha("Simplify3D", "simplify3d.gcode", 1, "Simplify3D 4.1.2", 16.94, 2.25, 5.6321, false, "16.94");
        linha("ideaMaker", "ideamaker.gcode", 1, "ideaMaker 4.4.1.6230", 7.45637, 2.5, 2.5, true,
              "5.97 | 1.49");
        linha("bgcode Deflate", "prusa.bgcode", 1, "PrusaSlicer 2.7.1", 20.45, 3 + 12 / 60.0 + 7 / 3600.0,
              6.8583, false, "20.45 PLA #3D6AB4");
        linha("bgcode sem compressão", "prusa_sem_compressao.bgcode", 1, "PrusaSlicer 2.7.1", 20.45,
              3 + 12 / 60.0 + 7 / 3600.0, 6.8583, false, "20.45 PLA #3D6AB4");
        linha("3MF placa 1", "bambu.3mf", 1, "Bambu Studio 01.09.07.52", 41.87, 1.5, 13.19, false,
              "13.68 PLA #F2F0E8 | 28.19 PLA #5FAA72");
        linha("3MF placa 2", "bambu.3mf", 2, "Bambu Studio 01.09.07.52", 9.50, 0.5, 3.02, false,
              "9.50 PETG #FFFFFF");
        linha("gcode.3mf pelo G-code da placa", "orca.gcode.3mf", 1, "OrcaSlicer 2.1.1", 3.60, 0.42, 1.2,
              false, "3.60 ASA #202020");
    }
    void ler() {
        QFETCH(QString, arquivo);
        QFETCH(int, placa);
        QFETCH(QString, fatiador);
        QFETCH(double, gramas);
        QFETCH(double, horas);
        QFETCH(double, metros);
        QFETCH(bool, estimado);
        QFETCH(QString, filamentos);
        const TLeituraFatiador l = LerArquivoFatiador(Caminho(arquivo));
        QCOMPARE(QString(l.Fatiador + QLatin1Char(' ') + l.Versao), fatiador);
        const TPlacaFatiada* p = ProcurarPlaca(l, placa);
        QVERIFY(p);
        QVERIFY2(qAbs(p->Gramas - gramas) < 0.001, qPrintable(QString::number(p->Gramas)));
        QVERIFY2(qAbs(p->Horas - horas) < 0.0001, qPrintable(QString::number(p->Horas)));
        QVERIFY2(qAbs(p->Metros - metros) < 0.0001, qPrintable(QString::number(p->Metros)));
        QCOMPARE(p->PesoEstimado, estimado);
        QCOMPARE(Filamentos(*p), filamentos);
    }

    void placas_do_3mf() {
        const TLeituraFatiador l = LerArquivoFatiador(Caminho(QStringLiteral("bambu.3mf")));
        QCOMPARE(l.Formato, ff3mf);
        QCOMPARE(l.Placas.size(), size_t(2));
        const TPlacaFatiada soma = SomarPlacas(l.Placas);
        QCOMPARE(soma.Gramas, 41.87 + 9.50);
        QCOMPARE(soma.Horas, 2.0);
        QCOMPARE(soma.Filamentos.size(), size_t(3));
    }

    // O Cura só escreve metros: o peso sai do cilindro de filamento vezes a densidade.
    void estimativa_pelo_comprimento() {
        // 6,5 m de 1,75 mm = 15,634 cm³; PLA 1,24 g/cm³ -> 19,387 g; PETG de 2,85 mm, 1,27 g/cm³ -> 52,662 g
        QVERIFY(qAbs(GramasDoComprimento(6.5, 1.75, 1.24) - 19.38657) < 0.0001);
        const TLeituraFatiador l = LerArquivoFatiador(Caminho(QStringLiteral("cura.gcode")), {2.85, 1.27});
        QVERIFY2(qAbs(l.Placas.front().Gramas - 52.6619) < 0.001,
                 qPrintable(QString::number(l.Placas.front().Gramas)));
        QVERIFY(l.Placas.front().PesoEstimado);
    }

    // Um G-code enorme é lido pelas pontas: o tempo não cresce com o tamanho e a memória fica parada.
    void arquivo_grande_pelas_pontas() {
        const QString caminho = FPasta.filePath(QStringLiteral("grande.gcode"));
        {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A linha do fatiador no começo, os números no fim, 200 MB de movimento no meio.
            const QByteArray prusa = Fixture(QStringLiteral("prusaslicer.gcode"));
            const qsizetype fimPrimeiraLinha = prusa.indexOf('\n') + 1;
            f.write(prusa.first(fimPrimeiraLinha));
            QByteArray movimento;
            for (int i = 0; movimento.size() < 4 * 1024 * 1024; ++i)
                movimento += "G1 X" + QByteArray::number(i % 200) + ".125 Y37.5 E0.04213\n";
            for (int i = 0; i < 50; ++i)
                QCOMPARE(f.write(movimento), movimento.size());
            f.write(prusa.sliced(fimPrimeiraLinha));
        }
        QVERIFY(QFileInfo(caminho).size() > 200'000'000);
        const qint64 antes = PicoMemoriaKb();
        QElapsedTimer t;
        t.start();
        const TLeituraFatiador l = LerArquivoFatiador(caminho);
        const qint64 ms = t.elapsed();
        const qint64 depois = PicoMemoriaKb();
        // As duas pontas foram lidas: o fatiador no começo, peso, tempo e filamento no fim.
        QCOMPARE(l.Fatiador, QStringLiteral("PrusaSlicer"));
        QCOMPARE(l.Placas.front().Gramas, 12.30);
        QCOMPARE(l.Placas.front().Horas, 1.5);
        QCOMPARE(Filamentos(l.Placas.front()), QStringLiteral("12.30 PETG #FF8000"));
        QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
        if (antes > 0) QVERIFY2(depois - antes < 8 * 1024, qPrintable(QString::number(depois - antes)));
    }

    void entrada_ruim_data() {
        QTest::addColumn<QByteArray>("conteudo");
        const QByteArray projeto = ProjetoBambu();
        // Um slice_info válido seguido de 64 MB de espaços (uns 64 KB comprimidos): só quem
        // descomprime além do tamanho declarado consegue lê-lo.
        int restam = 65;
        const QByteArray bomba = DeflateCru([&](QByteArray& p) {
            p = restam == 65 ? Fixture(QStringLiteral("slice_info_bambu.config"))
                             : QByteArray(1024 * 1024, ' ');
            return --restam > 0;
        });
        QByteArray alemDoFim = MontarZip({{QStringLiteral("Metadata/slice_info.config"),
                                           Fixture(QStringLiteral("slice_info_bambu.config"))}});
        const qsizetype central = alemDoFim.indexOf(QByteArrayLiteral("PK\x01\x02"));
        alemDoFim[central + 22] = '\x7F'; // tamanho comprimido de 8 MB num arquivo de 1 KB

        QTest::newRow("texto qualquer") << QByteArrayLiteral("lista de compras\nfilamento PLA\n");
        QTest::newRow("vazio") << QByteArray();
        QTest::newRow("G-code sem comentários") << Fixture(QStringLiteral("sem_comentarios.gcode"));
        QTest::newRow("G-code só com o tempo") << QByteArrayLiteral(";FLAVOR:Marlin\n;TIME:5400\nG28\n");
        QByteArray binario = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
        binario += QByteArray(4000, '\0') +
                   QByteArrayLiteral(
                       "\n; total filament used [g] = 5\n; estimated printing time (normal mode) = 1h\n");
        QTest::newRow("binário renomeado") << binario;
        QTest::newRow("3MF sem fatiamento")
            << MontarZip({{QStringLiteral("3D/3dmodel.model"), QByteArrayLiteral("<model/>")},
                          {QStringLiteral("Metadata/slice_info.config"),
                           Fixture(QStringLiteral("slice_info_sem_placas.config"))}});
        QTest::newRow("3MF só com o modelo")
            << MontarZip({{QStringLiteral("3D/3dmodel.model"), QByteArrayLiteral("<model/>")}});
        QTest::newRow("3MF truncado") << projeto.first(projeto.size() / 2);
        QTest::newRow("3MF com membro além do fim") << alemDoFim;
        QTest::newRow("bomba que declara 2 GB")
            << MontarZip({{QStringLiteral("Metadata/slice_info.config"),
                           Fixture(QStringLiteral("slice_info_bambu.config")), true, 0x7FFFFFFF}});
        QTest::newRow("bomba que declara 1 KB")
            << ZipComMembroCru(QStringLiteral("Metadata/slice_info.config"), bomba, 1024);
        QTest::newRow("bgcode truncado") << Bgcode(true).first(40);
        QTest::newRow("bgcode sem metadados") << MontarBgcode({{1, QByteArrayLiteral("G28\n")}}, false);
    }
    void entrada_ruim() {
        QFETCH(QByteArray, conteudo);
        const QString caminho = FPasta.filePath(QStringLiteral("ruim.gcode"));
        GravarArquivo(caminho, conteudo);
        const qint64 antes = PicoMemoriaKb();
        try {
            LerArquivoFatiador(caminho);
            QFAIL("leu o que não devia");
        } catch (const EArquivoFatiador& e) {
            QCOMPARE(e.Mensagem(), kMensagem);
        }
        // nada descomprimido além do limite (a bomba tem 64 MB)
        if (antes > 0)
            QVERIFY2(PicoMemoriaKb() - antes < 24 * 1024,
                     qPrintable(QString::number(PicoMemoriaKb() - antes)));
    }

private:
    // ZIP com um membro Deflate já comprimido, com o tamanho original que se quiser declarar.
    static QByteArray ZipComMembroCru(const QString& nome, const QByteArray& deflate, quint32 declarado) {
        QByteArray zip = MontarZip({{nome, deflate, false}});
        // O membro foi gravado "guardado": vira Deflate e passa a declarar `declarado` bytes.
        for (const QByteArray& assinatura :
             {QByteArrayLiteral("PK\x03\x04"), QByteArrayLiteral("PK\x01\x02")}) {
            const qsizetype p = zip.indexOf(assinatura);
            const qsizetype base = p + (assinatura[2] == '\x01' ? 2 : 0);
            zip[base + 8] = 8;
            for (int b = 0; b < 4; ++b)
                zip[base + 22 + b] = char((declarado >> (8 * b)) & 0xFF);
        }
        return zip;
    }
};

QTEST_GUILESS_MAIN(TesteFatiador)
#include "teste_fatiador.moc"
