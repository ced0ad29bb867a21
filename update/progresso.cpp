/*
 * Thins out download progress before it reaches the interface thread. Receber stores the latest
 * counts and decides whether Relatar posts them; Concluir posts a last value that was held back.
 */
#include "update/progresso.h"

#include "platform/tarefas.h"

#include <QElapsedTimer>

namespace {

quint64 RelogioMonotonico() {
    QElapsedTimer t;
    t.start();
    return quint64(t.msecsSinceReference());
}

} // namespace

TRelatorioProgresso::TRelatorioProgresso(TAoProgresso aoProgresso, TRelogioMs relogio)
    : FAoProgresso(aoProgresso ? std::make_shared<const TAoProgresso>(std::move(aoProgresso)) : nullptr),
      FRelogio(relogio ? std::move(relogio) : TRelogioMs(RelogioMonotonico)) {}

void TRelatorioProgresso::Receber(qint64 total, qint64 recebidos) {
    FTotal = total;
    FRecebidos = recebidos;
    // After a notice at 1000 ms, an intermediate block at 1060 is only stored, while one at 1100
    // is posted.
    const quint64 agora = FRelogio();
    const bool completou = total > 0 && recebidos >= total;
    // Sem tamanho anunciado o limite de 100 ms vale igual; o último valor sai em Concluir.
    if (FRelatou && agora - FUltimo < IntervaloMs && !completou) return;
    Relatar(agora);
}

void TRelatorioProgresso::Concluir() {
    if (FRecebidos > 0 && FRecebidos != FRelatado) Relatar(FRelogio());
}

void TRelatorioProgresso::Relatar(quint64 agora) {
    FUltimo = agora;
    FRelatou = true;
    FRelatado = FRecebidos;
    if (!FAoProgresso) return;
    // The lambda shares ownership of the callback, so it can still run after this object is gone.
    PostarNaInterface([f = FAoProgresso, r = FRecebidos, t = FTotal] { (*f)(r, t); });
}
