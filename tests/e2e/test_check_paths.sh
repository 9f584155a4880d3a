# --check with the path of DATA1.SEQ itself finds the file as the drive prompt does:
# the name in any case, and a file the read refuses refused with the read's own
# reason, not taken for a folder.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# host_path PATH: the path as the program under test takes it.
host_path() {
    if [ -n "${ASPECTS_WINE64:-}" ]; then
        windows_path "$1"
    else
        printf '%s' "$1"
    fi
}

# check_in FOLDER ARGUMENT: the check of ARGUMENT run in FOLDER without a terminal;
# standard output to $WORK/out.txt (CR LF as LF), the status to $status.
check_in() {
    (cd "$1" && "${LAUNCHER[@]}" "$ASPECTS" --check "$2" </dev/null >"$WORK/raw.txt" 2>"$WORK/err.txt")
    status=$?
    note_if_not_started "$status" "$WORK/raw.txt" "$WORK/err.txt"
    tr -d '\r' <"$WORK/raw.txt" >"$WORK/out.txt"
}

mkdir "$WORK/lower" "$WORK/big"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/lower/data1.seq"
check_in "$WORK/lower" DATA1.SEQ
[ "$status" = 0 ] || fail "DATA1.SEQ beside data1.seq: status $status: $(cat "$WORK/out.txt")"
grep -qx ".*data1\.seq: sound: 6 aspects, and the map agrees with them" "$WORK/out.txt" ||
    fail "DATA1.SEQ beside data1.seq: $(cat "$WORK/out.txt")"
check_in "$WORK" "$(host_path "$WORK/lower/DATA1.SEQ")"
[ "$status" = 0 ] || fail "the path of the file in another case: status $status: $(cat "$WORK/out.txt")"
pass "the file's own name in another case finds data1.seq"

head -c 2097152 /dev/zero | tr '\0' ' ' >"$WORK/big/DATA1.SEQ"
check_in "$WORK" "$(host_path "$WORK/big/DATA1.SEQ")"
[ "$status" = 1 ] || fail "a file of 2 MiB: status $status"
grep -q "DATA1.SEQ: larger than 1 MiB; the program will not start with it$" "$WORK/out.txt" ||
    fail "a file of 2 MiB: $(cat "$WORK/out.txt")"
grep -qi "not a directory\|DATA1.SEQ.DATA1.SEQ" "$WORK/out.txt" &&
    fail "a file of 2 MiB taken for a folder: $(cat "$WORK/out.txt")"
pass "the path of a file larger than 1 MiB: the read's reason"

posix_only_from_here "a FIFO"
mkdir "$WORK/fifo"
mkfifo "$WORK/fifo/DATA1.SEQ"
(cd "$WORK" && timeout 5 "$ASPECTS" --check fifo/DATA1.SEQ </dev/null >"$WORK/out.txt" 2>&1)
status=$?
[ "$status" = 1 ] || fail "a FIFO: status $status"
grep -qx "fifo/DATA1.SEQ: not a regular file; the program will not start with it" "$WORK/out.txt" ||
    fail "a FIFO: $(cat "$WORK/out.txt")"
pass "the path of a FIFO named DATA1.SEQ: refused at once with the read's reason"
finish
