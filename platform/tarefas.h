#pragma once

#include <functional>

// Trabalho em segundo plano (a atualização, a conferência de cobranças). Cada tarefa roda numa
// thread própria, que termina e é liberada quando o trabalho acaba; o resultado volta à thread da
// interface pela fila de eventos. Ao sair, as que ainda rodam são interrompidas e aguardadas.

// Inicia `trabalho` numa thread nova, com o nome dado, e volta na hora. Precisa de um QCoreApplication.
void IniciarTarefa(std::function<void()> trabalho, const char* nome = "Tarefa");

// Põe `chamada` na fila da thread da interface, sem esperar; as chamadas rodam na ordem em que foram
// postadas.
void PostarNaInterface(std::function<void()> chamada);

// Espera as tarefas que ainda rodam terminarem, sem interrompê-las. Só na thread da interface.
void AguardarTarefas();

// Verdadeiro na tarefa quando o programa está saindo: o trabalho deve parar e limpar o que fez.
bool TarefaInterrompida();
