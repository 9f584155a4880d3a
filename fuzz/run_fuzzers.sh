#!/usr/bin/env bash
# Runs each libFuzzer target of a build folder for a number of seconds, on a scratch
# copy of its seed corpus, so that new inputs stay in the build folder and not in the
# tree. Crash inputs go to <build>/fuzz-crashes/<target>/; any crash fails the run.
set -euo pipefail

build=${1:?usage: run_fuzzers.sh BUILD_FOLDER SECONDS}
seconds=${2:?usage: run_fuzzers.sh BUILD_FOLDER SECONDS}
here=$(cd "$(dirname "$0")" && pwd)

# The options of each target. A DATA1.SEQ of fifteen aspects is about 600 bytes; a
# key sequence is a few dozen. A
# session of a thousand keys goes through dozens of dialogs; its inputs may be that
# long from the start, as short ones seldom get past the first command.
declare -A options=(
    [fuzz_data_file]="-max_len=4096"
    [fuzz_escape_grammar]="-max_len=256"
    [fuzz_session]="-max_len=1024 -len_control=0"
)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for target in fuzz_data_file fuzz_escape_grammar fuzz_session; do
    work="$build/fuzz-work/$target"
    crashes="$build/fuzz-crashes/$target"
    rm -rf "$work"
    mkdir -p "$work" "$crashes"
    cp "$here/corpus/$target/"* "$work/"
    # 0 seconds only runs the seeds; libFuzzer itself would take 0 as "no limit".
    if [ "$seconds" -gt 0 ]; then
        limit=(-max_total_time="$seconds")
    else
        limit=(-runs=0)
    fi
    echo "== $target: ${seconds}s on $(find "$work" -type f | wc -l) seeds"
    # libFuzzer's progress goes to a log; its final figures, or the whole end of the
    # log on a failure, to the console.
    log="$build/fuzz-work/$target.log"
    # shellcheck disable=SC2086 # the options are separate words
    if "$build/fuzz/$target" "${limit[@]}" ${options[$target]} -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" "$work" >"$log" 2>&1; then
        grep -E '^(Done|stat::)' "$log" || true
    else
        tail -n 60 "$log" >&2
        echo "== $target FAILED; the input is in $crashes/, the log in $log" >&2
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]}" >&2
    exit 1
fi
echo "== fuzzing found nothing"
