# A real reader beside the program: Debian's bwbasic, a BASIC of the kind the suite's
# programs run in, writes DATA1.SEQ with PRINT # (a field to a line) and WRITE # (quoted
# fields, several to a line), with 0, 1 and 15 aspects and a note after the ninth
# field; the program loads each and saves it (S); then BASIC reads every value back
# and compares it with what it wrote. bwbasic's own INPUT # refuses text without
# quotes, so the reader takes each line with LINE INPUT # and applies the field
# rules itself: spaces skipped, a quoted field up to its closing quote, any other up
# to the next comma.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

command -v bwbasic >/dev/null || fail "bwbasic is not installed (tools/deps.sh base)"

# basic_string TEXT: TEXT as a BASIC string literal (none of the values holds a quote).
basic_string() {
    printf '"%s"' "$1"
}

# run_basic FOLDER PROGRAM: runs the BASIC program (its lines on standard input) in
# FOLDER, where its files are opened.
run_basic() {
    local folder=$1
    cat >"$folder/program.bas"
    (cd "$folder" && timeout 30 bwbasic program.bas </dev/null >"$folder/basic.log" 2>&1) ||
        fail "bwbasic failed: $(cat "$folder/basic.log")"
}

# The values of one case: the records, the map, the nine fields; and how the nine are
# written: "print" a field to a line, "write3" three to a line, "write9" all on one.
declare -a RECORDS FIELDS
MAP=""
FORM=""

# writer: the BASIC program that writes DATA1.SEQ for the case, then a note.
writer() {
    local n=10 i
    echo "$n OPEN \"O\", #1, \"DATA1.SEQ\""
    n=$((n + 10)); echo "$n PRINT #1, ${#RECORDS[@]}"
    for i in "${RECORDS[@]}" "$MAP"; do
        n=$((n + 10)); echo "$n PRINT #1, $(basic_string "$i")"
    done
    case $FORM in
        print)
            for i in "${FIELDS[@]}"; do
                n=$((n + 10)); echo "$n PRINT #1, $(basic_string "$i")"
            done ;;
        write3)
            for i in 0 3 6; do
                n=$((n + 10))
                echo "$n WRITE #1, $(basic_string "${FIELDS[i]}"), $(basic_string "${FIELDS[i + 1]}"), $(basic_string "${FIELDS[i + 2]}")"
            done ;;
        write9)
            local line="" field
            for field in "${FIELDS[@]}"; do line+="${line:+, }$(basic_string "$field")"; done
            n=$((n + 10)); echo "$n WRITE #1, $line" ;;
    esac
    n=$((n + 10)); echo "$n PRINT #1, \"A NOTE OF MY OWN, KEPT\""
    n=$((n + 10)); echo "$n CLOSE #1"
    n=$((n + 10)); echo "$n SYSTEM"
}

# reader: the BASIC program that reads DATA1.SEQ back by the field rules and writes
# to RESULT.TXT one line per value: OK, or what it read and what it wrote.
reader() {
    local n=100 i want
    # 50: F$ is the first field of the line L$ by the field rules; 80: compares F$
    # with W$ and writes the verdict.
    cat <<'BASIC'
10 OPEN "I", #1, "DATA1.SEQ"
20 OPEN "O", #2, "RESULT.TXT"
30 GOTO 100
50 F$ = L$
52 IF LEFT$(F$, 1) = " " THEN F$ = MID$(F$, 2): GOTO 52
54 IF LEFT$(F$, 1) <> CHR$(34) THEN 60
56 F$ = MID$(F$, 2): Q = INSTR(F$, CHR$(34)): IF Q > 0 THEN F$ = LEFT$(F$, Q - 1)
58 RETURN
60 Q = INSTR(F$, ","): IF Q > 0 THEN F$ = LEFT$(F$, Q - 1)
62 RETURN
80 IF F$ = W$ THEN PRINT #2, "OK" ELSE PRINT #2, "READ ["; F$; "] WROTE ["; W$; "]"
82 RETURN
BASIC
    echo "$n LINE INPUT #1, L$"
    n=$((n + 10)); echo "$n IF VAL(L$) = ${#RECORDS[@]} THEN PRINT #2, \"OK\" ELSE PRINT #2, \"COUNT [\"; L$; \"]\""
    for want in "${RECORDS[@]}" "$MAP" "${FIELDS[@]}"; do
        n=$((n + 10)); echo "$n LINE INPUT #1, L$: GOSUB 50: W$ = $(basic_string "$want"): GOSUB 80"
    done
    # The note after the ninth field comes back as the program read it.
    n=$((n + 10)); echo "$n LINE INPUT #1, L$: F$ = L$: W$ = \"A NOTE OF MY OWN, KEPT\": GOSUB 80"
    n=$((n + 10)); echo "$n CLOSE #1: CLOSE #2"
    n=$((n + 10)); echo "$n SYSTEM"
}

