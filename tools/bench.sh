#!/usr/bin/env bash
# The benchmark: aspects side by side with tools/minimal_curses on an 80x25
# pseudo-terminal: start-up time and peak memory at the drive prompt, bytes sent to
# the terminal, CPU while idle; and beside nano, where it is installed, on the same
# DATA1.SEQ: time to the first screen and peak memory then.
# Usage: tools/bench.sh [BUILD_FOLDER] (default build).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build}"
runs="${RUNS:-21}"
aspects="$build/aspects"
minimal="$build/tools/minimal_curses"
pty_run=(python3 "$here/pty_run.py")

for program in "$aspects" "$minimal"; do
    [ -x "$program" ] || { echo "bench: $program is missing; build first (make)" >&2; exit 1; }
done
# NANO= leaves nano out; NANO=PATH names another one.
nano="${NANO-$(command -v nano || true)}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/examples/DATA1.SEQ" "$work/DATA1.SEQ"

# The value of key in key=value output.
field() { sed -n "s/^$1=//p"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Start-up: the programs in turn, so that all see the same machine load.
for _ in $(seq "$runs"); do
    "${pty_run[@]}" startup "$aspects" "$work" >>"$work/aspects.startup"
    "${pty_run[@]}" startup "$minimal" "$work" >>"$work/minimal.startup"
    "${pty_run[@]}" main "$aspects" "$work" >>"$work/aspects.first"
    [ -z "$nano" ] || "${pty_run[@]}" nano "$nano" "$work" >>"$work/nano.first"
done
a_ms="$(field startup_ms <"$work/aspects.startup" | median)"
m_ms="$(field startup_ms <"$work/minimal.startup" | median)"
a_kb="$(field vmhwm_kb <"$work/aspects.startup" | median)"
m_kb="$(field vmhwm_kb <"$work/minimal.startup" | median)"
a_prompt="$(field prompt_bytes <"$work/aspects.startup" | median)"
m_prompt="$(field prompt_bytes <"$work/minimal.startup" | median)"

"${pty_run[@]}" idle "$minimal" "$work" >"$work/minimal.idle"
"${pty_run[@]}" session "$aspects" "$work" >"$work/aspects.session"
s() { field "$1" <"$work/aspects.session"; }
m_idle_ticks="$(field idle_ticks <"$work/minimal.idle")"
m_idle_us="$(field idle_cpu_us <"$work/minimal.idle")"

cpus="$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo "?")"
echo "Benchmark on $cpus CPUs, $(date -u +%Y-%m-%d), $runs runs each, pty 80x25, TERM=xterm, C.UTF-8"
printf '%-52s %12s %12s %7s\n' "" "aspects" "minimal" "ratio"
printf '%-52s %12s %12s %7s\n' "start to drive prompt, median (ms)" "$a_ms" "$m_ms" "$(ratio "$a_ms" "$m_ms")"
printf '%-52s %12s %12s %7s\n' "peak memory at the prompt, median VmHWM (kB)" "$a_kb" "$m_kb" "$(ratio "$a_kb" "$m_kb")"
printf '%-52s %12s %12s %7s\n' "bytes to the terminal up to the prompt" "$a_prompt" "$m_prompt" "$(ratio "$a_prompt" "$m_prompt")"
printf '%-52s %12s %12s\n' "CPU while waiting 2 s (ticks / microseconds)" \
    "$(s idle_ticks) / $(s idle_cpu_us)" "$m_idle_ticks / $m_idle_us"
printf '%-52s %12s\n' "peak memory at the main screen, VmHWM (kB)" "$(s main_vmhwm_kb)"
printf '%-52s %12s\n' "bytes for the first main screen (Enter at prompt)" "$(s first_screen_bytes)"
printf '%-52s %12s\n' "bytes for a redraw (E, then N)" "$(s redraw_bytes)"
printf '%-52s %12s\n' "bytes for 30 keys q at the main screen" "$(s idle_q_bytes)"
printf '%-52s %12s\n' "bytes for 30 cursor-up keys at the main screen" "$(s idle_arrow_bytes)"
printf '%-52s %12s\n' "exit status after X, D" "$(s exit_status)"


# The targets: start-up and memory within 1.5 times the minimal program, nothing sent
# for a key that changes nothing, a redraw no larger than the first screen, no CPU idle.
check() {
    if [ "$2" = 1 ]; then echo "  met:    $1"; else echo "  MISSED: $1"; fi
}
echo "Targets:"
check "start-up within 1.5x" "$(awk -v a="$a_ms" -v b="$m_ms" 'BEGIN { print (a <= 1.5 * b) }')"
check "peak memory within 1.5x" "$(awk -v a="$a_kb" -v b="$m_kb" 'BEGIN { print (a <= 1.5 * b) }')"
check "0 bytes for keys that change nothing" \
    "$(awk -v q="$(s idle_q_bytes)" -v k="$(s idle_arrow_bytes)" 'BEGIN { print (q == 0 && k == 0) }')"
check "redraw no larger than the first screen" \
    "$(awk -v r="$(s redraw_bytes)" -v f="$(s first_screen_bytes)" 'BEGIN { print (r <= f) }')"
check "no CPU while idle" "$(awk -v t="$(s idle_ticks)" 'BEGIN { print (t == 0) }')"

# Beside the editor a user might open DATA1.SEQ with instead.
echo
a_first_ms="$(field first_screen_ms <"$work/aspects.first" | median)"
a_first_kb="$(field first_screen_vmhwm_kb <"$work/aspects.first" | median)"
if [ -n "$nano" ]; then
    n_first_ms="$(field first_screen_ms <"$work/nano.first" | median)"
    n_first_kb="$(field first_screen_vmhwm_kb <"$work/nano.first" | median)"
    version="$("$nano" --version | sed -n 's/.*version \([0-9.]*\).*/\1/p' | head -n 1)"
    echo "Beside nano $version on the same DATA1.SEQ (nano --ignorercfiles DATA1.SEQ):"
    printf '%-52s %12s %12s %7s\n' "" "aspects" "nano" "ratio"
    printf '%-52s %12s %12s %7s\n' "start to the first screen, median (ms)" \
        "$a_first_ms" "$n_first_ms" "$(ratio "$a_first_ms" "$n_first_ms")"
    printf '%-52s %12s %12s %7s\n' "peak memory at the first screen, median VmHWM (kB)" \
        "$a_first_kb" "$n_first_kb" "$(ratio "$a_first_kb" "$n_first_kb")"
    echo "  (aspects: its main screen, Enter sent at the drive prompt; nano: the file shown)"
else
    echo "nano is not installed, so the comparison with it is skipped (apt-get install nano)."
    printf '%-52s %12s\n' "start to the main screen, median (ms)" "$a_first_ms"
    printf '%-52s %12s\n' "peak memory at the main screen, median VmHWM (kB)" "$a_first_kb"
fi
