# P does not start a program from the current folder that others could have put
# there or changed: in a folder that anyone may write, or where a link leads into one,
# it ends with status 126 and says why; in the user's own folder it starts; the
# search through PATH is not checked.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"

mkdir "$WORK/data"
cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
printf '#!/bin/sh\necho ran >"%s/ran.txt"\nexit 7\n' "$WORK" >"$WORK/data/bash"
chmod 0755 "$WORK/data/bash"

# expect_refused WHY WHAT: P with the name bash ends with 126, says "./bash: WHY" as
# the whole of standard error, and WHAT (the program) did not run.
expect_refused() {
    to_program_prompt
    type_line bash
    expect_status 126
    [ "$(cat "$WORK/stderr.txt")" = "aspects: cannot start bash: ./bash: $1" ] ||
        fail "stderr holds \"$(cat "$WORK/stderr.txt")\""
    [ ! -e "$WORK/ran.txt" ] || fail "$2 ran"
}

chmod 0777 "$WORK/data"
expect_refused "others may write the folder $(realpath "$WORK/data")" "the program in the open folder"
expect_terminal_restored
pass "a program in a folder that anyone may write is not started: status 126, and why"

chmod 0755 "$WORK/data"
chmod 0777 "$WORK/data/bash"
expect_refused "others may write the file ./bash" "the program that anyone may write"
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
expect_refused "others may write the folder $(realpath "$WORK/shared")" \
    "the program a link leads to in the open folder"
chmod 0775 "$WORK/shared"
expect_refused "its group may write the folder $(realpath "$WORK/shared")" \
    "the program a link leads to in the group's folder"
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
