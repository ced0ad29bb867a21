# Os comandos do projeto. Veja o README.
JOBS ?= $(shell nproc)

.PHONY: run test bench deps build-release build-teste format clean resiliencia tsan fuzz pacote capturas \
  assinar-versao

deps:
	./scripts/dependencias.sh test

build-release:
	./scripts/dependencias.sh run
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILAVANTO_TESTES=OFF
	cmake --build build/release -j $(JOBS)

run: build-release
	./scripts/iniciar.sh build/release

build-teste:
	./scripts/dependencias.sh test
	cmake -S . -B build/teste -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFILAVANTO_SANITIZADORES=ON -DFILAVANTO_TESTES=ON
	cmake --build build/teste -j $(JOBS)

test: build-teste
	cd build/teste && ctest --output-on-failure -j $(JOBS)

# Os exercícios de resiliência com mais rodadas: mortes no meio da gravação e corridas de cobrança.
RODADAS ?= 1000
resiliencia: build-teste
	cd build/teste && FILAVANTO_RODADAS=$(RODADAS) ctest --output-on-failure -V \
	  -R '^teste_(morte_na_gravacao|morte_no_pagamento|morte_no_status|morte_na_falha|corrida_cobranca|corrida_producao)$$'

# ThreadSanitizer num build à parte, só com o núcleo e os testes que usam linhas de execução: a
# conferência de cobranças, o download da atualização, as trocas HTTP, a cópia única e as corridas.
# Usa um Qt (Core, Network, Test) compilado com o TSan, feito uma vez por scripts/qt_tsan.sh.
# O canário é uma corrida de propósito: passa quando o TSan a acusa.
TESTES_TSAN = teste_troca_http teste_cobranca teste_mercadopago teste_atualizacao teste_cli_atualizacao teste_documento_html \
  teste_whatsapp teste_instancia teste_corrida_cobranca teste_corrida_producao canario_tsan
vazio :=
espaco := $(vazio) $(vazio)
tsan:
	./scripts/dependencias.sh test
	JOBS=$(JOBS) ./scripts/qt_tsan.sh build/tsan-qt
	grep -qs 'tsan-qt/qt' build/tsan/CMakeCache.txt || rm -rf build/tsan
	cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFILAVANTO_TSAN=ON -DFILAVANTO_TESTES=ON \
	  -DCMAKE_PREFIX_PATH=$(CURDIR)/build/tsan-qt/qt
	cmake --build build/tsan -j $(JOBS) --target $(TESTES_TSAN)
	cd build/tsan && ctest --output-on-failure -j $(JOBS) -R '^($(subst $(espaco),|,$(strip $(TESTES_TSAN))))$$'

# libFuzzer (clang) num build à parte: MINUTOS minutos por alvo. O corpus guardado de cada alvo também
# roda no make test, como teste comum.
MINUTOS ?= 2
ALVOS_FUZZ = conversao manifesto mercadopago pix qrcode
fuzz:
	./scripts/dependencias.sh fuzz
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DFILAVANTO_FUZZ=ON \
	  -DFILAVANTO_TESTES=OFF
	cmake --build build/fuzz -j $(JOBS) --target $(addprefix fuzz_,$(ALVOS_FUZZ))
	./scripts/fuzz.sh build/fuzz $(MINUTOS) $(ALVOS_FUZZ)

# O pacote Debian (build/release/pacote/filavanto_VERSÃO_amd64.deb), conferido pelo lintian, pelo
# desktop-file-validate e pelo appstreamcli.
pacote: build-release
	./scripts/dependencias.sh pacote
	./scripts/pacote.sh build/release

# As capturas de tela do guia do README (docs/), sobre um banco de demonstração. Fora do make test.
capturas: build-release
	./scripts/capturas.sh build/release docs

bench:
	./scripts/dependencias.sh bench
	cmake -S . -B build/bench-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILAVANTO_TESTES=OFF -DFILAVANTO_BENCH=ON
	cmake --build build/bench-release -j $(JOBS)
	./scripts/bench.sh build/bench-release build/bench

# Assina o arquivo de versão a publicar com a chave privada de quem publica (guardada fora do
# repositório): make assinar-versao CHAVE=chave.pem VERSAO=versao.json [SAIDA=versao-assinada.json]
SAIDA ?= versao-assinada.json
assinar-versao:
	./scripts/assinar_versao.sh "$(CHAVE)" "$(VERSAO)" "$(SAIDA)"

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
