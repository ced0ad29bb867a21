#pragma once

#include "core/fila.h"
#include "ui/pagina.h"

class TGrade;
class TLinhaDoTempo;
class TRotulo;

// A produção: os pedidos atrasados no topo, em vermelho; a linha do tempo de cada impressora nos
// próximos dias; e a fila de cada impressora (início, fim, pedido, cliente, horas). O trabalho escolhido
// sobe, desce, passa para outra impressora do mesmo modelo ou fica com a impressão concluída;
// "Expediente" abre o horário, os feriados e o pós-processamento.
class TPagProducao : public TPagina {
    Q_OBJECT

public:
    explicit TPagProducao(QWidget* pai = nullptr);
    void Atualizar() override;

    static constexpr int kDias = 7;

    TRotulo* LbAtrasados = nullptr;
    TRotulo* LbAviso = nullptr; // o expediente impossível ou os trabalhos divididos
    TLinhaDoTempo* Linha = nullptr;
    TGrade* Grade = nullptr;
    TBotao* BtSubir = nullptr;
    TBotao* BtDescer = nullptr;
    TBotao* BtTrocar = nullptr;
    TBotao* BtConcluida = nullptr;

    const TFila& Fila() const { return FFila; }
    // O trabalho da linha escolhida; nulo sem escolha.
    const TTrabalhoFila* Escolhido() const;

protected:
    void Construir() override;

private:
    void Mover(int sentido);
    void Trocar();
    void Concluir();
    void Escolher(int documentoId, int item);
    TFila FFila;
};
