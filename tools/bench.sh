#!/usr/bin/env bash
# The benchmark of the program that ships (the default build's, which the package
# packs), beside nano and tools/minimal_curses, in one interleaved run on an 80x25
# pseudo-terminal: time, CPU and peak memory at the drive prompt and at the main
# screen, each median with its spread (the interquartile range), and their ratios to
# the other two; bytes sent to the terminal and CPU while idle. Then the figures that
# no machine load changes, each beside its least or its yardstick and its target: the
# bytes of each step of a session beside the least that draws it (tools/frame_bytes.py),
# the instructions to the first wait for a key beside the minimal curses program's and
# those of a typed character (valgrind's callgrind, where it is installed), the peak
# memory of a save of a 1 MiB table beside its load, and the size of aspects.exe where a
# Windows build is there (tools/bench_windows_size.sh).
# Each target is marked met or missed; a timing whose spread reaches across its target
# is marked neither. The status is 0 either way, as timings on a shared machine are no
# test.
# Usage: tools/bench.sh [BUILD_FOLDER] (default build). RUNS=N rounds (61).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${RUNS:-61}"
aspects="$build/aspects"
minimal="$build/tools/minimal_curses"
pty_run=(python3 "$here/pty_run.py")

for program in "$aspects" "$minimal"; do
    [ -x "$program" ] || { echo "bench: $program is missing; build first (make)" >&2; exit 1; }
done
nano="$(command -v nano || true)"
[ -n "$nano" ] || { echo "bench: nano is missing; make deps-bench installs it" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/examples/DATA1.SEQ" "$work/DATA1.SEQ"

# The value of key in key=value output.
field() { sed -n "s/^$1=//p"; }
# The first quartile, the median and the third quartile of the numbers on standard
# input, as "q1 median q3".
quartiles() {
    sort -g | awk '{ v[NR] = $1 }
        function at(p,   i) { i = int(p * (NR - 1) + 1.5); return v[i < 1 ? 1 : i] }
        END { print at(0.25), at(0.5), at(0.75) }'
}
median() { quartiles | cut -d ' ' -f 2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
at_most() { awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { print (a <= f * b) }'; }

# One measure of each program per round, in an order that turns round by round, so
# that all four meet the same machine load and none is always first.
measure() {
    case $1 in
        prompt) "${pty_run[@]}" startup "$aspects" "$work" >>"$work/prompt" ;;
        main) "${pty_run[@]}" main "$aspects" "$work" >>"$work/main" ;;
        nano) "${pty_run[@]}" nano "$nano" "$work" >>"$work/nano" ;;
        minimal) "${pty_run[@]}" startup "$minimal" "$work" >>"$work/minimal" ;;
    esac
}
load_before="$(cut -d ' ' -f 1-3 /proc/loadavg 2>/dev/null || echo "?")"
order=(prompt main nano minimal)
for round in $(seq "$runs"); do
    for i in 0 1 2 3; do
        measure "${order[$(((round + i) % 4))]}"
    done
done
load_after="$(cut -d ' ' -f 1-3 /proc/loadavg 2>/dev/null || echo "?")"

# NAME_KEY is the median of key over one program's runs, NAME_KEY_q1 and NAME_KEY_q3
# its quartiles; they are read by their names in table() and timing() below.
for run in prompt main nano minimal; do
    for key in ms cpu_ms vmhwm_kb; do
        read -r q1 q2 q3 < <(field "$key" <"$work/$run" | quartiles)
        printf -v "${run}_${key}" '%s' "$q2"
        printf -v "${run}_${key}_q1" '%s' "$q1"
        printf -v "${run}_${key}_q3" '%s' "$q3"
    done
done
a_prompt_bytes="$(field prompt_bytes <"$work/prompt" | median)"
m_prompt_bytes="$(field prompt_bytes <"$work/minimal" | median)"

"${pty_run[@]}" idle "$minimal" "$work" >"$work/minimal.idle"
"${pty_run[@]}" session "$aspects" "$work" >"$work/session"
s() { field "$1" <"$work/session"; }
m_idle_ticks="$(field idle_ticks <"$work/minimal.idle")"
m_idle_us="$(field idle_cpu_us <"$work/minimal.idle")"

