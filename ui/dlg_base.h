#pragma once

#include "ui/botao.h"
#include "ui/painel.h"

#include <QDialog>

#include <functional>

class TGrupoBotoes;
class TIconeCirculo;
class TRotulo;

// Moldura de todo diálogo de edição: cabeçalho branco com ladrilho de ícone, título e subtítulo;
// corpo branco onde o diálogo põe os campos; rodapé cinza com "Cancelar" e "Salvar" à direita;
// Esc e Ctrl+S; e um só protocolo de gravação: validar, salvar, fechar, e uma só mensagem quando
// salvar falha. O diálogo concreto define tamanho e cabeçalho, monta os campos em FCorpo e
// sobrescreve Validar e Salvar.
//
// Esc, "Cancelar" e o botão de fechar passam todos por reject(): quem quer perguntar antes de
// fechar (alterações não salvas) sobrescreve reject().
class TDlgBase : public QDialog {
    Q_OBJECT

public:
    // Sem pai, o diálogo fica sobre a janela principal (a de cima da janela ativa) e centrado nela.
    explicit TDlgBase(QWidget* pai = nullptr);
    ~TDlgBase() override;

    // Área útil em unidades de 96 DPI.
    void DefinirTamanho(int largura, int altura);
    // Título da janela e do cabeçalho; com glifo, o ladrilho aparece e os textos andam para a direita.
    void DefinirCabecalho(const QString& titulo, const QString& subtitulo, const QString& glifo);
    TBotao* AdicionarBotao(const QString& texto, const QString& icone, TEstiloBotao estilo,
                           std::function<void()> aoClicar, bool naEsquerda);
    // Sem a condição: avisa, põe o foco no controle (quando ele pode recebê-lo) e devolve false.
    bool Exigir(bool condicao, const QString& mensagem, QWidget* controle);

    // O que "Salvar" e Ctrl+S fazem: o campo com o foco sai sem perder o foco (um número sendo
    // digitado é reformatado), Validar, Salvar e fechar com OK; uma falha ao salvar vira a caixa
    // "Não foi possível salvar." e o diálogo fica aberto com tudo o que foi digitado.
    void ExecutarSalvar();

    QWidget* Corpo() const;
    TBotao* BotaoSalvar() const { return FBtSalvar; }
    TBotao* BotaoCancelar() const { return FBtCancelar; }

protected:
    virtual bool Validar() { return true; }
    virtual void Salvar() {}

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    TPainel* FCabecalho;
    TIconeCirculo* FIcone;
    TRotulo* FTitulo;
    TRotulo* FSubtitulo;
    TPainel* FCorpo;
    TPainel* FRodape;
    TGrupoBotoes* FRodapeEsq;
    TGrupoBotoes* FRodapeDir;
    TBotao* FBtSalvar;
    TBotao* FBtCancelar;
};

// Texto da caixa de falha ao salvar: a linha fixa, uma linha em branco e a mensagem.
QString TextoFalhaSalvar(const QString& mensagem);
