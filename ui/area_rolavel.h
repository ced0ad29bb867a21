#pragma once

class QScrollArea;
class QWidget;

// O conteúdo de uma página mais alto (ou largo) que a janela: uma área que rola, encaixada no corpo,
// com o fundo da aplicação e o passo de 40 pixels; devolve o painel de `largura` × `altura` (unidades
// de 96 DPI) onde a página põe os cards. `area`, quando pedido, recebe a área.
QWidget* CriarAreaRolavel(QWidget* corpo, int largura, int altura, QScrollArea** area = nullptr);
