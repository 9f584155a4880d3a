# P on Windows: the typed name is found as the DOS loader finds it (any case, the
# extensions of PATHEXT, the current folder before PATH), started without arguments
# once the console is restored, and its exit code becomes the program's own.
# shellcheck source=../e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh" "$1"

MENU="  Exit to DOS or another Program    <Esc> to Continue"

mkdir -p "$WORK/data" "$WORK/bin"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
cp "$HANDOVER_PROBE" "$WORK/data/Q47.EXE"
to_program_prompt
printf '\n\n\n%s\n%s\n%s\n' "Insert Disk with Program into Drive" \
    "Then type in the name of Program and press <Enter>." ">?" | expect_screen
wait_cursor 3,5
type_line q47
expect_status 7
[ "$(cat "$WORK/data/handover.out" 2>/dev/null)" = "arguments 0" ] ||
    fail "Q47.EXE did not run without arguments: \"$(cat "$WORK/data/handover.out" 2>/dev/null)\""
expect_terminal_restored
pass "P, q47: Q47.EXE ran without arguments; its status 7 is the program's"
end_session

# A drive prefix of a drive that does not exist (B under Wine) is the current folder.
rm -f "$WORK/data/handover.out"
to_program_prompt
type_line B:Q47
expect_status 7
[ -f "$WORK/data/handover.out" ] || fail "B:Q47 did not run Q47.EXE of the current folder"
pass "P, B:Q47 without a drive B: Q47.EXE of the current folder"
end_session

# A program in a folder of PATH, found by a name in another case.
rm -f "$WORK/data/Q47.EXE" "$WORK/data/handover.out"
cp "$HANDOVER_PROBE" "$WORK/bin/Tool.exe"
# Wine puts WINEPATH before the PATH of its registry.
to_program_prompt 80 25 "WINEPATH=$(windows_path "$WORK/bin")"
type_line TOOL
expect_status 7
[ -f "$WORK/data/handover.out" ] || fail "Tool.exe did not run in the current folder"
pass "a program found through PATH by a name in another case"
end_session

# A batch file runs as Windows starts it, and its exit code comes back too.
printf '@echo off\r\nexit 9\r\n' >"$WORK/data/Q48.BAT"
to_program_prompt
type_line q48
expect_status 9
pass "a .BAT file runs; its status 9 is the program's"
end_session

# A name that is not found: 127; a file that is no program: 126.
to_program_prompt
type_line nosuchprog
expect_status 127
grep -qF "cannot start nosuchprog" "$WORK/stderr.txt" ||
    fail "the message does not name the program: \"$(cat "$WORK/stderr.txt")\""
expect_terminal_restored
pass "an unknown name: status 127 and a message naming it"
end_session

printf 'not a program\r\n' >"$WORK/data/BROKEN.EXE"
to_program_prompt
type_line broken
expect_status 126
grep -qF "cannot start broken" "$WORK/stderr.txt" ||
    fail "the message does not name the program: \"$(cat "$WORK/stderr.txt")\""
! grep -qF '%1' "$WORK/stderr.txt" || fail "the message holds an insert: $(cat "$WORK/stderr.txt")"
pass "a file that cannot be started: status 126"
end_session

# A batch file whose name cmd.exe would rewrite is not started: %OS% would become
# Windows_NT, and the other file would run.
for name in 'p%OS%q' 'pWindows_NTq'; do
    printf '@echo off\r\necho ran >"%%~dp0%s.ran"\r\n' "$name" >"$WORK/data/$name.bat"
done
to_program_prompt
type_line 'p%OS%q'
expect_status 126
grep -qF "cannot start p%OS%q: a batch file" "$WORK/stderr.txt" ||
    fail "the message does not say why: \"$(cat "$WORK/stderr.txt")\""
sleep 0.5
[ -z "$(ls "$WORK/data" | grep '\.ran$')" ] || fail "a batch file ran: $(ls "$WORK/data")"
pass "p%OS%q with p%OS%q.bat and pWindows_NTq.bat: status 126, and neither runs"
end_session
rm -f "$WORK/data/"*.bat

# A script that CreateProcessW cannot start is no program, whatever PATHEXT says.
printf 'WScript.Echo("ran");\r\n' >"$WORK/data/tool.js"
to_program_prompt 80 25 "PATHEXT=.COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH;.MSC"
type_line tool
expect_status 127
grep -qF "cannot start tool" "$WORK/stderr.txt" ||
    fail "the message does not name the program: \"$(cat "$WORK/stderr.txt")\""
! grep -qF '%1' "$WORK/stderr.txt" || fail "the message holds an insert: $(cat "$WORK/stderr.txt")"
pass "tool with only tool.js: status 127"
end_session
rm -f "$WORK/data/tool.js"

# With NoDefaultCurrentDirectoryInExePath set, the current folder is not searched, as
# cmd.exe does not: a hostname.bat planted beside DATA1.SEQ does not run; without it,
# it does, as the current folder comes first.
printf '@echo off\r\nexit 11\r\n' >"$WORK/data/hostname.bat"
to_program_prompt 80 25 "NoDefaultCurrentDirectoryInExePath=1"
type_line hostname
expect_status 0
pass "NoDefaultCurrentDirectoryInExePath: hostname is the system's, not the one planted here"
end_session
to_program_prompt
type_line hostname
expect_status 11
pass "without NoDefaultCurrentDirectoryInExePath: hostname.bat of the current folder"
end_session
rm -f "$WORK/data/hostname.bat"

# A name in quotes is the name inside them, with or without a folder, and a message
# shows it so: quoted as every message quotes a name, not with the quotes typed.
printf '@echo off\r\nexit 12\r\n' >"$WORK/data/my prog.bat"
for typed in '"my prog"' "'my prog'" '".\my prog"'; do
    to_program_prompt
    type_line "$typed"
    expect_status 12
    pass "$typed: my prog.bat runs"
    end_session
done
rm -f "$WORK/data/my prog.bat"
# typed|the name the message shows
for case in "\"no such prog\"|'no such prog'" "'.\\no such'|'.\\no such'" \
    "\"\"|''" "\"|'\"'"; do
    typed=${case%%|*} shown=${case#*|}
    to_program_prompt
    type_line "$typed"
    expect_status 127
    grep -qF "aspects: cannot start $shown: File not found." "$WORK/stderr.txt" ||
        fail "$typed: stderr holds \"$(cat "$WORK/stderr.txt")\", not the name $shown"
    pass "$typed: status 127, the message names $shown"
    end_session
done

to_program_prompt
keys Enter
expect_status 0
pass "an empty name ends with status 0"
finish
