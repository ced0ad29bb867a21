#include "ui/aplicacao.h"

#include "platform/erro.h"
#include "platform/sistema.h"
#include "ui/estilo.h"

#include <exception>

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(TituloAplicacao));
    setApplicationDisplayName(QString::fromLatin1(TituloAplicacao));
    // O nome do atalho da área de trabalho (o app_id no Wayland); no X a classe da janela é o nome da
    // aplicação, que o atalho repete em StartupWMClass. Assim a janela aberta fica com o ícone dele.
    setDesktopFileName(QString::fromLatin1(IdAreaDeTrabalho));
    // Um estilo para o programa inteiro: barras de rolagem e listas suspensas com a cara dos controles.
    setStyle(new TEstiloPrograma);
}

QString TextoErroInesperado(const QString& mensagem) {
    return QStringLiteral("Ocorreu um erro inesperado:\n\n") + mensagem;
}

bool TAplicacao::notify(QObject* destino, QEvent* evento) {
    try {
        return QApplication::notify(destino, evento);
    } catch (...) {
        // qualquer tipo: uma exceção que escapasse daqui encerraria o programa
        MostrarErro(TextoErroInesperado(MensagemDaExcecao()));
    }
    return false;
}
