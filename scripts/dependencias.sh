#!/usr/bin/env bash
# Instala os pacotes Debian que faltarem. Uso: dependencias.sh [run|test|bench|fuzz|pacote]
set -euo pipefail

base=(cmake ninja-build g++ pkg-config qt6-base-dev libsqlite3-dev libsodium-dev zlib1g-dev libfontconfig-dev sqlite3 xvfb xauth
      fonts-inter fonts-material-design-icons-iconfont)
teste=(zbar-tools libzbar-dev poppler-utils chromium librsvg2-bin openssl)
# montar o pacote Debian (dpkg-shlibdeps) e os juízes dele; o make test também monta e confere
pacote=(dpkg-dev lintian desktop-file-utils appstream)
bench=(libbenchmark-dev libqrencode-dev)
fuzz=(clang libclang-rt-dev libzbar-dev)

pacotes=("${base[@]}")
case "${1:-run}" in
  test) pacotes+=("${teste[@]}" "${bench[@]}" "${pacote[@]}") ;;
  pacote) pacotes+=("${pacote[@]}") ;;
  bench) pacotes+=("${bench[@]}") ;;
  fuzz) pacotes+=("${fuzz[@]}") ;;
esac

faltando=()
for p in "${pacotes[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    faltando+=("$p")
  fi
done
[ ${#faltando[@]} -eq 0 ] && exit 0

echo "Instalando: ${faltando[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${faltando[@]}"
