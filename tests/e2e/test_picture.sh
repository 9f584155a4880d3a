#!/usr/bin/env bash
# The README's picture: docs/main-screen.svg is what tools/screen_svg draws from
# examples/DATA1.SEQ today, and no box-drawing character in it is left to a font.
# Usage: bash test_picture.sh PATH-TO-ASPECTS (its folder is the build folder).
set -euo pipefail

build="$(cd "$(dirname "$1")" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
picture="$source_dir/docs/main-screen.svg"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# shellcheck source=lib_target.sh
. "$(dirname "$0")/lib_target.sh" "$1"
"${TARGET_RUNNER[@]}" "$build/tools/screen_svg" "$source_dir/examples/DATA1.SEQ" "$out/main-screen.svg" ||
    fail "screen_svg failed"
cmp -s "$out/main-screen.svg" "$picture" ||
    fail "docs/main-screen.svg is not the main screen as drawn now; run make screenshot"
# U+2500 to U+257F, the box-drawing block, are E2 94 80 to E2 95 BF in UTF-8.
if LC_ALL=C grep -q $'\xe2\x94[\x80-\xbf]\|\xe2\x95[\x80-\xbf]' "$picture"; then
    fail "docs/main-screen.svg draws box characters as text: $(LC_ALL=C grep -o $'<text[^<]*\xe2\x95[^<]*' "$picture" | head -n 1)"
fi
grep -q '<path ' "$picture" || fail "docs/main-screen.svg draws no lines"
echo "PASS: docs/main-screen.svg is current and draws its boxes as lines"
