#!/usr/bin/env bash
# The Debian package: cpack builds it from the build folder into a temporary folder;
# its files, control fields and debug symbols package are checked, and lintian finds
# nothing where it is installed. Skipped where cpack or dpkg-deb is missing.
# Usage: bash test_package.sh PATH-TO-ASPECTS (its folder is the build folder).
set -euo pipefail

build="$(cd "$(dirname "$1")" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
if ! command -v cpack >/dev/null 2>&1 || ! command -v dpkg-deb >/dev/null 2>&1; then
    echo "SKIP: cpack or dpkg-deb is not installed"
    exit 0
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    fail "cpack failed"
}
cpack_setting() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$build/CPackConfig.cmake"; }
upstream="$(cpack_setting CPACK_PACKAGE_VERSION)"
revision="$(cpack_setting CPACK_DEBIAN_PACKAGE_RELEASE)"
[ -n "$upstream" ] && [ -n "$revision" ] || fail "no package version in $build/CPackConfig.cmake"
version="$upstream-$revision"

# The Debian architecture of the program built, from its own ELF header (a cross
# build's is not the host's): the package must state it.
elf_arch() {
    local header machine class flags
    header="$(readelf -h "$1")"
    machine="$(sed -n 's/^ *Machine: *//p' <<<"$header")"
    class="$(sed -n 's/^ *Class: *//p' <<<"$header")"
    flags="$(sed -n 's/^ *Flags: *//p' <<<"$header")"
    case "$machine,$class" in
    "Advanced Micro Devices X86-64,ELF64") echo amd64 ;;
    "Intel 80386,ELF32") echo i386 ;;
    "AArch64,ELF64") echo arm64 ;;
    "ARM,ELF32") if [[ $flags == *hard-float* ]]; then echo armhf; else echo armel; fi ;;
    *) echo "unknown ($machine, $class)" ;;
    esac
}
arch="$(elf_arch "$build/aspects")"
debs=("$out"/aspects_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "not one .deb; cpack made: $(ls "$out")"
deb="${debs[0]}"
stated="$(dpkg-deb -f "$deb" Architecture)"
[ "$stated" = "$arch" ] || fail "the package states Architecture: $stated for a program built for $arch"
[ "$(basename "$deb")" = "aspects_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"
ddeb="$out/aspects-dbgsym_${version}_${arch}.ddeb"
[ -f "$ddeb" ] || fail "no $ddeb; cpack made: $(ls "$out")"

# Exactly these files, the program executable and the others plain readable.
files="$(dpkg-deb -c "$deb" | grep -v '^d' | awk '{ print $1, $6 }' | sort)"
expected="-rw-r--r-- ./usr/share/doc/aspects/README.md
-rw-r--r-- ./usr/share/doc/aspects/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/aspects/copyright
-rw-r--r-- ./usr/share/doc/aspects/examples/DATA1.SEQ
-rw-r--r-- ./usr/share/lintian/overrides/aspects
-rw-r--r-- ./usr/share/man/man1/aspects.1.gz
-rwxr-xr-x ./usr/bin/aspects"
[ "$files" = "$expected" ] || fail "the package holds:
$files
expected:
$expected"

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$deb" Package)" = aspects ] || fail "Package is '$(field "$deb" Package)'"
[ "$(field "$deb" Version)" = "$version" ] || fail "Version is '$(field "$deb" Version)', not $version"
[ "$(field "$deb" Section)" = utils ] || fail "Section is '$(field "$deb" Section)'"
[ -n "$(field "$deb" Maintainer)" ] || fail "no Maintainer"
[ -n "$(field "$deb" Description)" ] || fail "no Description"
depends="$(field "$deb" Depends)"
grep -Eq 'libtinfo6|libncurses' <<<"$depends" || fail "Depends lacks the terminfo library: '$depends'"

dpkg-deb -x "$deb" "$out/root"
doc="$out/root/usr/share/doc/aspects"

# gzip -9n: neither a file name nor a time stamp in the header (flag byte 3 without
# FNAME, bytes 4 to 7 zero), and the text is the source's.
expect_compressed() {
    local header
    header="$(od -A n -t x1 -N 8 "$1" | tr -d ' ')"
    [ "${header:0:6}" = 1f8b08 ] || fail "$1 is not gzip: $header"
    [ $((0x${header:6:2} & 8)) = 0 ] || fail "$1 carries a file name"
    [ "${header:8:8}" = 00000000 ] || fail "$1 carries a time stamp: ${header:8:8}"
    gzip -dc "$1" | cmp -s - "$2" || fail "$1 does not hold $2"
}
expect_compressed "$out/root/usr/share/man/man1/aspects.1.gz" "$source_dir/docs/aspects.1"
expect_compressed "$doc/changelog.Debian.gz" "$source_dir/packaging/debian/changelog"
top_entry="$(gzip -dc "$doc/changelog.Debian.gz" | head -n 1)"
[[ $top_entry == "aspects ($version) "* ]] || fail "the changelog's top entry is not $version: $top_entry"
cmp -s "$doc/copyright" "$source_dir/docs/copyright" || fail "the copyright differs from docs/copyright"
# The sample table, byte for byte as the source holds it (CR LF line ends included).
cmp -s "$doc/examples/DATA1.SEQ" "$source_dir/examples/DATA1.SEQ" ||
    fail "usr/share/doc/aspects/examples/DATA1.SEQ differs from examples/DATA1.SEQ"

# The program in the package is the one built (the same build id), stripped, with the
# C++ runtime linked in; its debug symbols are in the dbgsym package under that build id.
program="$out/root/usr/bin/aspects"
build_id() { readelf -n "$1" | sed -n 's/^ *Build ID: //p'; }
id="$(build_id "$build/aspects")"
[ -n "$id" ] || fail "$build/aspects has no build id"
[ "$(build_id "$program")" = "$id" ] || fail "the packaged program is not $build/aspects"
sections="$(readelf -S -W "$program")"
! grep -Eq ' \.(debug_[a-z]+|symtab) ' <<<"$sections" || fail "the packaged program is not stripped"
# Only the C library and the terminfo library are loaded at start: libstdc++ and
# libgcc are linked in, and the program itself uses nothing of libm. The dynamic loader, which may be
# named for its own few functions (thread-local storage, the unwinder's lookup), is
# loaded in any case. A build under the sanitizers or with another C++ library
# (RUNTIME_LINKED_IN=OFF) loads those runtimes as shared libraries instead.
needed="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' |
    grep -v '^ld-linux' | sort | tr '\n' ' ')"
