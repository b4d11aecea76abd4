# Build front door: `make run` starts the interpreter, `make test` runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# How long `make fuzz` runs the fuzz targets (all at once), and on how many cores in all;
# FUZZ_ASAN=OFF (with a FUZZ_BUILD of its own) builds them with UBSan only, for speed;
# FUZZ_OPTIONS picks targets and shares out the cores (tests/fuzz/run_long.py --help).
FUZZ_SECONDS ?= 600
FUZZ_CORES ?= 4
FUZZ_ASAN ?= ON
FUZZ_OPTIONS ?=
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
DEB_PACKAGES = cmake ninja-build g++ pkg-config python3 libgtest-dev libgmock-dev \
               libbenchmark-dev libncurses-dev libsdl2-dev libpng-dev libx86emu-dev \
               zlib1g-dev console-setup-linux clang xvfb xdotool x11-apps tmux

.PHONY: all deps run test test-asan install bench bench-deps fuzz clean

all: $(BUILD)/okbasic

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing build dependencies:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing build dependencies. Run:"; \
	    echo "  sudo apt-get install $$missing"; exit 1; \
	  fi; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOKBASIC_SANITIZE=ON

$(FUZZ_BUILD)/build.ninja: | deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOKBASIC_FUZZ=ON \
	  -DOKBASIC_FUZZ_ASAN=$(FUZZ_ASAN)

$(BUILD)/okbasic: deps $(BUILD)/build.ninja FORCE
	cmake --build $(BUILD) -j $(JOBS)

run: $(BUILD)/okbasic
	./$(BUILD)/okbasic $(ARGS)

test: deps $(BUILD)/build.ninja $(ASAN_BUILD)/build.ninja $(FUZZ_BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	ctest --test-dir $(FUZZ_BUILD) -j $(JOBS) --output-on-failure

# Long fuzzing: every target for FUZZ_SECONDS, growing its corpus in the fuzz build and keeping
# each failing input under tests/fuzz/found/; then the POKE sweep over every byte and value.
# Faster, without ASan: make fuzz FUZZ_BUILD=build-fuzz-ubsan FUZZ_ASAN=OFF
fuzz: deps $(ASAN_BUILD)/build.ninja $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	python3 tests/fuzz/run_long.py $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_CORES) $(FUZZ_OPTIONS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	OKBASIC_FULL_SWEEP=1 ./$(ASAN_BUILD)/okbasic_tests --gtest_filter='PokeSweepTest.*'

install: $(BUILD)/okbasic
	cmake --install $(BUILD) --prefix $(PREFIX)

# The benchmark's comparison languages, needed by `make bench` only.
BENCH_PACKAGES = lua5.4

bench-deps:
	@missing=$$(for p in $(BENCH_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing benchmark packages. Run:"; echo "  sudo apt-get install $$missing"; exit 1; \
	  fi; \
	fi

bench: $(BUILD)/okbasic bench-deps
	cmake --build $(BUILD) -j $(JOBS) --target okbasic_bench
	./$(BUILD)/okbasic_bench
	python3 bench/run.py $(BUILD)/okbasic
	python3 bench/window_bench.py $(BUILD)/okbasic

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

FORCE:
