# Keys the terminal sends in more than one byte: Alt with a letter, cursor keys in
# either keypad mode, and typed glyphs of the control positions of code page 437.
# None of them may act as a command, as Enter or as Esc; in an answer the cursor and
# editing keys edit it.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

start_at_main_screen "$EXAMPLES"
before=$(pane)
keys M-e M-c M-a Up Down
tm send-keys -t "$PANE" -l $'\e[A\e[5~\eOB♪←◘'
keys q
expect_main_screen_unchanged "$before"
pass "Alt keys, cursor sequences and control glyphs change nothing on the main screen"

# The glyph of 13 does not end the answer: the Enter after it does, and the 5 after
# that stands at the next prompt (had the glyph ended the answer, the Enter would
# have answered that prompt, and the 5 would stand at the one after it).
keys c
wait_for "WHICH #?"
tm send-keys -t "$PANE" -l '1♪'
keys Enter
tm send-keys -t "$PANE" -l 5
wait_row 17 "# 1 ASPECT IN DDD.MM? 5"
pass "the glyph of 13 is no Enter in line entry"

# The editing keys of the terminal edit the answer where the cursor stands. (Home and
# End go as ESC [ H and ESC [ F, which Wine's console knows as well.)
send_bytes $'\e[H'
tm send-keys -t "$PANE" -l 1
send_bytes $'\e[F'
tm send-keys -t "$PANE" -l 07
keys Left Left DC Right BSpace
wait_row 17 "# 1 ASPECT IN DDD.MM? 15"
wait_cursor 24,16
pass "Home, End, Left, Right, Delete and Backspace edit the answer at the cursor"

# The glyph of 27 is no Esc at the exit menu: P after it still asks for a program,
# which it would not do on the main screen; an empty name then ends the program.
start_at_main_screen "$EXAMPLES"
keys x
wait_for "Exit to DOS or another Program"
tm send-keys -t "$PANE" -l '←'
keys P
wait_row 4 "Insert Disk with Program into Drive"
keys Enter
expect_status 0
expect_terminal_restored
pass "the glyph of 27 is no Esc at the exit menu"
finish
