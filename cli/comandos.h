#pragma once

#include "data/banco.h"
#include "platform/erro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

// Uso inválido ou entrada inválida na linha de comando: sai com 2.
class EUsoInvalido : public EFilavanto {
public:
    using EFilavanto::EFilavanto;
};

// Argumentos de um comando: opções "--nome valor", chaves "--nome" e posicionais.
class TArgs {
public:
    explicit TArgs(QStringList args) : FArgs(std::move(args)) {}
    std::optional<QString> Opcao(const QString& nome); // retira "--nome valor"
    bool Chave(const QString& nome);                   // retira "--nome"
    QString Posicional(const QString& descricao);      // retira o próximo; falta = uso inválido
    std::optional<QString> PosicionalOpcional();
    double Numero(const QString& nome, double padrao); // --nome em pt-BR ou com ponto
    std::optional<int> Inteiro(const QString& nome);
    std::optional<QDate> Data(const QString& nome); // --nome AAAA-MM-DD
    void Terminar() const;                          // sobrou algo não reconhecido: uso inválido

private:
    QStringList FArgs;
};

struct TContextoCli {
    TContextoCli(TArgs args, QString caminhoBanco)
        : Args(std::move(args)), CaminhoBanco(std::move(caminhoBanco)) {}
    TArgs Args;
    QString CaminhoBanco; // vazio: o banco padrão
    QTextStream Out{stdout};
    QTextStream Err{stderr};
    // Abre (criando, migrando e semeando) o banco e o torna o banco do programa.
    TBanco& Banco();
    // Abre o arquivo do banco como está (TBanco::AbrirExistente).
    TBanco& BancoComoEsta();
    ~TContextoCli();

private:
    TBanco& AbrirBanco(bool preparar);
    std::unique_ptr<TBanco> FBanco;
};

using TFuncaoComando = std::function<int(TContextoCli&)>;

// Cada arquivo de comando se registra com um objeto estático deste tipo. `resumo` é a linha da
// lista de comandos; `ajuda`, o texto de "COMANDO --ajuda": o uso e cada opção, em UTF-8.
struct TRegistroComando {
    TRegistroComando(const char* nome, const char* resumo, const char* ajuda, TFuncaoComando funcao);
};
