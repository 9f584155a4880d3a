# P does not start a program from the current folder that others could have put
# there: in a folder that anyone may write it ends with status 126 and says why;
# in the user's own folder it starts; the search through PATH is not checked.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
printf '#!/bin/sh\necho ran >"%s/ran.txt"\nexit 7\n' "$WORK" >"$WORK/data/bash"
chmod 0755 "$WORK/data/bash"

chmod 0777 "$WORK/data"
to_program_prompt
type_line bash
expect_status 126
[ "$(cat "$WORK/stderr.txt")" = "aspects: cannot start bash: ./bash: others may write the folder $(realpath "$WORK/data")" ] ||
    fail "stderr holds \"$(cat "$WORK/stderr.txt")\""
[ ! -e "$WORK/ran.txt" ] || fail "the program in the open folder ran"
expect_terminal_restored
pass "a program in a folder that anyone may write is not started: status 126, and why"

chmod 0755 "$WORK/data"
chmod 0777 "$WORK/data/bash"
to_program_prompt
type_line bash
expect_status 126
grep -qF "./bash: others may write the file" "$WORK/stderr.txt" ||
    fail "stderr holds \"$(cat "$WORK/stderr.txt")\""
[ ! -e "$WORK/ran.txt" ] || fail "the program that anyone may write ran"
pass "a program that anyone may write is not started either"

chmod 0755 "$WORK/data/bash"
to_program_prompt
type_line bash
expect_status 7
[ -e "$WORK/ran.txt" ] || fail "the program in the user's own folder did not run"
pass "a program in the user's own folder still starts"

# A link in the user's own folder that leads into a folder anyone may write: what runs
# is the file there, which others could have replaced.
rm -f "$WORK/ran.txt"
mkdir "$WORK/shared"
mv "$WORK/data/bash" "$WORK/shared/bash"
ln -s "$WORK/shared/bash" "$WORK/data/bash"
chmod 0777 "$WORK/shared"
to_program_prompt
type_line bash
expect_status 126
[ "$(cat "$WORK/stderr.txt")" = "aspects: cannot start bash: ./bash: others may write the folder $(realpath "$WORK/shared")" ] ||
    fail "stderr holds \"$(cat "$WORK/stderr.txt")\""
[ ! -e "$WORK/ran.txt" ] || fail "the program a link leads to in the open folder ran"
chmod 0775 "$WORK/shared"
to_program_prompt
type_line bash
expect_status 126
grep -qF "./bash: its group may write the folder $(realpath "$WORK/shared")" "$WORK/stderr.txt" ||
    fail "stderr holds \"$(cat "$WORK/stderr.txt")\""
[ ! -e "$WORK/ran.txt" ] || fail "the program a link leads to in the group's folder ran"
pass "a link into a folder that others may write is not followed to a start: 126, and which folder"
chmod 0755 "$WORK/shared"
rm "$WORK/data/bash"
mv "$WORK/shared/bash" "$WORK/data/bash"

# Through PATH the folder is the user's choice: started even where anyone may write.
rm -f "$WORK/ran.txt"
mkdir "$WORK/open"
mv "$WORK/data/bash" "$WORK/open/q47prog"
chmod 0777 "$WORK/open"
to_program_prompt 80 25 LANG=C.UTF-8 "PATH=$WORK/open:/usr/bin:/bin"
type_line q47prog
expect_status 7
[ -e "$WORK/ran.txt" ] || fail "the program found through PATH did not run"
pass "a program found through PATH is started as the user chose it"
finish
