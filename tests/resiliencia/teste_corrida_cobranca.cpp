// Duas conferências lançando o mesmo pagamento: a periódica e a manual (o diálogo do Pix, ou o
// filavanto-cli de outro processo) veem a mesma cobrança aprovada no mesmo instante. Ela é lançada
// uma vez só, e o valor pago do documento cresce uma vez.
// FILAVANTO_RODADAS troca o número de corridas de cada tipo (50 por padrão; `make resiliencia` roda 1000).
#include "core/documento.h"
#include "data/conversao.h"
#include "payments/cobranca.h"
#include "platform/ao_sair.h"
#include "platform/relogio.h"
#include "tests/suporte/ambiente.h"
#include "tests/suporte/servidor_http.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <barrier>
#include <cmath>
#include <memory>
#include <thread>

namespace {

const QString kToken =
    QStringLiteral("APP_USR-1234567890123456-121410-0a1b2c3d4e5f60718293a4b5c6d7e8f9-2987654321");
constexpr int kDocumentos = 3;

qint64 Centavos(double valor) {
    return std::llround(valor * 100);
}

// Loja com Mercado Pago (token salvo) e alguns pedidos salvos, sem nada pago.
struct TLoja {
    TBancoTeste Banco;
    QList<int> Docs;

    // O relógio fica o do sistema: o filavanto-cli, noutro processo, vence as cobranças pelo dele.
    TLoja() {
        TRecebimento r = CarregarRecebimento(*Banco);
        r.MpAtivo = true;
        r.MpToken = kToken;
        SalvarRecebimento(*Banco, r);
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        const int cliente = static_cast<int>((*Banco).UltimoId());
        for (int i = 0; i < kDocumentos; ++i) {
            TDocumento d = NovoDocumento(*Banco, TipoPedido);
            d.ClienteId = cliente;
            TItemDoc item;
            item.Descricao = QStringLiteral("Vaso %1").arg(i);
            item.P = NovoParams();
            item.P.Extras = 500;
            d.Itens = {item};
            SalvarDocumento(*Banco, d);
            Docs.append(d.Id);
        }
    }

    int NovaCobranca(int doc, double valor, const QString& externo) {
        (*Banco).Exec(
            QStringLiteral("INSERT INTO cobranca (documento_id, provedor, externo_id, valor, status, "
                           "qr_code, criado_em, expira_em) VALUES (:d, 'mercadopago', :e, :v, "
                           "'pendente', :q, :c, :x)"),
            {doc, externo, valor, QString(QStringLiteral("PIX-") + externo), DataHoraTexto(Agora()),
             DataHoraTexto(Agora().addDays(7))});
        return static_cast<int>((*Banco).UltimoId());
    }
    qint64 CentavosPagos(int doc) {
        return Centavos(ValorParaNumero(
            (*Banco).Escalar(QStringLiteral("SELECT valor_pago FROM documento WHERE id = :d"), {doc})));
    }
    QString Status(int cobranca) { return StatusCobranca(*Banco, cobranca); }
};

QByteArray PedidoAprovado(const QByteArray& id, double valor) {
    const QByteArray v = QByteArray::number(valor, 'f', 2);
    return "{\"id\":\"" + id +
           "\",\"status\":\"processed\",\"status_detail\":\"accredited\",\"total_amount\":\"" + v +
           "\",\"total_paid_amount\":\"" + v + "\",\"last_updated_date\":\"2026-12-14T10:30:00.000-03:00\"}";
}

// Quantos pedidos de consulta cada pedido do Mercado Pago recebeu, e quantos precisa receber antes
// que qualquer resposta saia: todas as conferências veem a cobrança pendente e aprovada ao mesmo tempo.
struct TPortao {
    QMutex Trava;
    QHash<QByteArray, int> Chegadas;
    QHash<QByteArray, int> Esperadas;
    int Vencidos = 0; // respostas soltas pelo prazo, sem todos terem chegado
};

} // namespace

