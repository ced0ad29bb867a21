#pragma once

#include "ui/tema.h"

#include <QWidget>

// Moldura arredondada de um campo: borda, anel de foco, prefixo ("R$") e sufixo ("g").
// Abriga um único campo filho (edit, memo ou seletor de data).
class TCaixa : public QWidget {
    Q_OBJECT

public:
    explicit TCaixa(QWidget* pai = nullptr);
    ~TCaixa() override;

    QString Prefixo() const { return FPrefixo; }
    void DefinirPrefixo(const QString& texto); // vale no próximo Posicionar
    QString Sufixo() const { return FSufixo; }
    void DefinirSufixo(const QString& texto);
    bool SomenteLeitura() const { return FSomenteLeitura; }
    void DefinirSomenteLeitura(bool valor); // recolore a caixa e os campos dentro dela
    TCor Cor() const { return FSomenteLeitura ? CorNeutraSuave : CorSuperficie; }
    bool Foco() const { return FFoco; }
    // A caixa ou o campo dentro dela desligados: fundo, borda e texto apagados, sem anel de foco.
    bool Desligada() const;
    // Desenha o anel de foco sem o foco do teclado: para a galeria e as capturas mostrarem o estado.
    void MostrarFoco(bool valor);

    QWidget* Campo() const;
    void Posicionar();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void childEvent(QChildEvent*) override;

private:
    void AoMudarFoco(QWidget* novo);
    void AplicarCorNoCampo();

    QString FPrefixo;
    QString FSufixo;
    bool FSomenteLeitura = false;
    bool FFoco = false;
    bool FFocoMostrado = false;
};
