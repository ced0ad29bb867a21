#!/usr/bin/env bash
# Refaz as capturas de tela do guia do README: um banco de demonstração (filavanto-cli demonstracao)
# numa pasta temporária, com a empresa e a chave Pix de uma oficina de exemplo, e filavanto --captura
# de cada tela. Não roda no make test. Uso: capturas.sh PASTA_DO_BUILD PASTA_DAS_IMAGENS
set -euo pipefail
build="$(cd "$1" && pwd)"
destino="$2"
mkdir -p "$destino"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export LOCALAPPDATA="$tmp" HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
cli="$build/cli/filavanto-cli"
app="$build/app/filavanto"
banco="$tmp/DBFilavanto/banco.db"

"$cli" demonstracao --clientes 60 --documentos 240 >/dev/null 2>&1
sqlite3 "$banco" <<'SQL'
UPDATE empresa SET nome_fantasia = 'Camada Fina 3D', razao_social = 'Camada Fina Impressões Ltda',
  cidade = 'Campinas', uf = 'SP', whatsapp = '(19) 99876-5432', chave_pix = 'pix@camadafina.com.br';
UPDATE recebimento SET pix_ativo = 1, pix_tipo = 'E-mail', pix_chave = 'pix@camadafina.com.br',
  pix_nome = 'Camada Fina Impressoes', pix_cidade = 'Campinas', pix_qrcode = 1;
SQL
# O orçamento em aberto com mais itens (até seis, que cabem na grade), e um pedido com saldo a receber.
orcamento=$(sqlite3 "$banco" "SELECT d.id FROM documento d
  JOIN (SELECT documento_id, COUNT(*) AS n FROM documento_item GROUP BY documento_id) i ON i.documento_id = d.id
  WHERE d.tipo = 'O' AND d.status IN ('Rascunho', 'Enviado', 'Aprovado') AND i.n <= 6
  ORDER BY i.n DESC, d.id DESC LIMIT 1")
pedido=$(sqlite3 "$banco" "SELECT id FROM documento WHERE tipo = 'P' AND total > valor_pago
  AND status NOT IN ('Cancelado', 'Entregue') ORDER BY id DESC LIMIT 1")
material=$(sqlite3 "$banco" "SELECT id FROM material ORDER BY id LIMIT 1")

capturar() { # CHAVE ARQUIVO
  "$app" --captura "$1" "$destino/$2.png"
  echo "$destino/$2.png"
}
capturar dashboard painel
capturar calculadora calculadora
capturar "material:$material" material
capturar "documento:$orcamento" orcamento
capturar "pix:$pedido" pix
capturar configuracoes:2 recebimentos
