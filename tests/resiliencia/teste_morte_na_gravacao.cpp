// Morto no meio da gravação: um processo filho grava documentos sem parar pelo serviço de documentos
// e conta cada versão confirmada por um cano; este processo o mata com SIGKILL num momento
// sorteado, abre o banco como o programa abre e confere que o arquivo está inteiro, que cada versão
// confirmada está lá com exatamente os seus itens e totais e que nenhum documento ficou pela metade.
// FILAVANTO_RODADAS troca o número de mortes (50 por padrão; `make resiliencia` roda 1000).
#include "data/banco.h"
#include "data/conversao.h"
#include "tests/resiliencia/morte_do_filho.h"
#include "tests/resiliencia/resumo_documento.h"
#include "tests/suporte/ambiente.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

#include <optional>

namespace {

// Uma gravação que o filho anunciou ("vai") e talvez não tenha confirmado.
struct TGravacao {
    qint64 Versao = 0;
    int Id = 0; // 0: documento novo
};

// O que o exercício sabe do arquivo, pelas linhas do filho.
struct TRegistro {
    QHash<qint64, QString> Resumos; // versão -> resumo do que o filho mandou salvar
    QHash<int, qint64> Confirmados; // documento -> última versão confirmada
    std::optional<TGravacao> EmCurso;
    qint64 Gravacoes = 0; // "ok" lidos, em todas as rodadas

