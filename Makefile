# The two commands of the README: `make run` builds and starts the game, `make test` builds and runs
# every test. Both install the Debian packages first when any is missing. `make bench` builds and runs
# the benchmarks, printing their tables and writing each binary's JSON report next to it, as
# $(BUILD)/bench/<area>_bench.json. `make web` builds the game as a web page in build/web/ and
# `make serve-web` serves it on http://127.0.0.1:$(WEB_PORT)/ (scripts/web/).
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
ARGS ?=
WEB_PORT ?= 8080

.PHONY: all deps build run test bench web serve-web clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) > /dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD)/tavrine $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: deps
	@cmake --preset $(PRESET) -DTAVRINE_BUILD_BENCH=ON > /dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)
	@for binary in $(BUILD)/bench/*_bench; do \
		$$binary --benchmark_out=$$binary.json --benchmark_out_format=json || exit 1; \
	done

web:
	@scripts/web/build $(JOBS)

serve-web:
	@test -f build/web/index.html || { echo "There is no page yet: make web builds it."; exit 1; }
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

clean:
	rm -rf build
