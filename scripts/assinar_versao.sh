#!/usr/bin/env bash
# Assina o arquivo de versão (versao.json) com a chave privada Ed25519 de quem publica, guardada fora do
# repositório, e escreve o envelope que o programa aceita:
#   {"manifesto":"<Base64 dos bytes de versao.json>","assinatura":"<Base64 da assinatura>"}
# Uso: assinar_versao.sh CHAVE.pem VERSAO.json [SAIDA]   (sem SAIDA, na saída padrão)
# Uma chave nova: openssl genpkey -algorithm ed25519 -out CHAVE.pem; a pública, para o programa:
#   openssl pkey -in CHAVE.pem -pubout -outform DER | tail -c 32 | xxd -p -c 64
set -euo pipefail
if [ $# -lt 2 ] || [ ! -f "$1" ] || [ ! -f "$2" ]; then
  echo "uso: $0 CHAVE.pem VERSAO.json [SAIDA]" >&2
  exit 2
fi
chave=$1
entrada=$2
saida=${3:-/dev/stdout}
# O JSON tem de ser válido antes de assinado: um arquivo assinado errado seria aceito como está.
if command -v python3 >/dev/null; then
  python3 -c 'import json,sys; json.load(open(sys.argv[1], "rb"))' "$entrada"
fi
assinatura=$(openssl pkeyutl -sign -rawin -inkey "$chave" -in "$entrada" | base64 -w0)
manifesto=$(base64 -w0 < "$entrada")
printf '{"manifesto":"%s","assinatura":"%s"}\n' "$manifesto" "$assinatura" > "$saida"
