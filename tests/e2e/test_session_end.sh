# The end of a session leaves no process behind: one that the program's launcher
# started and that ignores the hang-up of the terminal, as a tracer around the
# program can, is ended with the rest of the pane's processes.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

mkdir "$WORK/empty"
# A grandchild of the pane's shell that outlives the hang-up, beside the program.
LAUNCHER=(env "STRAGGLER=$WORK/straggler.pid" sh -c
    'trap "" HUP; sleep 120 & echo $! >"$STRAGGLER"; exec "$0"')
start_program "$WORK/empty"
wait_for "Drive? B"
straggler=$(cat "$WORK/straggler.pid")
[ -n "$straggler" ] && ! process_ended "$straggler" || fail "the launcher's child did not start"
end_session
process_ended "$straggler" || fail "process $straggler outlived the session"
pass "a process that ignores the hang-up ends with the session"
finish
