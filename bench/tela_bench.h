#pragma once

// Benchmarks de telas: uma aplicação Qt numa tela virtual (offscreen), a pasta de dados numa
// pasta temporária e os números em pt-BR. Crie no começo do main, antes do banco.
#include "core/demonstracao.h"
#include "data/banco.h"
#include "platform/memoria.h"
#include "platform/relogio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <stdexcept>

class TTelaBench {
public:
    TTelaBench(int& argc, char** argv) : FApp((Preparar(FPasta), argc), argv) {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    QString Arquivo(const QString& nome) const { return FPasta.filePath(nome); }
    // Abre o banco de demonstração grande como o banco do programa, em `nome` na pasta temporária, e
    // devolve o arquivo: uma cópia de FILAVANTO_BENCH_BANCO, já gerado (o benchmark pode alterar a
    // cópia, nunca o original), ou um novo com FILAVANTO_BENCH_DOCUMENTOS documentos (30.000 sem a
    // variável) espalhados por FILAVANTO_BENCH_MESES meses (12 sem ela).
    QString AbrirBancoDemonstracao(TBanco& banco,
                                   const QString& nome = QStringLiteral("DBFilavanto/banco.db")) const {
        const QString existente = qEnvironmentVariable("FILAVANTO_BENCH_BANCO");
        const QString arquivo = Arquivo(nome);
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        if (!existente.isEmpty() && !QFile::copy(existente, arquivo))
            throw std::runtime_error("FILAVANTO_BENCH_BANCO não pôde ser copiado");
        banco.Inicializar(arquivo);
        banco.AguardarConferencia(); // a conferência das páginas do arquivo grande não corre junto da medida
        Banco = &banco;
        if (existente.isEmpty()) {
            TOpcoesDemonstracao op;
            op.Documentos = qEnvironmentVariableIntValue("FILAVANTO_BENCH_DOCUMENTOS");
            if (op.Documentos <= 0) op.Documentos = 30000;
            op.Clientes = std::max(op.Documentos / 15, 50);
            if (const int meses = qEnvironmentVariableIntValue("FILAVANTO_BENCH_MESES"); meses > 0)
                op.Meses = meses;
            GerarDemonstracao(*Banco, op);
        }
        return arquivo;
    }
    static void Rodar(int& argc, char** argv) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

private:
    static void Preparar(const QTemporaryDir& pasta) {
        AjustarAlocador(); // como o programa
        FixarFusoDoProcesso();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("LOCALAPPDATA", pasta.path().toUtf8());
    }
    QTemporaryDir FPasta; // antes da aplicação: o ambiente precisa estar pronto quando ela nasce
    QApplication FApp;
};

// Uma gravação que não muda nenhum valor mostrado, mas conta como mudança do banco: a página que
// volta depois dela relê tudo, como depois de salvar um documento.
inline void TocarBanco() {
    Banco->Exec(QStringLiteral("UPDATE documento SET observacao = observacao WHERE id = (SELECT MAX(id) FROM "
                               "documento)"));
}

// Uma tecla apertada e solta no controle, tratada agora (sem passar pela fila de eventos).
inline void Tecla(QWidget* w, Qt::Key k, const QString& texto) {
    QKeyEvent aperta(QEvent::KeyPress, k, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, k, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &solta);
}

// Uma tecla por iteração no campo de peso, alternando "5" e Backspace a partir de "50" (cada tecla
// muda o texto e recalcula), com o resumo repintado na hora.
inline void TeclasNoPeso(benchmark::State& estado, QWidget* peso, QWidget* resumo) {
    peso->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(peso)) edit->setText(QStringLiteral("50"));
    bool apaga = false;
    for (auto _ : estado) {
        if (apaga)
            Tecla(peso, Qt::Key_Backspace, {});
        else
            Tecla(peso, Qt::Key_5, QStringLiteral("5"));
        apaga = !apaga;
        resumo->repaint();
    }
}

// Roda o script no shell do sqlite3 sobre o arquivo e devolve, em segundos, a soma dos "Run Time"
// que o próprio shell mede (o script liga o .timer): sem a partida do processo.
inline double TempoNoShell(const QString& arquivo, const QString& script) {
    static const QRegularExpression tempo(QStringLiteral("Run Time: real ([0-9.]+)"));
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {arquivo});
    shell.write(script.toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    double segundos = 0;
    for (auto it = tempo.globalMatch(QString::fromUtf8(shell.readAllStandardOutput())); it.hasNext();)
        segundos += it.next().captured(1).toDouble();
    return segundos;
}
