// Dois lugares pondo o mesmo pedido "Em produção" ao mesmo tempo (duas janelas do editor, a lista e o
// filavanto-cli de outro processo), os dois tendo lido o pedido ainda aguardando: o filamento sai uma
// vez só, e o estoque de cada material é a soma do seu livro.
// FILAVANTO_RODADAS troca o número de corridas de cada tipo (50 por padrão; `make resiliencia` roda 1000).
#include "core/documento.h"
#include "core/estoque.h"
#include "core/producao.h"
#include "core/status_documento.h"
#include "tests/suporte/ambiente.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <barrier>
#include <memory>
#include <thread>

namespace {

// Cada pedido: 3 × 40 g de PLA Preto (1) com 10 % de perdas e 25 g de PETG (3), 132 g e 25 g.
constexpr int kPla = 1;
constexpr int kPetg = 3;

struct TLoja {
    TBancoTeste Banco;
    int Cliente = 0;

    TLoja() {
        (*Banco).Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
        Cliente = static_cast<int>(Banco->UltimoId());
        // estoque de sobra para as rodadas todas: a corrida não depende de faltar
        for (const int m : {kPla, kPetg})
            AjustarEstoque(*Banco, {m, false, 1000000, QStringLiteral("Para as corridas")});
    }
    int Pedido() {
        TDocumento d = NovoDocumento(*Banco, TipoPedido);
        d.ClienteId = Cliente;
        TItemDoc vaso;
        vaso.Descricao = QStringLiteral("Vaso");
        vaso.MaterialId = kPla;
        vaso.P = NovoParams();
        vaso.P.PesoG = 40;
        vaso.P.Quantidade = 3;
        vaso.P.TaxaFalhaPct = 10;
        TItemDoc tampa = vaso;
        tampa.Descricao = QStringLiteral("Tampa");
        tampa.MaterialId = kPetg;
        tampa.P.PesoG = 25;
        tampa.P.Quantidade = 1;
        tampa.P.TaxaFalhaPct = 0;
        d.Itens = {vaso, tampa};
        SalvarDocumento(*Banco, d);
        return d.Id;
    }
    QString Sql(const QString& sql) { return SqlShell(Banco.Arquivo(), sql); }
    // As linhas do pedido no livro e o estoque de cada material igual à soma do seu.
    void ConferirUmaVez(int doc, const QString& rodada) {
        const QString livro =
            Sql(QStringLiteral("SELECT group_concat(tipo || ' ' || material_id || ' ' || gramas, "
                               "', ') FROM (SELECT * FROM estoque_movimento WHERE documento_id "
                               "= %1 ORDER BY id)")
                    .arg(doc));
        QVERIFY2(livro == QStringLiteral("producao 1 -132.0, producao 3 -25.0"), qPrintable(rodada + livro));
        QCOMPARE(Sql(QStringLiteral("SELECT status FROM documento WHERE id = %1").arg(doc)),
                 StatusEmProducao);
        QCOMPARE(Sql(QStringLiteral(
                     "SELECT COUNT(*) FROM material m WHERE estoque_g <> (SELECT ROUND(SUM(gramas), "
                     "2) FROM estoque_movimento e WHERE e.material_id = m.id)")),
                 QStringLiteral("0"));
    }
};

// Pelo editor: o pedido lido antes, com o status trocado, regravado inteiro.
void PeloEditor(TBanco& banco, TDocumento d) {
    d.Status = StatusEmProducao;
    SalvarDocumento(banco, d);
}

} // namespace

