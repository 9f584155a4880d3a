# --check [FOLDER]: the report on DATA1.SEQ without a terminal, line by line, with
# status 0 for a sound file, 1 for a problem or a file the start refuses, 2 for a
# usage error; and the folder exactly as it was afterwards, read-only or not.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# check FOLDER: runs the check of FOLDER with no terminal; the report, with the path
# of the file up to its name dropped from each line and CR LF as LF, goes to
# $WORK/report.txt, standard error to $WORK/err.txt, the status to $status.
check() {
    local folder=$1
    if [ -n "${ASPECTS_WINE64:-}" ]; then
        folder=$(windows_path "$folder")
    fi
    # Angles as the screen shows them: on POSIX a locale without UTF-8 (under Wine the
    # report goes to a file, which gets them so, and the locale is Wine's for the name).
    local locale=(LC_ALL=C)
    [ -z "${ASPECTS_WINE64:-}" ] || locale=()
    env "${locale[@]}" "${LAUNCHER[@]}" "$ASPECTS" --check "$folder" </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
    status=$?
    note_if_not_started "$status" "$WORK/out.txt" "$WORK/err.txt"
    tr -d '\r' <"$WORK/out.txt" | sed 's/^.*[Dd][Aa][Tt][Aa]1\.[Ss][Ee][Qq]//' >"$WORK/report.txt"
}

# expect_report STATUS LINE...: the report is exactly the lines given (each after the
# file's name), and the status and an empty standard error are as expected.
expect_report() {
    local want=$1
    shift
    [ "$status" = "$want" ] ||
        fail "status $status, not $want; the report: $(cat "$WORK/out.txt"); standard error: $(cat "$WORK/err.txt")"
    [ ! -s "$WORK/err.txt" ] || fail "standard error: $(cat "$WORK/err.txt")"
    printf '%s\n' "$@" >"$WORK/expected.txt"
    diff "$WORK/expected.txt" "$WORK/report.txt" >&2 || fail "the report differs"
}

# Each file in a folder of its own, from the sample's records and map.
folder_with() {
    mkdir -p "$WORK/$1"
    cat >"$WORK/$1/DATA1.SEQ"
    printf '%s' "$WORK/$1"
}

# The state of a folder and everything in it: names, sizes, modes, times to the
# nanosecond (a file made and removed again changes the folder's) and contents.
folder_state() {
    (cd "$1" && find . -exec stat -c '%n %s %a %y' {} + | sort && find . -type f -exec md5sum {} + | sort)
}

SAMPLE=("${SAMPLE_RECORDS[@]}")
sample_file() {
    data_file_bytes 6 "$(make_map "${SAMPLE_MAP_CELLS[@]}" "$@")" "${SAMPLE[@]}"
}

# The sample, found by its name in any case, without a terminal.
mkdir "$WORK/sample"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/sample/data1.seq"
check "$WORK/sample"
expect_report 0 ": sound: 6 aspects, and the map agrees with them"
grep -q "data1\.seq: sound" "$WORK/out.txt" || fail "the report names \"$(cat "$WORK/out.txt")\""
pass "the sample, named data1.seq: no finding, status 0"

# The path of the file itself, as after editing it, is that file.
check "$WORK/sample/data1.seq"
expect_report 0 ": sound: 6 aspects, and the map agrees with them"
pass "the path of the file itself: that file is checked"

# A map cell of aspect 7 where six are listed.
check "$(sample_file 7 140 142 | folder_with seven)"
expect_report 1 \
    ":8: degrees 140 to 142 of the map are held by aspect 7, which is not listed (the file lists 6), so no other aspect can claim them; aspects --repair rebuilds the map from the records" \
    ": 1 problem found (6 aspects)"
pass "a map cell of aspect 7 with six listed: the map's line, the aspect and the degrees"

# A map that lacks the cells of aspect 3.
check "$(sample_file 0 112 128 | folder_with lacking)"
expect_report 1 \
    ":8: degrees 112 to 128 of aspect 3 (TRI, value 120 00, orb 8 00: degrees 112 to 128) are not marked for it in the map, which has them free, so the overlap rule does not keep other aspects off them; aspects --repair rebuilds the map from the records" \
    ": 1 problem found (6 aspects)"
pass "a map without the cells of aspect 3: the aspect and its degrees"

