#pragma once

#include <QByteArray>
#include <QByteArrayView>

// O arquivo de versão publicado vem assinado (Ed25519) pela chave de quem publica o programa; a chave
// pública está compilada aqui. O envelope é um objeto JSON com o arquivo de versão exatamente como foi
// assinado e a assinatura, os dois em Base64:
//   {"manifesto": "<Base64 dos bytes do arquivo de versão>", "assinatura": "<Base64 de 64 bytes>"}
// scripts/assinar_versao.sh (make assinar-versao) escreve esse envelope.

// A assinatura de `mensagem` confere com alguma das chaves aceitas? Os builds de teste aceitam também
// a chave de teste (a privada dela está em tests/); o programa que se instala, só a de produção.
bool AssinaturaDeVersaoValida(QByteArrayView mensagem, QByteArrayView assinatura);

// Os bytes do arquivo de versão de um envelope com assinatura válida. EAtualizacao "A informação da
// versão não tem assinatura válida." quando o envelope não tem essa forma ou a assinatura não confere.
QByteArray AbrirVersaoAssinada(const QByteArray& envelope);
