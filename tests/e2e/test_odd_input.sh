# Input that arrives oddly: a character whose two UTF-8 bytes come in reads 30 ms
# apart is taken whole; characters that code page 437 lacks are ignored silently
# outside line entry and beep in it, once for a burst of them; a beep goes out after
# the screen it goes with.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# send_split BYTE... : each byte in a write of its own, 30 ms apart.
send_split() {
    local byte first=1
    for byte in "$@"; do
        [ $first = 1 ] || sleep 0.03
        first=0
        send_bytes "$byte"
    done
}

# How many bells (BEL, 0x07) FILE holds.
bells() {
    tr -cd '\007' <"$1" | wc -c
}

# é typed as two reads at the drive prompt: the folder of that name is found.
mkdir -p "$WORK/Déjà"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/Déjà/"
start_program "$WORK"
wait_for "Drive? B"
send_split "D" $'\xc3' $'\xa9'
send_split "j" $'\xc3' $'\xa0'
wait_for "Drive? Déjà"
keys Enter
wait_for "ERASE CURRENT ASPECTS"
pass "a folder typed with é and à as two reads 30 ms apart is found"

# ø (what Alt+o sends in xterm) and € at the main screen: nothing changes, no bell.
record_output "$WORK/bytes.txt"
before=$(expected_sample_screen)
send_bytes "ø"
send_split $'\xe2' $'\x82' $'\xac'
expect_main_screen_unchanged "$before"
stop_recording
[ "$(bells "$WORK/bytes.txt")" = 0 ] || fail "a bell at the main screen for ø or €"
pass "ø and € at the main screen: ignored without a bell"

# And in a name: é is stored as its code page 437 byte, 0x82.
keys A
wait_for "# 7 ASPECT IN DDD.MM?"
type_line 150
wait_for "# 7 ASPECT ORB IN DDD.MM?"
type_line 1
wait_for "# 7 NAME 3-LETTERS?"
send_split "R" $'\xc3' $'\xa9'
send_bytes "N"
wait_for "# 7 NAME 3-LETTERS? RéN"
keys Enter
wait_for "# 7 TYPE ?"
type_line 2
wait_for "║# 7= ║150 00 ║ RéN║  1 00║ 2 ║"
keys S
wait_gone "SAVING ASPECTS..."
grep -qa "$(printf '1.0000')2150.00R$(printf '\202')N" "$WORK/Déjà/DATA1.SEQ" ||
    fail "the record is not saved with é as 0x82: $(od -c "$WORK/Déjà/DATA1.SEQ" | sed -n 5,9p)"
pass "é typed as two reads 30 ms apart is saved as 0x82"

# In a line entry they add nothing to the answer and beep: once for a paste of 200 of
# them, and once more for one typed after a pause.
keys C
wait_for "WHICH #?"
record_output "$WORK/bytes.txt"
send_bytes "$(printf '\342\202\254%.0s' $(seq 200))"
send_bytes "2"
wait_for "WHICH #? 2"
sleep 0.6
send_bytes "ø"
sleep 0.2
stop_recording
[ "$(bells "$WORK/bytes.txt")" = 2 ] || fail "$(bells "$WORK/bytes.txt") bells in the line entry, expected 2"
row=$(pane | grep -o 'WHICH #?.*' | sed 's/ *$//')
[ "$row" = "WHICH #? 2" ] || fail "the answer's row reads '$row'"
keys Enter
answer_dialog 2 95 1 XYZ 1
wait_for "ORB OVERLAP! PRESS TO TRY AGAIN"
keys x
wait_for "║# 2= ║180 00 ║ OPP║  8 00║ 2 ║"
pass "ø and 200 × € in a line entry: a bell for each burst, nothing added to the answer"

# The bell of an overlap goes out after its message.
stop_recording
record_output "$WORK/bytes.txt"
keys A
answer_dialog 8 3 1 XYZ 1
wait_for "ORB OVERLAP! PRESS TO TRY AGAIN"
sleep 0.2
stop_recording
message_at=$(grep -abo "ORB OVERLAP" "$WORK/bytes.txt" | head -1 | cut -d: -f1)
bell_at=$(grep -abo $'\a' "$WORK/bytes.txt" | tail -1 | cut -d: -f1)
[ -n "$message_at" ] && [ -n "$bell_at" ] || fail "no message ($message_at) or no bell ($bell_at) sent"
[ "$bell_at" -gt "$message_at" ] || fail "the bell (byte $bell_at) went out before the message (byte $message_at)"
pass "the overlap's bell goes out after its message"
keys x
wait_for "ERASE CURRENT ASPECTS"
keys X
wait_for "Do you wish to SAVE your changes?"
keys N
wait_for "Exit to DOS"
keys D
expect_status 0
finish
