# Thin wrapper around CMake and CTest.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup build test run format fuzz bench clean

all: build

setup:
	scripts/setup-deps

$(BUILD)/build.ninja:
	scripts/setup-deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_FLAGS)

run: build
	scripts/with-xvfb $(BUILD)/capsilo3se

bench: build
	scripts/run-benchmarks $(BUILD)

fuzz:
	scripts/setup-deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCAPSILO_FUZZ=ON -DCAPSILO_SANITIZE=ON
	cmake --build build-fuzz -j $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-fuzz
