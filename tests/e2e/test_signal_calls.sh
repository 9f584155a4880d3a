# The signal set-up at start, traced with strace up to the drive prompt: each signal
# the program handles is set once, with the one call that also tells the disposition
# it replaces (SIGCONT among them, so that the terminal is set up again after a stop
# the program did not see), and a signal it leaves alone (the other job control
# signals, a child's end, urgent data) is not touched at all, not even asked about.
# Skipped without strace, or where it may not trace.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

if ! command -v strace >/dev/null 2>&1 || ! strace -o /dev/null true 2>/dev/null; then
    echo "SKIP: strace is missing or may not trace here"
    exit 77
fi
skip_under_emulator "strace sees the emulator's own system calls, not the program's"

mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
LAUNCHER=(strace -o "$WORK/trace" -e trace=rt_sigaction)
start_program "$WORK/data"
wait_for "Drive? B"
sleep 0.3
cp "$WORK/trace" "$WORK/at_prompt"

# sets SIGNAL: how many calls before the prompt gave SIGNAL a disposition and told
# the one it replaced, as the program's own do (curses and a sanitizer's runtime set
# theirs without asking).
sets() { grep -c "^rt_sigaction($1, {[^}]*}, {" "$WORK/at_prompt"; }
# calls SIGNAL: how many calls named SIGNAL at all.
calls() { grep -c "^rt_sigaction($1, " "$WORK/at_prompt"; }

for sig in SIGHUP SIGTERM SIGPIPE SIGUSR1 SIGSEGV SIGABRT SIGXFSZ SIGCONT SIGRT_32; do
    [ "$(sets "$sig")" = 1 ] || fail "$sig was set $(sets "$sig") times: $(grep "($sig," "$WORK/at_prompt")"
done
pass "each handled signal is set once"

for sig in SIGCHLD SIGURG SIGTTIN SIGTTOU; do
    [ "$(calls "$sig")" = 0 ] || fail "$sig, left alone, was named in $(calls "$sig") calls"
done
pass "the signals left alone are not touched"

# No signal is set twice in that way.
twice=$(sed -n 's/^rt_sigaction(\([A-Z0-9_]*\), {[^}]*}, {.*/\1/p' "$WORK/at_prompt" | sort |
    uniq -d)
[ -z "$twice" ] || fail "set more than once: $twice"
pass "$(grep -c '^rt_sigaction' "$WORK/at_prompt") calls in all up to the prompt"
finish
