# The two commands of the README: `make run` builds and starts the game, `make test` builds and runs
# every test. Both install the Debian packages first when any is missing.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps build run test clean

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

clean:
	rm -rf build
