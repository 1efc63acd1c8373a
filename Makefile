# The README's two commands are `make demo` and `make test`; each installs what is missing,
# configures and builds first, so both work on a fresh Debian 12 machine. `make help` (or plain
# `make`) lists every target; the help text below is that list. CI (.ci/run) runs `make test`,
# `make test-sanitize`, the package's test and the benchmarks' build.

JOBS ?= 2
PACKAGE_DIR ?= build/package
FUZZ_SECONDS ?= 30
PREFIX ?= /usr/local
# The programs `make demo` runs, with the libraries the extension loads.
DEMO_TARGETS = quellin-widgets QuellinWidgets QuellinWidgetsDrawing QuellinWidgetsLocale quellin-snapshot quellin-host

.PHONY: help demo test test-sanitize setup configure build build-sanitize bench package install \
	format golden clean

help:
	@echo 'make demo           install what is missing, build the programs the demo runs, and show the'
	@echo '                    widget: a sheet of pictures, then the live host in time-lapse'
	@echo 'make test           install what is missing, build the default build (GCC) with its tests'
	@echo '                    and run them (unit, end-to-end, install, formatting)'
	@echo 'make install        build, then install into PREFIX (default /usr/local; DESTDIR is honoured)'
	@echo 'make test-sanitize  the sanitizer build (clang, ASan and UBSan): the same tests, then each'
	@echo '                    fuzzer for FUZZ_SECONDS (default 30)'
	@echo 'make bench          build and run the benchmarks; exits non-zero when a budget is missed'
	@echo 'make package        build the Debian packages into build/package/'
	@echo 'make golden         record the reference pictures in tests/golden again (make test checks them)'
	@echo 'make format         format the C++ with the tree'"'"'s .clang-format'
	@echo 'make clean          remove build/'
	@echo 'JOBS=N sets the parallel jobs of a build (default 2).'

# The configure step that follows copies the header font into the bundle.
setup:
	./scripts/install-deps.sh
	./scripts/install-fonts.sh --configure-follows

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

# The default build, as it is: the bundles find each other and their libraries relative to
# themselves, so any prefix works. DESTDIR stages the install under a folder of its own.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build/default --prefix "$(PREFIX)"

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

# Formats the tree's C++ with its .clang-format, the files and the clang-format version that
# make test checks.
format:
	./tests/format/check-format.sh --fix .

clean:
	rm -rf build
