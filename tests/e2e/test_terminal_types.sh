# The main screen and a dialog on the terminal types the program meets, each drawn
# from the terminal's own description: the text, the frame (the line-drawing set where
# the locale has no box characters) and the highlighted letters, also in a window
# narrower than the screen, where each row shows its first columns whole.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# The highlight mask of the sample screen's rows that hold one.
expect_highlights() {
    local what=$1 width=$2 want got row
    for row in "3:###############################" "13:#.................#" "14:.....#"; do
        want=${row#*:}
        want=${want:0:$width}
        got=$(highlight_row "${row%%:*}")
        [ "$got" = "$want" ] || fail "$what: row ${row%%:*} is highlighted as \"$got\", not \"$want\""
    done
}

# The sample screen, each row cut to the window's width, its frame in the line-drawing
# set where the locale is C.
expect_sample_screen() {
    local lang=$1 width=$2
    if [ "$lang" = C ]; then
        expected_sample_screen | sed 'y/═║╔╗╚╝╦╩/─│┌┐└┘┬┴/' | cut_screen "$width" |
            LINE_DRAWING=1 expect_screen
    else
        expected_sample_screen | cut_screen "$width" | expect_screen
    fi
}
cut_screen() { while IFS= read -r line; do printf '%s\n' "${line:0:$1}"; done; }

for setting in "xterm-256color C.UTF-8 80" "vt100 C 80" "linux C.UTF-8 80" "screen C.UTF-8 80" \
    "tmux-256color C 80" "xterm-256color C.UTF-8 60" "vt100 C 60"; do
    read -r term lang width <<<"$setting"
    what="$term, $lang, $width columns"
    start_at_main_screen "$EXAMPLES" "$width" 25 LANG="$lang" TERM="$term"
    expect_sample_screen "$lang" "$width"
    expect_highlights "$what" "$width"
    # A dialog's question over the screen and back: the rows drawn again keep every
    # letter and every highlight.
    keys c
    wait_for "WHICH #?"
    keys Enter
    wait_gone "WHICH #?"
    expect_sample_screen "$lang" "$width"
    expect_highlights "$what, after a dialog" "$width"
    pass "$what: the main screen whole, its highlights in place, before and after a dialog"
done
finish
