# Shared helpers of the end-to-end tests: each test drives the real binary in a
# tmux pane of its own tmux server, inside a fresh temporary folder.
# Source it as: . "$(dirname "$0")/lib.sh" "$1"

set -u

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: bash $0 PATH-TO-ASPECTS" >&2
    exit 2
fi
ASPECTS=$(realpath "$1")
# The helpers find the program's process and its state through /proc; where a system
# has none, the end-to-end tests cannot watch the program and are skipped (status 77).
if [ ! -r /proc/self/stat ]; then
    echo "SKIP: no /proc on this system; the end-to-end tests need it to watch the program"
    exit 77
fi
FIXTURES=${FIXTURES:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../fixtures" && pwd)}
EXAMPLES=${EXAMPLES:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)}
# A long test is cut into parts that ctest runs side by side: the script lists them
# in one line PARTS=(...), which CMake reads, and runs a part's checks where
# `part NAME` holds. PART, as ctest sets it, picks one part; unset, every part runs.
PART=${PART:-}
part() {
    [ -z "$PART" ] || [ "$PART" = "$1" ]
}
TEST_NAME=$(basename "$0" .sh)${PART:+.$PART}
WAIT_SECONDS=${WAIT_SECONDS:-10}

# Files and folders made here are writable by their owner alone, whatever the
# caller's umask: the program refuses to start one of them after P otherwise.
umask 022

# tmux itself reads and writes UTF-8 whatever the caller's locale.
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE TMUX

WORK=$(mktemp -d "${TMPDIR:-/tmp}/aspects-$TEST_NAME.XXXXXX")
# Each start of the program gets a tmux server of its own: a server still shutting
# down keeps its socket for a moment.
SESSIONS=0
SOCKET="aspects-$TEST_NAME-$$-$SESSIONS"

tm() {
    tmux -u -L "$SOCKET" -f /dev/null "$@"
}

