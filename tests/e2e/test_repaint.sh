# A whole repaint: Ctrl-L draws the screen again over what another process wrote on
# the terminal, at the main screen, in a menu and in a line entry, and changes
# nothing else; a resize sets the terminal's modes again after `stty sane` from
# another shell, so that keys act at once, unechoed.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

start_at_main_screen "$EXAMPLES"
tty=$(tm display-message -p -t "$PANE" '#{pane_tty}')

# scribble TEXT: another process writes TEXT on the pane's terminal, at row 3.
scribble() {
    printf '\033[3;20H%s' "$1" >"$tty"
    wait_for "$1"
}

scribble "WRITTEN-BY-ANOTHER"
keys C-l
wait_gone "WRITTEN-BY-ANOTHER"
expected_sample_screen | expect_screen
expect_highlight 3 "###############################"
wait_cursor 0,14
pass "Ctrl-L at the main screen draws it whole again, the cursor where it was"

keys X
wait_row 2 "  Exit to DOS or another Program    <Esc> to Continue"
scribble "MENU-SCRIBBLE"
keys C-l
wait_gone "MENU-SCRIBBLE"
wait_row 2 "  Exit to DOS or another Program    <Esc> to Continue"
keys Escape
wait_for "ERASE CURRENT ASPECTS"
expected_sample_screen | expect_screen
pass "Ctrl-L in the exit menu draws it again and chooses nothing"

keys A
wait_row 16 "# 7 ASPECT IN DDD.MM?"
tm send-keys -t "$PANE" -l "15"
wait_row 16 "# 7 ASPECT IN DDD.MM? 15"
scribble "ENTRY-SCRIBBLE"
keys C-l
wait_gone "ENTRY-SCRIBBLE"
wait_row 16 "# 7 ASPECT IN DDD.MM? 15"
wait_cursor 24,15
# The answer goes on where it stood: 150.
type_line 0
answer_quintile_after_value
wait_for "║# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
pass "Ctrl-L in a line entry draws it again and keeps the answer typed so far"

# line_mode: "icanon" while the pane's terminal reads line by line, else "-icanon".
line_mode() {
    stty -F "$tty" -a | grep -oE -- '(^| )-?icanon( |$)' | tr -d ' '
}

# Another shell puts the terminal back to its usual modes: line by line, with echo.
# A resize then gives the program its own modes again.
[ "$(line_mode)" = "-icanon" ] || fail "the program reads the terminal $(line_mode)"
stty -F "$tty" sane
[ "$(line_mode)" = "icanon" ] || fail "stty sane left the terminal $(line_mode)"
tm resize-window -t "$PANE" -x 90 -y 30
wait_for "ERASE CURRENT ASPECTS"
keys c
wait_for "WHICH #?"
[ "$(line_mode)" = "-icanon" ] || fail_later "the terminal reads $(line_mode) after the resize"
keys Enter
wait_gone "WHICH #?"
pass "after stty sane and a resize, a key acts at once"
finish
