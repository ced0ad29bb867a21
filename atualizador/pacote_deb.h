#pragma once

#include <QString>

// A conferência do pacote antes de pedir a senha de administrador: vazio quando `arquivo` é um
// arquivo comum (não um atalho), legível, com extensão .deb, cujo pacote se chama "filavanto" e cujo
// conteúdo o dpkg-deb lê até o fim (um download cortado falha aqui). Senão, o motivo em português.
QString ConferirPacoteDeb(const QString& arquivo);
