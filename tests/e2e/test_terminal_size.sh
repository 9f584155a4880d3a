# The screen takes its size from the terminal: LINES and COLUMNS left in the
# environment change nothing, at the start or after a resize.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
start_program "$WORK/data" 80 25 LANG=C.UTF-8 LINES=10 COLUMNS=40
enter_main_screen
expected_sample_screen | expect_screen
wait_cursor 0,14
pass "LINES=10 COLUMNS=40 in an 80x25 terminal: the whole main screen"

posix_only_from_here "Wine's console keeps the size it started with when the pane is resized"

# A pane of fewer rows shows those just above the cursor, which stands on row 15.
tm resize-window -t main -x 100 -y 12
height=$(tm display-message -p -t main '#{pane_height}')
WAIT_SECONDS=3 wait_row $((height - 1)) "     ERASE CURRENT ASPECTS"
WAIT_SECONDS=3 wait_row $((height - 2)) "CHANGE AN ASPECT  ADD AN ASPECT"
tm resize-window -t main -x 80 -y 25
WAIT_SECONDS=3 expected_sample_screen | expect_screen
pass "a resize to 60x12 and back brings the whole screen back"

keys X
wait_for "Exit to DOS"
keys D
expect_status 0
finish
