# The program started with P inherits the signal dispositions and the signal mask
# that this program was started with: the same ignored and blocked signals as the
# same program started directly, whatever this program ignored, blocked or handled
# while it ran (SIGXFSZ ignored, the end signals held back, a resize blocked).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

PROBE=${SIGNAL_PROBE:-}
if [ -z "$PROBE" ] || [ ! -x "$PROBE" ]; then
    echo "SKIP: SIGNAL_PROBE does not name the signal probe program"
    exit 77
fi
PROBE=$(realpath "$PROBE")
skip_without_binfmt "the program hands over to the signal probe, built for the target"
MENU="  Exit to DOS or another Program    <Esc> to Continue"

# The numbers of the signals named (those this system has), joined by commas.
signal_numbers() {
    local name list=""
    for name in "$@"; do
        local number
        number=$(kill -l "$name" 2>/dev/null) || continue
        list+="${list:+,}$number"
    done
    printf '%s' "$list"
}

# The report the probe writes for these ignored and blocked lists.
expected_report() {
    printf 'ignored:'
    printf '%s\n' "${1//,/$'\n'}" | sed '/^$/d' | sort -n | sed 's/^/ /' | tr -d '\n'
    printf '\nblocked:'
    printf '%s\n' "${2//,/$'\n'}" | sed '/^$/d' | sort -n | sed 's/^/ /' | tr -d '\n'
    printf '\n'
}

# check_handover WHAT IGNORED BLOCKED: started by the probe with those signals ignored
# and blocked (every other one at its default), the program hands over to the probe,
# which must find what it finds when it is started directly.
check_handover() {
    local what=$1 ignored=$2 blocked=$3
    SIGNAL_REPORT="$WORK/direct.txt" "$PROBE" --ignore "$ignored" --block "$blocked" "$PROBE" ||
        fail "the probe could not start itself"
    expected_report "$ignored" "$blocked" >"$WORK/expected.txt"
    cmp -s "$WORK/direct.txt" "$WORK/expected.txt" ||
        fail "started directly, the probe reports \"$(cat "$WORK/direct.txt")\", expected \"$(cat "$WORK/expected.txt")\""

    rm -rf "$WORK/data" "$WORK/handover.txt"
    LAUNCHER=("$PROBE" --ignore "$ignored" --block "$blocked")
    start_at_main_screen "$EXAMPLES" 80 25 LANG=C.UTF-8 SIGNAL_REPORT="$WORK/handover.txt"
    LAUNCHER=()
    ln -s "$PROBE" "$WORK/data/SIGREPORT"
    keys X
    wait_row 2 "$MENU"
    keys P
    wait_row 6 ">?"
    type_line SIGREPORT
    expect_status 0
    [ -s "$WORK/handover.txt" ] || fail "the program handed over to did not report ($what)"
    cmp -s "$WORK/handover.txt" "$WORK/direct.txt" ||
        fail "$what: handed over, the probe reports \"$(cat "$WORK/handover.txt")\"; started directly \"$(cat "$WORK/direct.txt")\""
    pass "$what: the program started with P sees the ignored and blocked signals of a direct start"
    end_session
}

# As a plain shell starts it: nothing ignored or blocked (SIGXFSZ, which the program
# ignores while it runs, at its default again).
check_handover "nothing ignored or blocked" "" ""
# As nohup in a background job starts it: hang-up, Ctrl-C and Ctrl-\ ignored, and
# more besides; ending signals, a crash signal and a real-time one blocked.
check_handover "signals ignored and blocked" \
    "$(signal_numbers HUP INT QUIT PIPE USR1 XFSZ RTMIN+1)" \
    "$(signal_numbers USR2 ALRM TERM FPE WINCH RTMIN+2)"
finish