# True when process PID runs the program under test.
is_program_process() {
    [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$ASPECTS" ]
}

# The processes of the process groups given that have not ended.
running_in_groups() {
    local group pid
    for group in "$@"; do
        for pid in $(pgrep -g "$group"); do
            process_ended "$pid" || echo "$pid"
        done
    done
}

# Ends the tmux server, and with it the pane's processes. Each pane's shell leads a
# process group of its own, which holds whatever the test started there: the program,
# a launcher or tracer around it (strace), and their children. A group that outlives
# the server by more than a second is killed whole, so that no test leaves a process
# behind.
end_session() {
    local groups pid left="" tries=10 socket
    socket=$(tm display-message -p '#{socket_path}' 2>/dev/null)
    groups=$(tm list-panes -a -F '#{pane_pid}' 2>/dev/null)
    tm kill-server >/dev/null 2>&1
    [ -z "$socket" ] || rm -f "$socket"
    while [ $tries -gt 0 ]; do
        # shellcheck disable=SC2086
        left=$(running_in_groups $groups)
        [ -n "$left" ] || return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    for pid in $left; do
        echo "[$TEST_NAME] killing process $pid ($(cat "/proc/$pid/comm" 2>/dev/null)), still running after its terminal went away" >&2
    done
    for pid in $groups; do
        kill -KILL -- "-$pid" 2>/dev/null
    done
    # A killed process is gone once the system has ended it, a moment later.
    tries=50
    # shellcheck disable=SC2086
    while [ $tries -gt 0 ] && [ -n "$(running_in_groups $groups)" ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
}

cleanup() {
    end_session
    rm -rf "$WORK"
}
trap cleanup EXIT
# A failure inside $(...) ends the test itself, not only the subshell.
trap 'exit 1' USR1

show_pane() {
    echo "---- pane ----" >&2
    tm capture-pane -p -t "${PANE:-main}" 2>/dev/null | sed 's/^/|/' >&2
    echo "---- end of pane ----" >&2
}

fail() {
    echo "FAIL [$TEST_NAME]: $*" >&2
    show_pane
    [ "$BASH_SUBSHELL" -gt 0 ] && kill -USR1 $$
    exit 1
}

# A failed check after which the rest of the test can still run: reported at once,
# and the test fails at its end.
FAILED=0
SECTION_FAILED=0
fail_later() {
    echo "FAIL [$TEST_NAME]: $*" >&2
    show_pane
    FAILED=1
    SECTION_FAILED=1
}

# The end of every test.
finish() {
    if [ "$FAILED" != 0 ]; then
        echo "FAIL [$TEST_NAME]: some checks failed (see above)" >&2
        exit 1
    fi
    echo "PASS [$TEST_NAME]"
    exit 0
}

# Closes a group of checks: "ok", or "not ok" when one of them failed for later.
pass() {
    if [ "$SECTION_FAILED" = 1 ]; then
        echo "not ok [$TEST_NAME]: $*"
    else
        echo "ok [$TEST_NAME]: $*"
    fi
    SECTION_FAILED=0
}

# Words put before the program in the pane's command line: a launcher that starts it
# (as in "LAUNCHER=(nohup)"); none by default.
LAUNCHER=()
# Shell commands that the runner runs once the program has ended, before it records
# the terminal's modes; none by default.
AFTER_PROGRAM=:

# The shell script that runs in the pane: the terminal's modes (stty -g) into
# modes_before.txt, the program, then its exit status into status.txt, the modes
# into modes_after.txt and a line on the pane, then a pause that keeps the pane open.
write_runner() {
    local launcher=""
    [ ${#LAUNCHER[@]} -eq 0 ] || launcher=$(printf '%q ' "${LAUNCHER[@]}")
    cat >"$WORK/run.sh" <<EOF
#!/bin/sh
# Keep the shell itself alive through Ctrl-C and Ctrl-\ so that it can record the
# status; no core file of a program ended by Ctrl-\.
trap : INT QUIT
ulimit -c 0
stty -g >"$WORK/modes_before.txt" 2>/dev/null
$launcher"\$ASPECTS_PROGRAM" 2>"$WORK/stderr.txt"
status=\$?
$AFTER_PROGRAM
stty -g >"$WORK/modes_after.txt" 2>/dev/null
echo "STATUS=\$status" >"$WORK/status.txt"
echo "[shell] the program ended"
exec sleep 600
EOF
}

# start_program FOLDER [COLUMNS ROWS [NAME=VALUE...]]: starts a session "main" whose
# pane runs the program in FOLDER, with those environment settings (by default
# LANG=C.UTF-8).
start_program() {
    local folder=$1 columns=${2:-80} rows=${3:-25}
    shift $(($# < 3 ? $# : 3))
    local settings=("$@")
    [ ${#settings[@]} -gt 0 ] || settings=(LANG=C.UTF-8)
    write_runner
    rm -f "$WORK/status.txt" "$WORK/stderr.txt" "$WORK/modes_before.txt" "$WORK/modes_after.txt"
    end_session
    SESSIONS=$((SESSIONS + 1))
    SOCKET="aspects-$TEST_NAME-$$-$SESSIONS"
    tm new-session -d -s main -x "$columns" -y "$rows" -c "$folder" \
        env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u COLUMNS -u LINES \
        TERM=xterm-256color "${settings[@]}" ASPECTS_PROGRAM="$ASPECTS" \
        sh "$WORK/run.sh" ||
        fail "tmux could not start"
    PANE=main
}

pane() {
    tm capture-pane -p -t "$PANE" "$@"
}

# Row N (from 1) of the pane, trailing spaces dropped.
pane_row() {
    pane | sed -n "${1}p" | sed 's/ *$//'
}

# Waits until TEXT stands somewhere on the pane.
wait_for() {
    local text=$1 tries=$((WAIT_SECONDS * 10))
    while [ $tries -gt 0 ]; do
        if pane | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    fail "timed out waiting for \"$text\""
}

# Waits until TEXT no longer stands on the pane.
wait_gone() {
    local text=$1 tries=$((WAIT_SECONDS * 10))
    while [ $tries -gt 0 ]; do
        if ! pane | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    fail "timed out waiting for \"$text\" to go away"
}

# Waits until row N of the pane reads exactly TEXT (trailing spaces dropped).
wait_row() {
    local row=$1 text=$2 tries=$((WAIT_SECONDS * 10))
    while [ $tries -gt 0 ]; do
        if [ "$(pane_row "$row")" = "$text" ]; then
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    fail "timed out waiting for row $row to read \"$text\", it reads \"$(pane_row "$row")\""
}

cursor() {
    tm display-message -p -t "$PANE" '#{cursor_x},#{cursor_y}'
}

# Waits until the cursor stands at X,Y (both counted from 0, as tmux does).
wait_cursor() {
    local want=$1 tries=$((WAIT_SECONDS * 10))
    while [ $tries -gt 0 ]; do
        if [ "$(cursor)" = "$want" ]; then
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    fail "cursor at $(cursor), expected $want"
}

keys() {
    tm send-keys -t "$PANE" "$@"
}

# Types TEXT literally, then Enter.
type_line() {
    tm send-keys -t "$PANE" -l -- "$1"
    tm send-keys -t "$PANE" Enter
}

# Sends the bytes of TEXT to the pane as they are, the way a terminal sends what is
# typed, without tmux's own translation of keys.
send_bytes() {
    local hex
    hex=$(printf '%s' "$1" | od -An -v -tx1)
    [ -n "$hex" ] || return 0
    # shellcheck disable=SC2086
    tm send-keys -t "$PANE" -H $hex
}

# The flow control (XON/XOFF) setting of the pane's terminal: "ixon" or "-ixon".
flow_control() {
    stty -F "$(tm display-message -p -t "$PANE" '#{pane_tty}')" -a | grep -oE -- '(^| )-?ixon( |$)' |
        tr -d ' '
}

# From now on, every byte the program writes to the pane is also kept in FILE (a
# recording under way is ended first). The cat that writes FILE makes FILE.ended
# once it has written all it was given.
RECORDING=""
record_output() {
    stop_recording
    : >"$1"
    rm -f "$1.ended"
    RECORDING=$1
    tm pipe-pane -t "$PANE" -O "cat >>'$1'; : >'$1.ended'"
}

# Ends the recording that record_output started, and returns once its file holds
# every byte that tmux passed on: the cat that writes it runs on after the pipe is
# closed, for as long as it takes.
stop_recording() {
    tm pipe-pane -t "$PANE"
    [ -n "$RECORDING" ] || return 0
    local file=$RECORDING
    RECORDING=""
    wait_for_path "$file.ended" "the recording into $file did not end"
    rm -f "$file.ended"
}

# Waits for the program to end and prints its exit status.
wait_status() {
    local tries=$((WAIT_SECONDS * 10))
    while [ $tries -gt 0 ]; do
        if [ -s "$WORK/status.txt" ]; then
            sed -n 's/^STATUS=//p' "$WORK/status.txt"
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    fail "the program did not end"
}

expect_status() {
    local want=$1 got
    got=$(wait_status)
    [ "$got" = "$want" ] || fail "exit status $got, expected $want (stderr: $(cat "$WORK/stderr.txt" 2>/dev/null))"
}

# The process id of the program running in the pane: the child of the pane's shell.
# The pane's shell is asked again each round, since a tmux server under load may not
# answer the first time.
program_pid() {
    local shell_pid="" pid tries=$((WAIT_SECONDS * 10))
    while [ $tries -gt 0 ]; do
        [ -n "$shell_pid" ] || shell_pid=$(tm display-message -p -t "$PANE" '#{pane_pid}' 2>/dev/null)
        for pid in ${shell_pid:+$(pgrep -P "$shell_pid")}; do
            if is_program_process "$pid"; then
                echo "$pid"
                return 0
            fi
        done
        sleep 0.1
        tries=$((tries - 1))
    done
    fail "no program process under the pane's shell $shell_pid"
}

# True once process PID has ended: gone, or a zombie that its new parent has not
# reaped yet.
process_ended() {
    local state
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
    [ -z "$state" ] || [ "$state" = Z ] || [ "$state" = X ]
}

# While the program runs: it draws on the terminal's alternate screen.
expect_alternate_screen() {
    [ "$(tm display-message -p -t "$PANE" '#{alternate_on}')" = 1 ] ||
        fail "the program does not draw on the alternate screen"
}

# note_if_not_started STATUS OUT ERR: after a run of the program outside the pane
# that ended with STATUS, its standard output in the file OUT and its standard error in
# ERR. Nothing here; under Wine it tells a program that Wine never started (lib_wine.sh).
note_if_not_started() {
    :
}

# posix_only_from_here REASON: the rest of the test holds for the POSIX build only;
# the Windows build's run ends here, saying why.
posix_only_from_here() {
    :
}

# After the program ended: the shell's line is on the pane, the terminal's modes are
# as before the start, the alternate screen is left, and none of the program's
# screen texts remain.
expect_terminal_restored() {
    wait_for "[shell] the program ended"
    [ -s "$WORK/modes_before.txt" ] || fail "the terminal's modes were not recorded before the start"
    [ "$(cat "$WORK/modes_after.txt")" = "$(cat "$WORK/modes_before.txt")" ] ||
        fail "terminal modes $(cat "$WORK/modes_after.txt"), before the start $(cat "$WORK/modes_before.txt")"
    local alternate
    alternate=$(tm display-message -p -t "$PANE" '#{alternate_on}')
    [ "$alternate" = "0" ] || fail "the pane is still on the alternate screen"
    local leftover
    for leftover in "CURRENT ASPECTS" "INTERPRETATION TYPES" "Drive? " "Exit to DOS"; do
        if pane | grep -qF -- "$leftover"; then
            fail "\"$leftover\" still stands on the pane after the program ended"
        fi
    done
}

# The main screen of examples/DATA1.SEQ as the pane shows it (rows 1 to 14).
expected_sample_screen() {
    cat <<'EOF'
 Q-47/Q-48 CURRENT ASPECTS ARE:
                                          INTERPRETATION TYPES:
ASPECT│ VALUE │NAME│ ORB  │TYPE
╔═════╦═══════╦════╦══════╦═══╗             1 = CONJUNCTION
║# 1= ║  0 00 ║ CON║  8 00║ 1 ║             2 = OPPOSITION
║# 2= ║180 00 ║ OPP║  8 00║ 2 ║             3 = TRINE
║# 3= ║120 00 ║ TRI║  8 00║ 3 ║             4 = SQUARE
║# 4= ║ 90 00 ║ SQR║  7 00║ 4 ║
║# 5= ║ 60 00 ║ SXT║  6 00║ 3 ║           SAVE ASPECTS       EXIT
║# 6= ║ 30 00 ║ SSX║  2 00║ 4 ║
╚═════╩═══════╩════╩══════╩═══╝

CHANGE AN ASPECT  ADD AN ASPECT
     ERASE CURRENT ASPECTS
EOF
}

# The pane's text with trailing spaces and empty rows at the end dropped; with
# LINE_DRAWING=1, the line-drawing set shown as box characters (read_pane_cells).
screen_text() {
    if [ "${LINE_DRAWING:-0}" = 1 ]; then
        read_pane_cells
        printf '%s\n' "${PANE_TEXT[@]}"
    else
        pane
    fi | sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

# Waits until the pane, row by row, reads as the lines given on standard input,
# with nothing below them; on time-out tells the first row that differs.
expect_screen() {
    local expected actual tries=$((WAIT_SECONDS * 10))
    expected=$(sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
    while :; do
        actual=$(screen_text)
        [ "$actual" = "$expected" ] && return 0
        tries=$((tries - 1))
        [ $tries -gt 0 ] || break
        sleep 0.1
    done
    local row=1 want got
    while :; do
        want=$(printf '%s\n' "$expected" | sed -n "${row}p")
        got=$(printf '%s\n' "$actual" | sed -n "${row}p")
        [ "$want" = "$got" ] || fail "row $row reads \"$got\", expected \"$want\""
        row=$((row + 1))
        [ $row -le 60 ] || fail "the screen differs from the expected one"
    done
}

# Reads the pane with its attributes (capture-pane -e, which gives only the changes,
# carried from row to row) into two arrays, one entry a row: PANE_TEXT, the text
# with the terminal's line-drawing set (between SO and SI, or after ESC ( 0) shown
# as single-line box characters, and PANE_MASK, '#' for each highlighted cell
# (reverse video, or a light grey background) and '.' for every other one.
read_pane_cells() {
    local line text mask i ch rest code bg=49 reverse=0 acs=0
    local -A acs_glyph=([q]=─ [x]=│ [l]=┌ [k]=┐ [m]=└ [j]=┘ [w]=┬ [v]=┴ [t]=├ [u]=┤ [n]=┼)
    PANE_TEXT=()
    PANE_MASK=()
    while IFS= read -r line; do
        text=""
        mask=""
        i=0
        while [ "$i" -lt "${#line}" ]; do
            ch=${line:i:1}
            if [ "$ch" = $'\e' ]; then
                rest=${line:i}
                if [[ $rest =~ ^$'\e'\[([0-9\;]*)m ]]; then
                    local -a codes
                    IFS=';' read -r -a codes <<<"${BASH_REMATCH[1]:-0}"
                    local k=0
                    while [ $k -lt ${#codes[@]} ]; do
                        code=${codes[k]:-0}
                        case $code in
                            0) bg=49 reverse=0 ;;
                            7) reverse=1 ;;
                            27) reverse=0 ;;
                            4[0-79]) bg=$code ;;
                            38 | 48)
                                [ "$code" = 48 ] && bg="48;${codes[k + 2]:-}"
                                k=$((k + 2))
                                ;;
                        esac
                        k=$((k + 1))
                    done
                    i=$((i + ${#BASH_REMATCH[0]}))
                    continue
                fi
                if [[ $rest =~ ^$'\e'\(([0B]) ]]; then
                    [ "${BASH_REMATCH[1]}" = 0 ] && acs=1 || acs=0
                    i=$((i + 3))
                    continue
                fi
            fi
            case $ch in
                $'\x0e') acs=1 ;;
                $'\x0f') acs=0 ;;
                *)
                    if [ "$acs" = 1 ] && [ -n "${acs_glyph[$ch]:-}" ]; then
                        text+=${acs_glyph[$ch]}
                    else
                        text+=$ch
                    fi
                    if [ "$reverse" = 1 ] || [ "$bg" = 47 ] || [ "$bg" = "48;7" ]; then
                        mask+="#"
                    else
                        mask+="."
                    fi
                    ;;
            esac
            i=$((i + 1))
        done
        PANE_TEXT+=("$text")
        PANE_MASK+=("$mask")
    done < <(pane -e -N)
}

# N dots: the normal columns before a highlighted one in a mask.
dots() {
    [ "$1" -gt 0 ] && printf '.%.0s' $(seq "$1")
}

# Row N of the highlight masks, with its trailing '.' dropped.
highlight_row() {
    read_pane_cells
    printf '%s\n' "${PANE_MASK[$1 - 1]:-}" | sed 's/\.*$//'
}

# expect_highlight ROW MASK: MASK is '#' and '.' for the columns from 1 on; every
# column after it must be normal. A wrong highlight leaves the screen usable, so
# the test goes on. Call it once the row's text has been checked: a cell's colours
# come with its character, so a drawn row has its highlight too.
expect_highlight() {
    local got
    got=$(highlight_row "$1")
    [ "$got" = "$2" ] || fail_later "highlight of row $1 is \"$got\", expected \"$2\" (row: $(pane_row "$1"))"
}

# expect_main_screen_unchanged BEFORE: the keys sent before it changed nothing on the
# main screen, whose text was BEFORE. Rather than waiting a while, it sends C as a
# sentinel: once C's prompt stands, every key before it has been read, and the pane
# must read exactly as BEFORE with only that prompt added on row 16. Enter then
# answers 0, which changes nothing, and the main screen stands again.
expect_main_screen_unchanged() {
    local before=$1
    keys C
    printf '%s\n' "$before" |
        awk 'NR <= 15 { row[NR] = $0 } END { for (i = 1; i <= 15; i++) print row[i]; print "WHICH #?" }' |
        expect_screen
    wait_cursor 9,15
    keys Enter
    printf '%s\n' "$before" | expect_screen
}

# to_program_prompt [COLUMNS ROWS SETTING...]: starts the program on $WORK/data as it
# stands (the arguments as start_program takes them) and goes through X and P to the
# program prompt.
to_program_prompt() {
    start_program "$WORK/data" "$@"
    enter_main_screen
    keys X
    wait_row 2 "  Exit to DOS or another Program    <Esc> to Continue"
    keys P
    wait_row 6 ">?"
}

# Starts the program on a copy of FOLDER's files and answers the drive prompt with
# Enter; returns at the main screen.
start_at_main_screen() {
    local source=$1
    shift
    mkdir -p "$WORK/data"
    cp "$source"/* "$WORK/data/"
    start_program "$WORK/data" "$@"
    enter_main_screen
}

# At the drive prompt: answers it with Enter and returns at the main screen.
enter_main_screen() {
    wait_for "Drive? B"
    keys Enter
    wait_for "ERASE CURRENT ASPECTS"
}

# At the main screen: erases every aspect (E, then y at the question) and saves (S).
erase_all_and_save() {
    keys E
    wait_for "CLEAR ALL ASPECTS (Y/N)?"
    keys y
    wait_for "ERASE CURRENT ASPECTS"
    keys S
}

# answer_dialog SLOT VALUE ORB NAME TYPE: answers the entry dialog's four prompts for
# that slot, each once it stands on the pane.
answer_dialog() {
    wait_for "# $1 ASPECT IN DDD.MM?"
    type_line "$2"
    wait_for "# $1 ASPECT ORB IN DDD.MM?"
    type_line "$3"
    wait_for "# $1 NAME 3-LETTERS?"
    type_line "$4"
    wait_for "# $1 TYPE ?"
    type_line "$5"
}

# add_quintile_on_row_16: on the sample's main screen, A and the dialog for value 150,
# orb 5, name QUI, type 2, each prompt checked on its own row from row 16 and the
# cursor behind the first.
add_quintile_on_row_16() {
    keys A
    wait_row 16 "# 7 ASPECT IN DDD.MM?"
    wait_cursor 22,15
    type_line 150
    answer_quintile_after_value
}

# answer_quintile_after_value: the rest of that dialog once its value has been
# entered: orb 5, name QUI, type 2, each prompt checked on its own row.
answer_quintile_after_value() {
    wait_row 17 "# 7 ASPECT ORB IN DDD.MM?"
    type_line 5
    wait_row 18 "# 7 NAME 3-LETTERS?"
    type_line QUI
    wait_row 19 "# 7 TYPE ?"
    type_line 2
}

# wait_for_file FILE EXPECTED WHAT: waits until FILE holds the bytes of EXPECTED;
# on time-out shows how they differ and fails with WHAT.
wait_for_file() {
    local tries=$((WAIT_SECONDS * 10))
    until cmp -s "$1" "$2"; do
        tries=$((tries - 1))
        if [ $tries -eq 0 ]; then
            cmp "$1" "$2" >&2
            od -c "$1" | head -20 >&2
            fail "$3"
        fi
        sleep 0.1
    done
}

# wait_for_path PATH WHAT: waits until PATH exists, as the file that a helper process
# or the save shim makes to say that it got so far; on time-out fails with WHAT.
wait_for_path() {
    local tries=$((WAIT_SECONDS * 20))
    until [ -e "$1" ]; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "$2"
        sleep 0.05
    done
}

# wait_for_names FOLDER WHAT NAME...: waits until FOLDER holds exactly the names given,
# in the order ls gives them. A save takes away what it made beside DATA1.SEQ (a copy
# of the old table, a backup) only after the new table stands in it. On time-out fails
# with WHAT and the names the folder holds.
wait_for_names() {
    local folder=$1 what=$2 tries=$((WAIT_SECONDS * 10)) want
    shift 2
    want=$(printf '%s\n' "$@")
    until [ "$(ls -A "$folder")" = "$want" ]; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "$what: $(ls -A "$folder" | tr '\n' ' ')"
        sleep 0.1
    done
}

# data_file_bytes COUNT MAP RECORD...: the bytes of a DATA1.SEQ as the program
# writes it, with the nine pass-through lines of examples/DATA1.SEQ.
data_file_bytes() {
    local count=$1 map=$2
    shift 2
    printf ' %s \r\n' "$count"
    local record
    for record in "$@"; do
        printf '%s\r\n' "$record"
    done
    printf '%s\r\n' "$map"
    printf '%s\r\n' "SUITE Q-47 Q-48" "HOUSES,PLACIDUS" "ZODIAC TROPICAL" "NODES MEAN" \
        "DATE ORDER MDY" "TIME ZONE 5W00" "PRINTER LPT1" "CHART WHEEL" "COLOR MONO"
}

# A 180-character map: "0" everywhere, then each "CHAR LO HI" triple (cells counted
# from 1) marks cells LO to HI with CHAR.
make_map() {
    local map
    map=$(printf '0%.0s' $(seq 180))
    while [ $# -ge 3 ]; do
        local ch=$1 lo=$2 hi=$3
        shift 3
        local i
        for ((i = lo; i <= hi; i++)); do
            map="${map:0:i-1}$ch${map:i}"
        done
    done
    printf '%s' "$map"
}

# The records and map cells of examples/DATA1.SEQ, for the tests that source this.
# shellcheck disable=SC2034
SAMPLE_RECORDS=("8.00001000000CON" "8.00002180.00OPP" "8.00003120.00TRI" "7.0000490.000SQR"
    "6.0000360.000SXT" "2.0000430.000SSX")
# shellcheck disable=SC2034
SAMPLE_MAP_CELLS=(1 1 8 2 172 180 3 112 128 4 83 97 5 54 66 6 28 32)

# The words put before another program built for the target that a test starts.
# shellcheck source=lib_target.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib_target.sh" "$ASPECTS"

# skip_under_emulator REASON: the rest of the test needs what qemu-user cannot do
# (lib_emulator.sh ends the test there under the emulator); natively it goes on.
skip_under_emulator() {
    :
}
skip_without_binfmt() {
    :
}
# emulator_cannot REASON: true under the emulator, after saying that this check is
# skipped and why; false natively.
emulator_cannot() {
    return 1
}

# A cross build's program runs under qemu-user's emulator.
if [ -n "${ASPECTS_EMULATOR:-}" ]; then
    # shellcheck source=lib_emulator.sh
    . "$(dirname "${BASH_SOURCE[0]}")/lib_emulator.sh"
fi
# The Windows build runs the same checks under Wine.
if [ -n "${ASPECTS_WINE64:-}" ]; then
    # shellcheck source=lib_wine.sh
    . "$(dirname "${BASH_SOURCE[0]}")/lib_wine.sh"
fi
