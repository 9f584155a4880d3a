#!/usr/bin/env bash
# The Debian package: cpack builds it from the build folder into a temporary folder;
# its files and control fields are checked. Skipped where cpack or dpkg-deb is missing.
# Usage: bash test_package.sh PATH-TO-ASPECTS (its folder is the build folder).
set -euo pipefail

build="$(cd "$(dirname "$1")" && pwd)"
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
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
[ -n "$version" ] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"
arch="$(dpkg --print-architecture)"
deb="$out/aspects_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$out")"

contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/aspects ./usr/share/man/man1/aspects.1 ./usr/share/doc/aspects/copyright; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path; it holds:
$contents"
done
grep -q '^-rwxr-xr-x .* \./usr/bin/aspects$' <<<"$contents" ||
    fail "./usr/bin/aspects is not installed executable: $(grep aspects <<<"$contents")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = aspects ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends="$(field Depends)"
grep -Eq 'libncursesw6|libncurses' <<<"$depends" || fail "Depends lacks ncurses: '$depends'"

# The program in the package is the one built.
dpkg-deb -x "$deb" "$out/root"
cmp -s "$build/aspects" "$out/root/usr/bin/aspects" || fail "the packaged program differs from $build/aspects"
echo "PASS: $(basename "$deb"), Depends: $depends"
