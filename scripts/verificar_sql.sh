#!/usr/bin/env bash
# Confere onde o SQL mora: cada tabela tem um dono nas camadas do núcleo (data, core, payments), e as
# telas, os controles e as ferramentas só chamam as funções dele. Falha quando um arquivo de ui/,
# screens/, app/ ou tools/ tem texto de SQL (um comando num literal) ou roda comando direto no banco,
# e quando o banco global do programa é usado abaixo das telas (as funções recebem a conexão).
# Lista arquivo e linha de cada caso e sai com 1.
set -euo pipefail
raiz="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$raiz"

# Um comando dentro de um literal: as palavras do SQL em maiúsculas, como o programa as escreve.
sql='"[^"]*\b(SELECT|INSERT +(OR +[A-Z]+ +)?INTO|UPDATE +[a-z_]+ +SET|DELETE +FROM|REPLACE +INTO|CREATE +(TABLE|INDEX|UNIQUE +INDEX|TRIGGER|VIEW)|DROP +(TABLE|INDEX|TRIGGER|VIEW)|ALTER +TABLE|PRAGMA +[a-z_]+|VACUUM|SAVEPOINT|BEGIN +(IMMEDIATE|TRANSACTION)|ROLLBACK|COMMIT)\b'
# Comando rodado direto numa conexão.
direto='(Banco|banco)(->|\.)(Abrir|Exec|Escalar|Percorrer|IniciarTransacao|Confirmar|Desfazer)\('
# O banco global abaixo das telas.
global='(\*Banco\b|\bBanco->|(^|[^A-Za-z_:.])Banco *= *[^=]|(^|[^A-Za-z_])::Banco\b)'

falhas=0
relatar() { # $1: o que; $2: saída do grep (arquivo:linha:texto)
  [ -z "$2" ] && return
  while IFS= read -r l; do
    echo "$l  <- $1"
    falhas=$((falhas + 1))
  done <<<"$2"
}

telas=()
for p in ui screens app tools; do [ -d "$p" ] && telas+=("$p"); done
if [ ${#telas[@]} -gt 0 ]; then
  relatar "SQL nas telas: o comando vai para o dono da tabela no núcleo" \
    "$(grep -rnE "$sql" "${telas[@]}" --include='*.h' --include='*.cpp' | grep -vE '^[^:]+:[0-9]+: *//' || true)"
  relatar "comando direto no banco: chame a função do dono da tabela" \
    "$(grep -rnE "$direto" "${telas[@]}" --include='*.h' --include='*.cpp' | grep -vE '^[^:]+:[0-9]+: *//' || true)"
fi

nucleo=()
for p in platform data net core fatiador payments output update ui cli atualizador; do [ -d "$p" ] && nucleo+=("$p"); done
relatar "banco global abaixo das telas: receba a conexão (TBanco&)" \
  "$(grep -rnE "$global" "${nucleo[@]}" --include='*.h' --include='*.cpp' |
     grep -vE '^data/banco\.(h|cpp):' | grep -vE '^[^:]+:[0-9]+: *//' || true)"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas caso(s) de SQL ou de banco fora do lugar."
  exit 1
fi
echo "SQL só nos donos das tabelas; o banco global só nas telas."
