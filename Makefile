# The README's two commands. Each installs what is missing, configures and builds first, so
# both work on a fresh Debian 12 machine.
#   make demo   writes a sample snapshot into a demo folder in the build tree and shows the
#               widget in all five families
#   make test   runs the unit, end-to-end and install tests in the default build and in the
#               sanitizer build (clang, ASan and UBSan), then each fuzzer of the sanitizer
#               build for a short, bounded time
# make bench builds the benchmarks into the default build and runs them.

JOBS ?= 2
FUZZ_SECONDS ?= 30

.PHONY: demo test setup build build-sanitize bench clean

setup:
	./scripts/install-deps.sh
	./scripts/install-fonts.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# One build serves the sanitizer test run and the fuzzers.
build-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

demo: build
	./scripts/demo.sh build/default

test: build build-sanitize
	ctest --preset default
	ctest --preset sanitize
	./scripts/run-fuzzers.sh build/sanitize $(FUZZ_SECONDS)

bench: setup
	cmake --preset default -DQUELLIN_BUILD_BENCHMARKS=ON
	cmake --build --preset default -j $(JOBS)
	./scripts/run-benchmarks.sh build/default

clean:
	rm -rf build
