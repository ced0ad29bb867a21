// Leitura do arquivo do fatiador: G-code de cada fatiador, G-code binário, 3MF fatiado e o que
// não se deixa ler.
#include "fatiador/leitor_fatiador.h"
#include "tests/fatiador/montador.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/memoria_processo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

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

// Um arquivo que o leitor tem de recusar sem passar destes limites (e sem travar).
constexpr qint64 kTetoMemoriaKb = 64 * 1024;
constexpr qint64 kTetoTempoMs = 1000;

// O pico de memória zerado agora, para medir só o que vem depois; sem isso o teto não vale nada.
qint64 PicoZerado() {
    if (!ZerarPicoMemoria()) return -1;
    return PicoMemoriaKb();
}

// 3MF com o slice_info dado (gerado na hora, comprimido).
QByteArray TresMf(const QByteArray& sliceInfo) {
    return MontarZip({{QStringLiteral("Metadata/slice_info.config"), sliceInfo}});
}

QByteArray Repetir(const QByteArray& pedaco, qsizetype vezes) {
    QByteArray r;
    r.reserve(pedaco.size() * vezes);
    for (qsizetype i = 0; i < vezes; ++i)
        r += pedaco;
    return r;
}

// Placas completas (peso e tempo) no slice_info, numeradas de 1 a n.
QByteArray PlacasCompletas(int n, const QByteArray& peso = "1", const QByteArray& segundos = "60") {
    QByteArray x = "<config>";
    for (int i = 1; i <= n; ++i)
        x += "<plate><metadata key=\"index\" value=\"" + QByteArray::number(i) +
             "\"/><metadata key=\"prediction\" value=\"" + segundos +
             "\"/><metadata key=\"weight\" value=\"" + peso + "\"/></plate>";
    return x + "</config>";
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
        // O peso no slice_info, sem a previsão; o tempo no G-code da placa, que não traz o peso.
        GravarArquivo(FPasta.filePath(QStringLiteral("peso_e_tempo.gcode.3mf")),
                      MontarZip({{QStringLiteral("Metadata/slice_info.config"),
                                  "<config><plate><metadata key=\"index\" value=\"1\"/>"
                                  "<metadata key=\"weight\" value=\"4.2\"/><filament id=\"1\" type=\"PLA\" "
                                  "color=\"#FFFFFF\" used_m=\"1.39\" used_g=\"4.2\"/></plate></config>"},
                                 {QStringLiteral("Metadata/plate_1.gcode"),
                                  Fixture(QStringLiteral("bambustudio_so_tempo.gcode"))}}));
        // Placa 2 só com a previsão de tempo no slice_info, e sem G-code.
        GravarArquivo(
            FPasta.filePath(QStringLiteral("so_tempo.3mf")),
            TresMf("<config><plate><metadata key=\"index\" value=\"1\"/>"
                   "<metadata key=\"prediction\" value=\"3600\"/><metadata key=\"weight\" value=\"10\"/>"
                   "</plate><plate><metadata key=\"index\" value=\"2\"/>"
                   "<metadata key=\"prediction\" value=\"1800\"/></plate></config>"));
        // Os números no limite do que se aceita: 100 kg e 2.000 h (83 dias e 8 horas).
        GravarArquivo(FPasta.filePath(QStringLiteral("no_limite.gcode")),
                      QByteArrayLiteral("; filament used [g] = 100000\n"
                                        "; estimated printing time (normal mode) = 83d 8h 0m 0s\n"));
    }

    void ler_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("placa");
        QTest::addColumn<QString>("fatiador");
        QTest::addColumn<double>("gramas");
        QTest::addColumn<double>("horas");
        QTest::addColumn<double>("metros");
        QTest::addColumn<bool>("estimado");
        QTest::addColumn<bool>("semPeso");
        QTest::addColumn<QString>("filamentos");
        const auto linha = [](const char* nome, const char* arquivo, int placa, const char* fatiador,
                              double g, double h, double m, bool est, const char* fil, bool semPeso = false) {
            QTest::newRow(nome) << QString::fromUtf8(arquivo) << placa << QString::fromUtf8(fatiador) << g
                                << h << m << est << semPeso << QString::fromUtf8(fil);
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
        // Arquivos reais (ver fixtures/LEIAME.md).
        linha("Bambu Studio 1.7, só o tempo total", "bambustudio_so_tempo.gcode", 1,
              "Bambu Studio 01.07.06.92", 0, 15 / 60.0 + 42 / 3600.0, 0, false, "", true);
        linha("Cura antigo, com as gramas", "cura_antigo.gcode", 1, "", 20.0, 1 + 9 / 60.0, 2.584, false,
              "20.00");
        // 2911 mm³: 3,6096 g de PLA; 0,4563 m de filamento de 2,85 mm
        linha("Cura Griffin, pelo volume", "cura_griffin.gcode", 1, "Cura 4.5.0", 3.60964, 480 / 3600.0,
              0.456313, true, "3.61");
        linha("Bambu Studio, filamentos 1 e 4", "bambustudio_slots.gcode", 1, "Bambu Studio 02.04.00.70",
              3.07, 35 / 60.0 + 46 / 3600.0, 1.03343, false, "1.66 TPU #ffffff | 1.41 PLA #FFFFFF");
        linha("Bambu Studio, com dias", "bambustudio_dias.gcode", 1, "Bambu Studio 02.07.01.62", 119.68,
              26 + 3 / 60.0 + 4 / 3600.0, 40.1255, false, "119.68 PLA #00AE42");
        linha("3MF, placa só com o tempo", "so_tempo.3mf", 2, "", 0, 0.5, 0, false, "", true);
        linha("3MF, peso do slice_info e tempo do G-code", "peso_e_tempo.gcode.3mf", 1,
              "Bambu Studio 01.07.06.92", 4.2, 15 / 60.0 + 42 / 3600.0, 1.39, false, "4.20 PLA #FFFFFF");
        linha("no limite: 100 kg e 2.000 h", "no_limite.gcode", 1, "", 100000, 2000, 0, false, "100000.00");
    }
    void ler() {
        QFETCH(QString, arquivo);
        QFETCH(int, placa);
        QFETCH(QString, fatiador);
        QFETCH(double, gramas);
        QFETCH(double, horas);
        QFETCH(double, metros);
        QFETCH(bool, estimado);
        QFETCH(bool, semPeso);
        QFETCH(QString, filamentos);
        const TLeituraFatiador l = LerArquivoFatiador(Caminho(arquivo));
        QCOMPARE(QString(l.Fatiador + QLatin1Char(' ') + l.Versao).trimmed(), fatiador);
        const TPlacaFatiada* p = ProcurarPlaca(l, placa);
        QVERIFY(p);
        QVERIFY2(qAbs(p->Gramas - gramas) < 0.001, qPrintable(QString::number(p->Gramas)));
        QVERIFY2(qAbs(p->Horas - horas) < 0.0001, qPrintable(QString::number(p->Horas)));
        QVERIFY2(qAbs(p->Metros - metros) < 0.0001, qPrintable(QString::number(p->Metros)));
        QCOMPARE(p->PesoEstimado, estimado);
        QCOMPARE(p->SemPeso, semPeso);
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
        // Uma placa sem o peso: a soma também fica sem, em vez de um peso só de parte das placas.
        const TLeituraFatiador parcial = LerArquivoFatiador(Caminho(QStringLiteral("so_tempo.3mf")));
        QCOMPARE(parcial.Placas.size(), size_t(2));
        QVERIFY(!parcial.Placas.front().SemPeso);
        QVERIFY(SomarPlacas(parcial.Placas).SemPeso);
        QCOMPARE(SomarPlacas(parcial.Placas).Horas, 1.5);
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
        const qint64 antes = PicoZerado();
        QVERIFY2(antes > 0, "sem /proc/self/clear_refs não há como medir o pico");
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
        QVERIFY2(depois - antes < 8 * 1024, qPrintable(QString::number(depois - antes)));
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
        QTest::newRow("G-code só com o peso")
            << QByteArrayLiteral(";FLAVOR:Marlin\n; filament used [g] = 12.5\nG28\n");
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
        const qint64 antes = PicoZerado();
        QVERIFY2(antes > 0, "sem /proc/self/clear_refs não há como medir o pico");
        try {
            LerArquivoFatiador(caminho);
            QFAIL("leu o que não devia");
        } catch (const EArquivoFatiador& e) {
            QCOMPARE(e.Mensagem(), kMensagem);
        }
        // nada descomprimido além do limite (a bomba tem 64 MB)
        QVERIFY2(PicoMemoriaKb() - antes < 24 * 1024, qPrintable(QString::number(PicoMemoriaKb() - antes)));
    }

    // Arquivos feitos para derrubar o leitor: cada um é recusado com a frase do leitor, em menos de
    // 1 s e 64 MB, por mais que declare ou repita.
    void arquivo_hostil_data() {
        QTest::addColumn<QByteArray>("conteudo");
        const QByteArray tempo = "; estimated printing time (normal mode) = 1h 0m 0s\n";
        // 16 MB de placas vazias: uns 23 KB comprimidos.
        QTest::newRow("3MF com 2 milhões de placas")
            << TresMf("<config>" + Repetir("<plate/>", 2'000'000) + "</config>");
        QTest::newRow("3MF com 300 placas") << TresMf(PlacasCompletas(300));
        QTest::newRow("3MF com 335 mil filamentos numa placa")
            << TresMf("<config><plate><metadata key=\"index\" value=\"1\"/>"
                      "<metadata key=\"prediction\" value=\"60\"/><metadata key=\"weight\" value=\"1\"/>" +
                      Repetir("<filament/>", 335'000) + "</plate></config>");
        QTest::newRow("3MF com 65 filamentos numa placa")
            << TresMf("<config><plate><metadata key=\"index\" value=\"1\"/>"
                      "<metadata key=\"prediction\" value=\"60\"/><metadata key=\"weight\" value=\"65\"/>" +
                      Repetir("<filament type=\"PLA\" used_g=\"1\"/>", 65) + "</plate></config>");
        // 256 placas, cada uma com o tempo e o peso no começo de um G-code de 256 KB: legíveis uma a
        // uma, mas só se lê tudo descomprimindo 16 MB de cabeçalhos.
        QList<TMembroZip> placas;
        const QByteArray cabecalho = "; total estimated time: 1h\n; total filament weight [g] : 1\n";
        for (int n = 1; n <= 256; ++n)
            placas.append({QStringLiteral("Metadata/plate_%1.gcode").arg(n),
                           cabecalho + Repetir("; a=1\n", 256 * 1024 / 6)});
        QTest::newRow("3MF com 256 G-codes de placa") << MontarZip(placas);
        QTest::newRow("3MF com peso infinito") << TresMf(PlacasCompletas(1, "inf"));
        QTest::newRow("3MF com tempo de 1e308 s") << TresMf(PlacasCompletas(1, "1", "1e308"));
        QTest::newRow("3MF com peso acima de 100 kg") << TresMf(PlacasCompletas(1, "100001"));
        // Cada placa cabe; somadas, como a janela e a linha de comando oferecem, não.
        QTest::newRow("3MF com duas placas de 60 kg") << TresMf(PlacasCompletas(2, "60000"));
        // 250 mil filamentos de 0,1 g: 25 kg, nada absurdo no total.
        QTest::newRow("G-code com 250 mil pesos")
            << "; filament used [g] = " + Repetir("0.1,", 249'999) + "0.1\n" + tempo;
        QTest::newRow("G-code com peso infinito") << "; filament used [g] = inf\n" + tempo;
        QTest::newRow("G-code com peso de 1e308 g") << "; filament used [g] = 1e308\n" + tempo;
        QTest::newRow("G-code com peso de 1e400 g") << "; filament used [g] = 1e400\n" + tempo;
        QTest::newRow("G-code com peso acima de 100 kg") << "; filament used [g] = 100000.5\n" + tempo;
        QTest::newRow("G-code com tempo de 1e308 h") << QByteArrayLiteral(
            "; filament used [g] = 5\n; estimated printing time (normal mode) = 1e308h\n");
        QTest::newRow("G-code com tempo acima de 2.000 h") << QByteArrayLiteral(
            "; filament used [g] = 5\n; estimated printing time (normal mode) = 83d 8h 1m\n");
        QTest::newRow("G-code só com o tempo, infinito")
            << QByteArrayLiteral(";FLAVOR:Marlin\n;TIME:1e999\nG28\n");
        // Um bloco de metadados de 64 MiB ("x;" repetido, uma linha só; uns 64 KB comprimidos), quatro
        // de 512 KB e um de 2 MiB sem compressão, cada um antes dos metadados de verdade.
        QTest::newRow("bgcode com um bloco de 64 MiB")
            << MontarBgcode({{0, Fixture(QStringLiteral("bgcode_arquivo.ini"))},
                             {4, Repetir("x;", 32 * 1024 * 1024)},
                             {4, Fixture(QStringLiteral("bgcode_impressao.ini"))},
                             {2, Fixture(QStringLiteral("bgcode_fatiador.ini"))}},
                            true);
        QTest::newRow("bgcode com quatro blocos de 512 KB")
            << MontarBgcode({{0, Fixture(QStringLiteral("bgcode_arquivo.ini"))},
                             {3, Repetir("k=v\n", 128 * 1024)},
                             {3, Repetir("k=v\n", 128 * 1024)},
                             {3, Repetir("k=v\n", 128 * 1024)},
                             {3, Repetir("k=v\n", 128 * 1024)},
                             {4, Fixture(QStringLiteral("bgcode_impressao.ini"))}},
                            true);
        QTest::newRow("bgcode com 2 MiB sem compressão")
            << MontarBgcode({{0, Fixture(QStringLiteral("bgcode_arquivo.ini"))},
                             {3, Repetir("k=v\n", 512 * 1024)},
                             {4, Fixture(QStringLiteral("bgcode_impressao.ini"))}},
                            false);
        // O CRC do primeiro bloco (o do arquivo, sem compressão) com um bit trocado: o resto lê.
        QByteArray crc = Bgcode(false);
        crc[10 + 8 + 2 + Fixture(QStringLiteral("bgcode_arquivo.ini")).size()] ^= 1;
        QTest::newRow("bgcode com CRC errado") << crc;
    }
    void arquivo_hostil() {
        QFETCH(QByteArray, conteudo);
        const QString caminho = FPasta.filePath(QStringLiteral("hostil.gcode"));
        GravarArquivo(caminho, conteudo);
        const qint64 antes = PicoZerado();
        QVERIFY2(antes > 0, "sem /proc/self/clear_refs não há como medir o pico");
        QElapsedTimer t;
        t.start();
        QString mensagem;
        try {
            LerArquivoFatiador(caminho);
        } catch (const EArquivoFatiador& e) {
            mensagem = e.Mensagem();
        }
        const qint64 ms = t.elapsed();
        const qint64 kb = PicoMemoriaKb() - antes;
        qInfo("%s: %lld ms, %lld KB", QTest::currentDataTag(), ms, kb);
        QCOMPARE(mensagem, kMensagem);
        QVERIFY2(ms < kTetoTempoMs, qPrintable(QString::number(ms)));
        QVERIFY2(kb < kTetoMemoriaKb, qPrintable(QString::number(kb)));
    }

    // Uma fila (FIFO) com nome de G-code não é um arquivo: recusada na hora, sem esperar quem escreva.
    void fila_com_nome_de_gcode() {
        const QString caminho = FPasta.filePath(QStringLiteral("fila.gcode"));
        QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
        QString mensagem;
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QThread> leitura(QThread::create([&] {
            try {
                LerArquivoFatiador(caminho);
            } catch (const EArquivoFatiador& e) {
                mensagem = e.Mensagem();
            } catch (...) {
            }
        }));
        leitura->start();
        const bool terminou = leitura->wait(QDeadlineTimer(kTetoTempoMs));
        if (!terminou) {
            // Travou na abertura: quem escreve destrava a leitura, e o teste falha em vez de esperar.
            QFile escrita(caminho);
            QVERIFY(escrita.open(QIODevice::WriteOnly));
            escrita.close();
            leitura->wait();
        }
        qInfo("fila: %lld ms", t.elapsed());
        QVERIFY2(terminou, "a leitura de uma fila travou");
        QCOMPARE(mensagem, kMensagem);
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
