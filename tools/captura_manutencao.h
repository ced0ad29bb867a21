#pragma once

#include <QString>

class TFrmPrincipal;

// As janelas das horas e das falhas: "manutencao:IMP" (o plano da impressora), "horas:IMP" (ajustar o
// contador), "tarefa:IMP" (uma tarefa nova do plano), "feito:TAREFA" (a manutenção feita), "falha:DOC" (a
// falha de um item do pedido) e "resultados" (o custo orçado e o real do período).
// Saída: 0 gravou, 1 falhou, 2 impressora, tarefa ou pedido desconhecido (a razão vai para o stderr).
bool EhChaveManutencao(const QString& chave);
int CapturarManutencao(TFrmPrincipal& janela, const QString& chave, const QString& arquivo);
