# DATA1.SEQ as other programs and hand edits leave it: a first field that is no count
# (a byte order mark, a tab, letters), a count below 0 and a count that does not match
# the records are refused and left byte for byte; a file renamed to another letter
# case while the program runs is the one saved.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# refused_at_load LABEL FIRST-BYTES REASON [LINES]: DATA1.SEQ of the sample with those
# bytes in front, in place of its first LINES lines (none unless given), ends the
# program at the load with status 1 and the reason, untouched.
refused_at_load() {
    local label=$1 first=$2 reason=$3 dropped=${4:-0}
    rm -rf "$WORK/data"
    mkdir "$WORK/data"
    { printf '%b' "$first"; tail -n +$((dropped + 1)) "$EXAMPLES/DATA1.SEQ"; } >"$WORK/data/DATA1.SEQ"
    cp "$WORK/data/DATA1.SEQ" "$WORK/before.seq"
    start_program "$WORK/data"
    wait_for "Drive? B"
    keys Enter
    expect_status 1
    grep -qxF "aspects: B:DATA1.SEQ (./DATA1.SEQ): $reason" "$WORK/stderr.txt" ||
        fail "$label: stderr holds \"$(cat "$WORK/stderr.txt")\""
    expect_terminal_restored
    cmp -s "$WORK/data/DATA1.SEQ" "$WORK/before.seq" || fail "$label: DATA1.SEQ changed"
    [ "$(ls -A "$WORK/data")" = DATA1.SEQ ] || fail "$label: files left: $(ls -A "$WORK/data")"
    pass "$label: refused at the load, status 1, the file untouched"
}
refused_at_load "a byte order mark" '\xef\xbb\xbf' "begins with a byte order mark"
refused_at_load "a tab" '\t' "does not begin with the count of aspects"
refused_at_load "letters" 'COUNT' "does not begin with the count of aspects"
refused_at_load "a count of -3" '-3 \r\n' "the file lists -3 aspects; 0 to 15 fit" 1
refused_at_load "a count one below the records" ' 5 \r\n' \
    "line 7 is not an orb map; the count of aspects (5) may not match the records" 1
# Loaded as data1.seq, renamed to DATA1.SEQ by another program before S: that file is
# saved, no second one is written, and the next start shows the new table.
rm -rf "$WORK/case"
mkdir "$WORK/case"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/case/data1.seq"
start_program "$WORK/case"
enter_main_screen
mv "$WORK/case/data1.seq" "$WORK/case/DATA1.SEQ"
erase_all_and_save
wait_gone "SAVING ASPECTS..."
[ "$(ls -A "$WORK/case")" = DATA1.SEQ ] || fail "files after the save: $(ls -A "$WORK/case")"
data_file_bytes 0 "$(make_map)" >"$WORK/erased.seq"
wait_for_file "$WORK/case/DATA1.SEQ" "$WORK/erased.seq" "the renamed file does not hold the saved table"
keys X
wait_for "Exit to DOS"
keys D
expect_status 0
start_program "$WORK/case"
enter_main_screen
wait_row 5 "╚═════╩═══════╩════╩══════╩═══╝             2 = OPPOSITION"
pass "a file renamed to another case before S is the one saved, and the next start shows it"

# Extended attributes and the nodump flag of DATA1.SEQ survive a save by rename.
rm -rf "$WORK/attrs"
mkdir "$WORK/attrs"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/attrs/"
if ! setfattr -n user.origin -v Q-47 "$WORK/attrs/DATA1.SEQ" 2>/dev/null; then
    echo "the temporary folder's file system takes no user attributes; not checked"
else
    flags=no
    chattr +d "$WORK/attrs/DATA1.SEQ" 2>/dev/null && flags=yes
    inode=$(stat -c %i "$WORK/attrs/DATA1.SEQ")
    start_program "$WORK/attrs"
    enter_main_screen
    erase_all_and_save
    wait_gone "SAVING ASPECTS..."
    data_file_bytes 0 "$(make_map)" >"$WORK/erased.seq"
    wait_for_file "$WORK/attrs/DATA1.SEQ" "$WORK/erased.seq" "the table was not saved"
    [ "$(stat -c %i "$WORK/attrs/DATA1.SEQ")" != "$inode" ] || fail "the save did not go by rename"
    [ "$(getfattr --only-values -n user.origin "$WORK/attrs/DATA1.SEQ" 2>/dev/null)" = Q-47 ] ||
        fail "user.origin after the save: $(getfattr -d "$WORK/attrs/DATA1.SEQ" 2>/dev/null)"
    if [ $flags = yes ]; then
        lsattr "$WORK/attrs/DATA1.SEQ" | cut -d' ' -f1 | grep -q d ||
            fail "nodump lost: $(lsattr "$WORK/attrs/DATA1.SEQ")"
    fi
    [ "$(ls -A "$WORK/attrs")" = DATA1.SEQ ] || fail "files after the save: $(ls -A "$WORK/attrs")"
    keys X
    wait_for "Exit to DOS"
    keys D
    expect_status 0
    pass "user attributes (and nodump: $flags) survive a save by rename"
