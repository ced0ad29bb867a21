// Morto no meio de uma mudança de status: um processo filho muda sem parar o status de pedidos de 30
// itens (pelo serviço de status e pela gravação do editor) e conta cada mudança confirmada por um
// cano; este processo o mata com SIGKILL num momento sorteado, abre o banco como o programa abre e
// confere que o status e o livro do estoque mudaram juntos ou nada mudou: cada pedido tem o status
// confirmado (ou o que estava em curso), tirou o filamento dos itens uma vez se chegou à produção e
// não foi cancelado depois, e nada se não; o estoque de cada material é a soma do seu livro.
// FILAVANTO_RODADAS troca o número de mortes (50 por padrão; `make resiliencia` roda 1000).
#include "core/documento.h"
#include "core/estoque_documento.h"
#include "core/producao.h"
#include "core/status_documento.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "tests/resiliencia/morte_do_filho.h"
#include "tests/suporte/ambiente.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <map>
#include <optional>

namespace {

constexpr int kPedidos = 4;
constexpr int kItens = 30;

qint64 Centigramas(double g) {
    return std::llround(g * 100);
}

// O que o exercício sabe de um pedido: o status confirmado e se ele tem o filamento tirado.
struct TEstado {
    int Status = 0; // posição em StatusPedido()
    bool Tirou = false;
};

// O que a mudança faz, pela regra da produção: a chegada à produção tira, o cancelamento devolve.
TEstado Depois(const TEstado& antes, int status) {
    const QString s = StatusPedido().at(status);
    return {status, s != StatusCancelado && (antes.Tirou || StatusJaProduzido(s))};
}

struct TRegistro {
    QHash<int, TEstado> Confirmados;            // pedido -> estado
    std::optional<std::pair<int, int>> EmCurso; // pedido, status anunciado e não confirmado
    qint64 Mudancas = 0;

