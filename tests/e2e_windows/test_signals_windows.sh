# Ctrl-C under Wine reaches the Windows build as a console control event: at the
# main screen and in line entry with text typed it ends the program at once with
# status 130, and the console is given back.
# shellcheck source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh" "$1"

start_at_main_screen "$EXAMPLES"
keys C-c
expect_status 130
expect_terminal_restored
cmp -s "$WORK/data/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "Ctrl-C changed DATA1.SEQ"
pass "Ctrl-C at the main screen: status 130, console restored"
end_session

start_program "$WORK/data"
wait_for "Drive? B"
# Ctrl-C once the typed text stands on the console: keys sent in the moment Wine
# brings its console up can be lost, and a Ctrl-C with them.
tm send-keys -t "$PANE" -l "B:"
wait_for "Drive? B:"
keys C-c
expect_status 130
expect_terminal_restored
pass "Ctrl-C at the drive prompt: status 130"
finish
