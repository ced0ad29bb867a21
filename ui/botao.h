#pragma once

#include "ui/tema.h"

#include <QKeySequence>
#include <QWidget>

enum class TEstiloBotao { ebPrimario, ebSecundario, ebPerigo, ebSucesso, ebFantasma, ebSuave };

// Cores de um botão num estado; fundoPai é a cor que aparece atrás dele.
struct TCoresBotao {
    TCor Fundo;
    TCor Borda;
    TCor Texto;
};
TCoresBotao CoresBotao(TEstiloBotao estilo, bool hover, bool pressionado, bool habilitado, TCor fundoPai);

// Botão desenhado em seis estilos. Não recebe o foco do teclado: o Tab passa por cima dele.
class TBotao : public QWidget {
    Q_OBJECT

public:
    explicit TBotao(QWidget* pai = nullptr);

    // "&" marca a letra de atalho, desenhada sublinhada ("&Sim"); "&&" é um "&". Quem usa o atalho é a
    // janela (as caixas de mensagem): o botão não recebe teclas.
    QString Caption() const { return FCaption; }
    void DefinirCaption(const QString& texto); // repinta, não muda a largura
    QKeySequence Atalho() const;               // Alt + a letra marcada; vazia sem atalho
    QString Icone() const { return FIcone; }
    void DefinirIcone(const QString& glifo);
    TEstiloBotao Estilo() const { return FEstilo; }
    void DefinirEstilo(TEstiloBotao estilo);
    // Largura pelo texto e ícone; só ícone vira um botão quadrado.
    void AjustarLargura();

    bool Hover() const { return FHover; }
    bool Pressionado() const { return FPressionado; }

signals:
    void Clicado();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    QString FCaption;
    QString FIcone;
    TEstiloBotao FEstilo = TEstiloBotao::ebSecundario;
    bool FHover = false;
    bool FPressionado = false;
    bool FEsquerdoPressionado = false; // o clique só vale se o botão esquerdo desceu aqui
};
