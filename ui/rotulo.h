#pragma once

#include <QLabel>

// Rótulo transparente de texto simples (nada de HTML nem "&" de atalho). Com AutoTamanho, o
// tamanho acompanha o texto a cada setText feito por este tipo.
class TRotulo : public QLabel {
    Q_OBJECT

public:
    explicit TRotulo(QWidget* pai = nullptr);

    bool AutoTamanho() const { return FAutoTamanho; }
    void DefinirAutoTamanho(bool valor);
    void setText(const QString& texto); // esconde o de QLabel para ajustar o tamanho

private:
    bool FAutoTamanho = true;
};
