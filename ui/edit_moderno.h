#pragma once

#include <QLineEdit>

class TCaixa;

// Campo de uma linha sem borda própria (a moldura é a TCaixa em volta). No modo numérico
// filtra as teclas, troca "." por ",", seleciona tudo ao entrar e reformata ao sair.
// Enter, em qualquer modo, passa ao próximo campo como o Tab.
class TEditModerno : public QLineEdit {
    Q_OBJECT

public:
    explicit TEditModerno(QWidget* pai = nullptr);

    bool Numerico() const { return FNumerico; }
    void DefinirNumerico(bool valor) { FNumerico = valor; }
    int Casas() const { return FCasas; }
    void DefinirCasas(int casas) { FCasas = casas; } // −1: até quatro, só as necessárias
    double Valor() const;                            // texto não numérico lê 0
    void DefinirValor(double valor);
    void DefinirSomenteLeitura(bool valor); // também tira do Tab e recolore a caixa
    TCaixa* Caixa() const;
    // O que acontece ao sair do campo, sem mover o foco (o diálogo chama antes de salvar).
    void Reformatar();

    static QString FormatarValor(double valor, int casas);

protected:
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    bool FNumerico = false;
    int FCasas = -1;
    bool FSelecionarNoClique = false;
};
