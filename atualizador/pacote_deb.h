#pragma once

#include <QString>

// A conferência do pacote antes de pedir a senha de administrador: vazio quando `arquivo` é um
// arquivo comum (não um atalho), legível, com extensão .deb, cujo pacote se chama "filavanto" e cujo
// conteúdo o dpkg-deb lê até o fim (um download cortado falha aqui). Senão, o motivo em português.
QString ConferirPacoteDeb(const QString& arquivo);

// O que o arquivo de versão assinado diz do pacote.
struct TPacoteEsperado {
    QString Sha256;
    QString Versao;
};

enum class TFimInstalacao {
    fiInstalado, // conferido e instalado
    fiRecusado,  // não é o pacote esperado, ou não é mais novo que o instalado: nada foi instalado
    fiFalhou     // conferido, mas o apt-get falhou (ou nem a cópia pôde ser feita)
};

struct TInstalacaoConferida {
    TFimInstalacao Fim;
    QString Motivo; // vazio quando instalado
};

// A etapa de administrador: copia o pacote para uma pasta nova só de quem roda (o administrador), de
// onde ninguém mais o troca, confere a cópia (SHA-256, nome "filavanto", versão igual à esperada e mais
// nova que a instalada) e só então a instala com o apt-get.
TInstalacaoConferida InstalarPacoteConferido(const QString& arquivo, const TPacoteEsperado& esperado);

// Os programas do sistema são chamados pelo caminho absoluto (/usr/bin/NOME), nunca achados pelo PATH.
// Nos builds de teste, FILAVANTO_TESTE_PROGRAMAS troca essa pasta pela dos substitutos.
QString ProgramaDoSistema(const QString& nome);
