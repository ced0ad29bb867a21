#pragma once

#include "ui/card.h"
#include "update/info_versao.h"

class TBotao;
class TIconeCirculo;
class TRotulo;

enum class TEstadoAviso { eaDisponivel, eaBaixando, eaPronto, eaErro };

// Cartão no canto de baixo, à direita, do conteúdo: a versão nova e o que mudou, o download em
// segundo plano com o progresso, e a instalação com confirmação. Vive enquanto a janela viver;
// esconder não para um download em andamento, e o fim dele traz o cartão de volta.
class TAvisoAtualizacao : public TCard {
    Q_OBJECT

public:
    // Cria o cartão em `pai`, no estado "disponível", já posicionado.
    static TAvisoAtualizacao* Mostrar(QWidget* pai, const TInfoVersao& info);

    void Reposicionar();
    void IniciarDownload();
    void DefinirEstado(TEstadoAviso estado, const QString& texto = {});

    TEstadoAviso Estado() const { return FEstado; }
    const TInfoVersao& Info() const { return FInfo; }
    double Progresso() const { return FProgresso; }
    // Largura pintada do preenchimento da barra (0 quando é estreito demais para aparecer).
    int LarguraPreenchida() const;

    // Os avisos de progresso e o fim do download, como chegam da tarefa de fundo.
    void ReceberProgresso(qint64 recebidos, qint64 total);
    void ConcluirDownload(bool ok, const QString& destino, const QString& erro);

    TIconeCirculo* FIcone = nullptr;
    TRotulo* FTitulo = nullptr;
    TRotulo* FTexto = nullptr;
    QWidget* FBarra = nullptr;
    TBotao* FBtPrincipal = nullptr;
    TBotao* FBtSecundario = nullptr;
    TBotao* FBtFechar = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    explicit TAvisoAtualizacao(QWidget* pai, const TInfoVersao& info);
    QString TextoNovidades() const;
    void AoPrincipal();
    void Instalar();

    TInfoVersao FInfo;
    TEstadoAviso FEstado = TEstadoAviso::eaDisponivel;
    QString FArquivo;
    double FProgresso = 0;
};

// "12,3 MB": bytes / 1024 / 1024 com uma casa.
QString FormatarMB(qint64 bytes);
