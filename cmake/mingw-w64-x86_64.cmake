# Cross-builds aspects.exe for 64-bit Windows with Debian's mingw-w64 (posix threads).
# Programs built here run under Wine, in a prefix of the build folder's own, so that
# CTest and GoogleTest's discovery can start the Windows test programs directly.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine64 itself, not the wine wrapper, which warns about a missing 32-bit Wine.
find_program(ASPECTS_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ASPECTS_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
    "The Wine prefix the Windows programs of this build run in")
# Through wine_run.sh, which tells a program that Wine did not start from one that
# failed. Wine's debugger is kept from starting, as on a Windows machine without one:
# it would print its report and end a crashed test program with status 0, a pass.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env "WINEPREFIX=${ASPECTS_WINE_PREFIX}" WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d
    bash "${CMAKE_CURRENT_LIST_DIR}/../tools/wine_run.sh" "${ASPECTS_WINE64}")
