# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_AT_ONCE ?= 1

.PHONY: deps configure build test test-asan tsan demo bench bench-compare check-layers clean fuzz fuzz-build

deps:
	@bash scripts/deps.sh

# The configure log stays inside the build folder: the checkout may be read-only.
# A new build folder uses Ninja when it is installed: on a fresh build it spends
# a few CPU-minutes less than the Makefile generator's own processes. A folder
# configured before keeps the generator it has.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja,))

configure:
	@mkdir -p $(BUILD)
	@cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=Release > $(BUILD)/configure.log 2>&1 || (cat $(BUILD)/configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

check-layers:
	@bash scripts/check_layers.sh

# The build and the tests write only into $(BUILD): a run fails if the
# checkout shows more changes after it than before it.
test: deps
	@mkdir -p $(BUILD)
	@bash scripts/check_checkout.sh snapshot $(BUILD)/checkout-before.txt
	@$(MAKE) build check-layers
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600; tests=$$?; \
	  cd $(CURDIR) && bash scripts/check_checkout.sh compare $(BUILD)/checkout-before.txt; checkout=$$?; \
	  [ $$tests -eq 0 ] && [ $$checkout -eq 0 ]

# The same suites on a tree built with ASan and UBSan, in a build folder of its own.
ASAN_BUILD ?= $(BUILD)-asan
test-asan: deps check-layers
	@mkdir -p $(ASAN_BUILD)
	@cmake -S . -B $(ASAN_BUILD) $(call generator,$(ASAN_BUILD)) -DCMAKE_BUILD_TYPE=Release -DSUITE_SANITIZE=ON > $(ASAN_BUILD)/configure.log 2>&1 || (cat $(ASAN_BUILD)/configure.log; exit 1)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1800

# The real study server under concurrent first respondents, and the tests that
# build pages from several workers, with ThreadSanitizer (scripts/tsan.sh);
# the suppressions of the system's libraries are in scripts/tsan-system-libraries.supp.
TSAN_BUILD ?= $(BUILD)-tsan
tsan: deps
	@bash scripts/tsan.sh $(TSAN_BUILD) $(JOBS)

# The study server's port: `make demo PORT=8090`.
PORT ?= 8080
demo: deps build
	@DEMO_PORT=$(PORT) bash scripts/demo.sh $(BUILD)

bench: deps build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Each fuzz driver for FUZZ_SECONDS under libFuzzer with ASan and UBSan (clang),
# FUZZ_AT_ONCE of them side by side.
fuzz:
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS) $(FUZZ_AT_ONCE)

# The fuzz drivers built and not run (CI): a construct the named clang
# refuses fails here, not at the next `make fuzz`.
fuzz-build: deps
	@bash scripts/fuzz.sh $(FUZZ_BUILD) 0 $(JOBS)

# Side by side with the reference statistics package (installed by the script).
# A build folder configured before is used as it is: its data go elsewhere
# (COMPARE_DATA), and configuring again would rebuild more than it measures.
bench-compare: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || $(MAKE) configure
	@bash bench/compare/compare.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan
