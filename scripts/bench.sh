#!/usr/bin/env bash
# Roda cada programa de benchmark, guarda o JSON em $2 e mostra uma tabela curta.
set -euo pipefail
build="$1"; saida="$2"
mkdir -p "$saida"
for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  nome=$(basename "$b")
  echo "== $nome"
  "$b" --benchmark_out="$saida/$nome.json" --benchmark_out_format=json --benchmark_format=console
done
