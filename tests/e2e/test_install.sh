#!/usr/bin/env bash
# Installing from the build folder: `cmake --install` into a fresh prefix gives the
# program, its manual page (compressed), the licence, the sample table and the README
# beside it, and the installed program runs; `make uninstall` with the same PREFIX
# and DESTDIR removes every one of them, and nothing else.
# Usage: bash test_install.sh PATH-TO-ASPECTS (its folder is the build folder).
set -euo pipefail

binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
build="$(dirname "$binary")"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
prefix="$(mktemp -d)"
destdir="$(mktemp -d)"
trap 'rm -rf "$prefix" "$destdir"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
    cat "$prefix.log" >&2
    rm -f "$prefix.log"
    fail "cmake --install $build failed"
}
rm -f "$prefix.log"

[ -x "$prefix/bin/aspects" ] || fail "bin/aspects is not installed as an executable"
cmp -s "$binary" "$prefix/bin/aspects" || fail "bin/aspects differs from the built $binary"
gzip -dc "$prefix/share/man/man1/aspects.1.gz" | cmp -s "$source_dir/docs/aspects.1" - ||
    fail "share/man/man1/aspects.1.gz is missing or does not hold docs/aspects.1"
cmp -s "$source_dir/docs/copyright" "$prefix/share/doc/aspects/copyright" ||
    fail "share/doc/aspects/copyright is missing or differs from docs/copyright"
cmp -s "$source_dir/examples/DATA1.SEQ" "$prefix/share/doc/aspects/examples/DATA1.SEQ" ||
    fail "share/doc/aspects/examples/DATA1.SEQ is missing or differs from examples/DATA1.SEQ"
cmp -s "$source_dir/README.md" "$prefix/share/doc/aspects/README.md" ||
    fail "share/doc/aspects/README.md is missing or differs from README.md"

# Nothing but these five files is installed.
installed="$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
expected="./bin/aspects ./share/doc/aspects/README.md ./share/doc/aspects/copyright "
expected+="./share/doc/aspects/examples/DATA1.SEQ ./share/man/man1/aspects.1.gz "
[ "$installed" = "$expected" ] || fail "installed files are: $installed"

# The installed program finds its libraries and starts: without a terminal it says so
# and ends with status 1 (rather than a loader error, status 127).
status=0
# shellcheck source=lib_target.sh
. "$(dirname "$0")/lib_target.sh" "$binary"
message="$("${TARGET_RUNNER[@]}" "$prefix/bin/aspects" </dev/null 2>&1 >/dev/null)" || status=$?
[ "$status" = 1 ] || fail "installed aspects ended with status $status: $message"
[ "$message" = "aspects: needs a terminal on standard input and output" ] ||
    fail "installed aspects said: $message"

# The manual page is valid man(7) input: groff reports no warnings.
if command -v groff >/dev/null 2>&1; then
    warnings="$(gzip -dc "$prefix/share/man/man1/aspects.1.gz" | groff -man -Tutf8 -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
fi
# make uninstall with the same PREFIX removes the five files and the program's own
# folder, and leaves another program's file in bin.
touch "$prefix/bin/other-program"
make -s -C "$source_dir" uninstall BUILD="$build" PREFIX="$prefix" >/dev/null ||
    fail "make uninstall PREFIX=$prefix failed"
left="$(cd "$prefix" && find . ! -type d | sort | tr '\n' ' ')"
[ "$left" = "./bin/other-program " ] || fail "after make uninstall: $left"
[ ! -e "$prefix/share/doc/aspects" ] || fail "share/doc/aspects is left after make uninstall"

# The same with DESTDIR, as a package build stages it: the prefix inside DESTDIR.
DESTDIR="$destdir" cmake --install "$build" --prefix /usr/local >/dev/null ||
    fail "cmake --install with DESTDIR failed"
[ -x "$destdir/usr/local/bin/aspects" ] || fail "DESTDIR: bin/aspects is not installed"
make -s -C "$source_dir" uninstall BUILD="$build" PREFIX=/usr/local DESTDIR="$destdir" \
    >/dev/null || fail "make uninstall with DESTDIR failed"
left="$(cd "$destdir" && find . ! -type d | sort | tr '\n' ' ')"
[ -z "$left" ] || fail "after make uninstall with DESTDIR: $left"
echo "PASS: install into $prefix, and uninstall"
