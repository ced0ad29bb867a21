#pragma once

// O alocador do processo para um programa que relê listas de dezenas de milhares de linhas a cada
// visita de página: os blocos grandes (as células de uma consulta, as linhas de uma grade) vêm do
// monte e voltam para ele, em vez de serem pedidos ao sistema e devolvidos a cada carga — cada
// página de memória nova custa uma falta de página, e numa lista de 30 mil documentos elas eram um
// terço da recarga. A memória retida é a do maior uso até ali. Chame no começo do main, antes de
// qualquer alocação grande; onde o alocador não tem esses ajustes, não faz nada.
void AjustarAlocador();
