# Cursor and function keys with Ctrl, Shift and Alt, in the forms that xterm, rxvt,
# the linux console and SS3 terminals send them, and Alt with a control key or a
# character above ASCII: each gives a PC key of its own or nothing, so no byte of one
# starts a command or reaches an answer, whatever the terminal type says.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

MODIFIED=""
for final in A B C D H F; do
    for modifier in 2 3 5 6 7; do
        MODIFIED+=$'\e'"[1;$modifier$final"
    done
done
for number in 2 3 5 6 15 17 21 23 24; do
    for modifier in 2 3 5; do
        MODIFIED+=$'\e'"[$number;$modifier~"
    done
done
MODIFIED+=$'\e[1;2P\e[1;5Q\e[1;3R\e[1;6S'                # xterm F1 to F4
MODIFIED+=$'\eO5A\eO2P\eO3D\eO5Q'                        # SS3 with the modifier
MODIFIED+=$'\e[2^\e[3$\e[5@\e[11^\e[a\e[d\eOc\eOd'       # rxvt
MODIFIED+=$'\e\e[A\e\e[6~\e\eOP'                          # Alt as ESC before the key
# Alt with a character above ASCII (é, €) and with Enter, Tab and Ctrl-H: neither an
# Esc nor the character.
MODIFIED+=$'\e\xc3\xa9\e\xe2\x82\xac\e\r\e\t\e\x08'
MODIFIED+=$'\e[[A\e[[E'                                  # the linux console's F1 and F5
# The same kinds of keys as tmux itself sends them for its key names.
TMUX_MODIFIED=(S-Left C-Up M-Right C-S-Down M-C-Left C-Home M-End C-PPage S-NPage C-IC M-DC
    S-F1 C-F5 M-F10 S-F12 C-M-F3)

# Sends every modified key, raw and by tmux's names.
send_modified() {
    send_bytes "$MODIFIED"
    keys "${TMUX_MODIFIED[@]}"
}

# At a screen that waits for a key: the modified keys change nothing on it and the
# program goes on running. (The step after it then shows that the screen still takes
# its own keys.)
expect_no_change() {
    local where=$1 before
    before=$(pane)
    send_modified
    sleep 0.5
    [ "$(pane)" = "$before" ] || fail_later "$term: modified keys changed the $where"
    [ ! -s "$WORK/status.txt" ] || fail "$term: modified keys ended the program at the $where"
}

# One part per terminal type.
PARTS=(tmux-256color screen linux vt100)
for term in "${PARTS[@]}"; do
    part "$term" || continue
    start_at_main_screen "$EXAMPLES" 80 25 LANG=C.UTF-8 TERM="$term"
    before=$(pane)
    send_modified
    expect_main_screen_unchanged "$before"

    keys a
    wait_row 16 "# 7 ASPECT IN DDD.MM?"
    send_bytes "15"
    send_modified
    # Shift with a cursor key is that key on the PC: the shifted ones have moved the
    # cursor within the answer, and End takes it back to the end.
    keys End
    send_bytes "0"
    wait_row 16 "# 7 ASPECT IN DDD.MM? 150"
    keys Enter
    answer_quintile_after_value
    wait_row 11 "║# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
    pass "$term: modified keys change nothing at the main screen and add nothing to an answer"

    keys x
    wait_for "Do you wish to SAVE your changes?"
    expect_no_change "save question"
    keys n
    wait_for "Exit to DOS or another Program"
    expect_no_change "exit menu"
    keys Escape
    wait_for "ERASE CURRENT ASPECTS"
    keys x
    wait_for "Do you wish to SAVE your changes?"
    keys n
    wait_for "Exit to DOS or another Program"
    keys d
    expect_status 0
    cmp -s "$WORK/data/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail_later "$term: DATA1.SEQ was saved"
    pass "$term: modified keys change nothing at the save question or the exit menu"
done
finish
