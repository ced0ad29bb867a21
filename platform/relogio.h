#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// O relógio do programa. Todo o código lê a hora por aqui, nunca direto do sistema,
// para que os testes possam fixar "agora" (validade de orçamentos, vencimento de cobranças...).

QDateTime Agora(); // data e hora locais
QDate Hoje();      // só a data de Agora()

// Troca a fonte da hora; uma função vazia volta ao relógio do sistema.
void DefinirRelogio(std::function<QDateTime()> fonte);
// Se a hora vem de uma fonte trocada (um teste), e não do sistema.
bool RelogioFixado();
