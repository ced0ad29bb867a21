#include "tests/suporte/memoria_processo.h"
#include "tests/update/cenario.h"
#include "update/atualizacao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
// O AddressSanitizer segura cada bloco liberado numa quarentena (256 MB por padrão) antes de reaproveitá-lo:
// os 200 MB que passam pelos buffers da rede pareceriam memória presa. Com uma quarentena pequena o pico
// mede o que o download de fato retém; a detecção de uso depois de liberar continua ligada.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=4";
}
#endif

namespace {

constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kTamanho = 200 * kMB;

// Conteúdo determinístico de 200 MB sem guardá-lo: um bloco aleatório de 1 MB repetido, com o número do
// bloco nos primeiros 8 bytes (um trecho fora do lugar muda o resumo).
class TConteudo {
public:
    TConteudo() : FBase(DadosAleatorios(kMB, 42)) {}

    QByteArray Trecho(qint64 posicao, qint64 tamanho) const {
        QByteArray trecho;
        trecho.reserve(tamanho);
        while (tamanho > 0) {
            const qint64 bloco = posicao / kMB;
            const qint64 inicio = posicao % kMB;
            const qint64 n = qMin(tamanho, kMB - inicio);
            QByteArray parte = FBase.mid(inicio, n);
            for (qint64 i = inicio; i < 8 && i < inicio + n; ++i)
                parte[i - inicio] = char(bloco >> (8 * i));
            trecho += parte;
            posicao += n;
            tamanho -= n;
        }
        return trecho;
    }

    QString Sha256() const {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (qint64 p = 0; p < kTamanho; p += kMB)
            hash.addData(Trecho(p, kMB));
        return QString::fromLatin1(hash.result().toHex());
    }

private:
    QByteArray FBase;
};

} // namespace

class TesteAtualizacaoMemoria : public QObject {
    Q_OBJECT

private slots:
    // O instalador vai para o arquivo à medida que chega: baixar 200 MB não pode levar a memória junto.
    void download_grande_nao_fica_na_memoria() {
        TCenarioAtualizacao c;
        const auto conteudo = std::make_shared<TConteudo>();
        TRespostaHttp r;
        r.Cabecalhos.append(
            {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/octet-stream")});
        r.TamanhoGerado = kTamanho;
        r.Gerador = [conteudo](qint64 posicao, qint64 tamanho) { return conteudo->Trecho(posicao, tamanho); };
        c.Servidor.Responder("GET", "/setup", r);
        TInfoVersao info;
        info.Versao = QStringLiteral("9.0");
        info.Url = c.Servidor.Endereco(QStringLiteral("/setup"));
        info.Sha256 = conteudo->Sha256();
        info.Tamanho = kTamanho;

        QVERIFY2(ZerarPicoMemoria(), "sem /proc/self/clear_refs não há como medir o pico");
        const qint64 antes = PicoMemoriaKb();
        QVERIFY(antes > 0);
        QVERIFY(qAbs(antes - MemoriaAtualKb()) < 1024); // o pico foi mesmo zerado

        bool terminou = false;
        bool ok = false;
        QString destino;
        QString erro;
        qint64 ultimoProgresso = 0;
        int avisos = 0;
        QElapsedTimer relogio;
        relogio.start();
        BaixarAtualizacao(
            info,
            [&](qint64 recebidos, qint64) {
                ultimoProgresso = recebidos;
                ++avisos;
            },
            [&](bool sucesso, const QString& arquivo, const QString& mensagem) {
                terminou = true;
                ok = sucesso;
                destino = arquivo;
                erro = mensagem;
            });
        QVERIFY(QTest::qWaitFor([&] { return terminou; }, 120000));
        const qint64 duracao = relogio.elapsed();
        const qint64 crescimentoKb = PicoMemoriaKb() - antes;

        QCOMPARE(erro, QString());
        QVERIFY(ok);
        QCOMPARE(QFileInfo(destino).size(), kTamanho);
        QCOMPARE(ultimoProgresso, kTamanho);
        qInfo("200 MB em %lld ms, %d avisos de progresso; pico de memória cresceu %lld kB", duracao, avisos,
              crescimentoKb);
        QVERIFY2(crescimentoKb < 32 * 1024, qPrintable(QStringLiteral("cresceu %1 kB").arg(crescimentoKb)));
        QVERIFY(avisos <= duracao / 100 + 2);
        QVERIFY(QFile::remove(destino));
    }
};

QTEST_GUILESS_MAIN(TesteAtualizacaoMemoria)
#include "teste_atualizacao_memoria.moc"
