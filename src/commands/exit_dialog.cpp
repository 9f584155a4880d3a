#include "commands/exit_dialog.h"

#include <string>

#include "commands/save.h"

namespace aspects {

namespace {

// Waits until the key is one of the given ones, in either case; returns it upper case.
char wait_for_one_of(Console& con, std::string_view keys) {
    for (;;) {
        Key key = wait_key(con);
        if (key.size() != 1)
            continue;
        for (char letter : keys)
            if (is_key(key, letter))
                return letter;
    }
}

void ask_about_saving(Console& con) {
    clear_screen(con);
    locate(con, 2, 5);
    print_line_marked(con, "Do you wish to [SAVE] your changes?  ([Y]/[N])");
}

void draw_exit_menu(Console& con) {
    clear_screen(con);
    locate(con, 2, 1);
    print_line_marked(con, "  Exit to [D]OS or another [P]rogram    <[Esc]> to Continue");
    print_line(con);
}

Ending ask_program(Console& con) {
    clear_screen(con);
    locate(con, 4, 1);
    print_line(con, "Insert Disk with Program into Drive");
    print_line(con, "Then type in the name of Program and press <Enter>.");
    std::string name = input_text(con, ">");
    return name.empty() ? exit_ending() : run_ending(name);
}

}  // namespace

std::optional<Ending> exit_dialog(Console& con, AspectTable& table, DataFile& file) {
    if (!table.saved) {
        ask_about_saving(con);
        // A save that fails has shown its reason; the main screen comes back.
        if (wait_for_one_of(con, "YN") == 'Y' && !save_with_message(con, table, file))
            return std::nullopt;
    }
    draw_exit_menu(con);
    switch (wait_for_one_of(con, "DP\x1b")) {
        case 'D':
            return exit_ending();
        case 'P':
            return ask_program(con);
        default:
            return std::nullopt;
    }
}

}  // namespace aspects
