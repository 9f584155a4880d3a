# Cross-builds for 64-bit ARM (Debian arm64, as on a Raspberry Pi running a 64-bit
# system): crossbuild-essential-arm64 and the target's libncurses-dev:arm64 and
# libgtest-dev:arm64. Its programs run under qemu-aarch64.
set(ASPECTS_CROSS_PROCESSOR aarch64)
set(ASPECTS_CROSS_TRIPLET aarch64-linux-gnu)
set(ASPECTS_CROSS_COMPILER_PREFIX aarch64-linux-gnu)
set(ASPECTS_CROSS_EMULATOR qemu-aarch64)
set(ASPECTS_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
