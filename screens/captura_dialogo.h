#pragma once

#include <QString>

// Captura de um diálogo sobre o banco já aberto: "cliente:ID", "material:ID", "impressora:ID",
// "produto:ID" (0 = novo), "item:DOC:N" (N a partir de 1; 0 = novo), "pix:DOC", "documento:ID" (o editor
// do orçamento ou pedido), "orcamento:novo" e "pedido:novo". O diálogo abre
// sem ser modal, é desenhado e a imagem da própria janela vai para o arquivo.
// Saída: 0 gravou, 1 falhou, 2 chave ou id desconhecido (a razão vai para o stderr).
int CapturarDialogo(const QString& chave, const QString& arquivo);

// A chave tem a forma de uma chave de diálogo (tem ":")?
bool EhChaveDialogo(const QString& chave);
