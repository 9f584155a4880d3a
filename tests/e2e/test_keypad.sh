# The numeric keypad in application mode, as terminals send it whatever the terminal
# description lists: each key gives what it shows, as on the PC, so the keypad
# answers a number prompt and does nothing at the main screen, under each terminal type.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# Keypad 0 to 9, point, Enter, + - * / and =.
ALL_KEYPAD=$'\eOp\eOq\eOr\eOs\eOt\eOu\eOv\eOw\eOx\eOy\eOn\eOM\eOk\eOm\eOj\eOo\eOX'
KEYPAD_ENTER=$'\eOM'

for term in tmux-256color screen linux vt100; do
    start_at_main_screen "$EXAMPLES" 80 25 LANG=C.UTF-8 TERM="$term"
    before=$(pane)
    record_output "$WORK/output"
    send_bytes "$ALL_KEYPAD"
    sleep 0.5
    stop_recording
    [ ! -s "$WORK/output" ] ||
        fail_later "$term: keypad keys at the main screen sent: $(od -An -c "$WORK/output" | head -3)"
    expect_main_screen_unchanged "$before"
    pass "$term: keypad keys change nothing at the main screen and send nothing"

    keys a
    wait_row 16 "# 7 ASPECT IN DDD.MM?"
    send_bytes $'\eOq\eOu\eOp\eOn\eOs\eOp'"$KEYPAD_ENTER" # 150.30
    wait_row 17 "# 7 ASPECT ORB IN DDD.MM?"
    [ "$(pane_row 16)" = "# 7 ASPECT IN DDD.MM? 150.30" ] ||
        fail_later "$term: the keypad typed \"$(pane_row 16)\""
    send_bytes $'\eOt'"$KEYPAD_ENTER" # 4
    wait_row 18 "# 7 NAME 3-LETTERS?"
    type_line QUI
    wait_row 19 "# 7 TYPE ?"
    send_bytes $'\eOr'"$KEYPAD_ENTER" # 2
    wait_row 11 "║# 7= ║150 30 ║ QUI║  4 00║ 2 ║"
    pass "$term: keypad digits, point and Enter answer the value prompt"
done
finish
