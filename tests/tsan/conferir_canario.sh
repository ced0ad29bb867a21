#!/usr/bin/env bash
# Roda o canário do ThreadSanitizer (ou o comando dado, que imprime um relatório) e confere que a saída
# acusa a corrida do próprio canário: um relatório "data race" em que uma das pilhas de acesso começa
# (#0) num quadro do canário (o arquivo canario_tsan.cpp ou, sem símbolos, o módulo canario_tsan).
# Uma corrida só dentro do Qt (que também desce até o main do canário) ou nenhuma corrida reprova.
# Uso: conferir_canario.sh COMANDO [ARGUMENTOS...]
set -uo pipefail
saida=$("$@" 2>&1)
printf '%s\n' "$saida"
if awk '
  /WARNING: ThreadSanitizer: data race/ { relatorio = 1; next }
  /^SUMMARY: ThreadSanitizer/ { relatorio = 0 }
  relatorio && /^[[:space:]]*#0[[:space:]]/ && /(canario_tsan\.cpp:|\(canario_tsan\+0x)/ { acusado = 1 }
  END { exit !acusado }' <<<"$saida"; then
  echo "canário acusado pelo ThreadSanitizer"
  exit 0
fi
echo "o ThreadSanitizer não acusou a corrida do canário (nenhum data race com o acesso no canario_tsan)" >&2
exit 1