    void Ler(QByteArray& buffer) {
        qsizetype fim;
        while ((fim = buffer.indexOf('\n')) >= 0) {
            const QString linha = QString::fromUtf8(buffer.left(fim));
            buffer.remove(0, fim + 1);
            const QStringList p = linha.split(QLatin1Char(' '));
            if (p.value(0) == QLatin1String("vai") && p.size() == 3) {
                EmCurso = std::pair{p.at(1).toInt(), p.at(2).toInt()};
            } else if (p.value(0) == QLatin1String("ok") && p.size() == 2) {
                QVERIFY2(EmCurso && EmCurso->first == p.at(1).toInt(), qPrintable(linha));
                Confirmados[EmCurso->first] = Depois(Confirmados.value(EmCurso->first), EmCurso->second);
                EmCurso.reset();
                ++Mudancas;
            } else {
                QVERIFY2(linha == QLatin1String("pronto"), qPrintable(linha));
            }
        }
    }
};

struct TContagem {
    int Mortes = 0;
    int NoMeio = 0;        // mortes com uma mudança anunciada e não confirmada
    int EmCursoFeitas = 0; // dessas, as que o arquivo mostrou feitas (status e livro)
};

// O filamento de cada pedido por material, em centigramas.
using TNecessidades = QHash<int, std::map<int, qint64>>;

// Confere o arquivo depois de uma morte e adota a mudança em curso se ela chegou a ser confirmada.
void ConferirArquivo(const QString& arquivo, const TNecessidades& precisa,
                     const std::map<int, qint64>& inicial, TRegistro& reg, TContagem& cont) {
    TBanco b;
    b.Inicializar(arquivo); // como o programa abre: a recuperação do WAL acontece aqui
    QCOMPARE(ValorParaTexto(b.Escalar(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
    bool emCursoFeita = false;
    std::map<int, qint64> saiu; // material -> o que os pedidos tiraram
    for (auto it = precisa.cbegin(); it != precisa.cend(); ++it) {
        const int doc = it.key();
        const TConsulta d = b.Abrir(
            QStringLiteral("SELECT status, producao_em IS NOT NULL AS tirou FROM documento WHERE id = :d"),
            {doc});
        QVERIFY(!d.Fim());
        const TEstado gravado{static_cast<int>(StatusPedido().indexOf(d.Texto(QStringLiteral("status")))),
                              d.Inteiro(QStringLiteral("tirou")) == 1};
        const TEstado confirmado = reg.Confirmados.value(doc);
        std::optional<TEstado> emCurso;
        if (reg.EmCurso && reg.EmCurso->first == doc) emCurso = Depois(confirmado, reg.EmCurso->second);
        const bool ehConfirmado = gravado.Status == confirmado.Status && gravado.Tirou == confirmado.Tirou;
        const bool ehEmCurso =
            emCurso && gravado.Status == emCurso->Status && gravado.Tirou == emCurso->Tirou;
        QVERIFY2(ehConfirmado || ehEmCurso,
                 qPrintable(QStringLiteral("pedido %1: status %2 (tirou: %3), confirmado %4 (tirou: %5)")
                                .arg(doc)
                                .arg(gravado.Status)
                                .arg(gravado.Tirou)
                                .arg(confirmado.Status)
                                .arg(confirmado.Tirou)));
        if (!ehConfirmado) emCursoFeita = true;
        // o livro do pedido diz o mesmo que a marca da produção: tudo tirado uma vez, ou nada
        std::map<int, qint64> tirado;
        for (TConsulta q =
                 b.Abrir(QStringLiteral("SELECT material_id, SUM(gramas) AS g FROM estoque_movimento "
                                        "WHERE documento_id = :d GROUP BY material_id"),
                         {doc});
             !q.Fim(); q.Proximo()) {
            const qint64 g = -Centigramas(q.Numero(QStringLiteral("g")));
            if (g != 0) tirado[static_cast<int>(q.Inteiro(QStringLiteral("material_id")))] = g;
        }
        const std::map<int, qint64> esperado = gravado.Tirou ? it.value() : std::map<int, qint64>{};
        QVERIFY2(
            tirado == esperado,
            qPrintable(QStringLiteral("pedido %1 (status %2, tirou: %3): o livro não bate com a produção")
                           .arg(doc)
                           .arg(gravado.Status)
                           .arg(gravado.Tirou)));
        for (const auto& [material, g] : tirado)
            saiu[material] += g;
    }
    // o estoque de cada material é a soma do seu livro, e o livro só tem o que os pedidos tiraram
    for (TConsulta q = b.Abrir(QStringLiteral("SELECT id, estoque_g, (SELECT COALESCE(SUM(gramas), 0) FROM "
                                              "estoque_movimento e WHERE e.material_id = m.id) AS livro FROM "
                                              "material m"));
         !q.Fim(); q.Proximo()) {
        const int material = static_cast<int>(q.Inteiro(QStringLiteral("id")));
        QCOMPARE(Centigramas(q.Numero(QStringLiteral("estoque_g"))),
                 Centigramas(q.Numero(QStringLiteral("livro"))));
        const auto i = inicial.find(material);
        QCOMPARE(Centigramas(q.Numero(QStringLiteral("estoque_g"))),
                 (i == inicial.end() ? 0 : i->second) - (saiu.count(material) ? saiu.at(material) : 0));
    }
    if (reg.EmCurso) {
        ++cont.NoMeio;
        if (emCursoFeita) {
            ++cont.EmCursoFeitas;
            reg.Confirmados[reg.EmCurso->first] =
                Depois(reg.Confirmados.value(reg.EmCurso->first), reg.EmCurso->second);
        }
        reg.EmCurso.reset();
    }
}

} // namespace

class TesteMorteNoStatus : public QObject {
    Q_OBJECT

private slots:
    void morto_no_meio_da_mudanca_de_status() {
#if !defined(Q_OS_UNIX)
        QSKIP("SIGKILL só no Unix");
#else
        const int rodadas = RodadasDoExercicio(50);
        const quint32 semente = SementeDoExercicio();
        qInfo("%d mortes, semente %u (FILAVANTO_SEMENTE repete os sorteios)", rodadas, semente);
        QRandomGenerator sorteio(semente);

        TAmbienteTeste amb;
        const QString arquivo = amb.Caminho(QStringLiteral("banco.db"));
        TNecessidades precisa;
        std::map<int, qint64> inicial;
        TRegistro reg;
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
                    // os quatro materiais da primeira execução, e um item sem material a cada sete
                    item.MaterialId = k % 7 == 6 ? 0 : 1 + (i + k) % 4;
                    item.P.PesoG = 5 + sorteio.bounded(400) / 4.0;
                    item.P.Quantidade = 1 + sorteio.bounded(3);
                    item.P.TaxaFalhaPct = sorteio.bounded(15);
                    item.P.Extras = 1;
                    d.Itens.push_back(item);
                }
                SalvarDocumento(b, d);
                for (const TNecessidade& n : NecessidadesDoDocumento(d))
                    precisa[d.Id][n.MaterialId] = Centigramas(n.Gramas);
                reg.Confirmados.insert(d.Id,
                                       TEstado{static_cast<int>(StatusPedido().indexOf(d.Status)), false});
            }
            for (TConsulta q = b.Abrir(QStringLiteral("SELECT id, estoque_g FROM material")); !q.Fim();
                 q.Proximo())
                inicial[static_cast<int>(q.Inteiro(QStringLiteral("id")))] =
                    Centigramas(q.Numero(QStringLiteral("estoque_g")));
        }
        TContagem cont;
        QElapsedTimer relogio;
        relogio.start();
        for (int r = 0; r < rodadas; ++r) {
            RodarEMatar(QStringLiteral(FILAVANTO_MUDADOR),
                        {arquivo, QStringLiteral("morte"), QString::number(sorteio.generate())},
                        1 + static_cast<int>(sorteio.bounded(100)),
                        [&reg](QByteArray& buffer) { reg.Ler(buffer); });
            if (QTest::currentTestFailed()) return;
            ++cont.Mortes;
            ConferirArquivo(arquivo, precisa, inicial, reg, cont);
            if (QTest::currentTestFailed()) {
                qInfo("falhou na morte %d de %d", r + 1, rodadas);
                return;
            }
        }
        qInfo("mortes: %d; no meio de uma mudança: %d (feita por inteiro: %d, nada mudou: %d); mudanças "
              "confirmadas: %lld; %.1f s",
              cont.Mortes, cont.NoMeio, cont.EmCursoFeitas, cont.NoMeio - cont.EmCursoFeitas,
              static_cast<long long>(reg.Mudancas), relogio.elapsed() / 1000.0);
        // um exercício que quase nunca pega o filho no meio de uma mudança não exercita nada
        QVERIFY2(cont.NoMeio * 10 >= cont.Mortes, "poucas mortes no meio de uma mudança");
        QVERIFY(reg.Mudancas > 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TesteMorteNoStatus)
#include "teste_morte_no_status.moc"
