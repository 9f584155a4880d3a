# What the three Linux cross builds share, included by their toolchain files after
# each has set ASPECTS_CROSS_TRIPLET (the GNU triplet of its compilers and of its
# Debian multiarch folder), ASPECTS_CROSS_PROCESSOR and ASPECTS_DEBIAN_ARCH (the
# architecture its Debian package states). The target's libraries are
# Debian's multiarch packages (libncurses-dev:armhf beside the host's), found under
# /usr/lib/<triplet>; no sysroot is searched, so none of the host's libraries is
# taken for the target's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${ASPECTS_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${ASPECTS_CROSS_TRIPLET})
set(CMAKE_C_COMPILER ${ASPECTS_CROSS_COMPILER_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${ASPECTS_CROSS_COMPILER_PREFIX}-g++)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# The programs of the build run under qemu-user's emulator when the host cannot run
# them itself. The emulator is given no -L: its loader would then take the C library
# of the cross compiler's folder while /etc/ld.so.cache hands it the multiarch one,
# and a forked child of the two crashes. The multiarch libraries alone are enough.
if(ASPECTS_CROSS_EMULATOR)
  find_program(ASPECTS_CROSS_EMULATOR_PATH ${ASPECTS_CROSS_EMULATOR} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ASPECTS_CROSS_EMULATOR_PATH})
endif()
