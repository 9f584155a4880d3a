# In an ISO-8859-1 locale: the glyphs that the locale's character set has are shown
# as themselves (CP437 é as the Latin-1 byte of é), box drawing falls back to the
# line-drawing set and "?" stands only for what the set lacks; a typed letter of the
# locale is taken as its CP437 character.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

# A private ISO-8859-1 locale, which any user can make.
LOCALE_DIR=$WORK/locale
mkdir -p "$LOCALE_DIR"
if ! localedef -i fr_FR -f ISO-8859-1 "$LOCALE_DIR/fr_FR.ISO-8859-1" 2>"$WORK/localedef.txt"; then
    echo "SKIP [$TEST_NAME]: cannot make an ISO-8859-1 locale: $(head -1 "$WORK/localedef.txt")"
    exit 77
fi
LATIN1=(LANG=fr_FR.ISO-8859-1 LOCPATH="$LOCALE_DIR")

# The sample table with the names C(é)N, and (é)(α)(ü) in CP437 bytes; α is no
# Latin-1 letter.
records=("${SAMPLE_RECORDS[@]}")
records[0]=$'8.00001000000C\x82N'
records[1]=$'8.00002180.00\x82\xe0\x81'
mkdir -p "$WORK/data"
data_file_bytes 6 "$(make_map "${SAMPLE_MAP_CELLS[@]}")" "${records[@]}" >"$WORK/data/DATA1.SEQ"

start_program "$WORK/data" 80 25 "${LATIN1[@]}"
wait_for "Drive? B"
record_output "$WORK/output"
keys Enter
wait_for "ERASE CURRENT ASPECTS"
sleep 0.3
stop_recording
LC_ALL=C grep -qF $'C\xe9N' "$WORK/output" ||
    fail_later "CP437 é is not sent as the Latin-1 é: $(LC_ALL=C grep -ao '# 1=.\{0,40\}' "$WORK/output" | od -An -c | head -3)"
LC_ALL=C grep -qF $'\xe9?\xfc' "$WORK/output" ||
    fail_later "é, α and ü are not sent as é, ? and ü: $(LC_ALL=C grep -ao '# 2=.\{0,40\}' "$WORK/output" | od -An -c | head -3)"
LC_ALL=C grep -q $'\xe2' "$WORK/output" && fail_later "UTF-8 bytes were sent to an ISO-8859-1 terminal"
# The frame in the terminal's line-drawing set (tmux shows the Latin-1 bytes of the
# names as nothing, so only the rows above them are compared).
read_pane_cells
[ "${PANE_TEXT[2]:0:31}" = "ASPECT│ VALUE │NAME│ ORB  │TYPE" ] ||
    fail_later "the column heads read \"${PANE_TEXT[2]}\""
[ "${PANE_TEXT[3]:0:31}" = "┌─────┬───────┬────┬──────┬───┐" ] ||
    fail_later "the frame's top reads \"${PANE_TEXT[3]}\""
pass "the locale's own glyphs shown as themselves, the frame in line drawing, ? for the rest"

# A name typed with the Latin-1 é: echoed as é, stored as CP437 é.
keys a
wait_for "# 7 ASPECT IN DDD.MM?"
type_line 150
wait_for "# 7 ASPECT ORB IN DDD.MM?"
type_line 5
wait_for "# 7 NAME 3-LETTERS?"
record_output "$WORK/typed"
send_bytes $'Q\xe9I'
wait_for "NAME 3-LETTERS? QI"
sleep 0.2
stop_recording
LC_ALL=C grep -q $'\xe9' "$WORK/typed" || fail_later "the typed é was not echoed as é: $(od -An -c "$WORK/typed")"
keys Enter
wait_for "# 7 TYPE ?"
type_line 2
wait_for "ERASE CURRENT ASPECTS"
keys s
data_file_bytes 7 "$(make_map "${SAMPLE_MAP_CELLS[@]}" 7 145 155)" "${records[@]}" \
    $'5.00002150.00Q\x82I' >"$WORK/expected.seq"
wait_for_file "$WORK/data/DATA1.SEQ" "$WORK/expected.seq" \
    "the typed name is not stored as CP437 é, or the other names not kept as they were"
pass "a typed Latin-1 é is echoed as é and stored as CP437 é"

keys x
wait_for "Exit to DOS"
keys d
expect_status 0
expect_terminal_restored
finish
