# The end-to-end helpers for the Windows build: aspects.exe started by Wine in the
# pane, in the Wine prefix of the build, with the same checks as on POSIX. Sourced by
# lib.sh when ASPECTS_WINE64 names wine64.

: "${WINEPREFIX:?the Wine prefix to run in}"
export WINEPREFIX WINEDEBUG=-all

# Under Wine the process runs the Wine loader; its name is the program's.
is_program_process() {
    [ "$(cat "/proc/$1/comm" 2>/dev/null)" = "$(basename "$ASPECTS")" ]
}

# The program is started by wine64, in the runner of lib.sh. Wine's debugger is kept
# from starting: it would end a crashed program with status 0, as if it had ended well.
LAUNCHER=(env "WINEPREFIX=$WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d
    "$ASPECTS_WINE64")
# Under Wine the terminal's modes are Wine's, not the program's: wineserver keeps them
# from when the console host took the terminal, and puts them back only when it
# closes that console, once the console host has seen the last program leave, which
# may be a moment after the program's end. The runner gives it that moment: it waits
# until the modes are back (10 s at most) before it records them.
AFTER_PROGRAM="tries=200
while [ \$tries -gt 0 ] && [ \"\$(stty -g 2>/dev/null)\" != \"\$(cat '$WORK/modes_before.txt')\" ]; do
    sleep 0.05
    tries=\$((tries - 1))
done"

# The Windows console has no alternate screen: what the window showed before is
# written back at the end instead, which expect_terminal_restored checks.
expect_alternate_screen() {
    echo "note [$TEST_NAME]: no alternate screen on the Windows console; its contents are restored instead"
}

posix_only_from_here() {
    echo "note [$TEST_NAME]: the rest holds for the POSIX build only: $*"
    finish
}

# wait_until_drives_reread: returns once a program of the prefix sees the drive letters
# as they lead now. Each Wine process reads where its drive letters lead (their folders'
# device and inode) at most once per second of the wall clock: until that second
# changes, a file in the folder that a letter has just been mapped to is seen on
# another drive (Z:, the root folder), with that drive's volume serial number. From
# the next second on, every look at a path sees the new mapping.
wait_until_drives_reread() {
    local now
    now=$(date +%s)
    while [ "$(date +%s)" = "$now" ]; do
        sleep 0.05
    done
}

# The program always writes a line, on standard output or standard error: one that
# ended with an error status and wrote neither was not started by Wine, which the line
# said here tells, as tools/wine_run.sh does for the unit tests, so that make
# test-windows runs the test once more.
note_if_not_started() {
    if [ "$1" != 0 ] && [ ! -s "$2" ] && [ ! -s "$3" ]; then
        echo "wine_run: Wine did not start $(basename "$ASPECTS") (status $1)" >&2
    fi
}

# The Windows path of a folder on the Unix side, as Wine's drive Z: shows it.
windows_path() {
    printf 'Z:%s' "$(realpath "$1" | tr / '\\')"
}

# Whether anything was seen of the program since its start: a wait that came true.
eval "start_program_of_lib() $(declare -f start_program | tail -n +2)"
start_program() {
    rm -f "$WORK/seen"
    start_program_of_lib "$@"
}
eval "wait_for_of_lib() $(declare -f wait_for | tail -n +2)"
wait_for() {
    wait_for_of_lib "$@"
    touch "$WORK/seen"
}
eval "wait_row_of_lib() $(declare -f wait_row | tail -n +2)"
wait_row() {
    wait_row_of_lib "$@"
    touch "$WORK/seen"
}

# On a failure, what Wine and the program said on stderr and the status, besides the pane:
# a program that Wine could not start leaves only those. One that ended with an error
# status, said nothing and was never seen was not started by Wine: make test-windows
# runs such a test once more.
eval "show_pane_of_lib() $(declare -f show_pane | tail -n +2)"
show_pane() {
    show_pane_of_lib
    [ ! -s "$WORK/stderr.txt" ] || sed 's/^/stderr: /' "$WORK/stderr.txt" >&2
    [ ! -s "$WORK/status.txt" ] || cat "$WORK/status.txt" >&2
    if [ ! -e "$WORK/seen" ] && [ -s "$WORK/status.txt" ] && [ ! -s "$WORK/stderr.txt" ] &&
        ! grep -qx 'STATUS=0' "$WORK/status.txt"; then
        echo "wine_run: Wine did not start $(basename "$ASPECTS") ($(cat "$WORK/status.txt"))" >&2
    fi
}