class TesteCorridaCobranca : public QObject {
    Q_OBJECT

private slots:
    // Cada conferência com a sua conexão ao mesmo arquivo, numa linha de execução própria: as duas
    // leem a cobrança pendente, esperam uma pela outra e lançam a resposta aprovada juntas.
    void corrida_entre_linhas_de_execucao() {
        const int rodadas = RodadasDoExercicio(50);
        TLoja loja;
        // as conexões ficam abertas entre as rodadas; cada rodada tem as suas duas linhas de execução
        TBanco conexoes[2];
        for (TBanco& b : conexoes)
            b.Inicializar(loja.Banco.Arquivo());
        int vitorias[2] = {0, 0};
        int duplas = 0;
        QElapsedTimer relogio;
        relogio.start();
        for (int r = 0; r < rodadas; ++r) {
            const int doc = loja.Docs.at(r % kDocumentos);
            const double valor = 10 + (r % 97) / 100.0;
            const int cobranca = loja.NovaCobranca(doc, valor, QStringLiteral("ORD-T%1").arg(r));
            const qint64 antes = loja.CentavosPagos(doc);

            std::barrier viram(2);
            QList<TPagamentoRecebido> recebidos[2];
            QString erros[2];
            QList<int> vistas[2];
            auto conferencia = [&](int lado) {
                bool chegou = false;
                try {
                    QList<TConsultaCobranca> consultas = CobrancasAConferir(conexoes[lado]);
                    for (const TConsultaCobranca& c : std::as_const(consultas))
                        vistas[lado].append(c.CobrancaId);
                    chegou = true;
                    viram.arrive_and_wait();
                    for (TConsultaCobranca& c : consultas) {
                        c.Ok = true;
                        c.Pag.Id = c.ExternoId;
                        c.Pag.Status = QStringLiteral("approved");
                        c.Pag.Valor = c.Valor;
                    }
                    QStringList falhas;
                    recebidos[lado] = LancarConsultas(conexoes[lado], consultas, falhas);
                    if (!falhas.isEmpty()) erros[lado] = falhas.join(QLatin1Char('\n'));
                } catch (...) {
                    erros[lado] = MensagemDaExcecao();
                    if (!chegou) viram.arrive_and_drop();
                }
            };
            // quem sai na frente alterna de rodada em rodada
            std::thread a(conferencia, r % 2);
            std::thread b(conferencia, 1 - r % 2);
            a.join();
            b.join();

            const QString rodada = QStringLiteral("rodada %1, cobrança %2").arg(r + 1).arg(cobranca);
            QVERIFY2(erros[0].isEmpty() && erros[1].isEmpty(),
                     qPrintable(rodada + QLatin1Char(' ') + erros[0] + QLatin1Char(' ') + erros[1]));
            // as duas viram a cobrança pendente: a corrida aconteceu
            QCOMPARE(vistas[0], QList<int>{cobranca});
            QCOMPARE(vistas[1], QList<int>{cobranca});
            const int lancamentos = int(recebidos[0].size() + recebidos[1].size());
            if (lancamentos > 1) ++duplas;
            QVERIFY2(lancamentos == 1,
                     qPrintable(QStringLiteral("%1: lançada %2 vezes").arg(rodada).arg(lancamentos)));
            ++vitorias[recebidos[0].isEmpty() ? 1 : 0];
            QCOMPARE(loja.Status(cobranca), QStringLiteral("pago"));
            QCOMPARE(loja.CentavosPagos(doc) - antes, Centavos(valor));
            QCOMPARE(ForaDoLivro(loja.Banco.Arquivo()), QString());
        }
        qInfo("corridas entre linhas de execução: %d; lançamentos em dobro: %d; a primeira ganhou %d, a "
              "segunda %d; %.1f s",
              rodadas, duplas, vitorias[0], vitorias[1], relogio.elapsed() / 1000.0);
    }

