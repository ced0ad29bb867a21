#pragma once

#include <QProxyStyle>

// O estilo do programa, instalado uma vez para a aplicação inteira (TAplicacao), sobre o Fusion:
// o que os controles desenhados pelo programa não cobrem sai daqui com a mesma cara.
// - Barras de rolagem finas, sem setas: só o cursor arredondado na cor da borda dos campos, sobre
//   trilho transparente; 8 de espessura, 12 sob o mouse, mais escuro sob o mouse e ao arrastar. A
//   faixa reservada tem sempre os 12, para o conteúdo não pular quando a barra engrossa. O Fusion
//   marca as barras com WA_Hover: ao entrar e sair a barra inteira é repintada. O canto entre as duas
//   barras também fica transparente.
// - A lista das TComboModerno abre como lista (não como menu sobre o item atual) e segue o mouse.
// - Os campos de senha mostram "•" no lugar de cada letra.
class TEstiloPrograma : public QProxyStyle {
    Q_OBJECT

public:
    TEstiloPrograma();

    int pixelMetric(PixelMetric metrica, const QStyleOption* opcao = nullptr,
                    const QWidget* w = nullptr) const override;
    int styleHint(StyleHint dica, const QStyleOption* opcao = nullptr, const QWidget* w = nullptr,
                  QStyleHintReturn* retorno = nullptr) const override;
    QRect subControlRect(ComplexControl controle, const QStyleOptionComplex* opcao, SubControl parte,
                         const QWidget* w = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao,
                                     const QPoint& ponto, const QWidget* w = nullptr) const override;
    void drawComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao, QPainter* p,
                            const QWidget* w = nullptr) const override;
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* p,
                       const QWidget* w = nullptr) const override;
};
