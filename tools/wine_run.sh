#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, as the test runner's emulator:
#   wine_run.sh WINE64 PROGRAM [ARGUMENT...]     (WINEPREFIX and WINEDEBUG as set)
# Its output and status are the program's. A test program always writes its banner
# first, so one that ends with an error status and not a byte on standard output or
# standard error was never started by Wine (which happens now and then when many
# start at once); then the line "wine_run: Wine did not start PROGRAM (status N)" goes
# to standard error, and make test-windows tries that test once more. A program that
# started and crashed is no such case: Wine reports the crash on standard error
# ("wine: Unhandled page fault ..."), even under WINEDEBUG=-all.
set -u
wine64=$1
shift
output=$(mktemp "${TMPDIR:-/tmp}/wine_run.XXXXXX") || exit 1
errors=$(mktemp "${TMPDIR:-/tmp}/wine_run.XXXXXX") || exit 1
trap 'rm -f "$output" "$errors"' EXIT
# Standard error is kept in a file and passed on when the program has ended: a pipe
# would stay open as long as a Wine process that inherited it lives.
"$wine64" "$@" 2>"$errors" | tee "$output"
status=${PIPESTATUS[0]}
cat "$errors" >&2
if [ "$status" -ne 0 ] && [ ! -s "$output" ] && [ ! -s "$errors" ]; then
    echo "wine_run: Wine did not start $1 (status $status)" >&2
fi
exit "$status"
