#pragma once

#include "ui/tema.h"

#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <array>

class QPainter;
class QPainterPath;

// Primitivas de desenho de todos os controles e telas: formas suavizadas, texto numa caixa,
// glifos de ícone, a pílula de status e a marca do logotipo. Ninguém desenha forma suavizada
// por conta própria; usa estas funções com cores da paleta.

// Retângulo a partir das quatro bordas, com direita e base exclusivas.
inline QRect Ret(int esquerda, int topo, int direita, int base) {
    return QRect(esquerda, topo, direita - esquerda, base - topo);
}

// Bordas exclusivas de um QRect (QRect::right() e bottom() são inclusivas).
inline int Direita(const QRect& r) {
    return r.left() + r.width();
}
inline int Base(const QRect& r) {
    return r.top() + r.height();
}

// Opções de DesenharTexto: uma horizontal, uma vertical e as opções.
enum TFlagTexto : unsigned {
    dtEsquerda = 0x00,
    dtCentroH = 0x01,
    dtDireita = 0x02,
    dtTopo = 0x00,
    dtCentroV = 0x04,
    dtBase = 0x08,
    dtLinhaUnica = 0x10,
    dtReticencias = 0x20,
    dtAtalho = 0x40, // "&" marca a letra de atalho, desenhada sublinhada; "&&" é um "&"
};

void AdicionarRetArredondado(QPainterPath& caminho, float x, float y, float w, float h, float r);
// O retângulo com as bordas levadas ao pixel inteiro do aparelho mais próximo (escala e posição na
// janela incluídas), de volta em coordenadas lógicas.
QRectF RetNaGradeDePixels(const QPainter& canvas, const QRectF& ret);
void DesenharRetArredondado(QPainter& canvas, const QRect& ret, int raio, TCor corFundo, TCor corBorda,
                            float espessura = 1.0f);
void PreencherCirculo(QPainter& canvas, const QRect& ret, TCor cor);
// Fundo transparente e "&" literal (com dtAtalho, o "&" marca a letra sublinhada). Devolve a altura
// do texto desenhado.
int DesenharTexto(QPainter& canvas, const QRect& ret, const QString& texto, unsigned flags);
// O texto como aparece com dtAtalho: sem o "&" de cada atalho, e "&&" vira "&".
QString TextoSemAtalho(const QString& texto);
void DesenharIcone(QPainter& canvas, const QRect& ret, const QString& glifo, TCor cor, double pontos);
// Uma face do cubo do logotipo: a cor e os quatro cantos.
struct TFaceLogo {
    TCor Cor;
    QPolygonF Cantos;
};
// As três faces do cubo no quadrado (x, y, tamanho). A tela, os ícones do pacote e o SVG escalável
// desenham a partir destes mesmos pontos.
std::array<TFaceLogo, 3> FacesLogo(qreal x, qreal y, qreal tamanho);
void DesenharLogo(QPainter& canvas, int x, int y, int tamanho);
void DesenharStatus(QPainter& canvas, int x, const QRect& ret, const QString& texto, bool centralizar);
