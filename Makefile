# The README's two commands. Each installs what is missing, configures and builds first, so
# both work on a fresh Debian 12 machine.
#   make demo   writes a sample snapshot into a demo folder in the build tree and shows the
#               widget in all five families
#   make test   runs the unit, end-to-end and install tests in the default build and in the
#               sanitizer build (clang, ASan and UBSan), then each fuzzer of the sanitizer
#               build for a short, bounded time
# make bench builds the benchmarks into the default build and runs them.
# make package builds the Debian package into build/package/ (a build for /usr,
#               without tests); scripts/test-package.sh builds, installs, runs and removes it.

JOBS ?= 2
PACKAGE_DIR ?= build/package
FUZZ_SECONDS ?= 30

.PHONY: demo test setup build build-sanitize bench package clean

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

# Optimized with debug information, with the hardening flags Debian builds its packages with
# (dpkg-buildflags: stack protector, fortified functions, read-only relocations bound at
# start); CPack strips the binaries it packs.
PACKAGE_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

package: setup
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=/usr -DQUELLIN_BUILD_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
	  -DCMAKE_CXX_FLAGS="$$($(PACKAGE_FLAGS) CPPFLAGS) $$($(PACKAGE_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

clean:
	rm -rf build
