# Two commands for a fresh machine: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
LIBCXX_BUILD ?= build-libcxx
WINDOWS_BUILD ?= build-windows
# Parallel build jobs: the online CPUs as nproc tells them, else as getconf tells
# them (the BSDs and macOS spell the name without the underscore), else 2.
ifndef JOBS
JOBS := $(shell nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || \
                getconf NPROCESSORS_ONLN 2>/dev/null || echo 2)
endif
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
# Every build folder made here treats compiler warnings as errors.
CONFIGURE = cmake -S . -DASPECTS_WERROR=ON
# Checks the build dependencies of the sets named; as root installs what is missing.
DEPS = bash tools/deps.sh

.PHONY: all run test test-fast test-asan test-libcxx fuzz install uninstall package bench format clean
.PHONY: deps deps-clang deps-bench deps-windows windows test-windows deps-cross test-cross

all: $(BUILD)/aspects

deps:
	@$(DEPS) base
deps-clang:
	@$(DEPS) base clang
deps-bench:
	@$(DEPS) base bench
deps-windows:
	@$(DEPS) base windows
deps-cross:
	@$(DEPS) base lintian cross

$(BUILD)/Makefile: CMakeLists.txt | deps
	$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(BUILD)/aspects: $(BUILD)/Makefile FORCE
	cmake --build $(BUILD) -j $(JOBS)

# Runs the program on a copy of the bundled sample table; press Enter at the drive prompt.
run: $(BUILD)/aspects
	mkdir -p $(BUILD)/demo
	cp examples/DATA1.SEQ $(BUILD)/demo/DATA1.SEQ
	cd $(BUILD)/demo && ../aspects

# Every test: g++ with libstdc++, again under AddressSanitizer and UBSan, and again
# built by clang++ with libc++.
test: deps-clang test-fast test-asan test-libcxx

test-fast: $(BUILD)/aspects
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DASPECTS_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS)

# clang++ with libc++; GoogleTest is built from its source with the same runtime, as
# Debian's libgtest-dev is built against libstdc++. Only the unit tests run here: the
# end-to-end tests drive the program as the other two builds already do.
test-libcxx: deps-clang
	$(CONFIGURE) -B $(LIBCXX_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
	    -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DASPECTS_GTEST_FROM_SOURCE=ON
	cmake --build $(LIBCXX_BUILD) -j $(JOBS)
	cd $(LIBCXX_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

# The libFuzzer targets under clang with ASan and UBSan, each run for FUZZ_SECONDS
# on a scratch copy of its seed corpus in build-fuzz; fails when one finds a crash.
fuzz: deps-clang
	$(CONFIGURE) -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DASPECTS_FUZZ=ON -DASPECTS_SANITIZE=ON -DBUILD_TESTING=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_data_file fuzz_escape_grammar fuzz_session
	bash fuzz/run_fuzzers.sh build-fuzz $(FUZZ_SECONDS)

install: $(BUILD)/aspects
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what `make install` put, with the same PREFIX and DESTDIR.
uninstall:
	bash tools/uninstall.sh $(BUILD) $(PREFIX)

# The Debian package, built by CPack into $(BUILD)/aspects_<version>_<arch>.deb, and
# its debug symbols into $(BUILD)/aspects-dbgsym_<version>_<arch>.ddeb.
package: $(BUILD)/aspects
	cmake --build $(BUILD) --target package

# The program that ships (the default build's, which `make install` and the package
# take) beside nano and a minimal curses program on an 80x25 pseudo-terminal, in one
# interleaved run: the figures, their ratios and the targets met or missed.
bench: deps-bench $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target aspects minimal_curses
	bash tools/bench.sh $(BUILD)

# Regenerates the picture of the main screen in docs/ from the sample table.
.PHONY: screenshot
screenshot: $(BUILD)/aspects
	$(BUILD)/tools/screen_svg examples/DATA1.SEQ docs/main-screen.svg

# The native Windows console program, cross-built with mingw-w64:
# $(WINDOWS_BUILD)/aspects.exe and the ZIP $(WINDOWS_BUILD)/aspects-<version>-win64.zip.
$(WINDOWS_BUILD)/Makefile: CMakeLists.txt cmake/mingw-w64-x86_64.cmake | deps-windows
	$(CONFIGURE) -B $(WINDOWS_BUILD) --toolchain cmake/mingw-w64-x86_64.cmake \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo

windows: $(WINDOWS_BUILD)/Makefile
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && cpack -G ZIP

# The Windows build's unit tests under Wine, then aspects.exe under Wine in tmux. Now
# and then Wine fails to start a program at all when many start at once (seen about
# once in ten runs of the whole set): a test whose program Wine did not start, and
# only such a test, is run once more. Any other failure fails at once.
test-windows: windows
	cd $(WINDOWS_BUILD) && { ctest --output-on-failure -j $(JOBS) || \
	    bash $(CURDIR)/tools/retry_windows_tests.sh; }

# The Linux cross builds, each in build-cross-<target> with its toolchain file
# cmake/linux-<target>.cmake: 32-bit ARM (armhf), 64-bit ARM (arm64) and 32-bit x86
# (i386). Each runs its unit and end-to-end tests, its package test among them (the
# .deb of its architecture, checked with lintian), and leaves its .deb in its folder.
# The ARM programs run under qemu-user: as root the kernel is first told to start
# the emulator for them (binfmt_misc), without which the end-to-end tests start the
# program through the emulator and skip what needs the kernel to; i386 runs natively.
CROSS_TARGETS ?= armhf arm64 i386
CROSS_EMULATORS = qemu-arm qemu-aarch64

# Kept: make would remove what a pattern rule made only on the way to another target.
.PRECIOUS: build-cross-%/Makefile
build-cross-%/Makefile: CMakeLists.txt cmake/linux-%.cmake cmake/linux-cross.cmake | deps-cross
	$(CONFIGURE) -B build-cross-$* --toolchain cmake/linux-$*.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo

test-cross-%: build-cross-%/Makefile FORCE
	cmake --build build-cross-$* -j $(JOBS)
	cd build-cross-$* && ctest --output-on-failure -j $(JOBS)
	cd build-cross-$* && cpack -G DEB

test-cross: deps-cross
	@bash tools/binfmt_qemu.sh $(CROSS_EMULATORS) || \
	    echo "test-cross: the ARM programs' end-to-end tests start them through the emulator"
	$(MAKE) --no-print-directory $(addprefix test-cross-,$(CROSS_TARGETS))

# The size of aspects.exe against its target of 400 KiB, beside a minimal console
# program, and the peak memory of both under Wine; exits 0 either way.
.PHONY: bench-windows
bench-windows: windows
	bash tools/bench_windows_size.sh $(WINDOWS_BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(LIBCXX_BUILD) build-fuzz $(WINDOWS_BUILD) \
	    $(addprefix build-cross-,$(CROSS_TARGETS))

FORCE:
