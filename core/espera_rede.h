#pragma once

#include <QString>

class QNetworkReply;

// Espera de uma resposta HTTP com dois prazos: o de conexão vale até o pedido sair; depois, o de
// resposta, recomeçado a cada sinal de vida do servidor. Roda um laço de eventos da thread que
// chama, por isso só é usada em threads de trabalho, nunca na da interface.
enum class TFimEspera { feTerminou, feTempoConexao, feTempoResposta, feInterrompido };

TFimEspera EsperarResposta(QNetworkReply& resposta, int conexaoMs, int respostaMs);

// Mensagem para o usuário de cada fim que não seja feTerminou.
QString MensagemEspera(TFimEspera fim);
