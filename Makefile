# Thin wrapper over CMake and CTest.
#   make test   sanitizer build (AddressSanitizer + UBSan, warnings as errors) and every test
#   make build  release build in build/release
#   make demo   builds a small RemoteAccess installation and runs mavik on it
#   make bench  benchmark

.PHONY: all test build demo bench clean

# Ninja when installed; a build directory keeps the generator it was made with.
NINJA := $(shell command -v ninja 2>/dev/null)
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(NINJA),-G Ninja))

# libfaketime is preloaded ahead of the ASan runtime in the end-to-end runs.
export ASAN_OPTIONS := verify_asan_link_order=0:detect_leaks=1
export UBSAN_OPTIONS := print_stacktrace=1

all: build

test:
	cmake -S . -B build/asan $(call generator,build/asan) -DMAVIK_SANITIZE=ON -DMAVIK_WERROR=ON
	cmake --build build/asan -j2
	ctest --test-dir build/asan --output-on-failure -j2

build:
	cmake -S . -B build/release $(call generator,build/release) -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j2

demo:
	bash tools/demo.sh

bench:
	bash tools/bench.sh

clean:
	rm -rf build/asan build/release
