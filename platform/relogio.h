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

// Sem TZ no ambiente, o glibc confere o arquivo do fuso (/etc/localtime, um stat) a cada conversão para
// a hora local, e a fila de produção monta milhares de horários por recarga. Sem TZ, define-o como o
// mesmo arquivo (":/etc/localtime", que o glibc e o Qt leem como o fuso padrão), conferido uma vez só.
// Um TZ já definido, mesmo vazio, fica como está. Chame no começo do main, antes de qualquer linha de
// execução.
void FixarFusoDoProcesso();
