#!/usr/bin/env bash
# Inicia o programa a partir de uma pasta de build. Sem tela (nem DISPLAY nem WAYLAND_DISPLAY),
# abre o programa numa tela virtual, grava uma imagem da janela principal e diz onde ela está.
set -euo pipefail
build="$1"
programa="$build/app/filavanto"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$programa"
fi
imagem="$(cd "$build" && pwd)/captura-painel.png"
echo "Sem tela disponível: abrindo o Filavanto numa tela virtual (xvfb-run) e gravando a janela."
xvfb-run -a "$programa" --captura painel "$imagem"
echo "Imagem da janela principal: $imagem"