    // Lê as linhas inteiras; uma linha cortada pela morte fica de fora (não chegou a ser dita).
    void Ler(QByteArray& buffer) {
        qsizetype fim;
        while ((fim = buffer.indexOf('\n')) >= 0) {
            const QString linha = QString::fromUtf8(buffer.left(fim));
            buffer.remove(0, fim + 1);
            const QStringList p = linha.split(QLatin1Char(' '));
            if (p.value(0) == QLatin1String("vai") && p.size() > 3) {
                const qint64 versao = p.at(1).toLongLong();
                Resumos.insert(versao, p.mid(3).join(QLatin1Char(' ')));
                EmCurso = TGravacao{versao, p.at(2).toInt()};
            } else if (p.value(0) == QLatin1String("ok") && p.size() == 3) {
                QVERIFY2(EmCurso && EmCurso->Versao == p.at(1).toLongLong(), qPrintable(linha));
                Confirmados.insert(p.at(2).toInt(), EmCurso->Versao);
                EmCurso.reset();
                ++Gravacoes;
            } else {
                QVERIFY2(linha == QLatin1String("pronto"), qPrintable(linha));
            }
        }
    }
};

// Números da rodada toda, para o relatório.
struct TContagem {
    int Mortes = 0;
    int NoMeio = 0;           // mortes com uma gravação anunciada e não confirmada
    int EmCursoGravadas = 0;  // dessas, as que o arquivo mostrou confirmadas
    int EmCursoDesfeitas = 0; // e as que não deixaram rastro
};

// Confere o arquivo depois de uma morte e adota a gravação em curso se ela chegou a ser confirmada.
void ConferirArquivo(const QString& arquivo, TRegistro& reg, TContagem& cont) {
    TBanco b;
    b.Inicializar(arquivo); // como o programa abre: a recuperação do WAL acontece aqui
    QCOMPARE(ValorParaTexto(b.Escalar(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
    QCOMPARE(b.Abrir(QStringLiteral("PRAGMA foreign_key_check")).Quantidade(), size_t(0));
    QCOMPARE(
        ValorParaInteiro(b.Escalar(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT 1 FROM documento GROUP BY tipo, numero HAVING COUNT(*) > 1)"))),
        0);

    bool emCursoNoArquivo = false;
    int achados = 0;
    for (TConsulta d = b.Abrir(QStringLiteral(
             "SELECT id, observacao, subtotal, total, custo_total FROM documento ORDER BY id"));
         !d.Fim(); d.Proximo()) {
        ++achados;
        const int id = static_cast<int>(d.Inteiro(QStringLiteral("id")));
        const qint64 versao = VersaoDaObservacao(d.Texto(QStringLiteral("observacao")));
        QList<TLinhaResumo> itens;
        for (TConsulta i = b.Abrir(QStringLiteral("SELECT descricao, quantidade, total FROM documento_item "
                                                  "WHERE documento_id = :d ORDER BY id"),
                                   {id});
             !i.Fim(); i.Proximo())
            itens.append({i.Texto(QStringLiteral("descricao")), i.Numero(QStringLiteral("quantidade")),
                          i.Numero(QStringLiteral("total"))});
        const QString noArquivo =
            ResumoDocumento(d.Numero(QStringLiteral("subtotal")), d.Numero(QStringLiteral("total")),
                            d.Numero(QStringLiteral("custo_total")), itens);
        const auto confirmado = reg.Confirmados.constFind(id);
        const bool ehConfirmada = confirmado != reg.Confirmados.cend() && *confirmado == versao;
        // fora da última versão confirmada, só a gravação em curso, uma vez e inteira
        const bool ehEmCurso =
            !emCursoNoArquivo && reg.EmCurso && reg.EmCurso->Versao == versao &&
            (reg.EmCurso->Id == id || (reg.EmCurso->Id == 0 && confirmado == reg.Confirmados.cend()));
        const QString contexto =
            QStringLiteral("documento %1, versão %2 (confirmada: %3)\n  no arquivo: %4\n  esperado:   %5")
                .arg(id)
                .arg(versao)
                .arg(confirmado == reg.Confirmados.cend() ? QStringLiteral("nenhuma")
                                                          : QString::number(*confirmado))
                .arg(noArquivo, reg.Resumos.value(versao, QStringLiteral("(versão desconhecida)")));
        QVERIFY2(ehConfirmada || ehEmCurso,
                 qPrintable(QStringLiteral("documento fora da última versão confirmada e da gravação em "
                                           "curso (pela metade, perdido ou repetido): ") +
                            contexto));
        QVERIFY2(noArquivo == reg.Resumos.value(versao),
                 qPrintable(QStringLiteral("itens ou totais diferentes do gravado: ") + contexto));
        if (ehEmCurso) {
            emCursoNoArquivo = true;
            reg.Confirmados.insert(id, versao);
        }
    }
    // nenhum documento confirmado sumiu
    QCOMPARE(achados, reg.Confirmados.size());
    if (reg.EmCurso) {
        ++cont.NoMeio;
        ++(emCursoNoArquivo ? cont.EmCursoGravadas : cont.EmCursoDesfeitas);
        reg.EmCurso.reset();
    }
}

} // namespace

class TesteMorteNaGravacao : public QObject {
    Q_OBJECT

private slots:
    void morto_a_qualquer_momento() {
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
        }
        TRegistro reg;
        TContagem cont;
        QElapsedTimer relogio;
        relogio.start();
        for (int r = 0; r < rodadas; ++r) {
            const QStringList argumentos = {arquivo, QString::number(sorteio.generate()),
                                            QString::number(qint64(r) * 1000000)};
            RodarEMatar(QStringLiteral(FILAVANTO_GRAVADOR), argumentos,
                        1 + static_cast<int>(sorteio.bounded(150)),
                        [&reg](QByteArray& buffer) { reg.Ler(buffer); });
            if (QTest::currentTestFailed()) return;
            ++cont.Mortes;
            ConferirArquivo(arquivo, reg, cont);
            if (QTest::currentTestFailed()) {
                qInfo("falhou na morte %d de %d", r + 1, rodadas);
                return;
            }
        }
        qInfo("mortes: %d; no meio de uma gravação: %d (confirmada no arquivo: %d, desfeita por inteiro: "
              "%d); versões confirmadas conferidas: %lld; documentos no arquivo: %lld; %.1f s",
              cont.Mortes, cont.NoMeio, cont.EmCursoGravadas, cont.EmCursoDesfeitas, reg.Gravacoes,
              static_cast<long long>(reg.Confirmados.size()), relogio.elapsed() / 1000.0);
        // o filho passa boa parte do tempo salvando: um exercício que quase nunca o pega no meio não
        // está exercitando nada
        QVERIFY2(cont.NoMeio * 10 >= cont.Mortes, "poucas mortes no meio de uma gravação");
        QVERIFY(reg.Gravacoes > 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TesteMorteNaGravacao)
#include "teste_morte_na_gravacao.moc"
