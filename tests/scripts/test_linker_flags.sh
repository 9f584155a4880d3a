#!/usr/bin/env bash
# The link flags that not every linker takes (--gc-sections, --as-needed; Apple's
# takes neither): with a compiler whose linker refuses them, the project configures
# and the program builds without them; with one that takes them, they are used.
# Usage: bash test_linker_flags.sh SOURCE-DIR C++-COMPILER
set -euo pipefail

source_dir=$1
compiler=$2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The compiler, but its link refuses the two flags as an unknown option, as Apple's
# linker does; every command line it is given is kept in commands.txt.
{
    echo '#!/bin/sh'
    printf 'echo "$*" >>%q\n' "$work/commands.txt"
    echo 'for arg; do'
    echo '    case "$arg" in'
    echo '    *--gc-sections* | *--as-needed*) echo "ld: unknown option: $arg" >&2; exit 1 ;;'
    echo '    esac'
    echo 'done'
    printf 'exec %q "$@"\n' "$compiler"
} >"$work/c++"
chmod +x "$work/c++"

cmake -S "$source_dir" -B "$work/build" -DCMAKE_CXX_COMPILER="$work/c++" -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" 2>&1 ||
    fail "configure failed with a linker that refuses the flags: $(tail -n 20 "$work/configure.log")"
grep -q "ASPECTS_LINKER_GC_SECTIONS - Failed" "$work/configure.log" ||
    fail "configure did not find that the linker refuses --gc-sections"
: >"$work/commands.txt"
cmake --build "$work/build" --target aspects -j "${JOBS:-2}" >"$work/build.log" 2>&1 ||
    fail "the build failed with a linker that refuses the flags: $(grep -m 3 'unknown option' "$work/build.log")"
grep -q -- "-o aspects " "$work/commands.txt" || fail "the program was not linked"

# With the compiler itself, the flags are given at the program's link.
cmake -S "$source_dir" -B "$work/plain" -DCMAKE_CXX_COMPILER="$compiler" -DBUILD_TESTING=OFF \
    >"$work/plain.log" 2>&1 || fail "configure failed: $(tail -n 20 "$work/plain.log")"
link=$(cat "$work/plain/CMakeFiles/aspects.dir/link.txt")
[[ $link == *--gc-sections* && $link == *--as-needed* ]] ||
    fail "a linker that takes the flags does not get them: $link"
echo "PASS: the link flags are given where the linker takes them, and only there"
