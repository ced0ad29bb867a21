#!/usr/bin/env bash
# Monta o pacote Debian a partir de uma pasta de build pronta e o confere: desktop-file-validate,
# appstreamcli e lintian sem erros. Mostra o pacote, o tamanho instalado e os maiores arquivos.
set -euo pipefail
build="$(cd "$1" && pwd)"
raiz="$(cd "$(dirname "$0")/.." && pwd)"
inicio=$SECONDS

rm -f "$build"/pacote/filavanto_*.deb
if ! (cd "$build" && cpack -G DEB >"$build/pacote-cpack.log" 2>&1); then
  cat "$build/pacote-cpack.log"
  exit 1
fi
deb="$(ls "$build"/pacote/filavanto_*.deb)"

desktop-file-validate "$raiz"/pacote/*.desktop
appstreamcli validate --no-net --pedantic "$raiz"/pacote/*.metainfo.xml
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "Pacote: $deb ($(du -h "$deb" | cut -f1), $((SECONDS - inicio)) s)"
echo "Instalado: $(dpkg-deb --field "$deb" Installed-Size) KiB; os maiores arquivos:"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $3, $6 }' | sort -rn | head -5 |
  awk '{ printf "  %8.1f KiB  %s\n", $1 / 1024, $2 }'
