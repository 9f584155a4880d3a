# The orb map takes each aspect's range from the numbers as typed: value 60 orb 0
# holds degree 60 alone, so 55 orb 4 (51 to 59) fits beside it; value 0 orb 0 holds
# no degree, so value 1 orb 0 fits; a change to the same numbers is accepted, also
# for 120.0002 orb 6, whose two seconds reach degree 127. The save shows the map.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

mkdir -p "$WORK/empty"
data_file_bytes 0 "$(make_map)" >"$WORK/empty/DATA1.SEQ"
start_at_main_screen "$WORK/empty"

# add_aspect SLOT VALUE ORB NAME: A and the dialog, type 1; returns once the row of
# the new aspect is on the main screen again, which a refusal would not reach.
add_aspect() {
    keys A
    answer_dialog "$1" "$2" "$3" "$4" 1
    wait_for "║# $1= ║"
    wait_for "ERASE CURRENT ASPECTS"
}

# change_aspect SLOT VALUE ORB NAME: C, the slot, and the dialog, type 1; returns
# once the main screen is back.
change_aspect() {
    keys C
    wait_for "WHICH #?"
    type_line "$1"
    answer_dialog "$1" "$2" "$3" "$4" 1
    wait_gone "ONE MOMENT"
    wait_for "ERASE CURRENT ASPECTS"
}

no_overlap() {
    if pane | grep -qF "ORB OVERLAP!"; then
        fail "an aspect was refused for overlapping: $1"
    fi
}

add_aspect 1 60 0 SXT
add_aspect 2 55 4 QNT
no_overlap "55 orb 4 beside 60 orb 0"
wait_for "║# 2= ║ 55 00 ║ QNT║  4 00║ 1 ║"
pass "value 60 orb 0, then 55 orb 4 right below it, are both accepted"

add_aspect 3 0 0 CON
add_aspect 4 1 0 ONE
no_overlap "1 orb 0 after 0 orb 0"
pass "value 0 orb 0 takes no degree: value 1 orb 0 is accepted after it"

add_aspect 5 120.0002 6 TRI
change_aspect 5 120.0002 6 TRI
no_overlap "a change of 120.0002 orb 6 to the same numbers"
change_aspect 1 60 0 SXT
no_overlap "a change of 60 orb 0 to the same numbers"
pass "a change to the same numbers is accepted"

keys S
map=$(make_map 1 60 60 2 51 59 4 1 1 '*' 114 114 5 115 126 + 127 127)
data_file_bytes 5 "$map" ".00001160.000SXT" "4.0000155.000QNT" ".000011000000CON" \
    ".0000111.0000ONE" "6.00001120.00TRI" >"$WORK/expected.seq"
tries=100
until cmp -s "$WORK/data/DATA1.SEQ" "$WORK/expected.seq"; do
    tries=$((tries - 1))
    if [ $tries -eq 0 ]; then
        diff <(od -c "$WORK/data/DATA1.SEQ") <(od -c "$WORK/expected.seq") >&2
        fail "DATA1.SEQ after S does not hold the ranges as typed"
    fi
    sleep 0.1
done
wait_gone "SAVING ASPECTS"
pass "S saves each range as typed: degree 60 alone, 51 to 59, degree 1, 114 to 127"

keys X
wait_for "Exit to DOS or another Program"
keys D
expect_status 0
expect_terminal_restored
finish
