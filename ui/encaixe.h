#pragma once

#include <QMargins>

class QWidget;

// Encaixe de painéis nas bordas do pai (topo, base, esquerda, direita ou o resto), com margens
// internas no pai e externas no filho. O pai rearranja os filhos encaixados a cada mudança de
// tamanho, ao aparecer, e quando um filho encaixado muda de tamanho, aparece ou some.
// Ordem: topo e base (na ordem de criação, de fora para dentro) ocupam a largura toda; esquerda
// e direita a altura que sobra; o "resto" preenche o meio. Filhos ocultos não ocupam espaço.
enum class TAlinhamento { alNenhum, alTopo, alBase, alEsquerda, alDireita, alCliente };

void Encaixar(QWidget* filho, TAlinhamento alinhamento);
TAlinhamento Alinhamento(const QWidget* filho);
// Margens em unidades de 96 DPI (convertidas com EscalaDpi aqui dentro).
void DefinirMargemInterna(QWidget* pai, int esquerda, int topo, int direita, int base);
// A margem interna do pai, já em pixels da tela.
QMargins MargemInterna(QWidget* pai);
void DefinirMargemExterna(QWidget* filho, int esquerda, int topo, int direita, int base);
// Rearranja agora (por exemplo, antes de ler a geometria de um painel ainda oculto).
void Reencaixar(QWidget* pai);
