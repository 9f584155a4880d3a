# An end signal (SIGTERM here, as Ctrl-C or a hang-up) that comes while aspects
# --repair writes DATA1.SEQ waits for the write, as during a save: the file is
# repaired whole, by rename and in place, nothing is left beside it, the answer is
# given, and the program then ends by the signal. The save shim holds the write up
# for three seconds at the sync of its temporary file (or of the copy of the old
# content), where the signal is sent. Ctrl-C at the repair's question on a terminal
# still ends it at once.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

PARTS=(by_rename in_place at_question)

# A table of one aspect whose map marks none of its degrees: --repair rebuilds it.
map=$(printf '0%.0s' $(seq 1 180))
printf ' 1 \r\n6.0000360.000ABC\r\n%s\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n' "$map" \
    >"$WORK/unrepaired.seq"

# repair_cut_short LABEL: --repair --yes on $WORK/data, sent SIGTERM during its write.
repair_cut_short() {
    local label=$1 pid status tries=$((WAIT_SECONDS * 20))
    env "LD_PRELOAD=$SAVE_SHIM" "ASPECTS_SLOW_SAVE=$WORK/slow.txt" \
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "${LAUNCHER[@]}" "$ASPECTS" --repair --yes "$WORK/data" </dev/null \
        >"$WORK/out.txt" 2>"$WORK/err.txt" &
    pid=$!
    until [ -e "$WORK/slow.txt" ]; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "$label: the repair did not reach its write: $(cat "$WORK/out.txt" "$WORK/err.txt")"
        sleep 0.05
    done
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    [ "$status" = 143 ] || fail "$label: status $status, not 143 (SIGTERM)"
    grep -q "the map at degrees 54 to 66" "$WORK/out.txt" ||
        fail "$label: the answer was not given: $(cat "$WORK/out.txt" "$WORK/err.txt")"
    "$ASPECTS" --check "$WORK/data" >"$WORK/check.txt" 2>&1 ||
        fail "$label: DATA1.SEQ is not repaired: $(cat "$WORK/check.txt"); $(od -c "$WORK/data/DATA1.SEQ" | head -3)"
    left=$(cd "$WORK/data" && echo .DATA1.SEQ.*)
    [ "$left" = ".DATA1.SEQ.*" ] || fail "$label: left beside DATA1.SEQ: $left"
    pass "$label: SIGTERM during the repair's write: DATA1.SEQ repaired whole, nothing left, status 143"
}

mkdir "$WORK/data"
cp "$WORK/unrepaired.seq" "$WORK/data/DATA1.SEQ"
if part by_rename; then
    repair_cut_short "by rename"
fi
if part in_place; then
    # A second name: the repair rewrites the file in place, as a save does.
    ln "$WORK/data/DATA1.SEQ" "$WORK/second-name.seq"
    repair_cut_short "in place"
    cmp -s "$WORK/data/DATA1.SEQ" "$WORK/second-name.seq" || fail "the second name lost the repair"
fi
if part at_question; then
    # On a terminal the repair asks first; Ctrl-C at the question ends it at once,
    # with nothing written, though the end signals are held back around its write.
    cp "$WORK/unrepaired.seq" "$WORK/data/DATA1.SEQ"
    SESSIONS=$((SESSIONS + 1))
    SOCKET="aspects-$TEST_NAME-$$-$SESSIONS"
    tm new-session -d -s main -x 80 -y 25 -c "$WORK" \
        sh -c 'trap : INT; "$@" --repair data; echo "STATUS=$?" >status.txt; exec sleep 600' \
        sh "${LAUNCHER[@]}" "$ASPECTS" || fail "tmux could not start"
    PANE=main
    wait_for "Repair DATA1.SEQ? (Y/N)"
    keys C-c
    wait_for_path "$WORK/status.txt" "Ctrl-C at the question did not end the repair"
    [ "$(cat "$WORK/status.txt")" = STATUS=130 ] || fail "Ctrl-C at the question: $(cat "$WORK/status.txt")"
    cmp -s "$WORK/data/DATA1.SEQ" "$WORK/unrepaired.seq" || fail "Ctrl-C at the question wrote DATA1.SEQ"
    pass "Ctrl-C at the repair's question ends it with status 130 and nothing written"
    end_session
fi
finish