fi

# The settings that preload the save shim (SAVE_SHIM) into the program, with any
# further ones given.
shim_settings() {
    echo LANG=C.UTF-8 "LD_PRELOAD=$SAVE_SHIM" \
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@"
}

# A crash in the middle of a save by rename, slowed down in the sync of its temporary
# file: only DATA1.SEQ stays, with the old table.
rm -rf "$WORK/crash"
mkdir "$WORK/crash"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/crash/"
# shellcheck disable=SC2046
start_program "$WORK/crash" 80 25 $(shim_settings "ASPECTS_SLOW_SAVE=$WORK/slow.txt")
enter_main_screen
pid=$(program_pid)
erase_all_and_save
wait_for_path "$WORK/slow.txt" "the save did not reach the sync of its temporary file"
ls -A "$WORK/crash" | grep -q '^\.DATA1\.SEQ\.' || fail "no temporary file during the save: $(ls -A "$WORK/crash")"
kill -SEGV "$pid"
expect_status 139
expect_terminal_restored
[ "$(ls -A "$WORK/crash")" = DATA1.SEQ ] || fail "files after the crash: $(ls -A "$WORK/crash")"
cmp -s "$WORK/crash/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "DATA1.SEQ is not the old table"
pass "SIGSEGV during a slowed save by rename leaves only DATA1.SEQ, the old table"

# A folder whose sync fails after the rename: the whole reason stands, wrapped at a
# space.
# shellcheck disable=SC2046
start_program "$WORK/crash" 80 25 $(shim_settings ASPECTS_FOLDER_SYNC_FAILS=1)
enter_main_screen
erase_all_and_save
wait_row 11 "$(printf '%42s' '')  SAVED; NOT SYNCED: Input/output"
wait_row 12 "$(printf '%42s' '')error"
data_file_bytes 0 "$(make_map)" >"$WORK/erased.seq"
wait_for_file "$WORK/crash/DATA1.SEQ" "$WORK/erased.seq" "the unsynced save did not write the table"
keys x
wait_row 11 ""
wait_row 12 ""
pass "SAVED; NOT SYNCED: the reason stands whole, wrapped, and is covered after a key"
keys X
wait_for "Exit to DOS"
keys D
expect_status 0

# A folder answer is named in messages by the file's path, not in drive form.
for answer in /nonexistent "d3/"; do
    start_program "$WORK/data"
    wait_for "Drive? B"
    type_line "$answer"
    expect_status 1
    want="aspects: ${answer%/}/DATA1.SEQ: No such file or directory"
    [ "$(cat "$WORK/stderr.txt")" = "$want" ] ||
        fail "answer $answer: stderr \"$(cat "$WORK/stderr.txt")\", expected \"$want\""
done
pass "a folder answer is named as the path of the file"

# Records shorter or longer than 16 characters, as another program may write them:
# each row of the main screen keeps its frame, and a save writes them back as read.
mkdir -p "$WORK/short"
data_file_bytes 3 "$(make_map)" "8" "6.00003" "6.0000360.000SXT LONG" >"$WORK/short/DATA1.SEQ"
start_at_main_screen "$WORK/short"
{
    echo " Q-47/Q-48 CURRENT ASPECTS ARE:"
    echo "                                          INTERPRETATION TYPES:"
    echo "ASPECT│ VALUE │NAME│ ORB  │TYPE"
    echo "╔═════╦═══════╦════╦══════╦═══╗             1 = CONJUNCTION"
    echo "║# 1= ║  0 00 ║ 8  ║  8 00║   ║             2 = OPPOSITION"
    echo "║# 2= ║  0 00 ║ 003║  6 00║ 3 ║             3 = TRINE"
    echo "║# 3= ║ 60 00 ║ ONG║  6 00║ 3 ║             4 = SQUARE"
    echo "╚═════╩═══════╩════╩══════╩═══╝"
    echo "                                          SAVE ASPECTS       EXIT"
    echo "CHANGE AN ASPECT  ADD AN ASPECT"
    echo "     ERASE CURRENT ASPECTS"
} | expect_screen
pass "records of 1, 7 and 21 characters line up under the borders"
finish