case "$arch" in
# armhf's libstdc++, linked in, calls floor (its formatting of floating-point
# numbers), which libm holds.
armhf) expected_needed="libc.so.6 libm.so.6 libtinfo.so.6 " ;;
*) expected_needed="libc.so.6 libtinfo.so.6 " ;;
esac
if [ "${RUNTIME_LINKED_IN:-ON}" = ON ]; then
    [ "$needed" = "$expected_needed" ] ||
        fail "the packaged program needs: $needed (expected on $arch: $expected_needed)"
    ! grep -Eq 'libstdc\+\+|libgcc' <<<"$depends" || fail "Depends names a runtime linked in: '$depends'"
else
    echo "this build loads its C++ runtime as a shared library: $needed"
fi

[ "$(field "$ddeb" Package)" = aspects-dbgsym ] || fail "the debug package is '$(field "$ddeb" Package)'"
[ "$(field "$ddeb" Depends)" = "aspects (= $version)" ] || fail "the debug package depends on '$(field "$ddeb" Depends)'"
dpkg-deb -x "$ddeb" "$out/debug"
symbols="$out/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
[ -f "$symbols" ] || fail "the debug package lacks $symbols: $(cd "$out/debug" && find . -type f)"
grep -q ' \.debug_info ' <<<"$(readelf -S -W "$symbols" 2>/dev/null)" || fail "$symbols holds no debug information"

# lintian, where installed, reports nothing at all: no error, warning or other tag.
if command -v lintian >/dev/null 2>&1; then
    report="$(lintian "$deb" 2>/dev/null)" || fail "lintian failed: $report"
    [ -z "$report" ] || fail "lintian reports:
$report"
else
    echo "lintian is not installed; the package is not checked with it"
fi
echo "PASS: $(basename "$deb") and its debug symbols, Depends: $depends"
