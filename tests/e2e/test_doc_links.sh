#!/usr/bin/env bash
# The user documents hold together: every relative link of README.md and docs/*.md
# leads to a file of the source, and every #anchor to a heading of that file (named
# as GitHub names headings); the README's first screen says how to install, start
# and leave.
# Usage: bash test_doc_links.sh PATH-TO-ASPECTS (unused: the documents are checked).
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A heading's anchor: lower case, every character but letters, digits, spaces, `-`
# and `_` dropped, each space a `-`.
anchors_of() {
    sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr '[:upper:]' '[:lower:]' |
        LC_ALL=C sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

checked=0
for document in "$source_dir/README.md" "$source_dir"/docs/*.md; do
    name="${document#"$source_dir/"}"
    folder="$(dirname "$document")"
    # The targets of [text](target) and ![text](target), outside code spans.
    while IFS= read -r target; do
        case "$target" in
        http://* | https://* | mailto:*) continue ;;
        esac
        checked=$((checked + 1))
        file="${target%%#*}"
        anchor=""
        [[ $target == *"#"* ]] && anchor="${target#*#}"
        if [ -z "$file" ]; then
            path="$document"
        else
            path="$folder/$file"
        fi
        if [ ! -e "$path" ]; then
            fail "$name links to $target, which does not exist"
            continue
        fi
        if [ -n "$anchor" ] && ! anchors_of "$path" | grep -qxF -- "$anchor"; then
            fail "$name links to $target: no heading of $(basename "$path") has that anchor"
        fi
    done < <(sed 's/`[^`]*`//g' "$document" | grep -o '\]([^) ]*)' | sed 's/^](\(.*\))$/\1/')
done
[ "$checked" -gt 0 ] || fail "no link was found to check"

# The first screen of the README (its first 30 lines) tells how to install, start
# and leave without reading further.
head="$(head -n 30 "$source_dir/README.md")"
for needed in 'sudo make install' 'make install PREFIX=$HOME/.local' 'aspects' \
    'Drive? B' '**X**' '**N**' '**D**' 'Ctrl-C'; do
    grep -qF -- "$needed" <<<"$head" || fail "the README's first 30 lines lack: $needed"
done

[ "$failures" = 0 ] || exit 1
echo "PASS: $checked links of README.md and docs/*.md lead where they say"
