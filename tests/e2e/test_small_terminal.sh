# A terminal of 24 rows, one fewer than the program's screen, with the full table of
# 15 aspects: the row being typed on stays in view, and a resize redraws at once
# without losing the answer typed so far.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

start_at_main_screen "$FIXTURES/e2e/fifteen" 80 24

# The rows from the column heads down to ERASE CURRENT ASPECTS.
table_rows() {
    local legend=("             2 = OPPOSITION" "             3 = TRINE" "             4 = SQUARE" ""
        "           SAVE ASPECTS       EXIT")
    echo "ASPECT│ VALUE │NAME│ ORB  │TYPE"
    echo "╔═════╦═══════╦════╦══════╦═══╗             1 = CONJUNCTION"
    local i
    for i in $(seq 15); do
        printf '║#%2d= ║%3d 00 ║ A%02d║  1 00║ %d ║%s\n' "$i" $((i * 10)) "$i" $(((i - 1) % 4 + 1)) \
            "${legend[i - 1]:-}"
    done
    echo "╚═════╩═══════╩════╩══════╩═══╝"
    echo
    echo "CHANGE AN ASPECT  ADD AN ASPECT"
    echo "     ERASE CURRENT ASPECTS"
}
{
    echo " Q-47/Q-48 CURRENT ASPECTS ARE:"
    echo "                                          INTERPRETATION TYPES:"
    table_rows
} | expect_screen
wait_cursor 0,23
pass "the 15 aspects fit 24 rows"

keys C
wait_row 24 "WHICH #?"
wait_cursor 9,23
type_line 15
wait_row 24 "# 15 ASPECT IN DDD.MM?"
wait_row 23 "WHICH #? 15"
wait_cursor 23,23
keys 1
wait_row 24 "# 15 ASPECT IN DDD.MM? 1"
keys 5
wait_row 24 "# 15 ASPECT IN DDD.MM? 15"
wait_cursor 25,23
pass "the row being typed on is the pane's last row"

posix_only_from_here "Wine's console keeps the size it started with when the pane is resized"

# Larger than the program's screen: all of its 25 rows, the last one being typed on.
tm resize-window -t main -x 100 -y 30
WAIT_SECONDS=3 wait_row 25 "# 15 ASPECT IN DDD.MM? 15"
{
    echo "                                          INTERPRETATION TYPES:"
    table_rows
    echo
    echo "WHICH #? 15"
    echo "# 15 ASPECT IN DDD.MM? 15"
} | expect_screen
WAIT_SECONDS=3 wait_cursor 25,24
pass "a resize to 100x30 redraws at once, the answer kept"

tm resize-window -t main -x 80 -y 24
WAIT_SECONDS=3 wait_row 1 "ASPECT│ VALUE │NAME│ ORB  │TYPE"
{
    table_rows
    echo
    echo "WHICH #? 15"
    echo "# 15 ASPECT IN DDD.MM? 15"
} | expect_screen
WAIT_SECONDS=3 wait_cursor 25,23
pass "back to 80x24 redraws at once, the answer kept"

# The answer goes on from what was typed before the resizes: 155.
type_line 5
wait_row 24 "# 15 ASPECT ORB IN DDD.MM?"
type_line 1
wait_row 24 "# 15 NAME 3-LETTERS?"
type_line NEW
wait_row 24 "# 15 TYPE ?"
type_line 3
wait_for "ERASE CURRENT ASPECTS"
wait_row 19 "║#15= ║155 00 ║ NEW║  1 00║ 3 ║"
wait_cursor 0,23
pass "the change made across the resizes is stored as 155"

keys X
wait_for "Do you wish to SAVE your changes?"
keys N
wait_for "Exit to DOS"
keys D
expect_status 0
expect_terminal_restored
cmp -s "$WORK/data/DATA1.SEQ" "$FIXTURES/e2e/fifteen/DATA1.SEQ" || fail "DATA1.SEQ changed without a save"
pass "ends with status 0"
finish
