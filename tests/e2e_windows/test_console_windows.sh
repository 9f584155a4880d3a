# aspects.exe started from the Windows command prompt (Wine's cmd) in its console: the
# prompt's screen comes back when it ends, the prompt reads lines again, and the exit
# status is the prompt's ERRORLEVEL: 0 after X, D, the code of the program after P.
# (Wine's cmd ends itself on Ctrl-C while a program runs, so Ctrl-C is tested without it.)
# shellcheck source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh" "$1"

mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$ASPECTS" "$WORK/data/"
prompt="$(windows_path "$WORK/data")>"
ASPECTS=cmd start_program "$WORK/data"
wait_for "$prompt"
type_line "echo before the program"
wait_row 4 "before the program"

type_line aspects
enter_main_screen
expected_sample_screen | expect_screen
keys X
wait_for "Exit to DOS or another Program"
keys D
wait_gone "Exit to DOS"
wait_row 4 "before the program"
wait_row 6 "${prompt}aspects"
for leftover in "CURRENT ASPECTS" "Drive? " "Exit to DOS"; do
    pane | grep -qF -- "$leftover" && fail "\"$leftover\" still stands on the console"
done
pass "the prompt's screen is back after X, D"

type_line "echo status %ERRORLEVEL%"
wait_for "status 0"
pass "the prompt reads lines again; ERRORLEVEL 0"

# P hands over to a program that ends with 7: the prompt gets that code.
cp "$HANDOVER_PROBE" "$WORK/data/Q47.EXE"
type_line aspects
enter_main_screen
keys X
wait_for "Exit to DOS or another Program"
keys P
wait_for ">?"
type_line q47
wait_gone ">?"
type_line "echo status %ERRORLEVEL%"
wait_for "status 7"
[ "$(cat "$WORK/data/handover.out" 2>/dev/null)" = "arguments 0" ] || fail "Q47.EXE did not run"
pass "after P, the program's exit code 7 is the prompt's ERRORLEVEL"

type_line "exit 5"
expect_status 5
finish
