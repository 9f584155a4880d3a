# The scripts around the Windows tests, each with stand-ins for what it runs:
# tools/wine.sh init refuses a folder that holds files of its own and removes
# nothing; tools/wine_run.sh tells a program that Wine did not start from one that
# failed, and so do the end-to-end helpers for a run outside the pane;
# tools/retry_windows_tests.sh runs again only the tests whose program Wine did not
# start.
#   bash test_windows_test_scripts.sh TOOLS-FOLDER
set -u
tools=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/aspects-scripts.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# wine.sh: a folder with a file of its own, and a file in the prefix's place.
mkdir "$work/prefix"
echo "the user's own" >"$work/prefix/notes.txt"
if bash "$tools/wine.sh" "$work/prefix" init 2>"$work/err.txt"; then
    fail "wine.sh init took a folder that holds files"
fi
[ "$(cat "$work/prefix/notes.txt" 2>/dev/null)" = "the user's own" ] ||
    fail "wine.sh init did not leave the folder's file in place"
[ "$(ls -A "$work/prefix")" = "notes.txt" ] || fail "wine.sh init changed the folder: $(ls -A "$work/prefix")"
grep -q "not made by this script" "$work/err.txt" || fail "wine.sh init said: $(cat "$work/err.txt")"
echo "a file" >"$work/not-a-folder"
bash "$tools/wine.sh" "$work/not-a-folder" init 2>/dev/null && fail "wine.sh init took a file"
[ "$(cat "$work/not-a-folder")" = "a file" ] || fail "wine.sh init changed the file in the prefix's place"
# A prefix it finished is left alone as well.
mkdir "$work/made"
touch "$work/made/.aspects-ready" "$work/made/system.reg"
bash "$tools/wine.sh" "$work/made" init || fail "wine.sh init refused a prefix it made"
[ -e "$work/made/system.reg" ] || fail "wine.sh init removed a file of the prefix it made"

# wine_run.sh with a stand-in for wine64.
cat >"$work/fake_wine64" <<'FAKE'
#!/bin/sh
case $1 in
    silent) exit 3 ;;
    banner) echo "Running main()"; exit 1 ;;
    crashes)
        echo "wine: Unhandled page fault on write access to 0000000000000000 at address 0000000140001565 (thread 0024), starting debugger..." >&2
        exit 5
        ;;
    passes) echo "Running main()"; exit 0 ;;
esac
FAKE
chmod +x "$work/fake_wine64"
for case in "silent 3 yes" "banner 1 no" "passes 0 no" "crashes 5 no"; do
    set -- $case
    out=$(bash "$tools/wine_run.sh" "$work/fake_wine64" "$1" 2>"$work/err.txt")
    status=$?
    [ "$status" = "$2" ] || fail "wine_run.sh: $1 ended with $status, expected $2"
    if grep -q "Wine did not start" "$work/err.txt"; then said=yes; else said=no; fi
    [ "$said" = "$3" ] || fail "wine_run.sh: $1: \"$(cat "$work/err.txt")\", output \"$out\""
done

# The end-to-end helpers under Wine tell a run outside the pane that failed and wrote
# nothing on either output, and only such a run, as one that Wine did not start.
lib=$(dirname "$tools")/tests/e2e/lib.sh
: >"$work/nothing.txt"
echo "a line" >"$work/line.txt"
for case in "1 nothing nothing yes" "1 line nothing no" "1 nothing line no" "0 nothing nothing no"; do
    set -- $case
    said=$(ASPECTS_WINE64=wine64 WINEPREFIX="$work/made" bash -c \
        '. "$1" /bin/true >/dev/null && note_if_not_started "$2" "$3" "$4"' sh "$lib" "$1" \
        "$work/$2.txt" "$work/$3.txt" 2>&1)
    if grep -q "^wine_run: Wine did not start true (status $1)$" <<<"$said"; then told=yes; else told=no; fi
    [ "$told" = "$4" ] || fail "note_if_not_started: status $1, output $2, error $3: \"$said\""
done

# retry_windows_tests.sh with the logs of a run and a stand-in for ctest.
mkdir -p "$work/build/Testing/Temporary" "$work/bin"
cat >"$work/bin/ctest" <<FAKE
#!/bin/sh
echo "\$@" >>"$work/ctest.calls"
exit 0
FAKE
chmod +x "$work/bin/ctest"
log_of() {  # log_of NAME OUTPUT...: a test's section of LastTest.log
    printf '%s\n' "7/9 Testing: $1" "7/9 Test: $1" "Output:" "------" "${@:2}" "<end of output>" \
        "Test time =   0.01 sec" "Test Failed."
}
retry() {
    rm -f "$work/ctest.calls"
    (cd "$work/build" && PATH="$work/bin:$PATH" bash "$tools/retry_windows_tests.sh" >/dev/null 2>&1)
}
{
    log_of "Keys.Table(1)" "wine_run: Wine did not start unit_tests.exe (status 53)"
    log_of "e2e.test_keys" "ok [test_keys]: one"
} >"$work/build/Testing/Temporary/LastTest.log"
printf '%s\n' "3:Keys.Table(1)" >"$work/build/Testing/Temporary/LastTestsFailed.log"
retry || fail "retry_windows_tests.sh failed after a rerun that passed"
grep -qxF -- '--output-on-failure -R ^(Keys\.Table\(1\))$' "$work/ctest.calls" 2>/dev/null ||
    fail "retry_windows_tests.sh ran: $(cat "$work/ctest.calls" 2>/dev/null)"
printf '%s\n' "3:Keys.Table(1)" "8:e2e.test_keys" >"$work/build/Testing/Temporary/LastTestsFailed.log"
retry && fail "retry_windows_tests.sh passed a run in which a test failed on its own"
[ ! -e "$work/ctest.calls" ] || fail "retry_windows_tests.sh ran a test again after another failure"
# A program that started and crashed before its first output, as Wine reports it.
log_of "Save.Crash(2)" \
    "wine: Unhandled page fault on write access to 0000000000000000 at address 0000000140001565 (thread 0024), starting debugger..." \
    "wine_run: Wine did not start unit_tests.exe (status 5)" >"$work/build/Testing/Temporary/LastTest.log"
printf '%s\n' "4:Save.Crash(2)" >"$work/build/Testing/Temporary/LastTestsFailed.log"
retry && fail "retry_windows_tests.sh passed a run in which a test's program crashed"
[ ! -e "$work/ctest.calls" ] || fail "retry_windows_tests.sh ran a test again whose program crashed"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "PASS: wine.sh, wine_run.sh and retry_windows_tests.sh"
