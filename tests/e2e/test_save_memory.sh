# A save of a table of 1 MiB (the largest file the program loads) holds one copy of the
# file's text beside the loaded table: its peak memory stays within 1.5 MiB of the
# load's, and the file is saved whole.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

if readelf -d "$ASPECTS" 2>/dev/null | grep -Eq 'lib(asan|ubsan|tsan)'; then
    echo "SKIP [$TEST_NAME]: a sanitizer's runtime keeps freed memory on purpose"
    exit 77
fi
skip_under_emulator "the peak memory in /proc is the emulator's, whose code cache grows with every path the program takes"
mkdir -p "$WORK/data"
# The sample table, then lines after its pass-through lines up to just under 1 MiB.
{
    tr -d '\032' <"$EXAMPLES/DATA1.SEQ"
    line=$(printf 'x%.0s' $(seq 78))
    size=$(tr -d '\032' <"$EXAMPLES/DATA1.SEQ" | wc -c)
    for _ in $(seq $(((1024 * 1024 - size - 1) / 80))); do printf '%s\r\n' "$line"; done
} >"$WORK/data/DATA1.SEQ"
before=$(wc -c <"$WORK/data/DATA1.SEQ")

start_program "$WORK/data"
enter_main_screen
pid=$(program_pid)
peak() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status"; }
loaded=$(peak)
[ -n "$loaded" ] || { echo "SKIP [$TEST_NAME]: no VmHWM in /proc"; exit 77; }
# An aspect added, so that the save writes the file.
keys a
wait_for "# 7 ASPECT IN DDD.MM?"
type_line 150
wait_for "ORB IN DDD.MM?"
type_line 5
wait_for "3-LETTERS?"
type_line QUI
wait_for "TYPE"
type_line 2
wait_for "║# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
keys s
wait_gone "SAVING"
sleep 0.3
saved=$(peak)
[ $((saved - loaded)) -le 1536 ] ||
    fail "the save's peak memory is $((saved - loaded)) kB beyond the load's ($loaded kB, then $saved kB)"
after=$(wc -c <"$WORK/data/DATA1.SEQ")
[ "$after" -ge $((before - 100)) ] || fail "the saved file has $after bytes, the loaded one $before"
pass "a save of a 1 MiB table peaks $((saved - loaded)) kB beyond its load"
finish
