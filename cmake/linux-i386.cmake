# Cross-builds for 32-bit x86 (Debian i386) with i686-linux-gnu-g++ from
# crossbuild-essential-i386 (g++-multilib conflicts with the other cross compilers)
# and the target's libncurses-dev:i386 and libgtest-dev:i386. Its programs run
# natively on an x86-64 kernel with 32-bit support, and under qemu-i386 where the
# kernel cannot start the target's own dynamic loader.
set(ASPECTS_CROSS_PROCESSOR i686)
set(ASPECTS_CROSS_TRIPLET i386-linux-gnu)
set(ASPECTS_CROSS_COMPILER_PREFIX i686-linux-gnu)
execute_process(COMMAND /usr/lib/i386-linux-gnu/ld-linux.so.2 --version
                RESULT_VARIABLE ASPECTS_I386_LOADER_STATUS OUTPUT_QUIET ERROR_QUIET)
if(NOT ASPECTS_I386_LOADER_STATUS EQUAL 0)
  set(ASPECTS_CROSS_EMULATOR qemu-i386)
endif()
set(ASPECTS_DEBIAN_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
