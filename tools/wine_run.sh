#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, as the test runner's emulator:
#   wine_run.sh WINE64 PROGRAM [ARGUMENT...]     (WINEPREFIX and WINEDEBUG as set)
# Its output and status are the program's. A test program always writes its banner
# first, so one that ends with an error status and not a byte on standard output was
# never started by Wine (which happens now and then when many start at once); then
# the line "wine_run: Wine did not start PROGRAM (status N)" goes to standard error,
# and make test-windows tries that test once more.
set -u
wine64=$1
shift
output=$(mktemp "${TMPDIR:-/tmp}/wine_run.XXXXXX") || exit 1
trap 'rm -f "$output"' EXIT
"$wine64" "$@" | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && [ ! -s "$output" ]; then
    echo "wine_run: Wine did not start $1 (status $status)" >&2
fi
exit "$status"
