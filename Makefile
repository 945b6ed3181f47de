# Thin wrapper over CMake: every target first installs what is missing.
BUILD_DIR  ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
EXAMPLE    ?= examples/Ljubljana.tvr
EXPORT_OUT ?= $(BUILD_DIR)/Ljubljana.png

.PHONY: all deps configure build run test bench bench-export sanitize fuzz package-test windows-test windows-compile clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/app/tavorin $(EXAMPLE); \
	else \
	  echo "No display here: writing the example chart to $(EXPORT_OUT) instead."; \
	  $(BUILD_DIR)/app/tavorin --export $(EXPORT_OUT) $(EXAMPLE); \
	fi

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@JOBS=$(JOBS) scripts/windows-test.sh $(WINDOWS_DIR)

# The platform layer and its tests for Windows (MinGW-w64), run under wine64; skipped, and
# said so, where Wine is not installed (`make windows-test` installs it).
WINDOWS_DIR ?= build-windows
windows-test:
	@scripts/install-deps.sh windows
	@JOBS=$(JOBS) scripts/windows-test.sh $(WINDOWS_DIR)

# Every program unit compiled for Windows against Qt's headers (the window included).
windows-compile: configure
	@scripts/install-deps.sh windows
	JOBS=$(JOBS) scripts/windows-compile.sh $(BUILD_DIR)

# Everything built with AddressSanitizer and UndefinedBehaviorSanitizer, every test run.
SANITIZE_DIR ?= build-asan
sanitize: deps
	@test -f $(SANITIZE_DIR)/build.ninja || \
	  cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORIN_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# The libFuzzer targets, each for FUZZ_SECONDS.
FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/install-deps.sh fuzz
	@test -f $(FUZZ_DIR)/build.ninja || \
	  CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORIN_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target tavorin_fuzzers
	scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The .deb built, installed, tried and removed.
package-test: build
	scripts/test-package.sh $(BUILD_DIR)

bench: build
	$(BUILD_DIR)/bench/tavorin_bench

# Whole-process exports paired run by run with a floor program and with gnuplot.
PAIRS ?= 9
bench-export: build
	@scripts/install-deps.sh bench
	scripts/bench-export.sh $(BUILD_DIR) $(PAIRS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)
