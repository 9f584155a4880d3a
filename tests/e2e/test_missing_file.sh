# The drive answer names the folder of DATA1.SEQ: Enter in a folder without one ends
# with status 1 and the reason on stderr; a typed folder is used, whatever the case
# of the file's name there.
# And a terminal type that cannot show the screen.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# Enter in an empty folder.
mkdir "$WORK/empty"
start_program "$WORK/empty"
wait_for "Drive? B"
keys Enter
expect_status 1
grep -qF "B:DATA1.SEQ (./DATA1.SEQ): No such file or directory" "$WORK/stderr.txt" ||
    fail "stderr holds \"$(cat "$WORK/stderr.txt")\""
expect_terminal_restored
[ -z "$(ls -A "$WORK/empty")" ] || fail "the program left files in the folder: $(ls -A "$WORK/empty")"
pass "no DATA1.SEQ: status 1 and the reason on stderr"
end_session

# A typed folder that does not exist: the message names it.
start_program "$WORK/empty"
wait_for "Drive? B"
type_line "$WORK/nowhere"
expect_status 1
grep -qF "$WORK/nowhere" "$WORK/stderr.txt" ||
    fail "stderr does not name the typed folder: \"$(cat "$WORK/stderr.txt")\""
grep -qF "No such file or directory" "$WORK/stderr.txt" ||
    fail "stderr does not give the reason: \"$(cat "$WORK/stderr.txt")\""
pass "a folder that does not exist: status 1, named on stderr"
end_session

# A typed folder holding data1.seq in lower case: its table is shown.
mkdir "$WORK/tables"
cp "$FIXTURES/e2e/lower_case/data1.seq" "$WORK/tables/"
touch -d "2001-01-01 00:00:00" "$WORK/tables/data1.seq"
start_program "$WORK/empty"
wait_for "Drive? B"
type_line "$WORK/tables"
wait_for "ERASE CURRENT ASPECTS"
expect_screen <<'EOF'
 Q-47/Q-48 CURRENT ASPECTS ARE:
                                          INTERPRETATION TYPES:
ASPECT│ VALUE │NAME│ ORB  │TYPE
╔═════╦═══════╦════╦══════╦═══╗             1 = CONJUNCTION
║# 1= ║ 45 00 ║ SSQ║  3 00║ 4 ║             2 = OPPOSITION
║# 2= ║135 00 ║ SES║  4 00║ 4 ║             3 = TRINE
╚═════╩═══════╩════╩══════╩═══╝             4 = SQUARE

CHANGE AN ASPECT  ADD AN ASPECT           SAVE ASPECTS       EXIT
     ERASE CURRENT ASPECTS
EOF
wait_cursor 0,10
pass "a typed folder with data1.seq in lower case is loaded"

# A save writes back to that same file, not to a new DATA1.SEQ elsewhere.
keys S
tries=100
while [ "$(stat -c %Y "$WORK/tables/data1.seq")" = "$(date -d "2001-01-01 00:00:00" +%s)" ]; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || fail "S did not write data1.seq"
    sleep 0.1
done
keys x
wait_for "Exit to DOS"
keys d
expect_status 0
[ "$(ls -A "$WORK/tables")" = "data1.seq" ] ||
    fail "the folder holds $(echo "$WORK"/tables/*) after the save"
[ -z "$(ls -A "$WORK/empty")" ] || fail "the save wrote into the start folder: $(ls -A "$WORK/empty")"
cmp "$WORK/tables/data1.seq" "$FIXTURES/e2e/lower_case/data1.seq" ||
    fail "saving an unchanged table changed data1.seq"
pass "the save goes to the same data1.seq"

# A terminal that cannot place the cursor cannot show the screen.
end_session
start_program "$WORK/tables" 80 25 LANG=C.UTF-8 TERM=dumb
expect_status 1
grep -qF "terminal type 'dumb' cannot place the cursor" "$WORK/stderr.txt" ||
    fail "no clear message for TERM=dumb: \"$(cat "$WORK/stderr.txt")\""
pass "TERM=dumb ends with a message and status 1"
finish
