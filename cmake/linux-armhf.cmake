# Cross-builds for 32-bit ARM with hardware floating point (Debian armhf, as on a
# Raspberry Pi running a 32-bit system): crossbuild-essential-armhf and the target's
# libncurses-dev:armhf and libgtest-dev:armhf. Its programs run under qemu-arm.
set(ASPECTS_CROSS_PROCESSOR arm)
set(ASPECTS_CROSS_TRIPLET arm-linux-gnueabihf)
set(ASPECTS_CROSS_COMPILER_PREFIX arm-linux-gnueabihf)
set(ASPECTS_CROSS_EMULATOR qemu-arm)
set(ASPECTS_DEBIAN_ARCH armhf)
# GCC notes on armhf that the passing of some arguments changed in GCC 7.1; all of
# the program and its tests are built by one compiler, so the note says nothing.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
