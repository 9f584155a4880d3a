#!/usr/bin/env bash
# The benchmark of the program that ships (the default build's, which the package
# packs), beside nano and tools/minimal_curses, in one interleaved run on an 80x25
# pseudo-terminal: time, CPU and peak memory at the drive prompt and at the main
# screen, with their ratios to the other two; bytes sent to the terminal and CPU while
# idle. Then the figures that no machine load changes: the bytes of each step of a
# session beside the least that draws it (tools/frame_bytes.py), the instructions
# to the first wait for a key beside the minimal program's (valgrind's callgrind,
# where it is installed), and the size of aspects.exe where a Windows build is there
# (tools/bench_windows_size.sh).
# Each target is marked met or missed; the status is 0 either way, as timings on a
# shared machine are no test.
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
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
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

# The median of key over one program's runs.
med() { field "$2" <"$work/$1" | median; }
# Some of these are read only by their names, in table() below.
# shellcheck disable=SC2034
{
    prompt_ms="$(med prompt ms)" prompt_cpu_ms="$(med prompt cpu_ms)"
    prompt_vmhwm_kb="$(med prompt vmhwm_kb)"
    main_ms="$(med main ms)" main_cpu_ms="$(med main cpu_ms)" main_vmhwm_kb="$(med main vmhwm_kb)"
    nano_ms="$(med nano ms)" nano_cpu_ms="$(med nano cpu_ms)" nano_vmhwm_kb="$(med nano vmhwm_kb)"
    minimal_ms="$(med minimal ms)" minimal_cpu_ms="$(med minimal cpu_ms)"
    minimal_vmhwm_kb="$(med minimal vmhwm_kb)"
}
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
echo "$runs rounds interleaved, medians; pty 80x25, TERM=xterm, C.UTF-8."
echo "nano $version: nano -I DATA1.SEQ to its first screen (the file and the help bar)."
echo "minimal: tools/minimal_curses to its \"Drive? B\"."
row() { printf '%-36s %9s %9s %7s %9s %7s\n' "$@"; }
# table LABEL PREFIX: one screen of aspects beside nano's and the minimal program's.
table() {
    local label=$1 a=$2 unit key
    echo
    row "$label" aspects nano ratio minimal ratio
    for unit in "time (ms):ms" "CPU (ms):cpu_ms" "peak memory, VmHWM (kB):vmhwm_kb"; do
        key=${unit#*:}
        local av="${a}_${key}" nv="nano_${key}" mv="minimal_${key}"
        row "  ${unit%%:*}" "${!av}" "${!nv}" "$(ratio "${!av}" "${!nv}")" \
            "${!mv}" "$(ratio "${!av}" "${!mv}")"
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

# The targets: the main screen as fast and as small as nano's first screen; the drive
# prompt within 1.5 times the minimal program; nothing sent for a key that changes
# nothing, a redraw no larger than the first screen, no CPU while idle.
check() {
    if [ "$2" = 1 ]; then echo "  met:    $1"; else echo "  MISSED: $1"; fi
}
echo
echo "Targets:"
check "main screen time at most nano's ($(ratio "$main_ms" "$nano_ms")x)" \
    "$(at_most "$main_ms" "$nano_ms" 1)"
check "main screen CPU at most nano's ($(ratio "$main_cpu_ms" "$nano_cpu_ms")x)" \
    "$(at_most "$main_cpu_ms" "$nano_cpu_ms" 1)"
check "main screen peak memory at most nano's ($(ratio "$main_vmhwm_kb" "$nano_vmhwm_kb")x)" \
    "$(at_most "$main_vmhwm_kb" "$nano_vmhwm_kb" 1)"
check "drive prompt time within 1.5x the minimal program's ($(ratio "$prompt_ms" "$minimal_ms")x)" \
    "$(at_most "$prompt_ms" "$minimal_ms" 1.5)"
check "drive prompt peak memory within 1.5x the minimal program's ($(ratio "$prompt_vmhwm_kb" "$minimal_vmhwm_kb")x)" \
    "$(at_most "$prompt_vmhwm_kb" "$minimal_vmhwm_kb" 1.5)"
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
# The dialog's steps whose ratio to the least is the largest.
worst_dialog=$(grep -F "step=add:" "$work/steps" | grep -v "main screen again" |
    awk '{ b = $0; sub(/.* bytes=/, "", b); sub(/ .*/, "", b); f = $0; sub(/.* floor=/, "", f)
           if (f > 0 && b / f > worst) worst = b / f } END { printf "%.2f", worst }')

# Instructions to the first wait for a key, counted by callgrind: the program waits
# in pselect, the minimal program in curses' wgetch.
instructions() {
    local program=$1 until=$2 out="$work/callgrind.$3" socket="bench-cg-$$-$3" tries=150
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
        env -i PATH=/usr/bin:/bin TERM=xterm LANG=C.UTF-8 \
        valgrind --tool=callgrind --callgrind-out-file="$out" --dump-before="$until" \
        "$program"
    until [ -s "$out.1" ] && grep -q '^summary:' "$out.1"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || break
        sleep 0.2
    done
    tmux -L "$socket" kill-server 2>/dev/null || true
    sed -n 's/^summary: //p' "$out.1" 2>/dev/null || true
}
echo
if command -v valgrind >/dev/null; then
    a_instructions=$(instructions "$aspects" pselect aspects)
    m_instructions=$(instructions "$minimal" wgetch minimal)
    if [ -n "$a_instructions" ] && [ -n "$m_instructions" ]; then
        printf '%-52s %12s %12s %7s\n' "Instructions to the first wait for a key" aspects minimal ratio
        printf '  %-50s %12s %12s %7s\n' "callgrind, TERM=xterm, C.UTF-8" "$a_instructions" \
            "$m_instructions" "$(ratio "$a_instructions" "$m_instructions")"
    else
        echo "Instructions to the first wait for a key: callgrind gave no count"
    fi
else
    echo "Instructions to the first wait for a key: valgrind is not installed (make deps-bench)"
fi
echo
echo "Targets of the bytes and the start:"
check "a typed character at most 3 bytes (at most $typed_most)" "$(at_most "$typed_most" 3 1)"
check "the first frame at most 160 bytes ($first_frame)" "$(at_most "$first_frame" 160 1)"
check "each dialog step within 1.3x the least (at most ${worst_dialog}x)" \
    "$(at_most "$worst_dialog" 1.3 1)"
check "0 bytes for a key that does nothing in the session ($noop_bytes)" \
    "$(awk -v n="$noop_bytes" 'BEGIN { print (n == 0) }')"
if [ -n "${a_instructions:-}" ] && [ -n "${m_instructions:-}" ]; then
    check "the start within 1.15x the minimal program's instructions ($(ratio "$a_instructions" "$m_instructions")x)" \
        "$(at_most "$a_instructions" "$m_instructions" 1.15)"
fi

# The size of aspects.exe and its memory under Wine, where a Windows build is there.
echo
bash "$here/bench_windows_size.sh" "$root/build-windows"
exit 0
