# SPDX-License-Identifier: GPL-3.0-or-later
# Thin wrapper over CMake: every target first installs what is missing.
BUILD_DIR  ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
EXAMPLE    ?= examples/Ljubljana.tvr
EXPORT_OUT ?= $(BUILD_DIR)/Ljubljana.png

.PHONY: all deps configure build build-release run test test-soft-extended test-plain-posix format-check bench bench-export sanitize fuzz package-test tidy windows-test windows-compile windows windows-wine-test clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || \
	  cmake --preset default -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone, as a packager builds it: no test, benchmark or fuzz tools needed.
RELEASE_DIR ?= build-release
build-release: deps
	@test -f $(RELEASE_DIR)/build.ninja || cmake --preset release -B $(RELEASE_DIR)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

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

# The program for Windows: MinGW-w64 against a Qt for Windows (scripts/qt-windows.sh,
# from the shared archive where there is one, else built once from Debian's source), deployed
# in $(WIN_DIR)/deploy with its installer; then its tests under Wine, against the native build.
WIN_DIR ?= build-win
TAVORIN_QT_WINDOWS_ARCHIVE ?= $(abspath $(wildcard ../shared/qt-windows/qt6-mingw-6.4.2.tar.xz))
export TAVORIN_QT_WINDOWS_ARCHIVE
windows: deps
	@scripts/install-deps.sh windows
	JOBS=$(JOBS) scripts/windows-build.sh $(WIN_DIR)

windows-wine-test: windows build
	JOBS=$(JOBS) scripts/windows-wine-test.sh $(WIN_DIR) $(BUILD_DIR)

# The chart's arithmetic in its software forms, as on targets without an x87 unit or
# __int128: the suites of every library that draws or reads charts (reference charts, mapping,
# canvases, files, pictures) and the comparison with the unit.
SOFT_DIR   ?= build-soft
SOFT_TESTS ?= base/tavorin_base_tests chart/tavorin_chart_tests document/tavorin_document_tests \
              chart_file/tavorin_chart_file_tests pictures/tavorin_pictures_tests \
              cli/tavorin_cli_tests window/tavorin_window_units_tests
test-soft-extended: deps
	@test -f $(SOFT_DIR)/build.ninja || \
	  cmake -S . -B $(SOFT_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	    -DTAVORIN_SOFT_EXTENDED=ON -DTAVORIN_PORTABLE_INT128=ON
	cmake --build $(SOFT_DIR) -j $(JOBS) --target $(notdir $(SOFT_TESTS))
	@for suite in $(SOFT_TESTS); do \
	  echo "== $$suite"; QT_QPA_PLATFORM=offscreen $(SOFT_DIR)/tests/$$suite || exit 1; \
	done

# platform/ on the POSIX calls alone, without Linux's fast paths (O_TMPFILE, renameat2,
# syncfs, /proc), and its tests; then its calls against musl (scripts/musl-probe.sh).
PLAIN_DIR ?= build-plain
test-plain-posix: deps
	@test -f $(PLAIN_DIR)/build.ninja || \
	  cmake -S . -B $(PLAIN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	    -DTAVORIN_PLATFORM_ONLY=ON -DTAVORIN_PLAIN_POSIX=ON
	cmake --build $(PLAIN_DIR) -j $(JOBS)
	ctest --test-dir $(PLAIN_DIR) --output-on-failure -j $(JOBS)
	scripts/musl-probe.sh $(PLAIN_DIR)

# Everything built with AddressSanitizer and UndefinedBehaviorSanitizer, every test run.
SANITIZE_DIR ?= build-asan
sanitize: deps
	@test -f $(SANITIZE_DIR)/build.ninja || \
	  cmake --preset asan -B $(SANITIZE_DIR)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# The libFuzzer targets, each for FUZZ_SECONDS.
FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/install-deps.sh fuzz
	@test -f $(FUZZ_DIR)/build.ninja || \
	  cmake --preset fuzz -B $(FUZZ_DIR)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target tavorin_fuzzers
	scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The .deb built, installed, tried and removed.
package-test: build
	scripts/test-package.sh $(BUILD_DIR)

# clang-tidy with the checks of .clang-tidy over every program file (some minutes).
tidy: build
	@scripts/install-deps.sh tidy
	run-clang-tidy -p $(BUILD_DIR) -j $(JOBS) -quiet $$(git ls-files 'platform/*.cpp' 'base/*.cpp' 'chart/*.cpp' 'lesson/*.cpp' \
	  'document/*.cpp' 'chart_file/*.cpp' 'pictures/*.cpp' 'cli/*.cpp' 'window/*.cpp' 'app/*.cpp' | grep -v '/windows/')

# Every C++ file the repository tracks against .clang-format, and the check itself on a
# planted fault (seconds).
format-check:
	@scripts/install-deps.sh format
	JOBS=$(JOBS) scripts/check-format.sh

bench: build
	$(BUILD_DIR)/bench/tavorin_bench

# Whole-process exports paired run by run with a floor program and with gnuplot.
PAIRS ?= 9
bench-export: build
	@scripts/install-deps.sh bench
	scripts/bench-export.sh $(BUILD_DIR) $(PAIRS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(RELEASE_DIR) $(SOFT_DIR) $(PLAIN_DIR) $(WINDOWS_DIR) $(WIN_DIR)