cpus="$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo "?")"
version="$("$nano" --version | sed -n 's/.*version \([0-9.]*\).*/\1/p' | head -n 1)"
echo "Benchmark of $aspects"
echo "on $cpus CPUs, $(date -u +%Y-%m-%d), load average $load_before before and $load_after after;"
echo "$runs rounds interleaved, medians with the interquartile range after them;"
echo "pty 80x25, TERM=xterm, C.UTF-8."
echo "nano $version: nano -I DATA1.SEQ to its first screen (the file and the help bar)."
echo "minimal: tools/minimal_curses to its \"Drive? B\"."
row() { printf '%-30s %19s %19s %6s %19s %6s\n' "$@"; }
# A median with its spread: "4.41 (4.30-4.52)".
spread() {
    local m="$1_$2" q1="$1_$2_q1" q3="$1_$2_q3"
    printf '%s (%s-%s)' "${!m}" "${!q1}" "${!q3}"
}
# table LABEL PREFIX: one screen of aspects beside nano's and the minimal program's.
table() {
    local label=$1 a=$2 unit key
    echo
    row "$label" aspects nano ratio minimal ratio
    for unit in "time (ms):ms" "CPU (ms):cpu_ms" "peak memory, VmHWM (kB):vmhwm_kb"; do
        key=${unit#*:}
        local av="${a}_${key}" nv="nano_${key}" mv="minimal_${key}"
        row "  ${unit%%:*}" "$(spread "$a" "$key")" "$(spread nano "$key")" \
            "$(ratio "${!av}" "${!nv}")" "$(spread minimal "$key")" "$(ratio "${!av}" "${!mv}")"
    done
}
table "At the drive prompt" prompt
table "At the main screen (Enter at prompt)" main

echo
printf '%-52s %12s %12s\n' "" "aspects" "minimal"
printf '%-52s %12s %12s\n' "bytes to the terminal up to the prompt" "$a_prompt_bytes" "$m_prompt_bytes"
printf '%-52s %12s %12s\n' "CPU while waiting 2 s (ticks / microseconds)" \
    "$(s idle_ticks) / $(s idle_cpu_us)" "$m_idle_ticks / $m_idle_us"
printf '%-52s %12s\n' "bytes for the first main screen (Enter at prompt)" "$(s first_screen_bytes)"
printf '%-52s %12s\n' "bytes for a redraw (E, then N)" "$(s redraw_bytes)"
printf '%-52s %12s\n' "bytes for 30 keys q at the main screen" "$(s idle_q_bytes)"
printf '%-52s %12s\n' "bytes for 30 cursor-up keys at the main screen" "$(s idle_arrow_bytes)"
printf '%-52s %12s\n' "exit status after X, D" "$(s exit_status)"

check() {
    if [ "$2" = 1 ]; then echo "  met:    $1"; else echo "  MISSED: $1"; fi
}
# timing LABEL A B FACTOR KEY: A's KEY at most FACTOR times B's, judged on the spread:
# met where A's third quartile is within FACTOR times B's first, missed where A's first
# is beyond FACTOR times B's third, and neither where the two spreads meet the target.
timing() {
    local label=$1 a=$2 b=$3 f=$4 key=$5
    local am="${a}_${key}" bm="${b}_${key}" a1="${a}_${key}_q1" a3="${a}_${key}_q3"
    local b1="${b}_${key}_q1" b3="${b}_${key}_q3"
    local shown
    shown="$label ($(ratio "${!am}" "${!bm}")x)"
    if [ "$(at_most "${!a3}" "${!b1}" "$f")" = 1 ]; then
        echo "  met:    $shown"
    elif [ "$(at_most "${!a1}" "${!b3}" "$f")" = 0 ]; then
        echo "  MISSED: $shown"
    else
        echo "  spread: $shown: the interquartile ranges reach across the target"
    fi
}
# The targets: the main screen as fast and as small as nano's first screen; the drive
# prompt within 1.5 times the minimal program; nothing sent for a key that changes
# nothing, a redraw no larger than the first screen, no CPU while idle.
echo
echo "Targets:"
timing "main screen time at most nano's" main nano 1 ms
timing "main screen CPU at most nano's" main nano 1 cpu_ms
timing "main screen peak memory at most nano's" main nano 1 vmhwm_kb
timing "drive prompt time within 1.5x the minimal program's" prompt minimal 1.5 ms
timing "drive prompt peak memory within 1.5x the minimal program's" prompt minimal 1.5 vmhwm_kb
check "0 bytes for keys that change nothing" \
    "$(awk -v q="$(s idle_q_bytes)" -v k="$(s idle_arrow_bytes)" 'BEGIN { print (q == 0 && k == 0) }')"
check "redraw no larger than the first screen" \
    "$(awk -v r="$(s redraw_bytes)" -v f="$(s first_screen_bytes)" 'BEGIN { print (r <= f) }')"
check "no CPU while idle" "$(awk -v t="$(s idle_ticks)" 'BEGIN { print (t == 0) }')"

# The bytes of each step, beside the least that draws it, on a tmux pane.
python3 "$here/frame_bytes.py" "$aspects" "$work/DATA1.SEQ" >"$work/steps"
step_field() { sed -n "s/.* $1=\([0-9]*\).*/\1/p"; }
echo
printf '%-44s %8s %8s %7s\n' "Bytes of each step (TERM=xterm, C.UTF-8)" bytes least ratio
while IFS= read -r line; do
    label=${line#step=}
    label=${label% bytes=*}
    bytes=$(step_field bytes <<<"$line")
    floor=$(step_field floor <<<"$line")
    shown_ratio="-"
    [ "$floor" = 0 ] || shown_ratio=$(ratio "$bytes" "$floor")
    printf '  %-42s %8s %8s %7s\n' "$label" "$bytes" "$floor" "$shown_ratio"
done <"$work/steps"
steps_of() { grep -F "step=$1" "$work/steps"; }
first_frame=$(steps_of "first frame" | step_field bytes)
typed_most=$(steps_of "add: digit"; steps_of "add: letter")
typed_most=$(step_field bytes <<<"$typed_most" | sort -n | tail -n 1)
noop_bytes=$(steps_of "a key that does nothing" | step_field bytes)
# step_check LABEL STEP FACTOR: the step's bytes at most FACTOR times its least.
step_check() {
    local line bytes floor
    line=$(steps_of "$2")
    bytes=$(step_field bytes <<<"$line")
    floor=$(step_field floor <<<"$line")
    check "$1 within ${3}x the least ($bytes bytes, least $floor: $(ratio "$bytes" "$floor")x)" \
        "$(at_most "$bytes" "$floor" "$3")"
}

# The count of callgrind's file OUT once it is written (up to 30 s), after which the
# tmux server SOCKET is ended.
summary_of() {
    local out=$1 socket=$2 tries=150
    until [ -s "$out" ] && grep -q '^summary:' "$out"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || break
        sleep 0.2
    done
    tmux -L "$socket" kill-server 2>/dev/null || true
    sed -n 's/^summary: //p' "$out" 2>/dev/null || true
}
# Instructions to the first wait for a key, counted by callgrind: the program waits
# in pselect, the minimal program in curses' wgetch.
instructions() {
    local program=$1 until=$2 out="$work/callgrind.$3" socket="bench-cg-$$-$3"
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
        env -i PATH=/usr/bin:/bin TERM=xterm LANG=C.UTF-8 \
        valgrind --tool=callgrind --callgrind-out-file="$out" --dump-before="$until" \
        "$program"
    summary_of "$out.1" "$socket"
}
# The instructions of a whole session under callgrind: Enter at the drive prompt, A,
# the characters of TYPED into the answer one by one, each awaited on the screen,
# then Ctrl-C.
session_instructions() {
    local typed=$1 out="$work/callgrind.session.${#1}" socket="bench-cs-$$-${#1}" shown="" i
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
        env -i PATH=/usr/bin:/bin TERM=xterm LANG=C.UTF-8 \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$aspects"
    pane_shows() {
        local wait
        for wait in $(seq 200); do
            tmux -L "$socket" capture-pane -p | grep -qF -- "$1" && return 0
            sleep 0.05
        done
        return 1
    }
    pane_shows "Drive? B" && tmux -L "$socket" send-keys Enter &&
        pane_shows "ERASE CURRENT ASPECTS" && tmux -L "$socket" send-keys a &&
        pane_shows "DDD.MM?" || true
    for ((i = 0; i < ${#typed}; i++)); do
        shown+=${typed:i:1}
        tmux -L "$socket" send-keys -l "${typed:i:1}"
        pane_shows "DDD.MM? $shown" || break
    done
    tmux -L "$socket" send-keys C-c
    summary_of "$out" "$socket"
}
echo
typed_digits=12345678901234567890
if command -v valgrind >/dev/null; then
    a_instructions=$(instructions "$aspects" pselect aspects)
    m_instructions=$(instructions "$minimal" wgetch minimal)
    with_digits=$(session_instructions "$typed_digits")
    without_digits=$(session_instructions "")
    if [ -n "$a_instructions" ] && [ -n "$m_instructions" ]; then
        printf '%-52s %12s %12s %7s\n' "Instructions to the first wait for a key" aspects minimal ratio
        printf '  %-50s %12s %12s %7s\n' "callgrind, TERM=xterm, C.UTF-8" "$a_instructions" \
            "$m_instructions" "$(ratio "$a_instructions" "$m_instructions")"
    else
        echo "Instructions to the first wait for a key: callgrind gave no count"
    fi
    if [ -n "$with_digits" ] && [ -n "$without_digits" ]; then
        per_digit=$(((with_digits - without_digits) / ${#typed_digits}))
        printf '%-52s %12s\n' "Instructions of a typed character" "$per_digit"
        printf '  %-50s\n' "(a session typing ${#typed_digits} digits, $with_digits,"
        printf '  %-50s\n' "less the same session without them, $without_digits, a digit)"
    else
        echo "Instructions of a typed character: callgrind gave no count"
    fi
else
    echo "Instructions: valgrind is not installed (make deps-bench)"
fi

# The peak memory of a save of a table of 1 MiB (the sample table, and lines after it
# up to the largest file the program loads), beside the peak of its load.
mkdir "$work/large"
python3 - "$work/DATA1.SEQ" "$work/large/DATA1.SEQ" <<'EOF'
import sys
table = open(sys.argv[1], "rb").read().rstrip(b"\x1a")
line = b"x" * 78 + b"\r\n"
count = (1024 * 1024 - len(table) - 1) // len(line)
open(sys.argv[2], "wb").write(table + line * count)
EOF
"${pty_run[@]}" save "$aspects" "$work/large" >"$work/save"
load_kb=$(field load_vmhwm_kb <"$work/save")
save_kb=$(field save_vmhwm_kb <"$work/save")
echo
printf '%-52s %12s\n' "Peak memory (VmHWM) with a table of $(wc -c <"$work/large/DATA1.SEQ") bytes" "kB"
printf '  %-50s %12s\n' "loaded, at the main screen" "$load_kb" "after S saved it" "$save_kb" \
    "the save's peak beyond the load's" "+$((save_kb - load_kb))"

echo
echo "Targets of the bytes, the instructions and the memory:"
check "a typed character 1 byte (at most $typed_most)" "$(at_most "$typed_most" 1 1)"
check "0 bytes for a key that does nothing in the session ($noop_bytes)" \
    "$(awk -v n="$noop_bytes" 'BEGIN { print (n == 0) }')"
check "the first frame at most 160 bytes ($first_frame)" "$(at_most "$first_frame" 160 1)"
step_check "the main screen" "main screen (Enter)" 1.05
step_check "A" "add: A" 1.15
step_check "Enter after the value" "add: Enter after the value" 1.15
step_check "Enter after the orb" "add: Enter after the orb" 1.15
step_check "Enter after the name" "add: Enter after the name" 1.15
step_check "E" "erase: E, the question" 1.15
if [ -n "${a_instructions:-}" ] && [ -n "${m_instructions:-}" ]; then
    check "the start within 0.9x the minimal curses program's instructions ($(ratio "$a_instructions" "$m_instructions")x)" \
        "$(at_most "$a_instructions" "$m_instructions" 0.9)"
fi
if [ -n "${per_digit:-}" ]; then
    check "a typed character at most 5,000 instructions ($per_digit)" "$(at_most "$per_digit" 5000 1)"
fi
check "a 1 MiB save's peak at most 1.5 MiB beyond its load's (+$((save_kb - load_kb)) kB)" \
    "$(at_most "$((save_kb - load_kb))" 1536 1)"

# The size of aspects.exe and its memory under Wine, where a Windows build is there.
echo
bash "$here/bench_windows_size.sh" "$root/build-windows"
exit 0
