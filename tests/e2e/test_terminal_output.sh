# What reaches the terminal on a pseudo-terminal, counted by tools/pty_run.py:
# - non_blocking: a terminal that another program left non-blocking, its reader slow
#   to take the output, still gets every frame whole (the program waits for room as a
#   blocking write would), so that the screen is the one the program believes it drew;
# - padding: on terminals whose descriptions ask for padding (vt100's sgr0 and cup), a
#   session to the main screen and out again, by the exit menu and by SIGTERM, sends
#   neither pad bytes nor the padding marks themselves ($<5>, which would show on the
#   screen), at a speed at which tputs pads.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

PARTS=(non_blocking padding)
if ! command -v python3 >/dev/null; then
    echo "SKIP [$TEST_NAME]: python3 is not installed (make deps-bench)"
    exit 77
fi
tools="$(cd "$(dirname "$0")/../../tools" && pwd)"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/"
# Runs pty_run.py's mode $1 into $WORK/$1.
figures() {
    python3 "$tools/pty_run.py" "$1" "$ASPECTS" "$WORK" >"$WORK/$1" 2>"$WORK/errors" ||
        fail "pty_run.py $1 failed: $(cat "$WORK/errors")"
}

if part non_blocking; then
    figures blocked
    sent=$(sed -n 's/^repaints_sent=//p' "$WORK/blocked")
    whole=$(sed -n 's/^repaints_whole=//p' "$WORK/blocked")
    [ -n "$sent" ] && [ "$whole" = "$sent" ] ||
        fail "of $sent repaints sent while the terminal was not read, ${whole:-none} arrived whole"
    pass "all $sent repaints arrived whole on a non-blocking terminal"
fi

if part padding; then
    figures padding
    sessions=$(grep -c '^term=' "$WORK/padding")
    [ "$sessions" -ge 12 ] || fail "too few sessions: $(cat "$WORK/padding")"
    ! grep -v 'pad_bytes=0 padding_marks=0$' "$WORK/padding" >"$WORK/padded" ||
        fail "padding was sent: $(cat "$WORK/padded")"
    pass "no padding sent in $sessions sessions"
fi
finish
