# Thin wrapper over CMake: every target first installs what is missing.
BUILD_DIR  ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
EXAMPLE    ?= examples/demo.tvr
EXPORT_OUT ?= $(BUILD_DIR)/demo.png

.PHONY: all deps configure build run test bench clean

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

bench: build
	$(BUILD_DIR)/bench/tavorin_bench

clean:
	rm -rf $(BUILD_DIR)
