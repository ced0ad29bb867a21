#pragma once

#include "ui/botao.h"
#include "ui/encaixe.h"
#include "ui/tema.h"

#include <functional>

class QPlainTextEdit;
class QWidget;
class TCaixa;
class TCampoBusca;
class TCard;
class TCheckModerno;
class TComboModerno;
class TDataModerna;
class TEditModerno;
class TRotulo;

// Construtores de formulário: posições e tamanhos em unidades de 96 DPI, convertidos aqui com
// EscalaDpi. Cada um cria os controles com Pai como dono e pai e devolve o campo.
// Um campo com rótulo ocupa 62 de altura (22 do rótulo + 40 da caixa); lista e data, 60.

QWidget* CriarPainel(QWidget* pai, TAlinhamento alinhamento, TCor cor, int tamanho);
TCard* CriarCard(QWidget* pai, int x, int y, int largura, int altura);
TRotulo* CriarRotulo(QWidget* pai, int x, int y, const QString& texto, double pontos, TCor cor, bool negrito);
TBotao* CriarBotao(QWidget* pai, const QString& texto, const QString& icone, TEstiloBotao estilo,
                   std::function<void()> aoClicar);
TCaixa* CriarCaixa(QWidget* pai, int x, int y, int largura, int altura);
TEditModerno* CriarEdit(QWidget* pai, int x, int y, int largura, const QString& rotulo, bool numerico = false,
                        const QString& sufixo = {}, const QString& prefixo = {});
TComboModerno* CriarCombo(QWidget* pai, int x, int y, int largura, const QString& rotulo);
// Campo que procura enquanto se digita, com a lista de achados embaixo (TCampoBusca), na caixa de um edit.
TCampoBusca* CriarCampoBusca(QWidget* pai, int x, int y, int largura, const QString& rotulo);
TDataModerna* CriarData(QWidget* pai, int x, int y, int largura, const QString& rotulo);
QPlainTextEdit* CriarMemo(QWidget* pai, int x, int y, int largura, int altura, const QString& rotulo);
TCheckModerno* CriarCheck(QWidget* pai, int x, int y, int largura, const QString& texto);
// Card com o título em 12 pontos negrito em (24, 20) e o subtítulo, quando há, em 9 pontos em (24, 46).
TCard* CriarCardTitulo(QWidget* pai, int x, int y, int largura, int altura, const QString& titulo,
                       const QString& subtitulo);
// Texto de tamanho fixo que quebra as linhas (notas, passos de ajuda), em 9 pontos, no alto à esquerda.
TRotulo* CriarNota(QWidget* pai, int x, int y, int largura, int altura, const QString& texto, TCor cor);

// O que o campo com o foco na janela de `w` faria ao perder o foco, sem tirar o foco dele: um número
// sendo digitado é reformatado e vale. Antes de salvar um formulário.
void ConcluirCampoComFoco(QWidget* w);
