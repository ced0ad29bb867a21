# Os comandos do projeto. Veja o README.
JOBS ?= $(shell nproc)

.PHONY: run test bench deps build-release build-teste format clean resiliencia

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
	  -R '^teste_(morte_na_gravacao|corrida_cobranca)$$'

bench:
	./scripts/dependencias.sh bench
	cmake -S . -B build/bench-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILAVANTO_TESTES=OFF -DFILAVANTO_BENCH=ON
	cmake --build build/bench-release -j $(JOBS)
	./scripts/bench.sh build/bench-release build/bench

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
