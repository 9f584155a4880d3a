# A crash of a program holding the Windows console puts the console back before the
# process ends with the crash's own status. The program is a small probe that opens
# the console as aspects does and crashes on a key, as CRASH_KIND says.
# shellcheck source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh" "${CRASH_PROBE:?the crash probe program}"

# Each kind of crash, and the status it ends with: an access violation and a stack
# overflow with their exception codes (0xC0000005, 0xC00000FD), of which the shell
# sees the low byte; abort and a C++ exception that no one catches with the C
# runtime's 3.
CASES=("access 5" "overflow 253" "abort 3" "throw 3")
# Wine's debugger is kept from starting, as on a Windows machine without one: it
# would print its report onto the console and end the process with status 0.
NO_DEBUGGER=WINEDLLOVERRIDES=winedbg.exe=d

for case in "${CASES[@]}"; do
    read -r kind status <<<"$case"
    start_program "$WORK" 80 25 "CRASH_KIND=$kind" "$NO_DEBUGGER"
    wait_for "CRASH PROBE $kind"
    keys Space
    expect_status "$status"
    expect_terminal_restored
    if pane | grep -qF "CRASH PROBE"; then
        fail "$kind: the probe's screen still stands on the pane"
    fi
    # The cursor was put back where it stood before the start: the shell's line
    # comes out at the top, not where the probe left the cursor.
    [ "$(pane_row 1)" = "[shell] the program ended" ] ||
        fail "$kind: the shell's line is not at the top: $(pane | head -5)"
    # The runtime still says which exception no one caught.
    if [ "$kind" = throw ] && ! grep -qF "what():  crash probe" "$WORK/stderr.txt"; then
        fail "throw: the uncaught exception is not reported on stderr"
    fi
    pass "$kind: console restored, status $status"
    end_session
done
finish
