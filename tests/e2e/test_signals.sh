# SIGTERM, SIGHUP and Ctrl-C (SIGINT) at the main screen, with a change unsaved, and
# every other signal that ends the program: it ends by the signal with the terminal
# restored and DATA1.SEQ untouched.
# And when the terminal itself goes away, the program ends too.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"
PARTS=(sigterm sighup ctrl_c ctrl_backslash line_entry other_signals crash_signals terminal_gone)

# Starts the program on the sample and adds an aspect that is not saved.
start_with_change() {
    rm -rf "$WORK/data"
    start_at_main_screen "$EXAMPLES"
    keys A
    answer_dialog 7 150 5 QUI 2
    wait_for "║# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
    wait_for "ERASE CURRENT ASPECTS"
}

# expect_ended_by SIGNAL-NUMBER NAME
expect_ended_by() {
    expect_status $((128 + $1))
    expect_terminal_restored
    cmp "$WORK/data/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" >&2 || fail "$2 changed DATA1.SEQ"
    local left
    left=$(ls -A "$WORK/data")
    [ "$left" = "DATA1.SEQ" ] || fail "after $2 the folder holds: $left"
}

if part sigterm; then
    start_with_change
    kill -TERM "$(program_pid)"
    expect_ended_by 15 SIGTERM
    pass "SIGTERM: ended by the signal, terminal restored, DATA1.SEQ as before"
    end_session
fi

if part sighup; then
    start_with_change
    kill -HUP "$(program_pid)"
    expect_ended_by 1 SIGHUP
    pass "SIGHUP: ended by the signal, terminal restored, DATA1.SEQ as before"
    end_session
fi

if part ctrl_c; then
    start_with_change
    keys C-c
    expect_ended_by 2 SIGINT
    pass "Ctrl-C: ended by SIGINT, terminal restored, DATA1.SEQ as before"
    end_session
fi

if part ctrl_backslash; then
    start_with_change
    keys 'C-\'
    expect_ended_by 3 SIGQUIT
    pass "Ctrl-\\: ended by SIGQUIT, terminal restored, DATA1.SEQ as before"
    end_session
fi

if part line_entry; then
    # A signal while a line is being typed in the dialog.
    start_with_change
    keys A
    wait_for "# 8 ASPECT IN DDD.MM?"
    keys 1 2
    wait_for "# 8 ASPECT IN DDD.MM? 12"
    kill -TERM "$(program_pid)"
    expect_ended_by 15 "SIGTERM in the dialog"
    pass "SIGTERM during line entry"
    end_session
fi

# Every other signal whose default action ends the program, sent at the main screen:
# the program ends by it, the terminal's modes as before the start and the alternate
# screen left. The crash signals (SEGV to ABRT) restore the terminal from their
# handlers; a sanitizer's own handlers of them are turned off, so that a sanitizer
# build goes through the program's handlers as a plain build does.
CRASH_OPTIONS="handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"
OTHER_SIGNALS=(PIPE XCPU VTALRM PROF IO PWR STKFLT USR1 USR2 ALRM RTMIN RTMAX)
CRASH_SIGNALS=(SEGV BUS FPE ILL ABRT SYS TRAP)
SIGNALS=()
! part other_signals || SIGNALS+=("${OTHER_SIGNALS[@]}")
! part crash_signals || SIGNALS+=("${CRASH_SIGNALS[@]}")
for name in "${SIGNALS[@]}"; do
    if ! number=$(kill -l "$name" 2>/dev/null); then
        echo "ok [$TEST_NAME]: SIG$name is not a signal of this system: skipped"
        continue
    fi
    if [ "$number" -ge "$(kill -l RTMIN)" ] &&
        emulator_cannot "take a real-time signal (SIG$name) sent from outside: it ends the emulator"; then
        continue
    fi
    rm -rf "$WORK/data"
    start_at_main_screen "$EXAMPLES" 80 25 LANG=C.UTF-8 \
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}$CRASH_OPTIONS"
    kill -s "$name" "$(program_pid)"
    expect_ended_by "$number" "SIG$name"
    pass "SIG$name: ended by the signal, terminal modes and screen as before, DATA1.SEQ as before"
    end_session
done

if part terminal_gone; then
    # The terminal goes away: the tmux server is killed under the program. The hang-up
    # sends SIGHUP and SIGCONT after the reads have already failed, so a sanitizer build
    # may be in its leak check at exit by then, where SIGCONT undoes the stop that the
    # checker's ptrace waits for: the leak check is left out of this one run.
    rm -rf "$WORK/data"
    start_at_main_screen "$EXAMPLES" 80 25 LANG=C.UTF-8 \
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    pid=$(program_pid)
    end_session
    tries=20
    until process_ended "$pid"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "the program (process $pid) still runs 2 s after its terminal went away"
        sleep 0.1
    done
    cmp "$WORK/data/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" >&2 || fail "losing the terminal changed DATA1.SEQ"
    pass "the program ends when its terminal goes away"
fi
finish
