# The bytes of each step of a session beside the least that draws it, as make bench
# counts them (tools/frame_bytes.py): no step is drawn in fewer bytes than its least,
# which would make the least a false one, and the main screen, the add dialog's
# questions and the erase question come within their targets of it.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

if ! command -v python3 >/dev/null; then
    echo "SKIP [$TEST_NAME]: python3 is not installed (make deps-bench)"
    exit 77
fi
tools="$(cd "$(dirname "$0")/../../tools" && pwd)"
python3 "$tools/frame_bytes.py" "$ASPECTS" "$EXAMPLES/DATA1.SEQ" >"$WORK/steps" 2>"$WORK/errors" ||
    fail "frame_bytes.py failed: $(cat "$WORK/errors")"
[ "$(wc -l <"$WORK/steps")" -ge 15 ] || fail "frame_bytes.py gave $(wc -l <"$WORK/steps") steps"
while IFS= read -r line; do
    label=${line#step=}
    label=${label% bytes=*}
    bytes=$(sed 's/.* bytes=\([0-9]*\).*/\1/' <<<"$line")
    floor=$(sed 's/.* floor=\([0-9]*\).*/\1/' <<<"$line")
    [ "$bytes" -ge "$floor" ] || fail_later "$label: drawn in $bytes bytes, fewer than its least, $floor"
    target=
    case $label in
        "main screen (Enter)") target=1.05 ;;
        "add: A" | "add: Enter after the value" | "add: Enter after the orb" | \
            "add: Enter after the name" | "erase: E, the question") target=1.15 ;;
        "add: digit "* | "add: letter "*) [ "$bytes" -eq 1 ] || fail_later "$label: $bytes bytes" ;;
    esac
    if [ -n "$target" ]; then
        awk -v b="$bytes" -v f="$floor" -v t="$target" 'BEGIN { exit !(b <= t * f) }' ||
            fail_later "$label: $bytes bytes, more than ${target} times its least, $floor"
    fi
done <"$WORK/steps"
pass "every step at or above its least, and within its target"
finish
