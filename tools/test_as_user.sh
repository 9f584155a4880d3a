#!/usr/bin/env bash
# Runs the unit and end-to-end tests once more as a user without privileges, so that
# a test that passes only for root shows. Run as root (CI does): it makes the user if
# needed, copies the files of this tree into a folder that user owns and runs
# `make test-fast` there. Usage: tools/test_as_user.sh [USER] (default aspects-test).
set -euo pipefail
cd "$(dirname "$0")/.."

user="${1:-aspects-test}"
if [ "$(id -u)" != 0 ]; then
    echo "test_as_user: run as root; as $(id -un) run make test-fast" >&2
    exit 2
fi
if ! id -u "$user" >/dev/null 2>&1; then
    useradd --create-home --user-group --shell /bin/sh "$user"
fi
home="$(getent passwd "$user" | cut -d: -f6)"
tree="$home/aspects"
[ "$(id -u "$user")" != 0 ] || { echo "test_as_user: $user is root" >&2; exit 2; }

# A fresh copy each time: the tracked files as they stand (without git, every file
# but the build folders), owned by the user.
rm -rf "$tree"
runuser -u "$user" -- mkdir -p "$tree"
if command -v git >/dev/null 2>&1 && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z | tar --null -T - -cf -
else
    tar --exclude='./build*' --exclude=./fuzz-out --exclude=./.git -cf - .
fi | runuser -u "$user" -- tar -xf - -C "$tree"

echo "test_as_user: the tests as $user (uid $(id -u "$user")) in $tree"
runuser -u "$user" -- env HOME="$home" make -C "$tree" test-fast ${JOBS:+JOBS=$JOBS}
