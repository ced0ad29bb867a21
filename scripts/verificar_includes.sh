#!/usr/bin/env bash
# Confere o sentido dos includes entre as pastas do programa:
#   platform <- data, net <- core <- payments, update <- output <- ui <- screens <- tools <- app
# (net, a troca HTTP, fica ao lado de data; fatiador, ao lado de core; tools, a galeria e as
# capturas, entre screens e app; cli e atualizador usam só as camadas do núcleo; pacote, os
# programas do pacote Debian, fica no nível de app). Uma pasta só inclui cabeçalhos da própria
# camada ou de camadas abaixo dela. Sai com 1 e lista as violações.
set -euo pipefail
raiz="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$raiz"

nivel() {
  case "$1" in
    platform) echo 0 ;; data | net) echo 1 ;; core | fatiador) echo 2 ;; payments | update) echo 3 ;;
    output) echo 4 ;; ui) echo 5 ;; screens) echo 6 ;; tools) echo 6.5 ;; app | pacote) echo 7 ;;
    cli | atualizador) echo 4.5 ;;
    *) echo "" ;;
  esac
}

# Pastas do mesmo nível não se incluem entre si, salvo a própria pasta.
violacoes=0
for pasta in platform data net core fatiador payments update output ui screens tools app cli atualizador pacote; do
  [ -d "$pasta" ] || continue
  meu=$(nivel "$pasta")
  while IFS=: read -r arquivo linha texto; do
    alvo=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$texto")
    [ "$alvo" = "$pasta" ] && continue
    dele=$(nivel "$alvo")
    [ -z "$dele" ] && continue
    if awk -v a="$dele" -v b="$meu" 'BEGIN { exit !(a >= b) }'; then
      echo "$arquivo:$linha: $pasta não pode incluir $alvo/ ($texto)"
      violacoes=$((violacoes + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' "$pasta" --include='*.h' --include='*.cpp' || true)
done

# Dois módulos (o par .h/.cpp de um tipo ou serviço) não se incluem um ao outro: quem usa o outro
# depende dele, nunca os dois ao mesmo tempo (o que os dois precisam vai para um terceiro).
pastas=()
for p in platform data net core fatiador payments update output ui screens app tools cli atualizador pacote; do
  [ -d "$p" ] && pastas+=("$p")
done
arestas=$( (grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_/]+\.h"' "${pastas[@]}" \
    --include='*.h' --include='*.cpp' || true) |
  sed -E 's/^([^:]+)\.(h|cpp):[0-9]+:.*"([a-z_/]+)\.h"$/\1 \3/' | awk '$1 != $2' | sort -u)
while read -r a b; do
  [ -z "$a" ] && continue
  if [[ "$a" < "$b" ]] && grep -qxF "$b $a" <<<"$arestas"; then
    echo "$a e $b se incluem um ao outro"
    violacoes=$((violacoes + 1))
  fi
done <<<"$arestas"

if [ "$violacoes" -gt 0 ]; then
  echo "$violacoes include(s) contra o sentido das camadas."
  exit 1
fi
echo "Includes no sentido das camadas."
