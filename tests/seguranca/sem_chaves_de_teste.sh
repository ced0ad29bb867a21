#!/bin/sh
# $1: os objetos sem FILAVANTO_TESTES (lista separada por ";"); $2: os do núcleo do build de teste.
# Nenhum objeto do primeiro grupo cita uma variável só de teste; o segundo grupo cita todas (senão a
# procura estaria errada e passaria por nada).
set -u
variaveis="FILAVANTO_AGORA FILAVANTO_MP_API FILAVANTO_URL_ATUALIZACAO FILAVANTO_ATUALIZACAO_HTTP_LOCAL FILAVANTO_TESTE_PROGRAMAS"
sem=$(printf '%s' "$1" | tr ';' ' ')
com=$(printf '%s' "$2" | tr ';' ' ')
falhas=0
for v in $variaveis; do
  if grep -l -a -F "$v" $sem >/dev/null 2>&1; then
    echo "FALHA: $v aparece no que vai para o programa instalado:" $(grep -l -a -F "$v" $sem)
    falhas=$((falhas + 1))
  fi
done
# FILAVANTO_TESTE_PROGRAMAS é do ajudante (fora do núcleo): o controle confere as outras.
for v in FILAVANTO_AGORA FILAVANTO_MP_API FILAVANTO_URL_ATUALIZACAO FILAVANTO_ATUALIZACAO_HTTP_LOCAL; do
  if ! grep -l -a -F "$v" $com >/dev/null 2>&1; then
    echo "FALHA: o controle não achou $v no núcleo do build de teste"
    falhas=$((falhas + 1))
  fi
done
total=$(echo $variaveis | wc -w)
echo "$((total + 4 - falhas)) passed, $falhas failed"
[ "$falhas" -eq 0 ]
