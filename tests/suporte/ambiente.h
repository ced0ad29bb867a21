#pragma once

#include "data/banco.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

// Pasta temporária própria do teste: LOCALAPPDATA, HOME, XDG_CONFIG_HOME e XDG_CACHE_HOME apontam para ela,
// para que nenhum teste toque arquivos de um usuário de verdade.
class TAmbienteTeste {
public:
    TAmbienteTeste();
    ~TAmbienteTeste();
    QString Pasta() const { return FPasta.path(); }
    QString Caminho(const QString& nome) const { return FPasta.filePath(nome); }

private:
    QTemporaryDir FPasta;
};

// O relógio do programa parado em `agora` enquanto o objeto existir (antes do banco nascer, os saldos
// iniciais também são desse dia); depois, o relógio de verdade.
class TRelogioParado {
public:
    explicit TRelogioParado(const QDateTime& agora);
    ~TRelogioParado();
};

// Banco novo (criado, migrado e semeado) numa pasta temporária, instalado como o banco do
// programa enquanto o objeto existir.
class TBancoTeste {
public:
    explicit TBancoTeste(const QString& arquivo = QStringLiteral("banco.db"));
    ~TBancoTeste();
    TBanco& operator*() { return *FBanco; }
    TBanco* operator->() { return FBanco.get(); }
    const TAmbienteTeste& Ambiente() const { return FAmbiente; }
    QString Arquivo() const { return FBanco->Caminho(); }

private:
    TAmbienteTeste FAmbiente;
    std::unique_ptr<TBanco> FBanco;
};

// O shell do sqlite3 como juiz independente do que ficou gravado: a saída do comando, aparada.
// Roda o sqlite3 sobre o arquivo; se o shell faltar ou falhar, o teste falha (nunca devolve vazio
// por engano).
QString SqlShell(const QString& arquivo, const QString& sql);
// Os documentos cujo valor recebido não é a soma do seu livro de pagamentos, vistos pelo shell do
// sqlite3: "id: valor_pago <> soma" por linha; vazio quando todos batem.
QString ForaDoLivro(const QString& arquivo);

// As consultas (SELECT) que `acao` roda no banco do programa, cada uma com os parâmetros já no
// texto, seguida do plano do SQLite, uma linha por passo: "SELECT ...\nSEARCH documento USING ...".
QStringList PlanosDasConsultas(const std::function<void()>& acao);
// O plano da consulta de `planos` que contém `trecho` (falha o teste se não houver uma só).
QString PlanoCom(const QStringList& planos, const QString& trecho);

// Código de saída (-1: caiu ou passou do tempo), stdout e stderr de um programa executado.
struct TResultadoProcesso {
    int Codigo = -1;
    QString Saida;
    QString Erro;
};
using TResultadoCli = TResultadoProcesso;

// Executa `programa` até ele sair (no máximo `ms`); `entrada` vai para a entrada padrão.
TResultadoProcesso
RodarProcesso(const QString& programa, const QStringList& args,
              const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment(),
              const QByteArray& entrada = {}, int ms = 120000);

// Executa o filavanto-cli; `entrada` vai para a entrada padrão, `variaveis` para o ambiente.
TResultadoCli RodarCli(const QStringList& args, const QString& pastaDados = {},
                       const QByteArray& entrada = {}, const QList<QPair<QString, QString>>& variaveis = {});

// Um roteiro de shell executável só pelo dono em `arquivo`: "#!/bin/sh" e depois `corpo`. Os testes
// o usam no lugar de um programa do sistema, posto à frente no PATH, para ver com que argumentos e
// que entrada ele foi chamado.
void GravarRoteiro(const QString& arquivo, const QString& corpo);

// Exercícios de resiliência: quantas rodadas (FILAVANTO_RODADAS, ou `padrao`) e a semente dos
// sorteios (FILAVANTO_SEMENTE, ou uma nova a cada execução, que o exercício mostra para repetir).
int RodadasDoExercicio(int padrao);
quint32 SementeDoExercicio();

// O conteúdo do arquivo; vazio quando ele não abre.
QByteArray LerArquivo(const QString& caminho);
// Grava (substitui) o arquivo com `dados`, criando a pasta; o teste falha se não conseguir.
void GravarArquivo(const QString& caminho, const QByteArray& dados);

#if defined(Q_OS_UNIX)
// Nenhum arquivo deste processo (nem dos filhos que ele abrir enquanto o objeto existir) passa de
// `bytes`: a escrita além disso falha como num disco cheio, sem derrubar o processo.
class TLimiteArquivo {
public:
    explicit TLimiteArquivo(rlim_t bytes);
    ~TLimiteArquivo();
    TLimiteArquivo(const TLimiteArquivo&) = delete;
    TLimiteArquivo& operator=(const TLimiteArquivo&) = delete;

private:
    rlimit FAntes{};
    void (*FSinal)(int) = nullptr;
};
#endif

// As permissões de um arquivo ou pasta em octal, como no "ls -l": 0600, 0755 (dono, grupo e outros).
int ModoArquivo(const QString& caminho);
