# A DATA1.SEQ that another program holds without sharing it for a moment, as a virus
# scanner does, under Wine: the load at start and the check read before a save wait
# for it to let go, as the save itself does, instead of failing at once; a DATA1.SEQ it
# holds open for longer, letting it be written but not deleted, is written in place.
# shellcheck source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh" "$1"

# hold FILE MILLISECONDS [read|write]: another program holds FILE for that long, sharing
# it as hold_probe.cpp says; returns once it does, with its process in HOLD_PID.
hold() {
    env "WINEPREFIX=$WINEPREFIX" WINEDEBUG=-all "$ASPECTS_WINE64" "${HOLD_PROBE:?the hold probe}" \
        "$(windows_path "$1")" "$(windows_path "$WORK")\\held" "$2" ${3:+"$3"} >/dev/null 2>&1 &
    HOLD_PID=$!
    wait_for_path "$WORK/held" "the hold probe did not take $1"
}

data_file_bytes 0 "$(make_map)" >"$WORK/erased.seq"
mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
start_program "$WORK/data"
wait_for "Drive? B"
hold "$WORK/data/DATA1.SEQ" 600
keys Enter
wait_for "ERASE CURRENT ASPECTS"
pass "a DATA1.SEQ held by another program for 600 ms is loaded once it is free"

keys E
wait_for "CLEAR ALL ASPECTS (Y/N)?"
keys y
wait_for "ERASE CURRENT ASPECTS"
hold "$WORK/data/DATA1.SEQ" 600
keys S
wait_for_file "$WORK/data/DATA1.SEQ" "$WORK/erased.seq" "the save of a held DATA1.SEQ did not write it"
! pane | grep -q "NOT SAVED" || fail "the save of a held DATA1.SEQ says NOT SAVED"
wait_for_names "$WORK/data" "the save left files" DATA1.SEQ
pass "a DATA1.SEQ held by another program for 600 ms when S is pressed is checked and saved"
wait

# Held open for longer than the save waits, by a program that lets it be written but not
# deleted: the replace cannot take its place, so the file itself is written, behind a
# copy that is gone afterwards; it is the same file as before.
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/DATA1.SEQ"
inode=$(stat -c %i "$WORK/data/DATA1.SEQ")
# Held for a minute, far longer than the save can take however slow the machine; let go
# once the file is seen written.
hold "$WORK/data/DATA1.SEQ" 60000 write
keys S
wait_for "FILE CHANGED ON DISK"
keys y
wait_for_file "$WORK/data/DATA1.SEQ" "$WORK/erased.seq" "the save of a DATA1.SEQ held open did not write it"
[ -e "$WORK/held" ] || fail "the hold probe let go before the save ended"
! pane | grep -q "NOT SAVED" || fail "the save of a DATA1.SEQ held open says NOT SAVED"
wait_for_names "$WORK/data" "the save left files" DATA1.SEQ
[ "$(stat -c %i "$WORK/data/DATA1.SEQ")" = "$inode" ] || fail "the save replaced the file held open"
kill "$HOLD_PID"
pass "a DATA1.SEQ held open that may be written but not deleted is written in place"
wait
finish
