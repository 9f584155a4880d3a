# Ctrl-Z under a job-control shell: the terminal is given back while the program is
# stopped, and fg brings the screen back whole, with the program still working; after
# a SIGSTOP, which the program cannot see, too.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# Ctrl-Z stops a program only under a shell with job control, as a user's is.
mkdir -p "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
tm new-session -d -s main -x 80 -y 25 -c "$WORK/data" \
    env -i PATH=/usr/bin:/bin HOME="$WORK" TERM=xterm-256color LANG=C.UTF-8 PS1='$ ' \
    bash --norc --noprofile -i || fail "tmux could not start"
PANE=main
wait_for '$'
tm send-keys -t "$PANE" -l "'$ASPECTS'"
keys Enter
enter_main_screen
keys C-z
wait_for "Stopped"
wait_gone "ERASE CURRENT ASPECTS"
[ "$(tm display-message -p -t "$PANE" '#{alternate_on}')" = 0 ] ||
    fail "the stopped program left the pane on the alternate screen"
pass "Ctrl-Z: the program stops and gives the terminal back"

tm send-keys -t "$PANE" -l "fg"
keys Enter
wait_for "ERASE CURRENT ASPECTS"
wait_for "║# 6= ║ 30 00 ║ SSX║  2 00║ 4 ║"
[ "$(flow_control)" = "-ixon" ] || fail_later "flow control is $(flow_control) after fg"

# A stop the program cannot see (SIGSTOP, as a debugger or a process manager sends):
# the shell puts its own modes back meanwhile, so at fg the program sets its own again
# and draws its screen whole; a key then acts at once, unechoed. The program is still
# on its own screen while stopped, so the shell's lines stand on it until the redraw.
pid=$(pgrep -P "$(tm display-message -p -t "$PANE" '#{pane_pid}')" | head -1)
is_program_process "$pid" || fail "no program process under the shell"
kill -STOP "$pid"
wait_for "Stopped"
tm send-keys -t "$PANE" -l "fg"
keys Enter
wait_gone "Stopped"
wait_for "ERASE CURRENT ASPECTS"
wait_for "║# 6= ║ 30 00 ║ SSX║  2 00║ 4 ║"
[ "$(flow_control)" = "-ixon" ] || fail_later "flow control is $(flow_control) after SIGSTOP and fg"
keys c
wait_row 16 "WHICH #?"
keys Enter
wait_gone "WHICH #?"
pass "SIGSTOP, then fg: the screen and the program's modes come back, a key acts at once"

keys x
wait_for "Exit to DOS or another Program"
keys d
wait_gone "Exit to DOS or another Program"
tm send-keys -t "$PANE" -l "echo \"STATUS=\$?\" > '$WORK/status.txt'"
keys Enter
expect_status 0
pass "fg: the screen comes back whole and keys still work"

# Ctrl-Z in the middle of a save, slowed down in its sync (the save shim): at fg the
# save ends and its frame is drawn on the program's screen, set up again first, not on
# the shell's, so that after the exit the shell's prompt stands at the start of its
# line, where the shell's screen left the cursor.
tm send-keys -t "$PANE" -l "LD_PRELOAD='$SAVE_SHIM' ASPECTS_SLOW_SAVE='$WORK/slow.txt' \
ASAN_OPTIONS=\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}verify_asan_link_order=0 '$ASPECTS'"
keys Enter
enter_main_screen
erase_all_and_save
wait_for_path "$WORK/slow.txt" "the save did not reach the sync of its temporary file"
keys C-z
wait_gone "ERASE CURRENT ASPECTS"
tm send-keys -t "$PANE" -l "fg"
keys Enter
wait_for "ERASE CURRENT ASPECTS"
sleep 3.5  # the rest of the save's sync
keys x
wait_for "Exit to DOS or another Program"
keys d
wait_gone "Exit to DOS or another Program"
sleep 0.3
[ "$(tm display-message -p -t "$PANE" '#{cursor_x}')" = 2 ] ||
    fail "after the exit the shell's prompt stands at column $(tm display-message -p -t "$PANE" '#{cursor_x}'): a frame was drawn on the shell's screen"
pass "Ctrl-Z during a save: at fg its frame is drawn on the program's screen, not the shell's"
finish
