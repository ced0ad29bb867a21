#pragma once

#include <QString>

// Pastas do usuário onde o programa guarda o banco e os documentos gerados.
// As duas funções criam a pasta (e as que faltarem acima dela) a cada chamada.

// LOCALAPPDATA (ou a pasta de dados do usuário) + "DBFilavanto".
QString PastaDados();

// Pasta "Documentos" do usuário + "Filavanto".
QString PastaDocumentos();
