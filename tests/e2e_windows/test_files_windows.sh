# DATA1.SEQ on Windows: a missing file ends with the message, naming the DOS form and
# the full Windows path, and status 1, as a hand-edited one that the load refuses does;
# a drive letter mapped in the Wine prefix names its folder, and a save there writes
# there; B:DATA1.SEQ is the current folder's file and a folder named DATA1.SEQ that
# folder, given at the prompt or on the command line; a read-only DATA1.SEQ is not
# saved over.
# shellcheck source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh" "$1"

mkdir "$WORK/empty"
start_program "$WORK/empty"
wait_for "Drive? B"
keys Enter
expect_status 1
expected="B:DATA1.SEQ ($(windows_path "$WORK/empty")\\DATA1.SEQ): "
grep -qF "aspects: $expected" "$WORK/stderr.txt" ||
    fail "stderr holds \"$(cat "$WORK/stderr.txt")\", expected it to begin \"aspects: $expected\""
expect_terminal_restored
[ -z "$(ls -A "$WORK/empty")" ] || fail "the program left files in the folder: $(ls -A "$WORK/empty")"
pass "no DATA1.SEQ: status 1 and the message on stderr"
end_session

# Hand-edited files the load refuses: status 1, the reason, and the file untouched.
for refused in "count_below_zero:the file lists -3 aspects; 0 to 15 fit" \
    "record_added_count_kept:line 8 is not an orb map; the count of aspects (6) may not match \
the records"; do
    name=${refused%%:*} reason=${refused#*:}
    rm -rf "$WORK/edited"
    mkdir "$WORK/edited"
    cp "$FIXTURES/hand_edited/$name.seq" "$WORK/edited/DATA1.SEQ"
    start_program "$WORK/edited"
    wait_for "Drive? B"
    keys Enter
    expect_status 1
    grep -qF "$reason" "$WORK/stderr.txt" || fail "$name: stderr holds \"$(cat "$WORK/stderr.txt")\""
    cmp -s "$WORK/edited/DATA1.SEQ" "$FIXTURES/hand_edited/$name.seq" || fail "$name: DATA1.SEQ changed"
    [ "$(ls -A "$WORK/edited")" = DATA1.SEQ ] || fail "$name: files left: $(ls -A "$WORK/edited")"
    pass "$name: refused at the load, status 1, the file untouched"
    end_session
done

# Drive Q mapped onto a folder, as subst would map it. (Not B: the other tests of the
# same prefix rely on B naming no drive.)
mkdir "$WORK/q47"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/q47/"
drive="$WINEPREFIX/dosdevices/q:"
ln -sfn "$WORK/q47" "$drive"
trap 'rm -f "$drive"; cleanup' EXIT
start_program "$WORK/empty"
wait_for "Drive? B"
keys BSpace
type_line q
wait_for "ERASE CURRENT ASPECTS"
expected_sample_screen | expect_screen
erase_all_and_save
map=$(make_map)
data_file_bytes 0 "$map" >"$WORK/expected.seq"
tries=100
until cmp -s "$WORK/q47/DATA1.SEQ" "$WORK/expected.seq"; do
    tries=$((tries - 1))
    [ $tries -gt 0 ] || fail "DATA1.SEQ on drive Q after E, Y and S is not the empty table"
    sleep 0.1
done
[ -z "$(ls -A "$WORK/empty")" ] || fail "the save wrote into the current folder: $(ls -A "$WORK/empty")"
wait_for_names "$WORK/q47" "the save left files beside DATA1.SEQ" DATA1.SEQ
keys X
wait_for "Exit to DOS or another Program"
keys D
expect_status 0
pass "drive Q mapped in the prefix: its DATA1.SEQ shown, erased and saved there"
end_session

# The file's name in drive form is drive B's, here the current folder, as B is; and a
# folder named DATA1.SEQ is that folder, as the README says.
mkdir -p "$WORK/here" "$WORK/box/DATA1.SEQ"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/here/"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/box/DATA1.SEQ/"
for answer in "B:DATA1.SEQ" "$(windows_path "$WORK/box/DATA1.SEQ")"; do
    start_program "$WORK/here"
    wait_for "Drive? B"
    keys BSpace
    type_line "$answer"
    wait_for "ERASE CURRENT ASPECTS"
    expected_sample_screen | expect_screen
    keys X
    wait_for "Exit to DOS or another Program"
    keys D
    expect_status 0
    end_session
done
pass "B:DATA1.SEQ reads the current folder's file, a folder named DATA1.SEQ the file in it"

# The same answer on the command line: the table, and no drive prompt.
wine=("${LAUNCHER[@]}")
# shellcheck disable=SC2016
LAUNCHER=(sh -c 'exec "$@" "$0"' "$(windows_path "$WORK/box/DATA1.SEQ")" "${wine[@]}")
start_program "$WORK/here"
wait_for "ERASE CURRENT ASPECTS"
pane | grep -qF "Drive?" && fail "the drive prompt was shown"
expected_sample_screen | expect_screen
keys X
wait_for "Exit to DOS or another Program"
keys D
expect_status 0
end_session
LAUNCHER=("${wine[@]}")
pass "aspects.exe FOLDER answers the drive prompt, which is not shown"

# A read-only DATA1.SEQ: the save is refused with the reason, the file keeps its bytes.
cp "$EXAMPLES/DATA1.SEQ" "$WORK/q47/DATA1.SEQ"
chmod a-w "$WORK/q47/DATA1.SEQ"
start_program "$WORK/q47"
enter_main_screen
keys E
wait_for "CLEAR ALL ASPECTS (Y/N)?"
keys Y
wait_for "ERASE CURRENT ASPECTS"
keys S
wait_for "NOT SAVED:"
cmp -s "$WORK/q47/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "the read-only DATA1.SEQ was changed"
[ "$(ls -A "$WORK/q47")" = "DATA1.SEQ" ] || fail "the refused save left files: $(ls -A "$WORK/q47")"
pass "a read-only DATA1.SEQ is not saved over"
finish