# round_trip NAME: BASIC writes the case's file, the program loads and saves it, BASIC
# reads it back; every value must be as written.
round_trip() {
    local folder="$WORK/$1"
    mkdir -p "$folder"
    writer | run_basic "$folder"
    [ -s "$folder/DATA1.SEQ" ] || fail "$1: BASIC wrote no DATA1.SEQ"
    cp "$folder/DATA1.SEQ" "$folder/written.seq"
    start_program "$folder"
    enter_main_screen
    keys S
    # The program writes CR LF line ends where bwbasic wrote LF alone.
    local tries=$((WAIT_SECONDS * 10))
    until grep -q $'\r' "$folder/DATA1.SEQ"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "$1: the save did not come"
        sleep 0.1
    done
    keys X
    wait_row 2 "  Exit to DOS or another Program    <Esc> to Continue"
    keys D
    expect_status 0
    reader | run_basic "$folder"
    local values=$((${#RECORDS[@]} + 12))
    [ "$(grep -c '^OK' "$folder/RESULT.TXT")" = "$values" ] ||
        fail "$1: BASIC read back otherwise than it wrote: $(grep -v '^OK' "$folder/RESULT.TXT")
saved: $(od -c "$folder/DATA1.SEQ" | head -40)"
    pass "$1: every value read back by BASIC as it wrote it"
}

ZEROS=$(printf '0%.0s' $(seq 180))
SUITE=("SUITE Q-47 Q-48" "HOUSES PLACIDUS" "ZODIAC TROPICAL" "NODES MEAN" "DATE ORDER MDY"
    "TIME ZONE 5W00" "PRINTER LPT1" "CHART WHEEL" "COLOR MONO")
# The fields that the field rules read otherwise when written bare on a line.
HARD=("M1" "" "M3" "M4" " M5" "M6" "M7" "M,8" "L2,")

RECORDS=() MAP=$ZEROS FIELDS=("${SUITE[@]}") FORM=print
round_trip none_print
RECORDS=() MAP=$ZEROS FIELDS=("${HARD[@]}") FORM=write3
round_trip none_write3

RECORDS=("6.0000360.000SXT")
MAP="${ZEROS:0:53}1111111111111${ZEROS:0:114}"
FIELDS=("${SUITE[@]}") FORM=print
round_trip one_print
FIELDS=("${HARD[@]}") FORM=write3
round_trip one_write3
FIELDS=("A" "B C" "D  " "" "  " "F" "G,H" "I" ",J") FORM=write9
round_trip one_write9

# Fifteen aspects of orb 1 at 10, 20, ... 150 degrees, slots 1 to 15.
RECORDS=() MAP=""
for slot in $(seq 15); do
    value=$((slot * 10))
    RECORDS+=("1.00003$(printf '%-6s' "$value.000" | cut -c1-6)A$(printf '%02d' "$slot")")
done
cells=":;<=>?"
MAP=${ZEROS:0:8}
for slot in $(seq 15); do
    if [ "$slot" -le 9 ]; then mark=$slot; else mark=${cells:slot-10:1}; fi
    MAP+="$mark$mark$mark${ZEROS:0:7}"
done
MAP=${MAP:0:180}
MAP+=${ZEROS:0:$((180 - ${#MAP}))}
FIELDS=("${SUITE[@]}") FORM=print
round_trip fifteen_print
FIELDS=("${HARD[@]}") FORM=write3
round_trip fifteen_write3
finish
