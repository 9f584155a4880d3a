# Keys the terminal sends in more than one byte: Alt with a letter, cursor keys in
# either keypad mode, and typed glyphs of the control positions of code page 437.
# None of them may act as a command, as Enter or as Esc.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

start_at_main_screen "$EXAMPLES"
before=$(pane)
keys M-e M-c M-a Up Down
tm send-keys -t "$PANE" -l $'\e[A\e[5~\eOB♪←◘'
keys q
sleep 0.5
[ "$(pane)" = "$before" ] || fail "keys that are no command changed the main screen"
keys x
wait_for "Exit to DOS or another Program"
tm send-keys -t "$PANE" -l '←'
sleep 0.3
pane | grep -qF "Exit to DOS or another Program" || fail "the glyph of 27 acted as Esc at the exit menu"
keys Escape
wait_for "ERASE CURRENT ASPECTS"
pass "Alt keys, cursor sequences and control glyphs change nothing; Esc still works"

keys c
wait_for "WHICH #?"
tm send-keys -t "$PANE" -l '1♪'
sleep 0.3
pane | grep -qF "# 1 ASPECT IN DDD.MM?" && fail "the glyph of 13 ended the answer"
keys Enter
wait_for "# 1 ASPECT IN DDD.MM?"
pass "the glyph of 13 is no Enter in line entry"
finish
