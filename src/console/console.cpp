#include "console/console.h"

#include <algorithm>
#include <vector>

#include "notation/notation.h"
#include "notation/text.h"

namespace aspects {

namespace {

constexpr std::size_t kMaxAnswer = 255;
constexpr std::string_view kNotANumber = "PLEASE TYPE A NUMBER";

// Cells left for an answer from the cursor to the last column but one of the
// bottom row, so that typing never scrolls the prompt away.
std::size_t answer_room(const Screen& screen) {
    int room = (kRows - screen.row) * kColumns + (kColumns - screen.column);
    return std::min<std::size_t>(kMaxAnswer, static_cast<std::size_t>(std::max(room, 0)));
}

void erase_last_cell(Screen& screen) {
    if (screen.column > 1) {
        --screen.column;
    } else if (screen.row > 1) {
        --screen.row;
        screen.column = kColumns;
    }
    screen.cells[screen.row - 1][screen.column - 1] = Cell{' ', screen.fg, screen.bg};
}

bool is_typed_character(const Key& key) {
    if (key.size() != 1)
        return false;
    auto ch = static_cast<unsigned char>(key[0]);
    return ch >= 32 && ch != 127;
}

// Reads one line with echo; Enter moves to column 1 of the next row.
std::string read_line(Console& con) {
    std::string answer;
    const std::size_t room = answer_room(con.screen);
    for (;;) {
        Key key = wait_key(con);
        if (key == Key(1, kEnter)) {
            screen_new_line(con.screen);
            return answer;
        }
        if (key == kUntypableKey) {
            beep(con);  // a character that cannot be typed here
        } else if (key == Key(1, kBackspace)) {
            if (!answer.empty()) {
                answer.pop_back();
                erase_last_cell(con.screen);
            }
        } else if (is_typed_character(key) && answer.size() < room) {
            answer += key[0];
            screen_put(con.screen, static_cast<std::uint8_t>(key[0]));
        }
    }
}

// True when the text is one number from its first character to its last; "12x" and
// "1 2" are not.
bool is_only_a_number(const std::string& text) {
    return number_prefix_length(text) == text.size();
}

}  // namespace

void clear_screen(Console& con) {
    screen_clear(con.screen);
}
void locate(Console& con, int row, int column) {
    screen_locate(con.screen, row, column);
}
void locate(Console& con, int column) {
    screen_locate(con.screen, con.screen.row, column);
}

void set_colour(Console& con, int fg, int bg) {
    screen_set_colour(con.screen, static_cast<std::uint8_t>(fg & 15),
                      static_cast<std::uint8_t>(bg & 15));
}

void print(Console& con, std::string_view text) {
    screen_print(con.screen, text);
}

void print_line(Console& con, std::string_view text) {
    screen_print(con.screen, text);
    screen_new_line(con.screen);
}

void print_highlight(Console& con, std::string_view text) {
    set_colour(con, kBlack, kLightGrey);
    print(con, text);
    set_colour(con, kLightGrey, kBlack);
}

void print_line_highlight(Console& con, std::string_view text) {
    set_colour(con, kBlack, kLightGrey);
    print_line(con, text);
    set_colour(con, kLightGrey, kBlack);
}

void print_marked(Console& con, std::string_view text) {
    for (;;) {
        const std::size_t open = text.find('[');
        print(con, text.substr(0, open));
        if (open == std::string_view::npos)
            return;
        const std::size_t close = text.find(']', open);
        print_highlight(con, text.substr(open + 1, close - open - 1));
        if (close == std::string_view::npos)
            return;
        text.remove_prefix(close + 1);
    }
}

void print_line_marked(Console& con, std::string_view text) {
    print_marked(con, text);
    print_line(con);
}

void print_number(Console& con, double n) {
    print(con, number_item(n));
}

void beep(Console& con) {
    // The screen first, so that the beep sounds with the message or warning it goes with.
    con.terminal->show(con.screen);
    con.terminal->beep();
}

void show_screen(Console& con) {
    con.terminal->show(con.screen);
}

Key wait_key(Console& con) {
    for (;;) {
        con.terminal->show(con.screen);
        Key key = con.terminal->read_key();
        if (key == kRepaintKey)
            con.terminal->repaint();  // Ctrl-L, on every screen and in line entry
        else if (!key.empty())
            return key;
    }
}

std::string input_text(Console& con, std::string_view prompt) {
    print(con, prompt);
    print(con, "? ");
    return trim_spaces(read_line(con));
}

std::string input_whole_line(Console& con, std::string_view prompt) {
    print(con, prompt);
    return read_line(con);
}

double input_number(Console& con, std::string_view prompt) {
    // What stands on the row before the prompt (a slot label, a highlighted word) is
    // repeated with it when the answer has to be asked again.
    const int lead = std::min(con.screen.column, kColumns + 1) - 1;
    const auto& row = con.screen.cells[con.screen.row - 1];
    const std::vector<Cell> before(row.begin(), row.begin() + lead);
    const std::uint8_t fg = con.screen.fg;
    const std::uint8_t bg = con.screen.bg;
    for (;;) {
        print(con, prompt);
        print(con, "? ");
        std::string answer = trim_spaces(read_line(con));
        if (answer.empty())
            return 0;
        if (is_only_a_number(answer))
            return text_to_number(answer);
        print_line(con, kNotANumber);
        for (const Cell& cell : before) {
            screen_set_colour(con.screen, cell.fg, cell.bg);
            screen_put(con.screen, cell.ch);
        }
        screen_set_colour(con.screen, fg, bg);
    }
}

}  // namespace aspects
