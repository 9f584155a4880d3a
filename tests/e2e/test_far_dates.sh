# A DATA1.SEQ dated 2040, past what a 32-bit time_t holds, dated so by touch from
# outside the program: --check finds it sound, the program loads it, and a save writes
# the new table over it. A 32-bit build without 64-bit time refused it at the start.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
touch -d '2040-06-01 12:00:00 UTC' "$WORK/data/DATA1.SEQ"
[ "$(stat -c %Y "$WORK/data/DATA1.SEQ")" = 2222164800 ] || fail "touch could not date the file 2040"

"$ASPECTS" --check "$WORK/data" </dev/null >"$WORK/out.txt" 2>&1 ||
    fail "--check of the file dated 2040 ended with $?: $(cat "$WORK/out.txt")"
pass "--check finds the file dated 2040 sound"

start_program "$WORK/data"
enter_main_screen
erase_all_and_save
wait_gone "SAVING ASPECTS..."
data_file_bytes 0 "$(make_map)" >"$WORK/erased.seq"
wait_for_file "$WORK/data/DATA1.SEQ" "$WORK/erased.seq" "the table was not saved over the file dated 2040"
pass "the file dated 2040 is loaded and saved"
finish
