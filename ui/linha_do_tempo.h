#pragma once

#include "ui/tema.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <vector>

// A linha do tempo da produção: uma faixa por impressora, os dias lado a lado (o fim de semana em
// cinza, a hora de agora numa linha), cada trabalho num bloco da cor dada com o texto quando cabe. Só
// desenha os blocos que caem nos dias mostrados, então uma fila de milhares de trabalhos não pesa.
struct TBlocoTempo {
    QDateTime Inicio;
    QDateTime Fim;
    QString Texto;
    TCor Cor = CorPrimaria;
};

struct TFaixaTempo {
    QString Nome;
    std::vector<TBlocoTempo> Blocos;
};

class TLinhaDoTempo : public QWidget {
    Q_OBJECT

public:
    explicit TLinhaDoTempo(QWidget* pai = nullptr);

    // Copia e repinta; os dias contam a partir do dia de `agora`.
    void Definir(std::vector<TFaixaTempo> faixas, const QDateTime& agora, int dias);
    const std::vector<TFaixaTempo>& Faixas() const { return FFaixas; }
    int Dias() const { return FDias; }
    // A altura que mostra todas as faixas (unidades da tela).
    int AlturaIdeal() const;

    static constexpr int kAlturaFaixa = 34;
    static constexpr int kAlturaCabecalho = 28;
    static constexpr int kLarguraNomes = 150;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<TFaixaTempo> FFaixas;
    QDateTime FAgora;
    int FDias = 7;
};
