# A terminal that another program left non-blocking, its reader slow to take the
# output: every frame still reaches it whole, the program waiting for room as a
# blocking write would, so that the screen is the one the program believes it drew.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

if ! command -v python3 >/dev/null; then
    echo "SKIP [$TEST_NAME]: python3 is not installed (make deps-bench)"
    exit 77
fi
tools="$(cd "$(dirname "$0")/../../tools" && pwd)"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/"
python3 "$tools/pty_run.py" blocked "$ASPECTS" "$WORK" >"$WORK/figures" 2>"$WORK/errors" ||
    fail "pty_run.py failed: $(cat "$WORK/errors")"
sent=$(sed -n 's/^repaints_sent=//p' "$WORK/figures")
whole=$(sed -n 's/^repaints_whole=//p' "$WORK/figures")
[ -n "$sent" ] && [ "$whole" = "$sent" ] ||
    fail "of $sent repaints sent while the terminal was not read, ${whole:-none} arrived whole"
pass "all $sent repaints arrived whole on a non-blocking terminal"
finish
