# Two commands for a fresh machine: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60

.PHONY: all run test test-fast test-asan fuzz install package bench format clean

all: $(BUILD)/aspects

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(BUILD)/aspects: $(BUILD)/Makefile FORCE
	cmake --build $(BUILD) -j $(JOBS)

# Runs the program on a copy of the bundled sample table; press Enter at the drive prompt.
run: $(BUILD)/aspects
	mkdir -p $(BUILD)/demo
	cp examples/DATA1.SEQ $(BUILD)/demo/DATA1.SEQ
	cd $(BUILD)/demo && ../aspects

# Every test, in the normal build and again under AddressSanitizer and UBSan.
test: test-fast test-asan

test-fast: $(BUILD)/aspects
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DASPECTS_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS)

install: $(BUILD)/aspects
	cmake --install $(BUILD) --prefix $(PREFIX)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz

FORCE:
