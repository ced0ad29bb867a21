#pragma once

#include "platform/sistema.h"

#include <QList>
#include <QString>
#include <QStringList>

// Interface do sistema para testes: grava cada mensagem, endereço aberto e texto copiado, e
// responde a Perguntar com as respostas que o teste enfileirar (sem resposta: "não"), e às janelas de
// arquivo com os caminhos enfileirados.
// Instala-se ao ser criada e sai ao ser destruída.
class TGravadorSistema final : public TInterfaceSistema {
public:
    struct TMensagem {
        TTipoMensagem Tipo;
        QString Texto;
    };

    TGravadorSistema();
    ~TGravadorSistema() override;

    void Mensagem(TTipoMensagem tipo, const QString& texto) override;
    bool Perguntar(const QString& texto) override;
    void Abrir(const QString& caminho) override;
    bool CopiarTexto(const QString& texto) override;
    void CursorOcupado(bool ocupado) override;
    void Bipe() override { ++Bipes; }
    QString EscolherArquivo(const TEscolhaArquivo& escolha) override;

    QList<TMensagem> Mensagens;
    QStringList Perguntas;
    QList<bool> Respostas; // próximas respostas de Perguntar, na ordem
    QStringList Abertos;
    QStringList Copiados;
    int CursorNivel = 0; // quantos cursores de espera estão ativos agora
    int Bipes = 0;
    QList<TEscolhaArquivo> Escolhas; // janelas de arquivo pedidas
    QStringList Arquivos;            // próximas respostas delas (sem resposta: desistiu)
};
