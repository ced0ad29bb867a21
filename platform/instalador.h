#pragma once

#include <QString>
#include <QStringList>

// A entrega ao instalador baixado. No Windows o instalador é um programa, iniciado desanexado com os
// argumentos do modo silencioso. No Linux é o pacote Debian, entregue ao ajudante que vem no próprio
// pacote: ele espera o programa fechar, instala o pacote e abre o programa de novo.

// Extensão do instalador baixado: ".exe" no Windows, ".deb" nos demais (o apt-get só aceita um pacote
// local com essa extensão).
QString ExtensaoInstalador();

// O que o arquivo de versão assinado diz do instalador: quem instala confere de novo, já com os
// privilégios de administrador, que o arquivo é esse.
struct TInstaladorEsperado {
    QString Sha256; // hexadecimal, 64 caracteres
    QString Versao; // "2.4.0"
};

// Entrega o instalador verificado, sem esperar por ele. `argumentosWindows` só valem para o programa
// instalador do Windows. Falso quando nada pôde ser iniciado. Quem chama fecha o programa em seguida.
bool EntregarInstalador(const QString& arquivo, const TInstaladorEsperado& esperado,
                        const QStringList& argumentosWindows);

// Inicia o programa sem esperar por ele (nem apagar o arquivo). Falso quando não foi possível iniciá-lo.
// Os argumentos vão como lista, nunca por um shell.
bool IniciarExecutavel(const QString& arquivo, const QStringList& argumentos);

// O ajudante que instala o pacote, a partir da pasta do programa: PASTA/../lib/filavanto/
// filavanto-atualizar (no pacote, /usr/bin e /usr/lib/filavanto).
QString AjudanteInstalacao(const QString& pastaPrograma);

// Inicia o `ajudante` desanexado com "--pid PID --programa PROGRAMA --sha256 RESUMO --versao VERSAO
// ARQUIVO": este processo, o programa a abrir de novo, o que o pacote tem de ser e o pacote, com
// caminho absoluto. Falso sem pacote ou sem ajudante.
bool IniciarAjudanteInstalacao(const QString& ajudante, const QString& arquivo,
                               const TInstaladorEsperado& esperado);
