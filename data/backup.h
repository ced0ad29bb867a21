#pragma once

#include <QString>

class TBanco;

// Cópia de segurança do banco do programa em `destino`. A cópia é gravada num arquivo temporário
// na mesma pasta e só ganha o nome final quando está completa: se faltar espaço ou permissão, o
// backup anterior com esse nome continua intacto. Falha: EBanco com a mensagem para o usuário.
void FazerBackup(TBanco& banco, const QString& destino);
