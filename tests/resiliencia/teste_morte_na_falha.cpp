// Morto no meio do registro de uma falha de impressão: um processo filho registra falhas sem parar em
// itens de pedidos (pelo serviço do editor e do filavanto-cli) e conta cada uma confirmada por um cano;
// este processo o mata com SIGKILL num momento sorteado, abre o banco como o programa abre e confere que
// a falha, o estoque, as horas e o custo do pedido mudaram juntos ou nada mudou: há as falhas confirmadas
// (ou mais a que estava em curso), cada uma com a sua linha no livro do estoque e no das horas, o custo
// das falhas de cada pedido é a soma delas, e o estoque e as horas são a soma dos seus livros.
// FILAVANTO_RODADAS troca o número de mortes (30 por padrão; `make resiliencia` roda 1000).
#include "core/documento.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "tests/resiliencia/morte_do_filho.h"
#include "tests/suporte/ambiente.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

namespace {

constexpr int kPedidos = 3;
constexpr int kItens = 5;

struct TRegistro {
    qint64 Confirmadas = 0;
    bool EmCurso = false;

    void Ler(QByteArray& buffer) {
        qsizetype fim;
        while ((fim = buffer.indexOf('\n')) >= 0) {
            const QString linha = QString::fromUtf8(buffer.left(fim));
            buffer.remove(0, fim + 1);
            if (linha.startsWith(QLatin1String("vai "))) {
                QVERIFY2(!EmCurso, qPrintable(linha));
                EmCurso = true;
            } else if (linha.startsWith(QLatin1String("ok "))) {
                QVERIFY2(EmCurso, qPrintable(linha));
                EmCurso = false;
                ++Confirmadas;
            } else {
                QVERIFY2(linha == QLatin1String("pronto"), qPrintable(linha));
            }
        }
    }
};

qint64 Contar(TBanco& b, const QString& sql) {
    return ValorParaInteiro(b.Escalar(sql));
}

} // namespace

