#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// Progresso do download: (bytes recebidos até agora, total anunciado pelo servidor). Total 0 ou menos:
// o servidor não informou o tamanho.
using TAoProgresso = std::function<void(qint64 recebidos, qint64 total)>;

// Filtra os avisos de progresso do download para que a thread da interface não seja inundada: no máximo
// um a cada 100 ms enquanto a transferência corre, sempre o primeiro bloco, sempre o bloco que completa
// o total anunciado e, com Concluir, sempre o último. Cada aviso vai para a fila da thread da interface.
class TRelatorioProgresso {
public:
    using TRelogioMs = std::function<quint64()>; // milissegundos de um relógio que só avança

    static constexpr quint64 IntervaloMs = 100;

    explicit TRelatorioProgresso(TAoProgresso aoProgresso, TRelogioMs relogio = {});

    // Um bloco recebido (na thread do download).
    void Receber(qint64 total, qint64 recebidos);
    // A transferência terminou: avisa o último valor se ele ainda não foi avisado.
    void Concluir();

private:
    void Relatar(quint64 agora);

    std::shared_ptr<const TAoProgresso> FAoProgresso; // compartilhado com os avisos na fila, sem cópias
    TRelogioMs FRelogio;
    quint64 FUltimo = 0; // relógio do último aviso
    bool FRelatou = false;
    qint64 FTotal = 0;
    qint64 FRecebidos = 0;
    qint64 FRelatado = -1; // recebidos do último aviso
};
