# The drive prompt and the main screen of the sample table at 80x25, read back from
# the pane row by row, then X, D: status 0 and the terminal given back.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
start_program "$WORK/data"

wait_for "Drive? B"
expect_screen <<'EOF'


  Enter Drive with Q-47/Q-48 files (DATA1.SEQ).

Drive? B
EOF
wait_cursor 7,4
expect_alternate_screen
pass "drive prompt, cursor on the B"

keys Enter
wait_for "ERASE CURRENT ASPECTS"
expected_sample_screen | expect_screen
wait_cursor 0,14
pass "main screen rows"

# Highlighted: the column heads, the type digits of the legend, and the command keys.
expect_highlight 1 ""
expect_highlight 3 "###############################"
for row in 4 5 6 7; do
    expect_highlight $row "$(dots 44)#"
done
expect_highlight 9 "$(dots 42)#$(dots 19)#"
expect_highlight 13 "#$(dots 17)#"
expect_highlight 14 "$(dots 5)#"
pass "highlight of column heads and legend"

# A key that is no command changes nothing.
keys q
keys Up
expect_main_screen_unchanged "$(expected_sample_screen)"
wait_cursor 0,14

keys X
wait_for "Exit to DOS or another Program    <Esc> to Continue"
keys D
expect_status 0
expect_terminal_restored
[ -z "$(cat "$WORK/stderr.txt")" ] || fail "unexpected stderr: $(cat "$WORK/stderr.txt")"
cmp -s "$WORK/data/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "DATA1.SEQ changed without a save"
pass "X, D: status 0, terminal restored"
finish
