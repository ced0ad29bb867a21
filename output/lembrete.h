#pragma once

#include "core/cobrar.h"
#include "payments/recebimento.h"

#include <QString>

class TBanco;

// A mensagem do lembrete de um item de "A receber e a responder", no modelo das configurações, com o
// Pix copia e cola do valor que falta quando a chave Pix da loja está pronta; e o envio pelo WhatsApp.

QString MensagemLembrete(TBanco& banco, const TACobrar& a, const TConfigLembrete& config,
                         const TRecebimento& r);

// A mensagem vai para a área de transferência, o endereço de conversa abre (sem telefone, o aviso de
// que a mensagem foi copiada) e o lembrete fica registrado com a hora e o texto. Devolve a mensagem.
QString LembrarPorWhatsApp(TBanco& banco, const TACobrar& a);
