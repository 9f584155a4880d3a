# DATA1.SEQ is read only as a regular file of at most 1 MiB: a FIFO, a link to
# /dev/zero, a folder and a 2 MiB file each end the program within a second with the
# message and status 1, the terminal restored and nothing written. And a save asks
# before it writes over a DATA1.SEQ that another program changed since the load.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# Milliseconds since the epoch.
now_ms() {
    date +%s%3N
}

# load_refused LABEL REASON: the program in $WORK/refused, where DATA1.SEQ is already
# made, ends within a second of Enter at the drive prompt.
load_refused() {
    local label=$1 reason=$2 before after started elapsed
    before=$(ls -lA --time-style=+%s.%N "$WORK/refused")
    start_program "$WORK/refused"
    wait_for "Drive? B"
    started=$(now_ms)
    keys Enter
    while [ ! -s "$WORK/status.txt" ]; do
        elapsed=$(($(now_ms) - started))
        [ "$elapsed" -le 1000 ] || fail "$label: the program still runs $elapsed ms after Enter"
        sleep 0.02
    done
    expect_status 1
    grep -qF "aspects: B:DATA1.SEQ (./DATA1.SEQ): $reason" "$WORK/stderr.txt" ||
        fail "$label: stderr holds \"$(cat "$WORK/stderr.txt")\""
    expect_terminal_restored
    after=$(ls -lA --time-style=+%s.%N "$WORK/refused")
    [ "$before" = "$after" ] || fail "$label: the folder changed: $after"
    pass "$label named DATA1.SEQ: ends at once with \"$reason\" and status 1"
    end_session
}

mkdir "$WORK/refused"
mkfifo "$WORK/refused/DATA1.SEQ"
load_refused "a FIFO" "not a regular file"
rm "$WORK/refused/DATA1.SEQ"

ln -s /dev/zero "$WORK/refused/DATA1.SEQ"
load_refused "a link to /dev/zero" "not a regular file"
rm "$WORK/refused/DATA1.SEQ"

mkdir "$WORK/refused/DATA1.SEQ"
load_refused "a folder" "not a regular file"
rmdir "$WORK/refused/DATA1.SEQ"

head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' ' ' >"$WORK/refused/DATA1.SEQ"
load_refused "a 2 MiB file" "larger than 1 MiB"
rm "$WORK/refused/DATA1.SEQ"

# Another program changes a pass-through line between the load and S.
changed_by_another_program() {
    sed -i 's/^COLOR MONO\r$/COLOR EGA\r/' "$WORK/data/DATA1.SEQ"
    grep -q $'^COLOR EGA\r$' "$WORK/data/DATA1.SEQ" || fail "the test could not change DATA1.SEQ"
    cp "$WORK/data/DATA1.SEQ" "$WORK/theirs.seq"
}

start_at_main_screen "$EXAMPLES"
add_quintile_on_row_16
wait_for "# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
changed_by_another_program
keys S
wait_for "FILE CHANGED ON DISK. SAVE (Y/N)?"
row=$(pane_row 11)
[ "${row:42}" = "  FILE CHANGED ON DISK. SAVE (Y/N)?" ] || fail "row 11 reads \"$row\""
expect_highlight 11 "$(dots 42)$(printf '#%.0s' $(seq 35))"
keys n
wait_gone "FILE CHANGED ON DISK"
wait_for "ERASE CURRENT ASPECTS"
wait_row 11 "║# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
cmp "$WORK/data/DATA1.SEQ" "$WORK/theirs.seq" >&2 || fail "N wrote over the other program's change"
pass "N at FILE CHANGED ON DISK keeps the other program's line and the new aspect"

# Y writes the table, with the pass-through lines as they were loaded.
keys S
wait_for "FILE CHANGED ON DISK. SAVE (Y/N)?"
keys y
map=$(make_map "${SAMPLE_MAP_CELLS[@]}" 7 145 155)
data_file_bytes 7 "$map" "${SAMPLE_RECORDS[@]}" "5.00002150.00QUI" >"$WORK/expected.seq"
wait_for_file "$WORK/data/DATA1.SEQ" "$WORK/expected.seq" \
    "Y at FILE CHANGED ON DISK did not save the table"
wait_gone "FILE CHANGED ON DISK"
wait_gone "SAVING ASPECTS"
wait_cursor 61,10
grep -q $'^COLOR MONO\r$' "$WORK/data/DATA1.SEQ" || fail "the loaded pass-through line was not written"
pass "Y at FILE CHANGED ON DISK saves the table as loaded and edited"

# What was saved is what is on disk now: S asks nothing, and X goes straight to the menu.
keys S
sleep 0.5
pane | grep -qF "FILE CHANGED ON DISK" && fail "S asked again after a save"
keys X
wait_for "Exit to DOS or another Program"
keys D
expect_status 0
cmp "$WORK/data/DATA1.SEQ" "$WORK/expected.seq" >&2 || fail "the second S changed DATA1.SEQ"
pass "after the save the file counts as unchanged"
finish
