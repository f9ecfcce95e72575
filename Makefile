# The three commands of the README: `make run`, `make test` and `make package`. Everything else is a helper.
BUILD      ?= build
BUILD_TYPE ?= Release
PROGRAM    := $(BUILD)/Tingolo/tingolo
WERROR     := $(if $(CI),ON,OFF)

.PHONY: all deps configure build run test package bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTINGOLO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) --parallel

run: build
	$(PROGRAM)

test: build
	@bash scripts/run-tests.sh $(BUILD) --output-on-failure --parallel 2 --timeout 300

package: build
	@cd $(BUILD) && cpack -G DEB

bench: configure
	@cmake --build $(BUILD) --parallel --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; done

fuzz: deps
	@bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD)