# Two aspects whose ranges overlap, the map as it was before the change of aspect 6.
SAMPLE[5]="6.0000370.000SSX"
check "$(sample_file 6 67 76 | folder_with overlap)"
SAMPLE=("${SAMPLE_RECORDS[@]}")
expect_report 1 \
    ":7: aspect 5 (SXT, value 60 00, orb 6 00: degrees 54 to 66) and aspect 6 (SSX, value 70 00, orb 6 00: degrees 64 to 76) share degrees 64 to 66, which the overlap rule forbids; change one of them (C) so that their orbs do not meet" \
    ":8: degrees 28 to 32 of the map are marked for aspect 6 (SSX, value 70 00, orb 6 00: degrees 64 to 76), outside its range, so no other aspect can claim them; aspects --repair rebuilds the map from the records" \
    ":8: degrees 64 to 66 of aspect 6 (SSX, value 70 00, orb 6 00: degrees 64 to 76) are not marked for it in the map (it holds \"555\" there), so the overlap rule does not keep other aspects off them; aspects --repair rebuilds the map from the records" \
    ": 3 problems found (6 aspects)"
pass "two overlapping aspects: both named with their degrees"

# A file cut short after its fourth record, as a full disk leaves one.
check "$(sample_file | head -c 77 | folder_with short)"
expect_report 1 \
    ":5: the file ends before all its fields are read: it ends where the record of aspect 5 should be; the records of aspects 5 and 6, the map and the nine pass-through lines are missing; the program will not start with it" \
    ": not loaded: the start refuses this file"
pass "a file that ends early: the line where reading stopped and the aspects missing"

# A folder without DATA1.SEQ, and one where a folder stands in its place.
mkdir "$WORK/empty" "$WORK/folder" "$WORK/folder/DATA1.SEQ"
check "$WORK/empty"
[ "$status" = 1 ] || fail "a folder without DATA1.SEQ: status $status"
grep -q "^: .*; the program will not start with it$" "$WORK/report.txt" ||
    fail "a folder without DATA1.SEQ: $(cat "$WORK/out.txt")"
grep -qx ": not loaded: the start refuses this file" "$WORK/report.txt" ||
    fail "a folder without DATA1.SEQ: no summary in $(cat "$WORK/out.txt")"
check "$WORK/folder"
expect_report 1 ": not a regular file; the program will not start with it" \
    ": not loaded: the start refuses this file"
pass "a folder without DATA1.SEQ, or with a folder of that name: status 1 and the reason"

# A folder whose name is not ASCII arrives whole, and is named so.
mkdir "$WORK/données"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/données/"
check "$WORK/données"
expect_report 0 ": sound: 6 aspects, and the map agrees with them"
grep -q "données" "$WORK/out.txt" || fail "the report names \"$(cat "$WORK/out.txt")\""
pass "a folder named données: found and named"

# In a terminal (on Windows the console, written through its wide calls) the report
# stands as written, every letter of the folder's name included.
folder="$WORK/données"
[ -z "${ASPECTS_WINE64:-}" ] || folder=$(windows_path "$folder")
program_launcher=("${LAUNCHER[@]}")
# shellcheck disable=SC2016
LAUNCHER=(env "CHECK_FOLDER=$folder" sh -c 'exec "$@" --check "$CHECK_FOLDER"' sh
    "${program_launcher[@]}")
start_program "$WORK" 200 25
expect_status 0
wait_for "DATA1.SEQ: sound: 6 aspects, and the map agrees with them"
pane | grep -qF "données" || fail "the pane does not show the folder's name"
LAUNCHER=("${program_launcher[@]}")
pass "in a terminal: the report on the screen, the folder's name whole"

# The folder is as it was: nothing made, changed or left, even where nothing could be.
FOLDERS=(sample seven short empty folder données)
all_folders_state() {
    local folder
    for folder in "${FOLDERS[@]}"; do
        folder_state "$WORK/$folder"
    done
}
before=$(all_folders_state)
for folder in "${FOLDERS[@]}"; do
    check "$WORK/$folder"
done
[ "$(all_folders_state)" = "$before" ] || fail "the check changed the folders"
chmod 555 "$WORK/seven"
check "$WORK/seven"
chmod 755 "$WORK/seven"
[ "$status" = 1 ] || fail "in a folder without write access: status $status"
grep -q "^:8: degrees 140 to 142 of the map are held by aspect 7" "$WORK/report.txt" ||
    fail "in a folder without write access: $(cat "$WORK/out.txt")"
pass "after every check the folders are byte for byte as before"

# Usage errors end with status 2 before anything is read.
for args in "--check a b" "--check -x"; do
    # shellcheck disable=SC2086
    "${LAUNCHER[@]}" "$ASPECTS" $args </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
    status=$?
    note_if_not_started "$status" "$WORK/out.txt" "$WORK/err.txt"
    [ "$status" = 2 ] || fail "$args: status $status"
    grep -q "unknown argument" "$WORK/err.txt" || fail "$args: $(cat "$WORK/err.txt")"
