# Thin wrapper over CMake and CTest.
#   make test   sanitizer build (AddressSanitizer + UBSan, warnings as errors) and every test
#   make tsan   ThreadSanitizer build; the unit tests and mavik's end-to-end runs
#   make build  release build in build/release
#   make demo   builds a small RemoteAccess installation and runs mavik on it
#   make bench  benchmark
#   make install   installs the release build under PREFIX (default /usr/local),
#                  staged under DESTDIR when given
#   make package   the Debian package mavikline_<version>_<arch>.deb in build/release,
#                  checked with lintian (LINTIAN=no: not checked)
#   make fuzz   builds the fuzz targets with clang and libFuzzer and runs each
#               for FUZZ_SECONDS (default 60)
#   make deps   installs the Debian packages that are missing (run by the others)

.PHONY: all deps test tsan build demo bench install package fuzz clean

# Ninja when installed; a build directory keeps the generator it was made with.
NINJA := $(shell command -v ninja 2>/dev/null)
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(NINJA),-G Ninja))
# ccache when installed, so rebuilds in several work trees share their objects.
CCACHE := $(shell command -v ccache 2>/dev/null)
launcher = $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR ?= $(abspath ..)
export CCACHE_NOHASHDIR ?= 1

# libfaketime is preloaded ahead of the ASan runtime in the end-to-end runs.
export ASAN_OPTIONS := verify_asan_link_order=0:detect_leaks=1
export UBSAN_OPTIONS := print_stacktrace=1

# Overridable, e.g. to keep a second sanitizer build apart.
ASAN_DIR ?= build/asan
TSAN_DIR ?= build/tsan
RELEASE_DIR ?= build/release
PREFIX ?= /usr/local
# MAVIK_WERROR=ON: warnings are errors in the release build too (the tests
# and so CI turn it on); unset, a build directory keeps what it has.
FUZZ_DIR ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(basename $(notdir $(wildcard tests/fuzz/*_fuzz.cpp)))

all: build

# Installs the Debian packages that are missing (as root), or says which.
deps:
	bash tools/install-deps.sh

test: deps
	cmake -S . -B $(ASAN_DIR) $(call generator,$(ASAN_DIR)) $(launcher) -DMAVIK_SANITIZE=ON -DMAVIK_WERROR=ON
	cmake --build $(ASAN_DIR) -j2
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j2

# A report ends the program with exit code 66, so the test that ran it fails.
# Warnings stay warnings: GCC's uninitialized-use analysis misfires on some
# standard library code under -fsanitize=thread.
tsan: deps
	cmake -S . -B $(TSAN_DIR) $(call generator,$(TSAN_DIR)) $(launcher) -DMAVIK_SANITIZE=thread -DMAVIK_WERROR=OFF
	cmake --build $(TSAN_DIR) -j2 --target platform_tests generator_tests e2e_tests mavik
	TSAN_OPTIONS=halt_on_error=1:exitcode=66 ctest --test-dir $(TSAN_DIR) --output-on-failure -j2 \
	  -R '^(ListPrefetch|LookupThreadCount|BackgroundSync|DirectoryListing|DosFiles|Mavik)'

build: deps
	cmake -S . -B $(RELEASE_DIR) $(call generator,$(RELEASE_DIR)) $(launcher) -DCMAKE_BUILD_TYPE=Release -DMAVIK_TESTS=OFF $(if $(MAVIK_WERROR),-DMAVIK_WERROR=$(MAVIK_WERROR))
	cmake --build $(RELEASE_DIR) -j2

demo: build
	bash tools/demo.sh $(RELEASE_DIR)

bench: build
	bash tools/bench.sh $(RELEASE_DIR)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

# lintian checks the package (tools/install-deps.sh package installs it) and
# any error or warning fails the target; LINTIAN=no leaves it out.
LINTIAN ?= yes
package: build
ifneq ($(LINTIAN),no)
	bash tools/install-deps.sh package
endif
	cmake --build $(RELEASE_DIR) --target package
ifneq ($(LINTIAN),no)
	lintian --fail-on error,warning $(RELEASE_DIR)/mavikline_*.deb
endif
fuzz:
	bash tools/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_DIR) $(call generator,$(FUZZ_DIR)) $(launcher) -DCMAKE_CXX_COMPILER=clang++ -DMAVIK_FUZZ=ON -DMAVIK_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j2 --target $(FUZZ_TARGETS)
	bash tools/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(ASAN_DIR) $(TSAN_DIR) $(RELEASE_DIR) $(FUZZ_DIR)
