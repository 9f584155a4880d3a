#!/usr/bin/env bash
# Removes what `cmake --install BUILD --prefix PREFIX` puts, under the same DESTDIR (from
# the environment, as cmake --install takes it): the list of files comes from the
# install rules themselves, staged into a scratch folder, so that it cannot drift from
# what an install puts. Folders of this program's own (share/doc/aspects) go too
# once empty; shared ones such as bin stay.
# Usage: tools/uninstall.sh BUILD PREFIX
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD PREFIX" >&2; exit 2; }
build=$1 prefix=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
root="${DESTDIR:-}$prefix"
(cd "$stage$prefix" && find . ! -type d) | sort -r | while read -r file; do
    file=${file#./}
    if [ -e "$root/$file" ] || [ -L "$root/$file" ]; then
        rm -f -- "$root/$file"
        echo "removed $root/$file"
    fi
    dir=$(dirname "$file")
    while [[ "/$dir/" == */aspects/* ]]; do
        rmdir -- "$root/$dir" 2>/dev/null || break
        dir=$(dirname "$dir")
    done
done
