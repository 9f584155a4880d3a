# A drive letter mapped to another folder between the load and the save, under Wine:
# drive R leads to q47 at the load and to q48, with the same table, at the save. The
# save says that DATA1.SEQ now leads to another file and asks; N writes nothing in
# either folder, Y writes the table into q48, and the next save asks nothing.
# shellcheck source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh" "$1"

mkdir "$WORK/empty" "$WORK/q47" "$WORK/q48"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/q47/"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/q48/"
# Drive R is this test's own in the Wine prefix that the tests share.
drive="$WINEPREFIX/dosdevices/r:"
ln -sfn "$WORK/q47" "$drive"
trap 'rm -f "$drive"; cleanup' EXIT
start_program "$WORK/empty"
wait_for "Drive? B"
keys BSpace
type_line r
wait_for "ERASE CURRENT ASPECTS"
ln -sfn "$WORK/q48" "$drive"
# Else the save's check may find q48's file on drive Z:, and the check after the answer
# on drive R:, as another file, and ask again.
wait_until_drives_reread
keys E
wait_for "CLEAR ALL ASPECTS (Y/N)?"
keys y
wait_for "ERASE CURRENT ASPECTS"
keys S
wait_for "DATA1.SEQ NOW LEADS TO ANOTHER FILE,"
wait_for "SAVE (Y/N)?"
keys n
wait_gone "NOW LEADS TO ANOTHER FILE"
wait_for "ERASE CURRENT ASPECTS"
cmp -s "$WORK/q47/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "N changed the loaded file"
cmp -s "$WORK/q48/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "N changed the other file"
pass "drive R mapped to another folder since the load: the save asks, and N writes nothing"

data_file_bytes 0 "$(make_map)" >"$WORK/erased.seq"
keys S
wait_for "DATA1.SEQ NOW LEADS TO ANOTHER FILE,"
keys y
wait_for_file "$WORK/q48/DATA1.SEQ" "$WORK/erased.seq" "Y did not write the table into q48"
cmp -s "$WORK/q47/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "Y changed the loaded file"
wait_gone "NOW LEADS TO ANOTHER FILE"
# A change, then a save that asks nothing: q48's file is the one from now on.
keys E
wait_for "CLEAR ALL ASPECTS (Y/N)?"
keys y
wait_for "ERASE CURRENT ASPECTS"
keys X
wait_for "Exit to DOS or another Program"
keys D
expect_status 0
pass "Y writes into the folder drive R leads to now, and X after it asks nothing"
finish