class TesteCorridaProducao : public QObject {
    Q_OBJECT

private slots:
    // Cada lado com a sua conexão ao mesmo arquivo, numa linha de execução: os dois leem o pedido
    // aguardando, esperam um pelo outro e mudam juntos; pelo editor e pela lista, em todas as
    // combinações.
    void corrida_entre_linhas_de_execucao() {
        const int rodadas = RodadasDoExercicio(50);
        TLoja loja;
        TBanco conexoes[2];
        for (TBanco& b : conexoes)
            b.Inicializar(loja.Banco.Arquivo());
        QElapsedTimer relogio;
        relogio.start();
        for (int r = 0; r < rodadas; ++r) {
            const int doc = loja.Pedido();
            std::barrier viram(2);
            QString erros[2];
            // rodada 0: editor e editor; 1: lista e editor; 2: editor e lista; 3: lista e lista
            auto lado = [&](int k) {
                bool chegou = false;
                try {
                    const TDocumento d = CarregarDocumento(conexoes[k], doc);
                    if (d.Status != StatusAguardando) throw EFilavanto(QStringLiteral("já não aguardava"));
                    chegou = true;
                    viram.arrive_and_wait();
                    if ((r >> k) & 1)
                        MudarStatusDocumento(conexoes[k], doc, StatusEmProducao);
                    else
                        PeloEditor(conexoes[k], d);
                } catch (...) {
                    erros[k] = MensagemDaExcecao();
                    if (!chegou) viram.arrive_and_drop();
                }
            };
            std::thread a(lado, 0);
            std::thread b(lado, 1);
            a.join();
            b.join();
            const QString rodada = QStringLiteral("rodada %1: ").arg(r + 1);
            QVERIFY2(erros[0].isEmpty() && erros[1].isEmpty(),
                     qPrintable(rodada + erros[0] + QLatin1Char(' ') + erros[1]));
            loja.ConferirUmaVez(doc, rodada);
            if (QTest::currentTestFailed()) return;
        }
        qInfo("corridas entre linhas de execução: %d; %.1f s", rodadas, relogio.elapsed() / 1000.0);
    }

    // Dois processos: dois filhos que leram o pedido aguardando e mudam quando este processo solta os
    // dois (pelo editor ou pelo serviço), ou dois filavanto-cli "documento status" partindo juntos.
    void corrida_entre_processos() {
        // cada rodada parte dois processos: um quinto das rodadas das linhas de execução
        const int rodadas = std::max(1, RodadasDoExercicio(50) / 5);
        TLoja loja;
        QElapsedTimer relogio;
        relogio.start();
        for (int r = 0; r < rodadas; ++r) {
            const int doc = loja.Pedido();
            std::unique_ptr<QProcess> lados[2];
            const bool peloCli = r % 3 == 2;
            for (int k = 0; k < 2; ++k) {
                lados[k] = std::make_unique<QProcess>();
                lados[k]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                if (peloCli) continue;
                lados[k]->start(QStringLiteral(FILAVANTO_MUDADOR),
                                {loja.Banco.Arquivo(), QStringLiteral("corrida"), QString::number(doc),
                                 ((r >> k) & 1) ? QStringLiteral("servico") : QStringLiteral("editor")});
            }
            if (peloCli) {
                for (auto& p : lados)
                    p->start(QString::fromUtf8(FILAVANTO_CLI),
                             {QStringLiteral("--banco"), loja.Banco.Arquivo(), QStringLiteral("documento"),
                              QStringLiteral("status"), QString::number(doc), StatusEmProducao});
            } else {
                // os dois leram o pedido aguardando antes de qualquer um mudar
                for (auto& p : lados) {
                    QVERIFY2(p->waitForStarted(30000), qPrintable(p->errorString()));
                    QByteArray visto;
                    while (!visto.contains("visto\n")) {
                        QVERIFY2(p->waitForReadyRead(30000), "o filho não leu o pedido");
                        visto += p->readAllStandardOutput();
                    }
                }
                for (auto& p : lados)
                    p->write("vai\n");
            }
            for (auto& p : lados) {
                QVERIFY(p->waitForFinished(60000));
                QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                         qPrintable(QStringLiteral("rodada %1: saiu com %2").arg(r + 1).arg(p->exitCode())));
            }
            loja.ConferirUmaVez(doc, QStringLiteral("rodada %1: ").arg(r + 1));
            if (QTest::currentTestFailed()) return;
        }
        qInfo("corridas entre processos: %d; %.1f s", rodadas, relogio.elapsed() / 1000.0);
    }
};

QTEST_GUILESS_MAIN(TesteCorridaProducao)
#include "teste_corrida_producao.moc"
