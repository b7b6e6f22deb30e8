# Thin wrapper around CMake and CTest.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

ASAN_BUILD ?= build-asan

# Compiler cache hits across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all setup build test test-asan run install format format-check sheets fuzz fuzz-run bench clean

all: build

setup:
	scripts/setup-deps

$(BUILD)/build.ninja:
	scripts/setup-deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The unit tests run twice: in the normal build and under AddressSanitizer and
# UndefinedBehaviorSanitizer, so a read or write outside a buffer fails CI.
#
# The tests on private X servers run after the others, two at a time: each
# brings a server, a window manager and a program, and more of them at once
# lose clicks and frames to each other.
X11_JOBS ?= 2
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE x11 $(CTEST_FLAGS)
	cd $(BUILD) && ctest --output-on-failure -j $(X11_JOBS) -L x11 $(CTEST_FLAGS)
	$(MAKE) test-asan

$(ASAN_BUILD)/build.ninja:
	scripts/setup-deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCAPSILO_SANITIZE=ON -DCAPSILO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

test-asan: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit-tests
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit $(CTEST_FLAGS)

run: build
	scripts/with-xvfb $(BUILD)/capsilo3se

# The program folder under $(PREFIX)/lib/capsilo3se, a launcher in
# $(PREFIX)/bin, the desktop entry and the icon.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Pictures of the start-up windows for a person to look at, in $(BUILD)/sheets/.
sheets: build
	cmake --build $(BUILD) -j $(JOBS) --target sheets

bench: build
	scripts/run-benchmarks $(BUILD)

fuzz:
	scripts/setup-deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCAPSILO_FUZZ=ON -DCAPSILO_SANITIZE=ON
	cmake --build build-fuzz -j $(JOBS)

# Every fuzzer in turn, under the memory limits that fuzz/CMakeLists.txt sets.
fuzz-run: fuzz
	cmake --build build-fuzz --target fuzz-run

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: setup
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
