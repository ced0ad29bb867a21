#pragma once

// Benchmarks de telas: uma aplicação Qt numa tela virtual (offscreen), a pasta de dados numa
// pasta temporária e os números em pt-BR. Crie no começo do main, antes do banco.
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

class TTelaBench {
public:
    TTelaBench(int& argc, char** argv) : FApp((Preparar(FPasta), argc), argv) {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    QString Arquivo(const QString& nome) const { return FPasta.filePath(nome); }
    static void Rodar(int& argc, char** argv) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

private:
    static void Preparar(const QTemporaryDir& pasta) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("LOCALAPPDATA", pasta.path().toUtf8());
    }
    QTemporaryDir FPasta; // antes da aplicação: o ambiente precisa estar pronto quando ela nasce
    QApplication FApp;
};
