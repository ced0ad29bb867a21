#pragma once

#include "platform/sistema.h"

#include <QString>
#include <QStringList>

#include <optional>

// O fim da instalação de uma atualização. O ajudante que instala o pacote (filavanto-atualizar)
// abre o programa de novo com "--atualizacao RESULTADO ARQUIVO", e o programa conta ao usuário o que
// aconteceu: ele é quem tem janela.

enum class TResultadoInstalacao {
    riInstalada, // o pacote foi instalado
    riManual,    // sem pkexec ou sem autorização: o pacote foi aberto no instalador de programas
    riInvalido,  // o arquivo não é um pacote do Filavanto legível; nada foi instalado
    riFalhou     // a instalação foi tentada e falhou, ou não houve a quem entregar o pacote
};

inline const QString ArgumentoResultadoInstalacao = QStringLiteral("--atualizacao");

// Os argumentos com que o ajudante abre o programa de novo.
QStringList ArgumentosResultadoInstalacao(TResultadoInstalacao resultado, const QString& arquivo);

struct TAvisoInstalacao {
    TTipoMensagem Tipo;
    QString Texto;
};

// O aviso para os argumentos com que o programa foi aberto; nenhum quando eles não trazem um
// resultado conhecido.
std::optional<TAvisoInstalacao> AvisoInstalacao(const QStringList& argumentos);
