#!/usr/bin/env bash
# The size and memory of the Windows build's aspects.exe beside tools/minimal_console
# (the least console program that writes the drive prompt and waits for a key, built
# by the same compiler with the same flags): the bytes of each against the target of
# at most 400 KiB for aspects.exe, and, where Wine and tmux are installed, the peak
# memory (VmHWM) of each under Wine at its first wait for a key, in an 80x25 tmux pane.
# The status is 0 whether the target is met or not, and when the build is missing.
# Usage: tools/bench_windows_size.sh [WINDOWS_BUILD_FOLDER] (build-windows). RUNS=N (5).
# The peak memory runs in the build's Wine prefix, whose wineserver is ended after it.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(realpath "${1:-$root/build-windows}")"
runs="${RUNS:-5}"
aspects="$build/aspects.exe"
minimal="$build/tools/minimal_console.exe"
target_bytes=$((400 * 1024))

for program in "$aspects" "$minimal"; do
    if [ ! -f "$program" ]; then
        echo "bench-windows: $program is missing; make windows builds it"
        exit 0
    fi
done

kib() { awk -v b="$1" 'BEGIN { printf "%.1f KiB", b / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

aspects_bytes=$(stat -c %s "$aspects")
minimal_bytes=$(stat -c %s "$minimal")
echo "Size and memory of $aspects"
printf '%-44s %12s %12s %7s\n' "" aspects.exe minimal ratio
printf '%-44s %12s %12s %7s\n' "file size (bytes)" "$aspects_bytes" "$minimal_bytes" \
    "$(ratio "$aspects_bytes" "$minimal_bytes")"

wine64=/usr/lib/wine/wine64
prefix="$build/wine-prefix"
peak_note=""
if [ ! -x "$wine64" ] || ! command -v tmux >/dev/null; then
    peak_note="no peak memory: Wine or tmux is not installed (make deps-windows)"
elif [ ! -f "$prefix/.aspects-ready" ]; then
    peak_note="no peak memory: the Wine prefix $prefix is not made (make windows makes it)"
fi

if [ -z "$peak_note" ]; then
    work="$(mktemp -d)"
    socket="aspects-bench-windows-$$"
    stop() {
        tmux -L "$socket" kill-server >/dev/null 2>&1 || true
        bash "$here/wine.sh" "$prefix" stop
        rm -rf "$work"
    }
    trap stop EXIT
    cp "$root/examples/DATA1.SEQ" "$work/DATA1.SEQ"
    bash "$here/wine.sh" "$prefix" start

    # The process pid and those below it, at any depth.
    descendants() {
        local child
        echo "$1"
        for child in $(pgrep -P "$1"); do
            descendants "$child"
        done
    }
    # peak PROGRAM: the VmHWM (kB) of PROGRAM under Wine once the pane shows "Drive? B".
    peak() {
        local program=$1 name pane tries=100 pid
        name=$(basename "$program")
        name=${name:0:15}  # the kernel keeps 15 characters of a process name
        tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
            "env WINEPREFIX='$prefix' WINEDEBUG=-all '$wine64' '$program'"
        pane=$(tmux -L "$socket" list-panes -F '#{pane_pid}')
        while [ $tries -gt 0 ] && ! tmux -L "$socket" capture-pane -p | grep -q 'Drive? B'; do
            sleep 0.1
            tries=$((tries - 1))
        done
        sleep 0.3  # the console host's own start settles
        for pid in $(descendants "$pane"); do
            if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ]; then
                awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"
            fi
        done
        tmux -L "$socket" kill-server >/dev/null 2>&1 || true
        sleep 0.2
    }
    for _ in $(seq "$runs"); do
        peak "$aspects" >>"$work/aspects.kb"
        peak "$minimal" >>"$work/minimal.kb"
    done
    aspects_kb=$(median <"$work/aspects.kb")
    minimal_kb=$(median <"$work/minimal.kb")
    if [ -n "$aspects_kb" ] && [ -n "$minimal_kb" ]; then
        printf '%-44s %12s %12s %7s\n' "peak memory under Wine, VmHWM (kB)" "$aspects_kb" \
            "$minimal_kb" "$(ratio "$aspects_kb" "$minimal_kb")"
        echo "(median of $runs starts each, at the first wait for a key)"
    else
        peak_note="no peak memory: the programs were not seen under Wine"
    fi
fi
[ -z "$peak_note" ] || echo "$peak_note"

echo
echo "Targets:"
if [ "$aspects_bytes" -le "$target_bytes" ]; then
    echo "  met:    aspects.exe at most 400 KiB ($(kib "$aspects_bytes"))"
else
    echo "  MISSED: aspects.exe at most 400 KiB ($(kib "$aspects_bytes"))"
fi
