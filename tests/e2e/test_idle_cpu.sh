# While it waits for a key the program uses no CPU: at the drive prompt, the main
# screen, a dialog prompt, the save question and the exit menu, two seconds of
# waiting cost it at most one clock tick.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh" "$1"
PARTS=(drive_prompt main_screen dialog save_question exit_menu)

# CPU time of process PID in clock ticks: user plus system.
cpu_ticks() {
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# expect_idle PID WHERE
expect_idle() {
    local before after
    sleep 0.2 # let the screen's drawing finish
    before=$(cpu_ticks "$1")
    sleep 2
    after=$(cpu_ticks "$1")
    [ $((after - before)) -le 1 ] ||
        fail "$2: the program used $((after - before)) clock ticks in 2 s of waiting"
    pass "$2: $((after - before)) ticks in 2 s"
}

# Each part starts the program afresh and goes as far as the screen it watches.
start() {
    rm -rf "$WORK/data"
    mkdir "$WORK/data"
    cp "$EXAMPLES/DATA1.SEQ" "$WORK/data/"
    start_program "$WORK/data"
    wait_for "Drive? B"
    pid=$(program_pid)
}
to_main_screen() {
    start
    keys Enter
    wait_for "ERASE CURRENT ASPECTS"
}
to_save_question() {
    to_main_screen
    keys A
    wait_for "# 7 ASPECT IN DDD.MM?"
    answer_dialog 7 150 5 QUI 2
    wait_for "║# 7= ║150 00 ║ QUI║  5 00║ 2 ║"
    keys X
    wait_for "Do you wish to SAVE your changes?"
}

if part drive_prompt; then
    start
    expect_idle "$pid" "drive prompt"
fi

if part main_screen; then
    to_main_screen
    expect_idle "$pid" "main screen"
fi

if part dialog; then
    to_main_screen
    keys A
    wait_for "# 7 ASPECT IN DDD.MM?"
    expect_idle "$pid" "the dialog's first prompt"
fi

if part save_question; then
    to_save_question
    expect_idle "$pid" "the save question"
fi

if part exit_menu; then
    to_save_question
    keys N
    wait_for "Exit to DOS or another Program"
    expect_idle "$pid" "the exit menu"

    # Still the same process, and it still answers.
    [ "$(program_pid)" = "$pid" ] || fail "the program's process changed"
    keys D
    expect_status 0
    expect_terminal_restored
fi
finish
