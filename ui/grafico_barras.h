#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

// Gráfico de barras verticais do painel: a última barra em destaque, rótulos de valor em cima
// e de categoria embaixo. Sem eixos nem legenda.
class TGraficoBarras : public QWidget {
    Q_OBJECT

public:
    explicit TGraficoBarras(QWidget* pai = nullptr);

    void Definir(const QStringList& rotulos, const std::vector<double>& valores); // copia e repinta
    const std::vector<double>& Valores() const { return FValores; }

    // Rótulo de valor: 1234 → "1,2k"; abaixo de 1000 inteiro ("1000" para 999,6).
    static QString TextoValor(double valor);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList FRotulos;
    std::vector<double> FValores;
};
