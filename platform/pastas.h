#pragma once

#include <QString>

// Pastas do usuário onde o programa guarda o banco e os documentos gerados.
// As funções criam a pasta (e as que faltarem acima dela) a cada chamada.

// LOCALAPPDATA (ou a pasta de dados do usuário) + "DBFilavanto". Só do dono (0700): ali ficam o banco,
// com o token do Mercado Pago, os backups automáticos e o logotipo.
QString PastaDados();

// A pasta de cache do usuário ($XDG_CACHE_HOME) + "Filavanto", só do dono (0700): o instalador de uma
// atualização é baixado aqui, nunca na pasta temporária que todos os usuários veem.
QString PastaCache();

// Deixa um arquivo ou pasta existente só para o dono (0600; pasta, 0700). Falso quando não deu.
bool TornarPrivado(const QString& caminho);

// Cria um arquivo vazio só do dono (0600), quando ele ainda não existe; um que já existe fica como está.
void CriarArquivoPrivado(const QString& caminho);

// Pasta "Documentos" do usuário + "Filavanto".
QString PastaDocumentos();
