# Saves of aspects.exe under Wine where a save can go wrong: a write that the file
# size limit fails leaves only DATA1.SEQ, unchanged; a folder whose path is longer
# than MAX_PATH takes the save; a DATA1.SEQ that is a symbolic link stays one and its
# target gets the table, there too; one with another hard link is seen with the new table under
# both names.
# shellcheck source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh" "$1"

WINE_LAUNCHER=("${LAUNCHER[@]}")

# save_erased_table FOLDER [ANSWER]: at the main screen of the table in FOLDER, E, Y
# and S; the drive prompt is answered with ANSWER (Enter when none).
save_erased_table() {
    local folder=$1 answer=${2:-}
    start_program "$folder"
    wait_for "Drive? B"
    if [ -n "$answer" ]; then
        keys BSpace
        type_line "$answer"
    else
        keys Enter
    fi
    wait_for "ERASE CURRENT ASPECTS"
    erase_all_and_save
}

data_file_bytes 0 "$(make_map)" >"$WORK/erased.seq"

# No byte may be written: the size limit fails every write, and its signal is ignored
# so that the write returns an error instead of ending the program.
mkdir "$WORK/full"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/full/"
LAUNCHER=(sh -c 'trap "" XFSZ; ulimit -f 0; exec "$@"' sh "${WINE_LAUNCHER[@]}")
save_erased_table "$WORK/full"
wait_for "NOT SAVED:"
LAUNCHER=("${WINE_LAUNCHER[@]}")
cmp -s "$WORK/full/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "the failed save changed DATA1.SEQ"
[ "$(ls -A "$WORK/full")" = "DATA1.SEQ" ] || fail "the failed save left files: $(ls -A "$WORK/full")"
keys Enter
wait_for "ERASE CURRENT ASPECTS"
keys S
wait_for "NOT SAVED:"
[ "$(ls -A "$WORK/full")" = "DATA1.SEQ" ] || fail "a second failed save left files: $(ls -A "$WORK/full")"
pass "a write that fails (file size limit 0) leaves only DATA1.SEQ, unchanged, save after save"
end_session

# The program starts in a folder of about 200 characters and is given one of 70 below
# it: DATA1.SEQ's path is longer than MAX_PATH.
deep="$WORK"
while [ ${#deep} -lt 200 ]; do
    deep="$deep/$(printf 'd%.0s' $(seq 30))"
done
below=$(printf 'l%.0s' $(seq 70))
mkdir -p "$deep/$below"
cp "$EXAMPLES/DATA1.SEQ" "$deep/$below/"
length=$(($(windows_path "$deep/$below" | wc -c) + 10))
[ "$length" -gt 260 ] || fail "the test's path has only $length characters"
save_erased_table "$deep" "$below"
wait_for_file "$deep/$below/DATA1.SEQ" "$WORK/erased.seq" \
    "DATA1.SEQ of $length characters does not hold the erased table"
wait_for_names "$deep/$below" "the save left files" DATA1.SEQ
pass "a DATA1.SEQ whose path has $length characters is saved"
end_session

# A symbolic link there, beside the table it leads to: Wine cannot tell the final path
# of a file so deep, and a replace by the link's own path would put a plain file in the
# link's place and move the table aside.
mkdir "$deep/$below-linked"
cp "$EXAMPLES/DATA1.SEQ" "$deep/$below-linked/TABLE.SEQ"
ln -s TABLE.SEQ "$deep/$below-linked/DATA1.SEQ"
save_erased_table "$deep" "$below-linked"
wait_for_file "$deep/$below-linked/TABLE.SEQ" "$WORK/erased.seq" \
    "the deep link's target does not hold the erased table"
[ "$(readlink "$deep/$below-linked/DATA1.SEQ")" = TABLE.SEQ ] ||
    fail "the deep DATA1.SEQ is no longer a link to TABLE.SEQ"
wait_for_names "$deep/$below-linked" "the save left files" DATA1.SEQ TABLE.SEQ
pass "a symbolic link in a folder beyond MAX_PATH stays a link, and its target holds the new table"
end_session

# A symbolic link to a table in another folder.
mkdir "$WORK/linked" "$WORK/elsewhere"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/elsewhere/TABLE.SEQ"
ln -s ../elsewhere/TABLE.SEQ "$WORK/linked/DATA1.SEQ"
save_erased_table "$WORK/linked"
wait_for_file "$WORK/elsewhere/TABLE.SEQ" "$WORK/erased.seq" "the link's target does not hold the erased table"
[ -L "$WORK/linked/DATA1.SEQ" ] || fail "DATA1.SEQ is no longer a symbolic link"
[ "$(readlink "$WORK/linked/DATA1.SEQ")" = "../elsewhere/TABLE.SEQ" ] ||
    fail "the link now points at $(readlink "$WORK/linked/DATA1.SEQ")"
wait_for_names "$WORK/elsewhere" "the save left files" TABLE.SEQ
wait_for_names "$WORK/linked" "the save left files" DATA1.SEQ
pass "a symbolic link named DATA1.SEQ stays a link, and its target holds the new table"
end_session

# A hard link: both names see the new table.
mkdir "$WORK/hard"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/hard/DATA1.SEQ"
ln "$WORK/hard/DATA1.SEQ" "$WORK/hard/OTHER.SEQ"
save_erased_table "$WORK/hard"
wait_for_file "$WORK/hard/DATA1.SEQ" "$WORK/erased.seq" "DATA1.SEQ does not hold the erased table"
cmp -s "$WORK/hard/OTHER.SEQ" "$WORK/erased.seq" || fail "the other hard link keeps the old table"
[ "$(stat -c %h "$WORK/hard/DATA1.SEQ")" = 2 ] || fail "DATA1.SEQ lost its other hard link"
wait_for_names "$WORK/hard" "the save left files" DATA1.SEQ OTHER.SEQ
pass "a hard-linked DATA1.SEQ is seen with the new table under both names"
finish