done
pass "a second folder or an option after --check: status 2"

# --repair: without a terminal it needs --yes, and writes nothing until given it; with
# it, the map is rebuilt through the save, and the check then finds the file sound.
repair_folder=$(sample_file 7 140 142 | folder_with repair)
chmod 640 "$repair_folder/DATA1.SEQ"
before=$(folder_state "$repair_folder")
folder=$repair_folder
[ -z "${ASPECTS_WINE64:-}" ] || folder=$(windows_path "$folder")
"${LAUNCHER[@]}" "$ASPECTS" --repair "$folder" </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
status=$?
note_if_not_started "$status" "$WORK/out.txt" "$WORK/err.txt"
[ "$status" = 2 ] || fail "--repair without a terminal: status $status"
grep -q "add --yes" "$WORK/err.txt" || fail "--repair without a terminal: $(cat "$WORK/err.txt")"
[ "$(folder_state "$repair_folder")" = "$before" ] || fail "--repair without --yes wrote"
"${LAUNCHER[@]}" "$ASPECTS" --repair --yes "$folder" </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
status=$?
note_if_not_started "$status" "$WORK/out.txt" "$WORK/err.txt"
[ "$status" = 0 ] || fail "--repair --yes: status $status: $(cat "$WORK/out.txt" "$WORK/err.txt")"
tr -d '\r' <"$WORK/out.txt" | grep -q 'DATA1.SEQ:8: the map at degrees 140 to 142, "777" to "000"$' ||
    fail "--repair --yes: $(cat "$WORK/out.txt")"
cmp -s "$WORK/repair/DATA1.SEQ" <(sample_file) || fail "--repair --yes wrote other bytes"
if [ -z "${ASPECTS_WINE64:-}" ]; then
    [ "$(stat -c %a "$WORK/repair/DATA1.SEQ")" = 640 ] || fail "--repair changed the mode"
fi
check "$WORK/repair"
expect_report 0 ": sound: 6 aspects, and the map agrees with them"
"${LAUNCHER[@]}" "$ASPECTS" --repair "$folder" </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
status=$?
note_if_not_started "$status" "$WORK/out.txt" "$WORK/err.txt"
[ "$status" = 0 ] && grep -q "nothing to repair" "$WORK/out.txt" ||
    fail "--repair of a sound file: status $status, $(cat "$WORK/out.txt")"
pass "--repair: --yes needed without a terminal; with it the map rebuilt, the mode kept"

posix_only_from_here "a FIFO"
# Where the locale's character set is UTF-8, the angles carry their signs.
LC_ALL=C.UTF-8 "$ASPECTS" --check "$WORK/lacking" </dev/null >"$WORK/out.txt" 2>&1
grep -qF "aspect 3 (TRI, value 120°00′, orb 8°00′: degrees 112 to 128)" "$WORK/out.txt" ||
    fail "in a UTF-8 locale: $(cat "$WORK/out.txt")"
pass "in a UTF-8 locale the angles carry the degree and minute signs"

# On a terminal the repair asks first, after its report, and Y writes.
asked_folder=$(sample_file 7 140 142 | folder_with asked)
program_launcher=("${LAUNCHER[@]}")
# shellcheck disable=SC2016
LAUNCHER=(env "REPAIR_FOLDER=$asked_folder" sh -c 'exec "$@" --repair "$REPAIR_FOLDER"' sh
    "${program_launcher[@]}")
start_program "$WORK" 200 25
wait_for "Repair DATA1.SEQ? (Y/N)"
pane | grep -qF '"777" to "000"' || fail "the question comes without the changes"
cmp -s "$asked_folder/DATA1.SEQ" <(sample_file 7 140 142) || fail "written before the answer"
type_line Y
expect_status 0
wait_for "DATA1.SEQ: repaired: wrote the map, 3 cells changed"
cmp -s "$asked_folder/DATA1.SEQ" <(sample_file) || fail "the answer Y did not repair"
LAUNCHER=("${program_launcher[@]}")
pass "on a terminal: the changes, the question, and Y repairs"

# A FIFO in the place of DATA1.SEQ does not hold the check.
mkfifo "$WORK/empty/DATA1.SEQ"
timeout 5 "$ASPECTS" --check "$WORK/empty" </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
status=$?
[ "$status" = 1 ] || fail "a FIFO: status $status"
grep -q "DATA1.SEQ: not a regular file" "$WORK/out.txt" || fail "a FIFO: $(cat "$WORK/out.txt")"
pass "a FIFO named DATA1.SEQ: refused at once"
finish
