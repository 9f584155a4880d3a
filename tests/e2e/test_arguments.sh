# The command line: --help and --version answer with status 0, with or without a
# terminal; a folder answers the drive prompt, which is not shown; any other argument
# ends with status 2 and a message before the terminal is touched.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# Without a terminal.
"$ASPECTS" --help </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
status=$?
[ "$status" = 0 ] || fail "--help without a terminal: status $status"
head -1 "$WORK/out.txt" | grep -qxF "Usage: aspects [FOLDER | --help | --version | --check [FOLDER]]" ||
    fail "--help prints \"$(cat "$WORK/out.txt")\""
grep -qF "man aspects" "$WORK/out.txt" || fail "--help does not say where the manual is"
grep -qF -- "--check [FOLDER]  report what is wrong with DATA1.SEQ" "$WORK/out.txt" ||
    fail "--help does not name --check"
[ ! -s "$WORK/err.txt" ] || fail "--help wrote to standard error: $(cat "$WORK/err.txt")"
"$ASPECTS" --version </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
status=$?
[ "$status" = 0 ] || fail "--version without a terminal: status $status"
grep -qxE "aspects [0-9]+\.[0-9]+\.[0-9]+" "$WORK/out.txt" ||
    fail "--version prints \"$(cat "$WORK/out.txt")\""
"$ASPECTS" -x </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
status=$?
[ "$status" = 2 ] || fail "-x without a terminal: status $status"
[ "$(cat "$WORK/err.txt")" = "aspects: unknown argument: -x
Usage: aspects [FOLDER | --help | --version | --check [FOLDER]]
       aspects --repair [--yes] [FOLDER]" ] || fail "-x: stderr \"$(cat "$WORK/err.txt")\""
[ ! -s "$WORK/out.txt" ] || fail "-x wrote to standard output"
pass "without a terminal: --help and --version status 0, -x status 2"

# An answer that cannot be written is no answer: a closed standard output, or a full
# one where the system has /dev/full, ends with status 1 and says why.
for option in --help --version; do
    "$ASPECTS" "$option" </dev/null >&- 2>"$WORK/err.txt"
    status=$?
    [ "$status" = 1 ] || fail "$option with standard output closed: status $status"
    grep -qF "aspects: cannot write the answer: Bad file descriptor" "$WORK/err.txt" ||
        fail "$option with standard output closed: stderr \"$(cat "$WORK/err.txt")\""
    if [ -w /dev/full ]; then
        "$ASPECTS" "$option" </dev/null >/dev/full 2>"$WORK/err.txt"
        status=$?
        [ "$status" = 1 ] || fail "$option into /dev/full: status $status"
        grep -qF "aspects: cannot write the answer: No space left on device" "$WORK/err.txt" ||
            fail "$option into /dev/full: stderr \"$(cat "$WORK/err.txt")\""
    fi
done
pass "--help and --version that cannot be written: status 1 and the reason"

# In a terminal: the help stands on the pane, and an unknown argument sends the
# terminal nothing at all.
mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
# shellcheck disable=SC2016
LAUNCHER=(sh -c '"$0" --help')
start_program "$WORK/data"
expect_status 0
wait_for "Usage: aspects [FOLDER | --help | --version | --check [FOLDER]]"
expect_terminal_restored
pass "--help in a terminal: status 0, the usage on the pane"

# shellcheck disable=SC2016
LAUNCHER=(sh -c 'sleep 0.3; exec "$0" -B')
start_program "$WORK/data"
record_output "$WORK/bytes.txt"
expect_status 2
wait_for "[shell] the program ended"
stop_recording
grep -qF "aspects: unknown argument: -B" "$WORK/stderr.txt" ||
    fail "stderr holds \"$(cat "$WORK/stderr.txt")\""
[ "$(tr -d '\r' <"$WORK/bytes.txt")" = "[shell] the program ended" ] ||
    fail "the program sent the terminal: $(od -c "$WORK/bytes.txt" | head -5)"
expect_terminal_restored
cmp -s "$WORK/data/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "DATA1.SEQ changed"
pass "an unknown argument in a terminal: status 2, nothing sent to the terminal"

# A folder, or the path of DATA1.SEQ in any case, answers the drive prompt: the table
# comes up without it, by the drive answer's rules, and a save writes that file.
mkdir "$WORK/elsewhere" "$WORK/lower"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/lower/data1.seq"
for given in "$WORK/data" "$WORK/lower/DATA1.SEQ"; do
    # shellcheck disable=SC2016
    LAUNCHER=(sh -c 'exec "$1" "$0"' "$given")
    start_program "$WORK/elsewhere"
    wait_for "ERASE CURRENT ASPECTS"
    pane | grep -qF "Drive?" && fail "$given: the drive prompt was shown"
    expected_sample_screen | expect_screen
    keys X D
    expect_status 0
    expect_terminal_restored
done
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "files in the current folder: $(ls -A "$WORK/elsewhere")"
pass "a folder or the file's path as the argument: the table, without the drive prompt"

# One the drive answer refuses ends as that answer would, naming the file.
# shellcheck disable=SC2016
LAUNCHER=(sh -c 'exec "$1" "$0"' "$WORK/elsewhere")
start_program "$WORK/data"
expect_status 1
grep -qF "$WORK/elsewhere/DATA1.SEQ: No such file or directory" "$WORK/stderr.txt" ||
    fail "a folder without DATA1.SEQ: stderr \"$(cat "$WORK/stderr.txt")\""
expect_terminal_restored
# An empty argument is the empty answer, which is B.
# shellcheck disable=SC2016
LAUNCHER=(sh -c 'exec "$1" "$0"' "")
start_program "$WORK/elsewhere"
expect_status 1
grep -qF "aspects: B:DATA1.SEQ (./DATA1.SEQ): No such file or directory" "$WORK/stderr.txt" ||
    fail "an empty argument: stderr \"$(cat "$WORK/stderr.txt")\""
pass "a folder without DATA1.SEQ, or an empty one, as the argument: status 1 and the reason"
finish
