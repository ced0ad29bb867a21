#!/usr/bin/env bash
# Roda cada alvo de fuzzing por MINUTOS minutos. Uso: fuzz.sh BUILD MINUTOS ALVO...
# O corpus guardado em tests/fuzz/corpus/ALVO é só a semente (nunca é alterado); o que o libFuzzer
# acha de novo fica em BUILD/corpus/ALVO e cada falha em BUILD/falhas/ALVO. No fim, uma tabela com
# as execuções e as falhas de cada alvo; sai com 1 se algum alvo falhou.
set -uo pipefail
build="$1"; minutos="$2"; shift 2
raiz="$(cd "$(dirname "$0")/.." && pwd)"
resumo=()
falhou=0
for alvo in "$@"; do
  programa="$build/fuzz/fuzz_$alvo"
  corpus="$build/corpus/$alvo"
  falhas="$build/falhas/$alvo"
  mkdir -p "$corpus" "$falhas"
  echo "== fuzz_$alvo: $minutos min"
  log="$build/fuzz_$alvo.log"
  "$programa" -max_total_time=$((minutos * 60)) -print_final_stats=1 -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$falhas/" "$corpus" "$raiz/tests/fuzz/corpus/$alvo" >"$log" 2>&1
  codigo=$?
  execucoes=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  achadas=$(find "$falhas" -type f | wc -l)
  tail -n 3 "$log"
  [ "$codigo" -ne 0 ] && falhou=1
  resumo+=("$(printf '%-12s %12s execuções  %3s falha(s) guardada(s)  saída %s' "$alvo" "${execucoes:-?}" "$achadas" "$codigo")")
done
echo
echo "== resumo ($minutos min por alvo; entradas que falharam em $build/falhas/)"
printf '%s\n' "${resumo[@]}"
exit $falhou
