# Value 0 with an orb below 0.00001 degrees holds degree 1 alone, as a "+": a change
# to the same numbers is accepted, a change elsewhere frees the degree, and another
# aspect can take it then.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

start_at_main_screen "$EXAMPLES"
keys E
wait_for "CLEAR ALL ASPECTS (Y/N)?"
keys y
wait_for "ERASE CURRENT ASPECTS"
keys A
answer_dialog 1 0 0.000001 TNY 1
wait_for "║# 1= ║  0 00 ║ TNY║  0 00║ 1 ║"
keys S
wait_gone "SAVING ASPECTS..."
data_file_bytes 1 "+$(make_map | cut -c2-)" ".000011000000TNY" >"$WORK/tiny.seq"
wait_for_file "$WORK/data/DATA1.SEQ" "$WORK/tiny.seq" "degree 1 is not held as a lone +"
pass "value 0 with orb 0.000001 (0.01 seconds) holds degree 1 as a lone +"

keys C
wait_for "WHICH #?"
type_line 1
answer_dialog 1 0 0.000001 TNY 1
wait_for "║# 1= ║  0 00 ║ TNY║  0 00║ 1 ║"
if pane | grep -qF "ORB OVERLAP"; then
    fail "the change to the same numbers was refused"
fi
pass "the change to the same numbers is accepted"

keys C
wait_for "WHICH #?"
type_line 1
answer_dialog 1 90 0 SQR 4
wait_for "║# 1= ║ 90 00 ║ SQR║  0 00║ 4 ║"
keys A
answer_dialog 2 1 0 ONE 1
wait_for "║# 2= ║  1 00 ║ ONE║  0 00║ 1 ║"
keys S
wait_gone "SAVING ASPECTS..."
data_file_bytes 2 "2$(make_map 1 90 90 | cut -c2-)" ".00001490.000SQR" ".0000111.0000ONE" >"$WORK/freed.seq"
wait_for_file "$WORK/data/DATA1.SEQ" "$WORK/freed.seq" "degree 1 was not freed by the change"
pass "a change to 90 frees degree 1, and another aspect takes it"

keys X
wait_for "Exit to DOS"
keys D
expect_status 0
finish
