#!/usr/bin/env bash
# Inicia o programa a partir de uma pasta de build.
set -euo pipefail
build="$1"
if [ -x "$build/app/filavanto" ]; then
  exec "$build/app/filavanto"
fi
# Enquanto não há janela principal: abre (cria, migra, semeia) o banco padrão e mostra o resultado.
exec "$build/cli/filavanto-cli" banco
