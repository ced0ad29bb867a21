#!/usr/bin/env bash
# Compila, uma vez, o Qt do Debian (qt6-base, só Core, Network e Test) com o ThreadSanitizer, em $1/qt.
# O Qt do sistema não é instrumentado: sem isso o TSan não vê as travas nem a fila de eventos do Qt e
# acusa corridas que não existem em todo dado que passa de uma thread a outra por um sinal. A fonte vem
# do próprio apt (deb-src num arquivo de fontes à parte, sem mexer nas fontes do sistema).
# Na primeira vez leva de meia hora a uma hora em 2 núcleos; depois, nada.
set -euo pipefail
destino="$(mkdir -p "$1" && cd "$1" && pwd)"
versao="6.4.2+dfsg-10"
pronto="$destino/qt/.filavanto-tsan-$versao"
[ -f "$pronto" ] && exit 0

cd "$destino"
if [ ! -d qtbase-everywhere-src-6.4.2 ]; then
  mkdir -p apt/lists/partial
  cat >apt/fontes.sources <<'FONTES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
FONTES
  apt=(-o "Dir::Etc::sourcelist=$destino/apt/fontes.sources" -o Dir::Etc::sourceparts=-
       -o "Dir::State::Lists=$destino/apt/lists" -o APT::Get::List-Cleanup=0)
  apt-get "${apt[@]}" update -qq
  apt-get "${apt[@]}" source --download-only "qt6-base=$versao"
  tar xf qt6-base_6.4.2+dfsg.orig.tar.xz
fi

lancador=()
command -v ccache >/dev/null && lancador=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Prefixo igual à pasta do build: o Qt fica usável ali mesmo, sem instalar.
cmake -S qtbase-everywhere-src-6.4.2 -B qt -G Ninja "${lancador[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O1 -g1" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1" \
  -DCMAKE_INSTALL_PREFIX="$destino/qt" -DFEATURE_sanitize_thread=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_gui=OFF -DFEATURE_widgets=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_glib=OFF -DFEATURE_icu=OFF -DFEATURE_openssl=OFF \
  -DFEATURE_zstd=OFF -DFEATURE_journald=OFF -DFEATURE_libudev=OFF -DFEATURE_libproxy=OFF -DFEATURE_gssapi=OFF \
  -DFEATURE_brotli=OFF -DFEATURE_lttng=OFF -DFEATURE_dtls=OFF -DFEATURE_sctp=OFF \
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_zlib=ON \
  -DFEATURE_testlib=ON -DFEATURE_network=ON
# Só o que o build do TSan usa: as três bibliotecas e as ferramentas que o CMake do Qt pede.
cmake --build qt -j "${JOBS:-$(nproc)}" --target Core Network Test moc rcc
touch "$pronto"
