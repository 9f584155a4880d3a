# What the program sends to the terminal, which no machine load changes: at most 160
# bytes for the first frame, nothing for keys that change nothing at the main screen,
# for the main screen drawn again on the cleared screen of the erase question (E,
# then N) no more than for its first drawing, and 1 byte for a character
# typed in a line entry, which the terminal shows as it is.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

bytes_of() { wc -c <"$1" | tr -d ' '; }

mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
# The program starts a moment after the pane, so that the recording has its first byte.
LAUNCHER=(sh -c 'sleep 0.8; exec "$0"')
start_program "$WORK/data"
record_output "$WORK/prompt"
wait_for "Drive? B"
sleep 0.3
stop_recording
prompt=$(bytes_of "$WORK/prompt")
[ "$prompt" -le 160 ] || fail "the first frame sent $prompt bytes: $(cat -v "$WORK/prompt")"
pass "the first frame sent $prompt bytes"

record_output "$WORK/first"
keys Enter
expected_sample_screen | expect_screen
sleep 0.3
stop_recording
first=$(bytes_of "$WORK/first")
[ "$first" -gt 0 ] || fail "nothing was recorded for the first main screen"

record_output "$WORK/idle"
keys q Q z 7 Space Up Down Left Right PageUp F1
sleep 0.5
stop_recording
[ ! -s "$WORK/idle" ] || fail "keys that change nothing sent: $(od -An -c "$WORK/idle" | head -3)"
pass "keys that change nothing send nothing"

keys E
wait_for "CLEAR ALL ASPECTS"
sleep 0.3
record_output "$WORK/redraw"
keys N
expected_sample_screen | expect_screen
sleep 0.3
stop_recording
redraw=$(bytes_of "$WORK/redraw")
[ "$redraw" -le "$first" ] || fail "the redraw sent $redraw bytes, the first screen $first"
pass "the redraw sent $redraw bytes, the first main screen $first"

keys A
wait_row 16 "# 7 ASPECT IN DDD.MM?"
record_output "$WORK/typed"
keys 1
wait_row 16 "# 7 ASPECT IN DDD.MM? 1"
sleep 0.3
stop_recording
typed=$(bytes_of "$WORK/typed")
[ "$typed" -eq 1 ] || fail "a typed digit sent $typed bytes: $(cat -v "$WORK/typed")"
pass "a typed digit sent $typed bytes"
finish
