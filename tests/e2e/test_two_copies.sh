# Two copies of the program on one DATA1.SEQ press S together, each with a table of its
# own: one saves, the other waits for its lock, finds the first one's table and asks
# FILE CHANGED ON DISK; N there keeps the first one's table. By rename, and in place
# (a file with a second name). Each save is held up after its check, so that the two
# saves overlap every time: on POSIX the save shim slows the sync of each save's
# temporary file (or copy of the old content) by three seconds; under Wine another
# program holds DATA1.SEQ for reading only for a moment, which holds up the save's
# replace (or its open for the rewrite in place), tried again for up to a second.
# A copy killed while its save holds the lock leaves no lock behind; one stopped
# there (SIGSTOP, as a debugger or a Ctrl-Z it cannot see) holds the other copy's save
# for its bounded wait, which then says so and keeps every edit.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

PARTS=(by_rename in_place killed stopped)

# The settings of both copies: on POSIX those that preload the save shim.
settings() {
    if [ -n "${ASPECTS_WINE64:-}" ]; then
        echo LANG=C.UTF-8
    else
        echo LANG=C.UTF-8 "LD_PRELOAD=$SAVE_SHIM" \
            "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
            "ASPECTS_SLOW_SAVE=$WORK/slow.txt"
    fi
}

# start_second FOLDER: a second copy in the session "second" of the same tmux server,
# with the same settings and launcher; its standard error goes to stderr2.txt.
start_second() {
    # shellcheck disable=SC2046
    tm new-session -d -s second -x 80 -y 25 -c "$1" \
        env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u COLUMNS -u LINES \
        TERM=xterm-256color $(settings) ASPECTS_PROGRAM="$ASPECTS" \
        sh -c '"$@" "$ASPECTS_PROGRAM" 2>"$0"; exec sleep 600' "$WORK/stderr2.txt" \
        "${LAUNCHER[@]}" ||
        fail "tmux could not start the second copy"
}

# Under Wine: another program holds DATA1.SEQ for reading only, for 800 ms; returns
# once it does. On POSIX the shim holds up each save instead.
hold_up_saves() {
    [ -n "${ASPECTS_WINE64:-}" ] || return 0
    rm -f "$WORK/held"
    env "WINEPREFIX=$WINEPREFIX" WINEDEBUG=-all "$ASPECTS_WINE64" "${HOLD_PROBE:?the hold probe}" \
        "$(windows_path "$WORK/data/DATA1.SEQ")" "$(windows_path "$WORK")\\held" 800 read \
        >/dev/null 2>&1 &
    wait_for_path "$WORK/held" "the hold probe did not take DATA1.SEQ"
}

# two_tables: both copies on $WORK/data, the first with every aspect erased, the second
# with a quintile added; returns with PANE=main.
two_tables() {
    # shellcheck disable=SC2046
    start_program "$WORK/data" 80 25 $(settings)
    enter_main_screen
    start_second "$WORK/data"
    PANE=second
    enter_main_screen
    add_quintile_on_row_16
    wait_for "# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
    PANE=main
    keys E
    wait_for "CLEAR ALL ASPECTS (Y/N)?"
    keys y
    wait_for "ERASE CURRENT ASPECTS"
}

# race LABEL: the two tables, then S in both copies at once.
race() {
    local label=$1 asked="" other
    two_tables
    hold_up_saves
    tm send-keys -t main S \; send-keys -t second S
    # One save is under way while the other waits; then the second to have the lock asks.
    local tries=$((WAIT_SECONDS * 10))
    while [ -z "$asked" ]; do
        for PANE in main second; do
            if pane | grep -qF "FILE CHANGED ON DISK. SAVE (Y/N)?"; then
                asked=$PANE
            fi
        done
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "$label: neither copy asked; DATA1.SEQ: $(od -c "$WORK/data/DATA1.SEQ" | head -5)"
        sleep 0.1
    done
    [ "$asked" = main ] && other=second || other=main
    PANE=$other
    wait_for "ERASE CURRENT ASPECTS"
    pane | grep -qF "FILE CHANGED ON DISK" && fail "$label: both copies asked"
    # The file holds the table of the copy that did not ask.
    if [ "$other" = main ]; then
        grep -q QUI "$WORK/data/DATA1.SEQ" && fail "$label: DATA1.SEQ holds the second copy's table"
        head -c 3 "$WORK/data/DATA1.SEQ" | grep -q '^ 0 ' ||
            fail "$label: DATA1.SEQ does not hold the erased table"
    else
        grep -q QUI "$WORK/data/DATA1.SEQ" || fail "$label: DATA1.SEQ lacks the second copy's aspect"
    fi
    cp "$WORK/data/DATA1.SEQ" "$WORK/first.seq"
    PANE=$asked
    keys n
    wait_gone "FILE CHANGED ON DISK"
    cmp "$WORK/data/DATA1.SEQ" "$WORK/first.seq" >&2 || fail "$label: N wrote over the first save"
    pass "$label: S in two copies at once: the $other copy saved, the $asked one asked, N kept the first table"
    PANE=main
    wait
    end_session
}

mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
if part by_rename; then
    race "by rename"
fi
if part in_place; then
    # A second name: every save rewrites the file in place.
    ln "$WORK/data/DATA1.SEQ" "$WORK/second-name.seq"
    race "in place"
    cmp "$WORK/data/DATA1.SEQ" "$WORK/second-name.seq" >&2 || fail "the second name lost the table"
fi
if part killed; then
    # The first copy is killed while its save holds the lock; the second copy's save
    # then has the lock at once, instead of after its ten seconds of waiting.
    two_tables
    hold_up_saves
    pid=$(program_pid)
    keys S
    if [ -n "${ASPECTS_WINE64:-}" ]; then
        sleep 0.3  # its replace waits for the other program meanwhile
    else
        wait_for_path "$WORK/slow.txt" "the first save did not reach its sync"
    fi
    kill -KILL "$pid"
    PANE=second
    started=$(date +%s%3N)
    keys S
    tries=$((WAIT_SECONDS * 10))
    until grep -q QUI "$WORK/data/DATA1.SEQ"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "the second copy's save did not write DATA1.SEQ: $(pane | grep -F "NOT SAVED")"
        sleep 0.1
    done
    elapsed=$(($(date +%s%3N) - started))
    # The second save itself is held up as the first was: up to three seconds on POSIX.
    [ "$elapsed" -lt 6000 ] || fail "the second save took $elapsed ms: the killed copy's lock outlived it"
    pane | grep -qF "FILE CHANGED ON DISK" && fail "the second copy asked, though the first wrote nothing"
    pass "a copy killed while its save holds the lock leaves no lock: the other saves in $elapsed ms"
    wait
fi
if part stopped; then
    if [ -n "${ASPECTS_WINE64:-}" ]; then
        echo "skip: a Wine process stopped from outside holds up the Wine server too"
    else
        # The first copy is stopped while its save holds the lock: the second copy's
        # save shows its message while it waits, then after its ten seconds says why
        # nothing was written; its table is still there to save once the first has.
        two_tables
        pid=$(program_pid)
        keys S
        wait_for_path "$WORK/slow.txt" "the first save did not reach its sync"
        kill -STOP "$pid"
        PANE=second
        started=$(date +%s%3N)
        keys S
        wait_for "SAVING ASPECTS..."
        tries=400
        until pane | grep -qF "NOT SAVED: locked by another program"; do
            tries=$((tries - 1))
            [ $tries -gt 0 ] || fail "the second copy's save did not end its wait"
            sleep 0.05
        done
        elapsed=$(($(date +%s%3N) - started))
        [ "$elapsed" -ge 9500 ] && [ "$elapsed" -lt 16000 ] ||
            fail "the second copy waited $elapsed ms, not about ten seconds"
        grep -q QUI "$WORK/data/DATA1.SEQ" && fail "the second copy wrote while the first held the lock"
        kill -CONT "$pid"
        PANE=main
        wait_for "ERASE CURRENT ASPECTS"
        wait_gone "SAVING ASPECTS..."
        head -c 3 "$WORK/data/DATA1.SEQ" | grep -q '^ 0 ' || fail "the first copy's save did not write"
        PANE=second
        keys Enter
        wait_for "ERASE CURRENT ASPECTS"
        keys S
        wait_for "FILE CHANGED ON DISK. SAVE (Y/N)?"
        keys y
        wait_gone "FILE CHANGED ON DISK"
        tries=$((WAIT_SECONDS * 10))
        until grep -q QUI "$WORK/data/DATA1.SEQ"; do
            tries=$((tries - 1))
            [ $tries -gt 0 ] || fail "Y did not write the second copy's table"
            sleep 0.1
        done
        pass "a copy stopped while its save holds the lock: the other waits $elapsed ms, says so, and keeps its table to save"
    fi
fi
finish
