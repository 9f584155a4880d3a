# Cross-builds for 32-bit x86 (Debian i386) with i686-linux-gnu-g++ from
# crossbuild-essential-i386 (g++-multilib conflicts with the other cross compilers)
# and the target's libncurses-dev:i386 and libgtest-dev:i386. Its programs run
# natively on an x86-64 kernel with 32-bit support; ASPECTS_CROSS_EMULATOR=qemu-i386
# runs them under the emulator where the kernel lacks it.
set(ASPECTS_CROSS_PROCESSOR i686)
set(ASPECTS_CROSS_TRIPLET i386-linux-gnu)
set(ASPECTS_CROSS_COMPILER_PREFIX i686-linux-gnu)
set(ASPECTS_DEBIAN_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
