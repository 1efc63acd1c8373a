# The README's two commands. Each installs what is missing, configures and builds first, so
# both work on a fresh Debian 12 machine.
#   make demo   writes a sample snapshot into a demo folder in the build tree and shows the
#               widget in all five families
#   make test   runs the unit and end-to-end tests in the default and the sanitizer builds,
#               then each fuzzer for a short, bounded time

JOBS ?= 2
FUZZ_SECONDS ?= 30

.PHONY: demo test setup build build-sanitize build-fuzz fuzz bench clean

setup:
	./scripts/install-deps.sh
	./scripts/install-fonts.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

build-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

build-fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

demo: build
	./scripts/demo.sh build/default

test: build build-sanitize build-fuzz
	ctest --preset default
	ctest --preset sanitize
	./scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

bench: build
	./scripts/run-benchmarks.sh build/default

clean:
	rm -rf build