class TesteMorteNaFalha : public QObject {
    Q_OBJECT

private slots:
    void morto_no_meio_da_falha() {
#if !defined(Q_OS_UNIX)
        QSKIP("SIGKILL só no Unix");
#else
        const int rodadas = RodadasDoExercicio(30);
        const quint32 semente = SementeDoExercicio();
        qInfo("%d mortes, semente %u (FILAVANTO_SEMENTE repete os sorteios)", rodadas, semente);
        QRandomGenerator sorteio(semente);
        TAmbienteTeste amb;
        const QString arquivo = amb.Caminho(QStringLiteral("banco.db"));
        {
            TBanco b;
            b.Inicializar(arquivo);
            b.Exec(QStringLiteral("INSERT INTO cliente (nome) VALUES ('Ana')"));
            const int cliente = static_cast<int>(b.UltimoId());
            for (int i = 0; i < kPedidos; ++i) {
                TDocumento d = NovoDocumento(b, TipoPedido);
                d.ClienteId = cliente;
                for (int k = 0; k < kItens; ++k) {
                    TItemDoc item;
                    item.Descricao = QStringLiteral("Peça %1").arg(k);
                    item.P = NovoParams();
                    item.MaterialId = 1 + (i + k) % 4; // os quatro da primeira execução
                    item.ImpressoraId = 1;
                    item.P.PesoG = 10 + k;
                    item.P.TempoH = 1;
                    item.P.PrecoKg = 110;
                    item.P.PotenciaW = 150;
                    item.P.CustoKwh = 0.95;
                    item.P.ValorImpressora = 3500;
                    item.P.VidaUtilH = 6000;
                    item.P.ManutencaoH = 0.4;
                    d.Itens.push_back(item);
                }
                SalvarDocumento(b, d);
            }
        }
        TRegistro reg;
        int noMeio = 0, feitas = 0;
        QElapsedTimer relogio;
        relogio.start();
        for (int r = 0; r < rodadas; ++r) {
            RodarEMatar(QStringLiteral(FILAVANTO_MUDADOR),
                        {arquivo, QStringLiteral("falha"), QString::number(sorteio.generate())},
                        1 + static_cast<int>(sorteio.bounded(100)),
                        [&reg](QByteArray& buffer) { reg.Ler(buffer); });
            if (QTest::currentTestFailed()) return;
            TBanco b;
            b.Inicializar(arquivo); // como o programa abre: a recuperação do WAL acontece aqui
            QCOMPARE(ValorParaTexto(b.Escalar(QStringLiteral("PRAGMA integrity_check"))),
                     QStringLiteral("ok"));
            const qint64 falhas = Contar(b, QStringLiteral("SELECT COUNT(*) FROM falha_impressao"));
            QVERIFY2(
                falhas == reg.Confirmadas || (reg.EmCurso && falhas == reg.Confirmadas + 1),
                qPrintable(
                    QStringLiteral("%1 falhas gravadas, %2 confirmadas").arg(falhas).arg(reg.Confirmadas)));
            if (reg.EmCurso) {
                ++noMeio;
                if (falhas > reg.Confirmadas) ++feitas;
            }
            reg.Confirmadas = falhas;
            reg.EmCurso = false;
            // cada falha com a sua linha no estoque e nas horas, e nenhuma linha de falha sem ela
            QCOMPARE(Contar(b, QStringLiteral(
                                   "SELECT COUNT(*) FROM falha_impressao f WHERE NOT EXISTS (SELECT 1 "
                                   "FROM impressora_hora h WHERE h.falha_id = f.id AND h.horas = f.horas) "
                                   "AND f.horas > 0")),
                     0);
            QCOMPARE(Contar(b, QStringLiteral(
                                   "SELECT COUNT(*) FROM impressora_hora h WHERE tipo = 'falha' AND NOT "
                                   "EXISTS (SELECT 1 FROM falha_impressao f WHERE f.id = h.falha_id)")),
                     0);
            QCOMPARE(Contar(b, QStringLiteral("SELECT COUNT(*) FROM estoque_movimento WHERE tipo = 'falha'")),
                     falhas);
            QCOMPARE(Contar(b, QStringLiteral(
                                   "SELECT COUNT(*) FROM documento d WHERE d.tipo = 'P' AND ("
                                   "ROUND(d.custo_falhas * 100) <> (SELECT ROUND(COALESCE(SUM(custo), 0) "
                                   "* 100) FROM falha_impressao f WHERE f.documento_id = d.id) OR "
                                   "ROUND((SELECT -COALESCE(SUM(gramas), 0) FROM estoque_movimento e "
                                   "WHERE e.documento_id = d.id AND e.tipo = 'falha') * 100) <> "
                                   "ROUND((SELECT COALESCE(SUM(gramas), 0) FROM falha_impressao f WHERE "
                                   "f.documento_id = d.id) * 100))")),
                     0);
            // o estoque e as horas são a soma dos seus livros
            QCOMPARE(
                Contar(b, QStringLiteral("SELECT COUNT(*) FROM material m WHERE ROUND(estoque_g * 100) <> "
                                         "ROUND((SELECT COALESCE(SUM(gramas), 0) FROM estoque_movimento e "
                                         "WHERE e.material_id = m.id) * 100)")),
                0);
            QCOMPARE(
                Contar(b, QStringLiteral("SELECT COUNT(*) FROM impressora i WHERE ROUND(horas * 100) <> "
                                         "ROUND((SELECT COALESCE(SUM(horas), 0) FROM impressora_hora h WHERE "
                                         "h.impressora_id = i.id) * 100)")),
                0);
            if (QTest::currentTestFailed()) {
                qInfo("falhou na morte %d de %d", r + 1, rodadas);
                return;
            }
        }
        qInfo(
            "mortes: %d; no meio de uma falha: %d (feita por inteiro: %d); falhas confirmadas: %lld; %.1f s",
            rodadas, noMeio, feitas, static_cast<long long>(reg.Confirmadas), relogio.elapsed() / 1000.0);
        QVERIFY2(noMeio * 10 >= rodadas, "poucas mortes no meio de uma falha");
        QVERIFY(reg.Confirmadas > 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TesteMorteNaFalha)
#include "teste_morte_na_falha.moc"
