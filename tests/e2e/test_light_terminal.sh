# On a terminal whose own colours are black on white, every cell the program draws
# and every blank it makes (clear, erase, scroll) is light grey on black or black on
# light grey, named outright, before and after each reset of the attributes that
# curses sends: through the drive prompt, the main screen, the entry dialog, a
# question, Ctrl-L and a resize, with the locale's glyphs and with the line-drawing
# set. What the program wrote is read back as the terminal reads it (colour_check).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

[ -x "${COLOUR_CHECK:-}" ] || fail "COLOUR_CHECK names no program"
mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
# The program starts a moment after the pane, so that the recording has its first byte.
LAUNCHER=(sh -c 'sleep 0.8; exec "$0"')

for locale in C.UTF-8 C; do
    start_program "$WORK/data" 80 25 "LANG=$locale"
    tm set -g window-style "bg=white,fg=black"
    record_output "$WORK/output.$locale"
    enter_main_screen
    keys A
    answer_dialog 7 150 5 QUI 2
    wait_for "150 00"  # row 7 of the table, in either set of glyphs
    keys E
    wait_for "CLEAR ALL ASPECTS"
    keys N
    wait_gone "CLEAR ALL ASPECTS"
    keys C-l
    tm resize-window -t "$PANE" -x 90 -y 30
    sleep 0.3
    tm resize-window -t "$PANE" -x 80 -y 25
    keys C
    wait_for "WHICH #?"
    keys Enter
    wait_gone "WHICH #?"
    stop_recording
    checked=$("${TARGET_RUNNER[@]}" "$COLOUR_CHECK" "$WORK/output.$locale") || fail "LANG=$locale: $checked"
    expect_highlight 3 "###############################"
    pass "LANG=$locale: every cell and blank in the screen's two colours ($checked)"
done
finish
