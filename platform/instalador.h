#pragma once

#include <QString>
#include <QStringList>

// A entrega ao instalador baixado. No sistema das lojas é o "abrir" do shell; aqui o arquivo ganha o
// bit de execução e é iniciado desanexado, com a mesma lista de argumentos.

// Extensão dos programas neste sistema: ".exe" no Windows, nenhuma nos demais.
QString ExtensaoExecutavel();

// Inicia o programa sem esperar por ele (nem apagar o arquivo). Falso quando não foi possível iniciá-lo.
// Os argumentos vão como lista, nunca por um shell.
bool IniciarExecutavel(const QString& arquivo, const QStringList& argumentos);
