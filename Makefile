# make run   - install what is missing, build, pack the demo data and play it in
#              build/demo/ (every build brings that directory in step with the
#              demo as built, build/demo-dist/, and keeps the player's options,
#              saves and screenshots there)
# make test  - the same set-up, then every test suite under ctest
# make test-sanitize - the tests again in build-sanitize/ under ASan, UBSan and
#                      the leak checker
# make test-release  - the tests again in build-release/, optimised as a user
#                      builds it (GCC finds more in an optimised build); the
#                      benchmarks are left to the normal build
# make soak - 1 000 000 frames of seeded random play on the demo (SOAK_FRAMES,
#             SOAK_SEED), with the resident memory after the first minute and at
#             the end; fails on a crash, a hang or memory that keeps growing
# Warnings of the project's own code are errors in these builds (K2_WERROR).

BUILD    ?= build
SANITIZE ?= build-sanitize
RELEASE  ?= build-release
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
SOAK_FRAMES ?= 1000000
SOAK_SEED   ?= 1
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build run test test-sanitize test-release soak clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DK2_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/korvane2 --data $(BUILD)/demo

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SANITIZE) -DK2_SANITIZE=ON -DK2_WERROR=ON -DK2_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

test-release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DK2_WERROR=ON -DK2_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)

soak: build
	@bash tests/soak/soak.sh $(BUILD)/korvane2 $(BUILD)/tests/k2_soak_script $(BUILD)/demo-dist \
	  $(SOAK_FRAMES) $(SOAK_SEED) 8192 1024

clean:
	rm -rf $(BUILD) $(SANITIZE) $(RELEASE)
