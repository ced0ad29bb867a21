// Morto no meio do lançamento de um pagamento: um processo filho lança sem parar pagamentos aprovados
// pela conferência de cobranças e conta cada um confirmado por um cano; este processo o mata com
// SIGKILL num momento sorteado, abre o banco como o programa abre e confere que a cobrança e o valor
// pago do pedido mudaram juntos ou nada mudou: o valor pago de cada pedido é a soma das suas cobranças
// pagas, cada lançamento confirmado está lá e só o que estava em curso pode ter ficado de fora.
// FILAVANTO_RODADAS troca o número de mortes (50 por padrão; `make resiliencia` roda 1000).
#include "core/documento.h"
#include "data/banco.h"
#include "data/conversao.h"
#include "payments/cobranca.h"
#include "payments/recebimento.h"
#include "tests/resiliencia/morte_do_filho.h"
#include "tests/suporte/ambiente.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <optional>

namespace {

constexpr int kPedidos = 3;

qint64 Centavos(double valor) {
    return std::llround(valor * 100);
}

// Um lançamento anunciado pelo filho ("vai").
struct TLancamento {
    int Cobranca = 0;
    int Documento = 0;
    qint64 Centavos = 0;
};

// O que o exercício sabe do arquivo, pelas linhas do filho.
struct TRegistro {
    QHash<int, TLancamento> Confirmados; // cobrança -> lançamento confirmado
    std::optional<TLancamento> EmCurso;

    // Lê as linhas inteiras; uma linha cortada pela morte fica de fora (não chegou a ser dita).
    void Ler(QByteArray& buffer) {
        qsizetype fim;
        while ((fim = buffer.indexOf('\n')) >= 0) {
            const QString linha = QString::fromUtf8(buffer.left(fim));
            buffer.remove(0, fim + 1);
            const QStringList p = linha.split(QLatin1Char(' '));
            if (p.value(0) == QLatin1String("vai") && p.size() == 4) {
                EmCurso = TLancamento{p.at(1).toInt(), p.at(2).toInt(), p.at(3).toLongLong()};
            } else if (p.value(0) == QLatin1String("ok") && p.size() == 2) {
                QVERIFY2(EmCurso && EmCurso->Cobranca == p.at(1).toInt(), qPrintable(linha));
                Confirmados.insert(EmCurso->Cobranca, *EmCurso);
                EmCurso.reset();
            } else {
                QVERIFY2(linha == QLatin1String("pronto"), qPrintable(linha));
            }
        }
    }
};

struct TContagem {
    int Mortes = 0;
    int NoMeio = 0;       // mortes com um lançamento anunciado e não confirmado
    int EmCursoPagos = 0; // dessas, as que o arquivo mostrou lançadas (cobrança e pedido)
    int EmCursoNada = 0;  // e as que não mudaram nada
};

// Confere o arquivo depois de uma morte e adota o lançamento em curso se ele chegou a ser confirmado.
void ConferirArquivo(const QString& arquivo, TRegistro& reg, TContagem& cont) {
    TBanco b;
    b.Inicializar(arquivo); // como o programa abre: a recuperação do WAL acontece aqui
    QCOMPARE(ValorParaTexto(b.Escalar(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
    // cada cobrança paga é um lançamento confirmado ou o que estava em curso, com o valor anunciado
    QHash<int, qint64> somaPorPedido;
    bool emCursoPago = false;
    qsizetype pagas = 0;
    for (TConsulta c = b.Abrir(QStringLiteral("SELECT id, documento_id, valor_pago FROM cobranca "
                                              "WHERE status = 'pago' ORDER BY id"));
         !c.Fim(); c.Proximo()) {
        ++pagas;
        const int id = static_cast<int>(c.Inteiro(QStringLiteral("id")));
        const TLancamento esperado = reg.Confirmados.contains(id)                 ? reg.Confirmados.value(id)
                                     : reg.EmCurso && reg.EmCurso->Cobranca == id ? *reg.EmCurso
                                                                                  : TLancamento{};
        QVERIFY2(esperado.Cobranca == id,
                 qPrintable(QStringLiteral("cobrança %1 paga sem ter sido lançada").arg(id)));
        QCOMPARE(static_cast<int>(c.Inteiro(QStringLiteral("documento_id"))), esperado.Documento);
        QCOMPARE(Centavos(c.Numero(QStringLiteral("valor_pago"))), esperado.Centavos);
        somaPorPedido[esperado.Documento] += esperado.Centavos;
        emCursoPago = emCursoPago || !reg.Confirmados.contains(id);
    }
    // nenhum lançamento confirmado sumiu
    QCOMPARE(pagas, reg.Confirmados.size() + (emCursoPago ? 1 : 0));
    // o valor pago do pedido mudou junto com a cobrança, nem mais nem menos
    for (TConsulta d = b.Abrir(QStringLiteral("SELECT id, COALESCE(valor_pago, 0) AS pago FROM documento"));
         !d.Fim(); d.Proximo()) {
        const int id = static_cast<int>(d.Inteiro(QStringLiteral("id")));
        QVERIFY2(Centavos(d.Numero(QStringLiteral("pago"))) == somaPorPedido.value(id),
                 qPrintable(QStringLiteral("pedido %1: valor pago %2, cobranças pagas somam %3 centavos")
                                .arg(id)
                                .arg(d.Numero(QStringLiteral("pago")), 0, 'f', 2)
                                .arg(somaPorPedido.value(id))));
    }
    // e o valor pago de cada documento é a soma do livro dele
    QCOMPARE(ForaDoLivro(arquivo), QString());
    if (reg.EmCurso) {
        ++cont.NoMeio;
        if (emCursoPago) {
            ++cont.EmCursoPagos;
            reg.Confirmados.insert(reg.EmCurso->Cobranca, *reg.EmCurso);
        } else {
            ++cont.EmCursoNada;
        }
        reg.EmCurso.reset();
    }
}

} // namespace

class TesteMorteNoPagamento : public QObject {
    Q_OBJECT

private slots:
    void morto_no_meio_do_lancamento() {
#if !defined(Q_OS_UNIX)
        QSKIP("SIGKILL só no Unix");
#else
        const int rodadas = RodadasDoExercicio(50);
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
                TItemDoc item;
                item.Descricao = QStringLiteral("Vaso %1").arg(i);
                item.P = NovoParams();
                item.P.Extras = 500;
                d.Itens = {item};
                SalvarDocumento(b, d);
            }
        }
        TRegistro reg;
        TContagem cont;
        QElapsedTimer relogio;
        relogio.start();
        for (int r = 0; r < rodadas; ++r) {
            const QStringList argumentos = {arquivo, QString::number(sorteio.generate()), QString::number(r)};
            RodarEMatar(QStringLiteral(FILAVANTO_LANCADOR), argumentos,
                        1 + static_cast<int>(sorteio.bounded(100)),
                        [&reg](QByteArray& buffer) { reg.Ler(buffer); });
            if (QTest::currentTestFailed()) return;
            ++cont.Mortes;
            ConferirArquivo(arquivo, reg, cont);
            if (QTest::currentTestFailed()) {
                qInfo("falhou na morte %d de %d", r + 1, rodadas);
                return;
            }
        }
        qInfo("mortes: %d; no meio de um lançamento: %d (lançado por inteiro: %d, nada mudou: %d); "
              "lançamentos confirmados conferidos: %lld; %.1f s",
              cont.Mortes, cont.NoMeio, cont.EmCursoPagos, cont.EmCursoNada,
              static_cast<long long>(reg.Confirmados.size()), relogio.elapsed() / 1000.0);
        // um exercício que quase nunca pega o filho no meio de um lançamento não exercita nada
        QVERIFY2(cont.NoMeio * 10 >= cont.Mortes, "poucas mortes no meio de um lançamento");
        QVERIFY(!reg.Confirmados.isEmpty());
#endif
    }
};

QTEST_GUILESS_MAIN(TesteMorteNoPagamento)
#include "teste_morte_no_pagamento.moc"
