# Build front door: `make run` starts the interpreter, `make test` runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
DEB_PACKAGES = cmake ninja-build g++ pkg-config python3 libgtest-dev libgmock-dev \
               libbenchmark-dev libncurses-dev libsdl2-dev libpng-dev libx86emu-dev \
               zlib1g-dev console-setup-linux xvfb xdotool x11-apps

.PHONY: all deps run test test-asan install bench clean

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

$(BUILD)/okbasic: deps $(BUILD)/build.ninja FORCE
	cmake --build $(BUILD) -j $(JOBS)

run: $(BUILD)/okbasic
	./$(BUILD)/okbasic $(ARGS)

test: deps $(BUILD)/build.ninja $(ASAN_BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure

install: $(BUILD)/okbasic
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: $(BUILD)/okbasic
	cmake --build $(BUILD) -j $(JOBS) --target okbasic_bench
	./$(BUILD)/okbasic_bench
	python3 bench/run.py $(BUILD)/okbasic

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

FORCE:
