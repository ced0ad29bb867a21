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

// As primeiras partes de `texto` (separadas por `separador`) que cabem em `largura` na `fonte`: uma
// linha de detalhe que não cabe perde as partes do fim, nunca a primeira.
QString PartesQueCabem(const QFont& fonte, const QString& texto, int largura,
                       const QString& separador = QStringLiteral("  \u00B7  "));
