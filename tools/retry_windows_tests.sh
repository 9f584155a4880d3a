#!/usr/bin/env bash
# After a run of the Windows tests that failed, in the build folder: the failed tests
# whose output says "Wine did not start" (tools/wine_run.sh, tests/e2e/lib_wine.sh)
# are run once more. Fails when any other test failed, or when one run again fails. A
# test whose program started and crashed, as Wine's report of an unhandled exception
# shows, failed on its own: it is never run again.
set -euo pipefail
failed=Testing/Temporary/LastTestsFailed.log
log=Testing/Temporary/LastTest.log
[ -s "$failed" ] || exit 1

# output_of NAME: the output of the test NAME in the last run.
output_of() {
    awk -v name="$1" '
        /^[0-9]+\/[0-9]+ Test: / { line = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", line); on = (line == name); next }
        /^<end of output>$/ { on = 0 }
        on { print }' "$log"
}

unstarted=()
others=()
while IFS= read -r entry; do
    name=${entry#*:}
    output=$(output_of "$name")
    if grep -q 'Wine did not start' <<<"$output" && ! grep -q '^wine: Unhandled ' <<<"$output"; then
        unstarted+=("$name")
    else
        others+=("$name")
    fi
done <"$failed"
if [ ${#others[@]} -gt 0 ]; then
    echo "failed: ${others[*]}" >&2
    exit 1
fi
# The names as one regular expression, each matched whole.
pattern=$(printf '%s\n' "${unstarted[@]}" | sed 's/[][\.*^$+?(){}|/]/\\&/g' | paste -sd '|')
echo "Wine did not start the program of ${unstarted[*]}: run once more"
ctest --output-on-failure -R "^($pattern)\$"
