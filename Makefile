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
#   make bench          builds the benchmarks with the bench preset, which shares the default
#                       build's folder, and runs them; the default preset switches them off
#   make golden         records the project's reference pictures (tests/golden) again, which
#                       make test verifies
#   make package        builds the Debian packages into build/package/ (a build for /usr,
#                       without tests); scripts/test-package.sh builds, installs, runs and
#                       removes them

JOBS ?= 2
PACKAGE_DIR ?= build/package
FUZZ_SECONDS ?= 30
# The programs `make demo` runs, with the libraries the extension loads.
DEMO_TARGETS = quellin-widgets QuellinWidgets QuellinWidgetsDrawing QuellinWidgetsLocale quellin-snapshot quellin-host

.PHONY: demo test test-sanitize setup configure build build-sanitize bench package format golden clean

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
	./scripts/build-and-run-benchmarks.sh $(JOBS)

# Optimized with debug information, with the hardening flags Debian builds its packages with
# (dpkg-buildflags: stack protector, fortified functions, read-only relocations bound at
# start); CPack strips the binaries it packs.
PACKAGE_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

package: setup
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=/usr -DQUELLIN_BUILD_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
	  -DCMAKE_C_FLAGS="$$($(PACKAGE_FLAGS) CPPFLAGS) $$($(PACKAGE_FLAGS) CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(PACKAGE_FLAGS) CPPFLAGS) $$($(PACKAGE_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

# Records the project's reference pictures again (tests/golden), after a change that moves
# pixels on purpose; make test verifies them.
golden: build
	./scripts/record-golden-pictures.sh build/default

# Formats the tree's C++ with its .clang-format; make test checks it.
format:
	find foundation QuellinWidgets contract host launcher tools tests bench fuzz examples \
	  \( -name '*.cpp' -o -name '*.hpp' \) -print 2>/dev/null | xargs clang-format -i

clean:
	rm -rf build
