# Outside a UTF-8 locale (LANG=C, LC_ALL=C) the main screen keeps every text at its
# column: the frame is drawn with the terminal's line-drawing set, one cell a glyph.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

start_at_main_screen "$EXAMPLES" 80 25 LANG=C LC_ALL=C

# The sample screen with the double lines as the single lines of the line-drawing set.
expected_sample_screen | sed -e 'y/═║╔╗╚╝╦╩/─│┌┐└┘┬┴/' >"$WORK/expected"

LINE_DRAWING=1 expect_screen <"$WORK/expected"
read_pane_cells
pass "every row as in UTF-8, the frame in line drawing"

# Column by column, the texts that stand between the frame's lines.
row5=${PANE_TEXT[4]}
[ "${row5:16:3}" = "CON" ] || fail "CON is not at columns 17-19 of row 5: \"$row5\""
[ "${row5:1:3}" = "# 1" ] || fail "'# 1' is not at columns 2-4 of row 5: \"$row5\""
[ "${row5:7:6}" = "  0 00" ] || fail "the value is not at columns 8-13 of row 5: \"$row5\""
[ "${row5:0:1}${row5:6:1}${row5:14:1}${row5:19:1}${row5:26:1}${row5:30:1}" = "││││││" ] ||
    fail "the frame's lines are not at columns 1, 7, 15, 20, 27 and 31 of row 5: \"$row5\""
row3=${PANE_TEXT[2]}
[ "${row3:0:6}${row3:27:4}" = "ASPECTTYPE" ] || fail "the column heads are out of place: \"$row3\""
row9=${PANE_TEXT[8]}
[ "${row9:42:12}|${row9:61:4}" = "SAVE ASPECTS|EXIT" ] ||
    fail "SAVE ASPECTS and EXIT are out of place: \"$row9\""
wait_cursor 0,14
pass "CON at columns 17-19, heads and command words in place"

expect_highlight 3 "###############################"
expect_highlight 4 "$(dots 44)#"
expect_highlight 9 "$(dots 42)#$(dots 19)#"

# The dialog's rows under the C locale, then the way out.
add_quintile_on_row_16
expected_sample_screen | sed '10a\
║# 7= ║150 00 ║ QUI║  5 00║ 2 ║' | sed 'y/═║╔╗╚╝╦╩/─│┌┐└┘┬┴/' | LINE_DRAWING=1 expect_screen
pass "an added row lines up too"

keys X
wait_for "Do you wish to SAVE your changes?"
keys n
wait_for "Exit to DOS"
keys d
expect_status 0
expect_terminal_restored
finish
