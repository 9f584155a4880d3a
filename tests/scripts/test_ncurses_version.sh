#!/usr/bin/env bash
# The configure-time check of the curses found, cmake/ncurses_version.cmake, against
# headers made here: ncurses 6 passes; ncurses 5 (macOS's own) and a curses that is
# not ncurses are refused with the reason and the way out, CMAKE_PREFIX_PATH.
# Usage: bash test_ncurses_version.sh SOURCE-DIR
set -euo pipefail

module="$1/cmake/ncurses_version.cmake"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# header FOLDER LINES...: a curses.h of those lines in FOLDER.
header() {
    mkdir -p "$work/$1"
    local folder=$1
    shift
    printf '%s\n' "$@" >"$work/$folder/curses.h"
}
header ncurses6 '#define NCURSES_VERSION_MAJOR 6' '#define NCURSES_VERSION_MINOR 4'
header ncurses5 '#define NCURSES_VERSION_MAJOR 5' '#define NCURSES_VERSION_MINOR 7'
header other '#define _CURSES_H_ 1'
mkdir -p "$work/empty"

# check NAME FOLDERS STATUS TEXT...: the check of the include folders FOLDERS (a CMake
# list of folders under the work folder) ends with STATUS and says each TEXT.
check() {
    local name=$1 dirs=$2 want=$3 status=0 out
    shift 3
    out=$(cmake "-DASPECTS_CURSES_INCLUDE_DIRS=$dirs" -P "$module" 2>&1) || status=$?
    out=$(tr -s ' \n' ' ' <<<"$out")
    local ok=1 text
    [ "$status" = "$want" ] || ok=0
    for text in "$@"; do
        [[ $out == *"$text"* ]] || ok=0
    done
    if [ $ok = 1 ]; then
        echo "ok [$name]"
    else
        echo "FAIL [$name]: status $status (expected $want), said: $out" >&2
        failed=1
    fi
}

check "ncurses 6" "$work/empty;$work/ncurses6" 0 "ncurses 6 or newer"
check "ncurses 5 is refused" "$work/ncurses5;$work/ncurses6" 1 \
    "$work/ncurses5/curses.h is ncurses 5.7" "needs ncurses 6 or newer" "-DCMAKE_PREFIX_PATH="
check "a curses that is not ncurses" "$work/other" 1 \
    "$work/other/curses.h is not ncurses'" "-DCMAKE_PREFIX_PATH="
check "no curses.h" "$work/empty" 1 "No curses.h" "-DCMAKE_PREFIX_PATH="

[ $failed = 0 ] || exit 1
echo "PASS: the curses version check"
