# What terminals send besides keys: paste markers, focus reports, mouse reports and
# control strings leave nothing in an answer; a pasted CR LF is one Enter while a LF
# alone still ends an answer; Ctrl-S is a key like any other, with flow control off
# while the program runs and back on after.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

REPORTS=$'\e[200~\e[201~\e[I\e[O\e[<0;10;10M\e[<0;10;10m\e[M !!\e[M\xff\xfe\xfd\e]11;rgb:0000/0000/0000\a\eP1$r0m\e\\'

start_at_main_screen "$EXAMPLES"
keys a
wait_row 16 "# 7 ASPECT IN DDD.MM?"
send_bytes "1${REPORTS}5${REPORTS}0"
wait_row 16 "# 7 ASPECT IN DDD.MM? 150"
send_bytes $'\n' # a LF alone ends the answer
wait_row 17 "# 7 ASPECT ORB IN DDD.MM?"
send_bytes $'5\e[I\n'
wait_row 18 "# 7 NAME 3-LETTERS?"
send_bytes $'Q\e[<35;20;5MUI\n'
wait_row 19 "# 7 TYPE ?"
send_bytes $'2\n'
wait_row 11 "║# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
pass "paste markers, focus, mouse reports and control strings leave nothing in an answer"

# Four answers pasted at once, each line ending in CR LF, inside paste markers.
keys a
wait_for "# 8 ASPECT IN DDD.MM?"
send_bytes $'\e[200~45\r\n2\r\nSEM\r\n3\r\n\e[201~'
wait_row 12 "║# 8= ║ 45 00 ║ SEM║  2 00║ 3 ║"
wait_for "ERASE CURRENT ASPECTS"
# Without the markers too.
keys a
wait_for "# 9 ASPECT IN DDD.MM?"
send_bytes $'72\r\n1.30\r\nQUN\r\n4\r\n'
wait_row 13 "║# 9= ║ 72 00 ║ QUN║  1 30║ 4 ║"
pass "a paste of four answers ending in CR LF stores the aspect typed"

# A LF typed on its own after an Enter (Ctrl-J), not pasted with it, is an Enter too.
keys c
wait_row 19 "WHICH #?"
send_bytes $'9\r'
wait_row 20 "# 9 ASPECT IN DDD.MM?"
send_bytes $'72\n'
wait_row 21 "# 9 ASPECT ORB IN DDD.MM?"
send_bytes $'\n'
wait_row 22 "# 9 NAME 3-LETTERS?"
send_bytes $'\r'
wait_row 23 "# 9 TYPE ?"
sleep 0.3
send_bytes $'\n' # an empty type, asked again on the next row
wait_row 24 "# 9 TYPE ?"
send_bytes $'4\r'
wait_row 13 "║# 9= ║ 72 00 ║    ║  0 00║ 4 ║"
pass "a LF typed after an Enter is an Enter of its own"

[ "$(flow_control)" = "-ixon" ] || fail_later "flow control is $(flow_control) while the program runs"
keys C-s
send_bytes e
WAIT_SECONDS=1 wait_for "CLEAR ALL ASPECTS (Y/N)?"
keys C-q
send_bytes n
wait_for "ERASE CURRENT ASPECTS"
pass "Ctrl-S, then E, shows the erase question at once"

keys x
wait_for "Do you wish to SAVE your changes?"
keys n
wait_for "Exit to DOS"
keys d
expect_status 0
expect_terminal_restored
[ "$(flow_control)" = "ixon" ] || fail "flow control is $(flow_control) after the program ended"
pass "flow control is off while the program runs and on again after"
finish
