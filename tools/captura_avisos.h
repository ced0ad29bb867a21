#pragma once

#include <QString>

class TFrmPrincipal;

// Captura da janela principal com os avisos: "aviso-pagamento:K" (o aviso de K pagamentos) e
// "aviso-atualizacao:ESTADO" (disponivel, baixando, pronto ou erro), que com "+pagamento" no fim
// mostra também o aviso de um pagamento por cima. Nada vai à rede: os estados são montados com um
// arquivo de versão de exemplo e os pagamentos com os pedidos do banco (ou códigos de exemplo).
// Saída: 0 gravou, 1 falhou, 2 chave desconhecida (a razão vai para o stderr).
int CapturarAvisos(TFrmPrincipal& janela, const QString& chave, const QString& arquivo);

bool EhChaveAviso(const QString& chave);
