# Leaving: the save question with unsaved changes, the exit menu and its way back,
# saving from the question, and the hand-over to another program by name (P).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

add_quintile() {
    keys A
    answer_dialog 7 150 5 QUI 2
    wait_for "║# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
    wait_for "ERASE CURRENT ASPECTS"
}

QUESTION="    Do you wish to SAVE your changes?  (Y/N)"
MENU="  Exit to DOS or another Program    <Esc> to Continue"

expect_question() {
    printf '\n%s\n' "$QUESTION" | expect_screen
    expect_highlight 2 "$(dots 19)####$(dots 17)#.#"
}

start_at_main_screen "$EXAMPLES"
add_quintile

keys X
wait_row 2 "$QUESTION"
expect_question
pass "X with unsaved changes asks about saving"

# Keys that are no answer leave the question standing: N after them still leads to
# the exit menu, and nothing is written.
keys q
keys Escape
keys Up
keys x
keys d
keys N
wait_row 2 "$MENU"
printf '\n%s\n' "$MENU" | expect_screen
expect_highlight 2 "$(dots 10)#$(dots 14)#$(dots 11)###"
cmp -s "$WORK/data/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "a key at the question wrote DATA1.SEQ"
pass "q, Esc, Up, x and d are no answer; N leads to the exit menu"

# Keys other than D, P and Esc are ignored in the menu too: Esc after them still
# returns to the main screen.
keys y
keys n
keys Enter
keys Escape
wait_for "ERASE CURRENT ASPECTS"
expected_sample_screen | sed '10a\
║# 7= ║150 00 ║ QUI║  5 00║ 2 ║' | expect_screen
cmp -s "$WORK/data/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "N at the question wrote DATA1.SEQ"
pass "Esc returns to the main screen with the addition still listed"

keys X
wait_row 2 "$QUESTION"
keys Y
wait_row 2 "$MENU"
map=$(make_map "${SAMPLE_MAP_CELLS[@]}" 7 145 155)
data_file_bytes 7 "$map" "${SAMPLE_RECORDS[@]}" "5.00002150.00QUI" >"$WORK/expected.seq"
cmp "$WORK/data/DATA1.SEQ" "$WORK/expected.seq" >&2 || fail "Y at the question did not save the addition"
pass "X asks again; Y saves, then the menu"

keys D
expect_status 0
expect_terminal_restored
pass "D ends with status 0"
end_session
posix_only_from_here "the hand-over starts POSIX programs in place of this one" \
    "(test_handover_windows has the Windows build's own)"

# P: the typed name is started in place of the program, found whatever its case.
cat >"$WORK/data/Q47" <<EOF
#!/bin/sh
echo "\$\$ \$# \$*" >"$WORK/q47.out"
exit 7
EOF
chmod +x "$WORK/data/Q47"
to_program_prompt
pid=$(program_pid)
printf '\n\n\n%s\n%s\n%s\n' "Insert Disk with Program into Drive" \
    "Then type in the name of Program and press <Enter>." ">?" | expect_screen
wait_cursor 3,5
type_line q47
expect_status 7
[ -f "$WORK/q47.out" ] || fail "Q47 did not run"
read -r script_pid argc rest <"$WORK/q47.out"
[ "$argc" = 0 ] || fail "Q47 got $argc arguments: $rest"
[ "$script_pid" = "$pid" ] || fail "Q47 ran as process $script_pid, not in place of the program ($pid)"
expect_terminal_restored
pass "P, q47: Q47 ran in place of the program, without arguments; its status 7 comes through"
end_session

# A runnable text file without a "#!" line runs as a script of the system's shell.
printf 'echo "$$ $#" >"%s/plain.out"\nexit 5\n' "$WORK" >"$WORK/data/PLAIN"
chmod +x "$WORK/data/PLAIN"
to_program_prompt
pid=$(program_pid)
type_line plain
expect_status 5
[ -f "$WORK/plain.out" ] || fail "PLAIN did not run"
read -r script_pid argc <"$WORK/plain.out"
[ "$argc" = 0 ] || fail "PLAIN got $argc arguments"
[ "$script_pid" = "$pid" ] || fail "PLAIN ran as process $script_pid, not in place of the program ($pid)"
expect_terminal_restored
pass "P, plain: a script without #! runs in the shell in place of the program; its status 5 comes through"
end_session

# The program's name as argv[0]: a copy of the shell, which reads commands from the
# terminal when started without arguments and knows its $0.
cp "$(readlink -f /bin/sh)" "$WORK/data/Q48"
start_program "$WORK/data"
enter_main_screen
keys x
wait_row 2 "$MENU"
pid=$(program_pid)
keys p
wait_row 6 ">?"
type_line q48
tries=100
until [ "$(readlink "/proc/$pid/exe")" = "$WORK/data/Q48" ]; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || fail "process $pid did not become Q48"
    sleep 0.1
done
type_line "echo \"\$0 \$#\" >\"$WORK/q48.out\"; exit 9"
expect_status 9
[ "$(cat "$WORK/q48.out")" = "q48 0" ] || fail "Q48 started with \$0 \$# = \"$(cat "$WORK/q48.out")\", expected \"q48 0\""
pass "the typed name is argv[0] of the program started"
end_session

# A name that cannot be found: status 127 and a message naming it.
to_program_prompt
type_line nosuchprog
expect_status 127
grep -qF "nosuchprog" "$WORK/stderr.txt" || fail "the message does not name the program: \"$(cat "$WORK/stderr.txt")\""
expect_terminal_restored
pass "an unknown name: status 127 and a message naming it"

# An empty name ends like D.
end_session
to_program_prompt
keys Enter
expect_status 0
expect_terminal_restored
pass "an empty name ends with status 0"
finish
