# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: deps configure build test demo bench bench-compare check-layers clean

deps:
	@bash scripts/deps.sh

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > $(BUILD).configure.log 2>&1 || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

check-layers:
	@bash scripts/check_layers.sh

test: deps build check-layers
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

demo: deps build
	@bash scripts/demo.sh $(BUILD)

bench: deps build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Side by side with the reference statistics package (installed by the script).
bench-compare: deps configure
	@bash bench/compare/compare.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD).configure.log
