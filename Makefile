# The README's two commands. Each installs what is missing, configures and builds first, so
# both work on a fresh Debian 12 machine.
#   make demo   builds only the programs the demo runs, writes a sample snapshot into a demo
#               folder in the build tree and shows the widget in all five families, then the
#               live host in time-lapse
#   make test   builds the default build with its tests and runs the unit, end-to-end and
#               install tests
# What CI runs besides (.ci/run):
#   make test-sanitize  the sanitizer build (clang, ASan and UBSan): the same tests, then each
#                       fuzzer for a short, bounded time (FUZZ_SECONDS)
#   make bench          builds the benchmarks into the default build and runs them; the default
#                       build's cache is left as it was (benchmarks off)

JOBS ?= 2
FUZZ_SECONDS ?= 30
# The programs `make demo` runs, with the libraries the extension loads.
DEMO_TARGETS = quellin-widgets QuellinWidgets QuellinWidgetsDrawing quellin-snapshot quellin-host

.PHONY: demo test test-sanitize setup configure build build-sanitize bench clean

setup:
	./scripts/install-deps.sh
	./scripts/install-fonts.sh

configure: setup
	cmake --preset default

build: configure
	cmake --build --preset default -j $(JOBS)

# One build serves the sanitizer test run and the fuzzers.
build-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

demo: configure
	cmake --build --preset default -j $(JOBS) --target $(DEMO_TARGETS)
	./scripts/demo.sh build/default

test: build
	ctest --preset default

test-sanitize: build-sanitize
	ctest --preset sanitize
	./scripts/run-fuzzers.sh build/sanitize $(FUZZ_SECONDS)

bench: configure
	./scripts/build-and-run-benchmarks.sh build/default $(JOBS)

clean:
	rm -rf build
