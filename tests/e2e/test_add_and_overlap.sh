# Adding an aspect through the dialog, an addition refused for its overlapping orb,
# and the save: the new record and its map cells in DATA1.SEQ on disk.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

start_at_main_screen "$EXAMPLES"

with_quintile() {
    expected_sample_screen | sed '10a\
║# 7= ║150 00 ║ QUI║  5 00║ 2 ║'
}

add_quintile_on_row_16
wait_for "║# 7= ║"
with_quintile | expect_screen
wait_cursor 0,15
pass "A adds row 7"

# 62 with orb 3 covers cells 59 to 65, inside the sextile's 54 to 66.
keys a
wait_row 17 "# 8 ASPECT IN DDD.MM?"
type_line 62
wait_row 18 "# 8 ASPECT ORB IN DDD.MM?"
type_line 3
wait_row 19 "# 8 NAME 3-LETTERS?"
type_line OVL
wait_row 20 "# 8 TYPE ?"
type_line 1
wait_for "ORB OVERLAP!"
with_quintile | sed '$d' >"$WORK/top"
{
    cat "$WORK/top"
    printf '%s\n' "     ERASE CURRENT ASPECTS" "" "# 8 ASPECT IN DDD.MM? 62" \
        "# 8 ASPECT ORB IN DDD.MM? 3" "# 8 NAME 3-LETTERS? OVL" "# 8 TYPE ? 1" "" \
        "ONE MOMENT" "" " ORB OVERLAP! PRESS TO TRY AGAIN"
} | expect_screen
expect_highlight 24 "#################################"
pass "an overlapping addition is refused with its message"

keys z
wait_gone "ORB OVERLAP!"
wait_for "ERASE CURRENT ASPECTS"
with_quintile | expect_screen
wait_cursor 0,15
pass "a key brings back the main screen without the refused row"

# The save, then the file on disk.
keys S
map=$(make_map "${SAMPLE_MAP_CELLS[@]}" 7 145 155)
data_file_bytes 7 "$map" "${SAMPLE_RECORDS[@]}" "5.00002150.00QUI" >"$WORK/expected.seq"
wait_for_file "$WORK/data/DATA1.SEQ" "$WORK/expected.seq" \
    "DATA1.SEQ after S is not the table with the new aspect"
wait_gone "SAVING ASPECTS"
wait_cursor 61,10
with_quintile | expect_screen
saved=$(cat "$WORK/data/DATA1.SEQ")
[ "$(printf '%s' "$saved" | head -1)" = $' 7 \r' ] || fail "the count line is not \" 7 \""
[ "$(printf '%s' "$saved" | sed -n 8p)" = $'5.00002150.00QUI\r' ] || fail "line 8 is not the new record"
saved_map=$(printf '%s' "$saved" | sed -n 9p | tr -d '\r')
[ "${saved_map:144:11}" = "77777777777" ] || fail "map cells 145 to 155 are \"${saved_map:144:11}\""
[ "${saved_map:143:1}${saved_map:155:1}" = "00" ] || fail "the map's '7' reaches past cells 145 to 155"
pass "S saved count 7, the new record and its map cells"

keys X
wait_for "Exit to DOS or another Program"
keys D
expect_status 0
expect_terminal_restored
pass "X goes straight to the exit menu after the save; D ends with status 0"
finish
