# The ZIP for Windows: it unpacks to one folder whose aspects.exe runs under Wine on
# the sample DATA1.SEQ beside it, needing no other file (it imports only Windows' own
# DLLs) and fitting in 400 KiB, with a README.txt of CR LF line ends and the copyright.
# shellcheck source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh" "$1"

[ -f "$ZIP" ] || fail "no ZIP at $ZIP (make windows builds it)"
mkdir "$WORK/unpacked"
(cd "$WORK/unpacked" && cmake -E tar xf "$ZIP") || fail "the ZIP does not unpack"
folder="$WORK/unpacked/$(basename "$ZIP" .zip)"
[ "$(cd "$folder" && ls | tr '\n' ' ')" = "COPYRIGHT.txt DATA1.SEQ README.txt aspects.exe " ] ||
    fail "the ZIP holds: $(cd "$WORK/unpacked" && find . -type f | sort | tr '\n' ' ')"
lines=$(wc -l <"$folder/README.txt")
crlf=$(grep -c $'\r$' "$folder/README.txt")
[ "$lines" -gt 10 ] && [ "$crlf" = "$lines" ] || fail "README.txt: $crlf of $lines lines end in CR LF"
cmp -s "$folder/DATA1.SEQ" "$EXAMPLES/DATA1.SEQ" || fail "the ZIP's DATA1.SEQ is not the sample"
dlls=$("$OBJDUMP" -p "$folder/aspects.exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
for dll in $dlls; do
    case $dll in
        kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll) ;;
        *) fail "aspects.exe needs $dll, which Windows does not bring (it imports: $dlls)" ;;
    esac
done
pass "the ZIP's files; aspects.exe imports only $dlls"
# What the C++ library adds is only what the program uses: the whole program, the C++
# runtime linked in, fits in 400 KiB (std::filesystem alone once added 800 KB).
size=$(stat -c %s "$folder/aspects.exe")
[ "$size" -le $((400 * 1024)) ] || fail "aspects.exe has $size bytes, more than 400 KiB"
pass "aspects.exe has $size bytes, at most 400 KiB"

ASPECTS="$folder/aspects.exe"
start_program "$folder"
enter_main_screen
expected_sample_screen | expect_screen
keys X
wait_for "Exit to DOS or another Program"
keys D
expect_status 0
expect_terminal_restored
pass "the unpacked aspects.exe runs on the sample beside it"
finish