    // A conferência periódica e a do diálogo do Pix neste processo, e o filavanto-cli noutro, sobre as
    // mesmas cobranças: o servidor falso só responde a um pedido quando todos os que vão consultá-lo
    // chegaram, e a resposta é "aprovado".
    void corrida_entre_processos() {
        const int corridas = RodadasDoExercicio(50);
        constexpr int kPorRodada = 10;
        const int rodadas = (corridas + kPorRodada - 1) / kPorRodada;
        TLoja loja;
        TServidorHttp mp;
        qputenv("FILAVANTO_MP_API", mp.Endereco().toUtf8());
        DefinirTemposMP({{10000, 20000, 30000}});
        TAoSair restaurar([] {
            qunsetenv("FILAVANTO_MP_API");
            DefinirTemposMP({});
        });
        auto portao = std::make_shared<TPortao>();
        int lancamentosCli = 0, lancamentosPeriodica = 0, lancamentosDialogo = 0, duplas = 0;
        QElapsedTimer relogio;
        relogio.start();
        for (int r = 0; r < rodadas; ++r) {
            QHash<int, qint64> devido; // documento -> centavos que esta rodada deve somar
            QHash<int, qint64> antes;
            QList<int> cobrancas;
            QList<QByteArray> externos;
            for (int doc : std::as_const(loja.Docs))
                antes.insert(doc, loja.CentavosPagos(doc));
            for (int i = 0; i < kPorRodada; ++i) {
                const int doc = loja.Docs.at(i % kDocumentos);
                const double valor = 20 + i + r / 100.0;
                const QByteArray externo = "ORD-P" + QByteArray::number(r) + '-' + QByteArray::number(i);
                cobrancas.append(loja.NovaCobranca(doc, valor, QString::fromLatin1(externo)));
                externos.append(externo);
                devido[doc] += Centavos(valor);
                {
                    QMutexLocker trava(&portao->Trava);
                    portao->Esperadas.insert(externo, 2); // a periódica e o filavanto-cli
                }
                mp.Responder("GET", "/v1/orders/" + externo,
                             [portao, externo, valor](const TRequisicaoHttp&) {
                                 {
                                     QMutexLocker trava(&portao->Trava);
                                     ++portao->Chegadas[externo];
                                 }
                                 TRespostaHttp resposta = TRespostaHttp::Json(PedidoAprovado(externo, valor));
                                 auto prazo = std::make_shared<QElapsedTimer>();
                                 prazo->start();
                                 resposta.Esperar = [portao, externo, prazo] {
                                     QMutexLocker trava(&portao->Trava);
                                     if (portao->Chegadas.value(externo) >= portao->Esperadas.value(externo))
                                         return true;
                                     if (prazo->elapsed() < 15000) return false;
                                     ++portao->Vencidos;
                                     return true;
                                 };
                                 return resposta;
                             });
            }
            // o diálogo do Pix confere uma das cobranças (a cada rodada, outra)
            const int doDialogo = cobrancas.at(r % kPorRodada);
            {
                QMutexLocker trava(&portao->Trava);
                portao->Esperadas[externos.at(r % kPorRodada)] = 3;
            }

            QProcess cli;
            cli.start(QString::fromUtf8(FILAVANTO_CLI),
                      {QStringLiteral("--banco"), loja.Banco.Arquivo(), QStringLiteral("cobrancas"),
                       QStringLiteral("conferir")});
            QVERIFY2(cli.waitForStarted(30000), qPrintable(cli.errorString()));
            // um laço de eventos próprio: o lançamento daqui roda assim que a resposta chega, sem a
            // folga de quem só processa eventos de tempos em tempos
            QEventLoop laco;
            int terminadas = 0;
            auto talvezSair = [&] {
                if (terminadas == 2 && cli.state() == QProcess::NotRunning) laco.quit();
            };
            QObject::connect(&cli, &QProcess::finished, &laco, talvezSair);
            QList<TPagamentoRecebido> periodica, dialogo;
            ConferirCobrancas(*Banco, [&](const QList<TPagamentoRecebido>& l) {
                periodica = l;
                ++terminadas;
                talvezSair();
            });
            ConferirCobrancas(
                *Banco,
                [&](const QList<TPagamentoRecebido>& l) {
                    dialogo = l;
                    ++terminadas;
                    talvezSair();
                },
                doDialogo);
            QTimer::singleShot(60000, &laco, &QEventLoop::quit);
            if (terminadas < 2 || cli.state() != QProcess::NotRunning) laco.exec();
            QVERIFY2(terminadas == 2 && cli.state() == QProcess::NotRunning,
                     "a corrida não terminou em 60 s");
            const QString saida = QString::fromUtf8(cli.readAllStandardOutput());
            const QString erro = QString::fromUtf8(cli.readAllStandardError());
            const QString rodada = QStringLiteral("rodada %1").arg(r + 1);
            QVERIFY2(
                cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0,
                qPrintable(rodada +
                           QStringLiteral(": filavanto-cli saiu com %1: %2").arg(cli.exitCode()).arg(erro)));
            QVERIFY2(FalhasDaUltimaConferencia().isEmpty(),
                     qPrintable(FalhasDaUltimaConferencia().join(QLatin1Char('\n'))));
            {
                QMutexLocker trava(&portao->Trava);
                QCOMPARE(portao->Vencidos, 0); // ninguém lançou antes de todos verem a cobrança pendente
                for (auto it = portao->Esperadas.cbegin(); it != portao->Esperadas.cend(); ++it)
                    QCOMPARE(portao->Chegadas.value(it.key()), it.value());
            }
            const int doCli = int(saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
            const int total = doCli + int(periodica.size() + dialogo.size());
            if (total > kPorRodada) duplas += total - kPorRodada;
            QVERIFY2(
                total == kPorRodada,
                qPrintable(rodada + QStringLiteral(": %1 lançamentos para %2 cobranças (filavanto-cli %3, "
                                                   "periódica %4, diálogo %5)")
                                        .arg(total)
                                        .arg(kPorRodada)
                                        .arg(doCli)
                                        .arg(periodica.size())
                                        .arg(dialogo.size())));
            lancamentosCli += doCli;
            lancamentosPeriodica += int(periodica.size());
            lancamentosDialogo += int(dialogo.size());
            for (int c : std::as_const(cobrancas))
                QCOMPARE(loja.Status(c), QStringLiteral("pago"));
            for (int doc : std::as_const(loja.Docs))
                QCOMPARE(loja.CentavosPagos(doc) - antes.value(doc), devido.value(doc));
            QCOMPARE(ForaDoLivro(loja.Banco.Arquivo()), QString());
        }
        qInfo("corridas entre processos: %d (%d rodadas de %d cobranças, cada uma vista pendente e aprovada "
              "por todas as conferências); lançamentos em dobro: %d; lançadas pelo filavanto-cli %d, pela "
              "periódica %d, pelo diálogo %d; %.1f s",
              rodadas * kPorRodada, rodadas, kPorRodada, duplas, lancamentosCli, lancamentosPeriodica,
              lancamentosDialogo, relogio.elapsed() / 1000.0);
    }
};

QTEST_GUILESS_MAIN(TesteCorridaCobranca)
#include "teste_corrida_cobranca.moc"
