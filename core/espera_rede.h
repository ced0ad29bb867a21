#pragma once

#include <QString>

class QNetworkReply;

// Espera de uma resposta HTTP com dois prazos: o de conexão vale até o pedido sair; depois, o de
// resposta, recomeçado a cada sinal de vida do servidor. Roda um laço de eventos da thread que
// chama, por isso só é usada em threads de trabalho, nunca na da interface. totalMs > 0 limita a
// troca inteira: um servidor que manda um byte de vez em quando rearma o prazo de resposta para
// sempre, mas não passa desse teto.
enum class TFimEspera { feTerminou, feTempoConexao, feTempoResposta, feTempoTotal, feInterrompido };

TFimEspera EsperarResposta(QNetworkReply& resposta, int conexaoMs, int respostaMs, int totalMs = 0);

// Mensagem para o usuário de cada fim que não seja feTerminou.
QString MensagemEspera(TFimEspera fim);
